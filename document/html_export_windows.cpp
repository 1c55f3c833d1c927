/*
 * Keeps the one current set of export windows and supplies the silent defaults, so callers can use
 * Current() without testing for null.
 */
#include "html_export_windows.h"
#include "platform/ui/message_box.h"

namespace {

HtmlExportWindows g_silentWindows;
HtmlExportWindows *g_htmlExportWindows = nullptr;

} // namespace

HtmlExportWindows &HtmlExportWindows::Current()
{
    return g_htmlExportWindows ? *g_htmlExportWindows : g_silentWindows;
}

// Only the pointer is kept: the object must outlive its use here, and passing null brings back the
// silent default.
void HtmlExportWindows::SetCurrent(HtmlExportWindows *windows)
{
    g_htmlExportWindows = windows;
}

bool HtmlExportWindows::RunWizard(HTML_OPTIONS &)
{
    return true;
}

void HtmlExportWindows::OpenProcessing(const std::string &, bool) {}

// False lets callers skip their progress updates.
bool HtmlExportWindows::IsProcessingOpen() const
{
    return false;
}

void HtmlExportWindows::ShowProcessingFile(const std::string &) {}

void HtmlExportWindows::CloseProcessing() {}

void HtmlExportWindows::ShowCompleted(const std::string &, const std::string &) {}

void HtmlExportWindows::OpenPreview(const std::string &) {}

int HtmlExportWindows::Message(const std::string &, UINT type)
{
    return DefaultMessageBoxAnswer(type);
}
