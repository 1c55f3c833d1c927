/*
 * Carries the export engine's window requests to the dialogs. The wizard and the completion dialog
 * are modal, so those calls return once the user is done. The processing window is modeless and no
 * pointer to it is kept: each call looks it up in the tool window list, where it enters itself, so
 * one already closed is simply not found.
 */
#include "html_export_dialogs.h"
#include "html_completed_dlg.h"
#include "html_preview_dlg.h"
#include "html_processing_dlg.h"
#include "html_wizard.h"
#include "tool_window_list.h"
#include "document/wmu_messages.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"

namespace {

Window *MainFrame()
{
    App *app = GetApp();
    return app ? app->GetMainWnd() : nullptr;
}

} // namespace

Window *HTML_EXPORT_DIALOGS::ProcessingWindow()
{
    const TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current();
    return list ? list->Find(HTML_PROCESSING_DLG::TOOL_ID) : nullptr;
}

bool HTML_EXPORT_DIALOGS::RunWizard(HTML_OPTIONS &options)
{
    HTML_WIZARD wizard(MainFrame());
    wizard.LoadOptions(options);
    if (wizard.DoModal() == IDCANCEL)
        return false;
    // The caller's options stay untouched when the wizard is cancelled.
    options = wizard.Options;
    return true;
}

void HTML_EXPORT_DIALOGS::OpenProcessing(const std::string &title, bool showCancel)
{
    if (ProcessingWindow())
        return;
    auto *window = new HTML_PROCESSING_DLG(showCancel);
    if (!window->CreateModeless(MainFrame())) {
        // A window that failed to be created does not delete itself, so it is freed here.
        delete window;
        return;
    }
    ShowProcessingFile(title);
}

bool HTML_EXPORT_DIALOGS::IsProcessingOpen() const
{
    return ProcessingWindow() != nullptr;
}

void HTML_EXPORT_DIALOGS::ShowProcessingFile(const std::string &path)
{
    // Sent, not posted: the pointer into path need only hold until this call returns.
    if (Window *window = ProcessingWindow())
        window->SendMessage(WMU_HTML_PROCESSING_FILE, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

void HTML_EXPORT_DIALOGS::CloseProcessing()
{
    if (Window *window = ProcessingWindow())
        window->SendMessage(WM_CLOSE);
}

void HTML_EXPORT_DIALOGS::ShowCompleted(const std::string &logPath, const std::string &mainPagePath)
{
    HTML_COMPLETED_DLG dialog(logPath, mainPagePath);
    dialog.DoModal();
}

void HTML_EXPORT_DIALOGS::OpenPreview(const std::string &pagePath)
{
    HTML_PREVIEW_DLG(pagePath).DoModal();
}

int HTML_EXPORT_DIALOGS::Message(const std::string &text, UINT type)
{
    return AppMessageBox(text.c_str(), type);
}
