// The document's HTML export: Save As HTML through the wizard (32997), the
// quick export with the default settings and its preview (32998), and the
// pictures and pages of one document of a run.
#include "vanto_doc.h"
#include "export_names.h"
#include "graphics_export_job.h"
#include "html_export_windows.h"
#include "html_output.h"
#include "metafile_exporter.h"
#include "worksheet_link.h"
#include "wmu_messages.h"
#include "analysis/stop_request.h"
#include "platform/folders.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "platform/ui/window_messages.h"
#include <filesystem>

namespace {

constexpr const char *NO_FILTER = "Graphics file filter has not been installed.\nHTML output is not available.\n"
                                  "Please re-install Kestrova or call technical support.";
constexpr const char *EXPORT_DONE = "Export to HTML successfully completed";
constexpr const char *EXPORT_FAILED = "Export to HTML was not successful";

// The HTML-export flag of the metafile writer, set for the first
// document's pictures only.
struct HtmlPictures {
    HtmlPictures() { METAFILE_EXPORTER::htmlExportRunning = true; }
    ~HtmlPictures() { METAFILE_EXPORTER::htmlExportRunning = false; }
};

} // namespace

std::string VANTO_DOC::ExportFilePath() const
{
    if (!GetPathName().empty())
        return GetPathName();
    std::error_code error;
    return std::filesystem::current_path(error).string() + "/" + GetTitle() + ".KVM";
}

// A second run cannot start while one goes on through its attached
// diagrams.
void VANTO_DOC::OnUpdateSaveAsHtml(CmdUI *cmdUI)
{
    const HTML_OUTPUT *html = HTML_OUTPUT::Current();
    cmdUI->Enable(html && !html->Active);
}

