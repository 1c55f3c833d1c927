// The worksheet's printed reports and its exports: Print Workbook and Print
// Notes through a hidden report grid, the boxes' notes and data as an Excel
// workbook, and the Data, Analysis and Work sheets as HTML pages.
#include "main_ss_view.h"
#include "report_grid_dlg.h"
#include "document/html_output.h"
#include "document/vanto_doc.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include <filesystem>

namespace {

// A report grid under the view, bound to its document, destroyed with this.
class HiddenReport {
public:
    HiddenReport(MAIN_SS_VIEW &view) { made = report.CreateHidden(&view, view.GetDoc()); }
    ~HiddenReport()
    {
        if (report.GetSafeHwnd())
            report.DestroyWindow();
    }
    HiddenReport(const HiddenReport &) = delete;
    HiddenReport &operator=(const HiddenReport &) = delete;

    REPORT_GRID_DLG report;
    bool made = false;
};

} // namespace

LRESULT MAIN_SS_VIEW::OnPrintWorkbook(WPARAM kind, LPARAM)
{
    BookControl *control = GetControl();
    VANTO_DOC *doc = GetDoc();
    if (!control || !doc)
        return 0;
    if (doc->analysisMode && kind == REPORT_GRID_DLG::REPORT_DATA) {
        control->FilePrint(true);
        return 0;
    }
    HiddenReport hidden(*this);
    if (!hidden.made)
        return 0;
    try {
        hidden.report.SendMessage(WMU_REPORT_FILL, kind, reinterpret_cast<LPARAM>(this));
        hidden.report.SendMessage(WMU_REPORT_PRINT);
    } catch (const std::exception &error) {
        control->ShowMessage(error.what());
    }
    return 0;
}

LRESULT MAIN_SS_VIEW::OnExportXls(WPARAM, LPARAM lParam)
{
    std::string error;
    if (!lParam)
        return 0;
    if (ExportXls(reinterpret_cast<const char *>(lParam), error))
        return 1;
    if (BookControl *control = GetControl())
        control->ShowMessage(error);
    return 0;
}

bool MAIN_SS_VIEW::ExportXls(const std::string &path, std::string &error)
{
    HiddenReport hidden(*this);
    if (!hidden.made || !Book()) {
        error = "The workbook could not be made.";
        return false;
    }
    try {
        hidden.report.BuildNotesTable(*this);
        hidden.report.SaveXls(path);
    } catch (const std::exception &failure) {
        error = failure.what();
        return false;
    }
    return true;
}

bool MAIN_SS_VIEW::WriteHtmlPages(const std::string &pagePath, const std::string &folder, HTML_OPTIONS &options,
                                  std::string &error)
{
    CF1Book *book = Book();
    VANTO_DOC *doc = GetDoc();
    if (!book || !doc)
        return false;
    // Diagram mode keeps the Path and Analysis sheets empty: they are built
    // for the pages and put back after.
    const bool prepare = !doc->analysisMode;
    if (prepare)
        OnPrepareAnalysis();
    const int previous = currentSheet;
    const std::string prefix = (std::filesystem::path(folder) / std::filesystem::path(pagePath).stem()).string() + "_";
    struct Page {
        int sheet;
        int32_t chosen;
        const char *file;
        std::string &name;
    } pages[] = {
        {1, options.IncludeDataSheet, "Data.html", options.DataLink},
        {3, options.IncludeAnalysisSheet, "Analysis.html", options.AnalysisLink},
        {5, options.IncludeWorkSheet, "Work.html", options.WorkLink},
    };
    bool written = true;
    for (Page &page : pages) {
        if (!page.chosen)
            continue;
        SelectSheet(page.sheet);
        const std::string path = prefix + page.file;
        try {
            book->WriteFile(path, WB_FILE_HTML);
        } catch (const std::exception &failure) {
            error = failure.what();
            written = false;
            break;
        }
        page.name.assign(1, '"').append(std::filesystem::path(path).filename().string()).push_back('"');
    }
    SelectSheet(previous);
    if (prepare)
        OnLeaveAnalysis();
    return written;
}
