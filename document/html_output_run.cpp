// One export run after its first document: the chain of attached diagrams,
// each opened and exported in turn through posted messages, and the end of
// the run with its log and completion dialog.
#include "html_output.h"
#include "export_names.h"
#include "html_export_windows.h"
#include "vanto_doc.h"
#include "wmu_messages.h"
#include "analysis/stop_request.h"
#include "platform/ui/app.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "platform/ui/window_messages.h"
#include <filesystem>

namespace {

constexpr const char *EXPORT_CANCELED = "Export to HTML canceled by user";
constexpr const char *EXPORT_FAILED = "Export to HTML was not successful";

// The file a name refers to, for telling two spellings of one path apart
// (names match without regard to case, as on the pages' target system);
// empty when it cannot be resolved.
std::string SameFileKey(const std::string &name)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
    return error ? std::string() : UpperText(path.string());
}

// The name a document's exported files are made from: every diagram of a
// run writes into the one destination folder, under its file name without
// extension and without regard to case.
std::string PagesKey(const std::string &name)
{
    return UpperText(FileNameOf(ReplaceExportExtension(name, "")));
}

VANTO_DOC *OpenInApplication(const std::string &path)
{
    App *app = GetApp();
    if (!app)
        return nullptr;
    for (DocTemplate *docTemplate : app->GetDocTemplates()) {
        Document *match = nullptr;
        if (docTemplate->MatchDocType(path.c_str(), match) == DocTemplate::yesAlreadyOpen && match)
            return dynamic_cast<VANTO_DOC *>(match);
    }
    return nullptr;
}

VANTO_DOC *OpenWithApplication(const std::string &path)
{
    App *app = GetApp();
    return app ? dynamic_cast<VANTO_DOC *>(app->OpenDocumentFile(path.c_str())) : nullptr;
}

} // namespace

void HTML_OUTPUT::OpenProcessingWindow()
{
    HtmlExportWindows &windows = HtmlExportWindows::Current();
    if (!windows.IsProcessingOpen())
        windows.OpenProcessing(Title, Options.ExportAttachedDiagrams != 0);
}

bool HTML_OUTPUT::AlreadyDone(const std::string &name) const
{
    if (DoneDocuments.ContainsNoCase(name))
        return true;
    const std::string key = SameFileKey(name), pages = PagesKey(name);
    for (const HTML_LINK_ENTRY &done : DoneDocuments.entries)
        if ((!key.empty() && SameFileKey(done.name) == key) || PagesKey(done.name) == pages)
            return true;
    return false;
}

// Each name is tried at most once: an opened one is marked done by its
// export, one that cannot be opened is marked done here, so a diagram
// attached twice or in a cycle never comes round again.
void HTML_OUTPUT::NextDocument()
{
    if (!Options.ExportAttachedDiagrams || !Options.Succeeded) {
        Finish();
        return;
    }
    if (STOP_REQUEST) {
        Reset();
        HtmlExportWindows::Current().Message(EXPORT_CANCELED, MB_OK);
        return;
    }
    VANTO_DOC *opened = nullptr;
    std::string name;
    // The list may grow while an opened document builds its maps: walk by index.
    for (size_t i = 0; i < PendingDocuments.entries.size() && !opened; ++i) {
        name = PendingDocuments.entries[i].name;
        if (PendingDocuments.entries[i].document || AlreadyDone(name))
            continue;
        FollowUpWasOpen = (FindOpenDocument ? FindOpenDocument(name) : OpenInApplication(name)) != nullptr;
        opened = OpenDocument ? OpenDocument(name) : OpenWithApplication(name);
        if (opened)
            PendingDocuments.entries[i].document = opened;
        else
            DoneDocuments.Add(name);
    }
    if (!opened) {
        VANTO_DOC::ClearPendingPath();
        Finish();
        return;
    }
    const std::string target = ReplaceExportExtension(name, ".HTML");
    VANTO_DOC::SetPendingPath(target);
    HtmlExportWindows &windows = HtmlExportWindows::Current();
    if (windows.IsProcessingOpen())
        windows.ShowProcessingFile(target);
    if (opened->docWindow)
        opened->docWindow->PostMessage(WMU_SAVE_TO_PATH, WPARAM(Options.FilePerPage));
    else
        opened->SaveByExtension(target.c_str(), Options.FilePerPage);
}

void HTML_OUTPUT::Finish()
{
    HtmlExportWindows &windows = HtmlExportWindows::Current();
    if (windows.IsProcessingOpen()) {
        windows.CloseProcessing();
        STOP_REQUEST = 0;
    }
    if (!Options.Succeeded) {
        windows.Message(EXPORT_FAILED, MB_OK);
        Options.Succeeded = 1;
        Reset();
        return;
    }
    Title = Options.JoinDestination(Title);
    const std::string logPath = MainPageName(Title, ".log");
    // The pages were written under lower-case names.
    const std::string mainPage = LowerFileName(MainPageName(Title, ".HTML"));
    AppendLog(logPath); // the log is one of the files the run wrote
    WriteLog(logPath);
    PumpWaitingMessages();
    if (!StartedByAutomation)
        windows.ShowCompleted(logPath, mainPage);
    Reset();
}

std::string HTML_OUTPUT::PreviewPage(const std::string &documentPath) const
{
    std::string page;
    if (Options.FilePerPage) {
        const std::string name = FileNameOf(documentPath);
        const size_t kvm = UpperText(name).find(".KVM");
        page = documentPath.substr(0, documentPath.size() - name.size()) +
               (kvm == std::string::npos ? name : name.substr(0, kvm)) +
               (Options.PageMapTemplate != PAGE_MAP_NONE ? ".html" : "_page1.html");
    } else {
        page = ReplaceExportExtension(documentPath, ".HTML");
    }
    return LowerFileName(Options.JoinDestination(page));
}