void VANTO_DOC::OnSaveAsHtml()
{
    HTML_OUTPUT *html = HTML_OUTPUT::Current();
    if (!html || html->Active)
        return;
    HtmlExportWindows &windows = HtmlExportWindows::Current();
    if (!GRAPHICS_EXPORT_JOB::HasExportFilters()) {
        windows.Message(NO_FILTER, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    STOP_REQUEST = 0;
    HtmlPictures pictures;
    html->Active = 1;
    html->Options.InitFromDocument(this);
    HTML_OPTIONS chosen = html->Options;
    if (!windows.RunWizard(chosen)) {
        html->Active = 0;
        return;
    }
    html->SetDocumentTitle(ExportFilePath());
    html->Options = chosen;
    html->Options.Document = this;
    WriteWorksheetPages(*html);
    html->OpenProcessingWindow();
    const int32_t perPage = html->Options.FilePerPage ? 1 : 0;
    ExportHtmlToPath(html->Title, perPage);
}

void VANTO_DOC::WriteWorksheetPages(HTML_OUTPUT &html)
{
    HTML_OPTIONS &options = html.Options;
    options.DataLink.clear();
    options.AnalysisLink.clear();
    options.WorkLink.clear();
    if (!options.HasWorksheets || !worksheet ||
        !(options.IncludeDataSheet || options.IncludeAnalysisSheet || options.IncludeWorkSheet))
        return;
    std::string error;
    if (!worksheet->WriteHtmlPages(html.Title, options.DestinationFolder, options, error) && !error.empty())
        HtmlExportWindows::Current().Message(error, MB_OK | MB_ICONEXCLAMATION);
    // Each link names a page that was written, in quotes; the log lists them.
    for (const std::string *link : {&options.DataLink, &options.AnalysisLink, &options.WorkLink})
        if (link->size() > 2)
            html.AppendLog(JoinPath(options.DestinationFolder, link->substr(1, link->size() - 2)));
}

void VANTO_DOC::OnSaveAsHtmlDefault()
{
    HTML_OUTPUT *html = HTML_OUTPUT::Current();
    if (!html || html->Active)
        return;
    html->Options = HTML_OPTIONS();
    html->Options.Document = this;
    const std::string path = ExportFilePath();
    html->SetDocumentTitle(path);
    html->Active = 1;
    ExportHtmlToPath(path, html->Options.FilePerPage);
    HtmlExportWindows &windows = HtmlExportWindows::Current();
    if (html->Options.Succeeded) {
        if (windows.Message(EXPORT_DONE, MB_YESNO) == IDYES)
            windows.OpenPreview(html->PreviewPage(path));
    } else {
        windows.Message(EXPORT_FAILED, MB_OK);
        html->Options.Succeeded = 1;
    }
}

// The files go where the path names them; an earlier run's destination
// and title would put the log elsewhere, or leave it unwritten and the
// completion dialog empty. Attached diagrams that follow keep the title of
// the first.
BOOL VANTO_DOC::SaveHtmlPages(const std::string &path, int pageFlag)
{
    HTML_OUTPUT *html = HTML_OUTPUT::Current();
    if (html && !html->Active && !html->FollowUpDocument) {
        html->Options.DestinationFolder.clear();
        html->Options.FilePerPage = pageFlag;
        html->Options.Document = this;
        html->SetDocumentTitle(path);
    }
    return ExportHtmlToPath(path, pageFlag);
}

BOOL VANTO_DOC::ExportHtmlToPath(const std::string &path, int pageFlag)
{
    HTML_OUTPUT *html = HTML_OUTPUT::Current();
    if (!html)
        return FALSE;
    PumpWaitingMessages();
    const BOOL made = ExportHtmlPictures(*html, path, pageFlag);
    CopyNavigationImagesFor(*html, path, pageFlag);
    html->DoneDocuments.Add(ReplaceExportExtension(path, ".KVM"));
    if (!GetPathName().empty())
        html->DoneDocuments.Add(GetPathName());
    if (App *app = GetApp())
        if (Window *main = app->GetMainWnd())
            main->PostMessage(WMU_HTML_NEXT_DOCUMENT);
    // The chain closes the diagrams it opened, not one the user had open.
    if (html->FollowUpDocument && !html->FollowUpWasOpen) {
        if (html->CloseDocument)
            html->CloseDocument(*this);
        else if (docWindow)
            docWindow->PostMessage(WM_CLOSE);
    }
    html->FollowUpDocument = 1;
    html->FollowUpWasOpen = false;
    return made;
}

// The pages of a paged diagram show arrows beside them: every such diagram
// of a run gets them in its pages' folder, the first one or an attached
// one, and so does the quick export.
void VANTO_DOC::CopyNavigationImagesFor(const HTML_OUTPUT &html, const std::string &path, int pageFlag) const
{
    const auto &grid = model.pageBreaks;
    if (!pageFlag || grid.GridPageCount() <= 1)
        return;
    const std::string page = html.Active ? html.Options.JoinDestination(path) : path;
    const std::string folder = std::filesystem::path(page).parent_path().string();
    html.Options.CopyNavigationImages(folder.empty() ? "." : folder);
}

// The pictures of the document through the filters, with their image maps
// and pages; the maps are dropped with the job. A whole-diagram export
// lays the diagram out without page breaks meanwhile. The underlined fonts
// stay in the font table, but the export leaves the modified state alone:
// an attached diagram closed after its export asks nothing.
BOOL VANTO_DOC::ExportHtmlPictures(HTML_OUTPUT &html, const std::string &path, int pageFlag)
{
    const BOOL modified = IsModified();
    GRAPHICS_EXPORT_OPTIONS options;
    options.usePng = html.Options.UsePng;
    options.jpegQuality = html.Options.JpegQuality;
    options.underlineAttachedBoxes = html.Options.UnderlineAttachedBoxes;
    options.createImageMap = html.Options.CreateImageMap;
    options.exportAttachedDiagrams = html.Options.ExportAttachedDiagrams;
    options.quiet = automationSave;
    options.pendingDocuments = &html.PendingDocuments;
    options.html = &html;
    const uint16_t pagination = model.settings.avoidPageBreaks;
    SetPaginationForExport(0, pageFlag != 0);
    BOOL made = FALSE;
    {
        GRAPHICS_EXPORT_JOB job(*this, path, pageFlag, 1, options);
        std::string metafile;
        try {
            metafile = GetTempFolder() + "/metatemp.wmf";
        } catch (const std::exception &) {
            metafile.clear();
        }
        if (!metafile.empty() && SaveMetafile(metafile, pageFlag, false)) {
            job.Run(metafile);
            made = job.written.empty() ? FALSE : TRUE;
        }
    }
    SetPaginationForExport(pagination, pageFlag != 0);
    SetModifiedFlag(modified);
    return made;
}
