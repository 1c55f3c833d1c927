// The worksheet's reports and exports: the Data Report and Box Notes built
// in the hidden report grid, the Excel export of notes and data fields read
// back from the .xlsx, and the sheets' HTML pages parsed.
#include "common/test_util.h"
#include "common/xlsx_reader.h"
#include "sheet_document_fixture.h"
#include "document/html_output.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/box_node.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_loop.h"
#include "views/main_ss_view.h"
#include "views/report_grid_dlg.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <filesystem>
#include <algorithm>
#include <regex>

using namespace kvtest;

namespace {

using ReportTest = SheetDocumentTest;

std::string ReadText(const std::string &path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Columns count from 1, so 1 gives "A" and 3 gives "C". The result is a single letter, which
// limits col to 1 through 26.
std::string Column(int col)
{
    return std::string(1, char('A' + col - 1));
}

} // namespace

TEST_F(ReportTest, DataReportListsEveryBoxByNumberWithItsFields)
{
    AddCostField();
    REPORT_GRID_DLG report;
    ASSERT_TRUE(report.CreateHidden(view, &doc));
    const int boxes = static_cast<int>(doc.model.Boxes().size());
    // The same fill that FillReport does directly, asked for by message: the kind of report goes
    // in WPARAM, the source view in LPARAM, and the number of rows written comes back.
    EXPECT_EQ(report.SendMessage(WMU_REPORT_FILL, REPORT_GRID_DLG::REPORT_DATA, reinterpret_cast<LPARAM>(view)), boxes);
    CF1Book &book = report.GetBook()->Book();
    EXPECT_EQ(book.SheetName(1), "Data Report for Orders");
    // The report has one column fewer before the fields than the Data sheet, so a field stands one
    // column further left here.
    EXPECT_EQ(book.ColHeading(FIRST_FIELD_COL - 1), "Cost");
    for (int row = 1; row <= boxes; ++row) {
        EXPECT_EQ(book.Number(row, 1), row) << "sorted by box number";
        // AddCostField stored ten times the box number, so row 3 must show 30. This proves that a
        // value stayed with its box when the rows were sorted.
        EXPECT_EQ(book.Number(row, FIRST_FIELD_COL - 1), 10 * row);
    }
    EXPECT_EQ(book.Text(boxes + 1, 1), "");
    report.DestroyWindow();

    // Without data fields the report is empty.
    view->DeleteAllDataFields();
    REPORT_GRID_DLG empty;
    ASSERT_TRUE(empty.CreateHidden(view, &doc));
    EXPECT_EQ(empty.FillReport(REPORT_GRID_DLG::REPORT_DATA, *view), 0);
    EXPECT_EQ(empty.GetBook()->Book().LastUsedRow(), 0);
    empty.DestroyWindow();
}

TEST_F(ReportTest, NotesReportKeepsBoxesWithNotesByLineNumber)
{
    AddNotes();
    REPORT_GRID_DLG report;
    ASSERT_TRUE(report.CreateHidden(view, &doc));
    // AddNotes sets three notes, but the one on "Reorder" is empty and does not count, which
    // leaves two rows.
    EXPECT_EQ(report.FillReport(REPORT_GRID_DLG::REPORT_NOTES, *view), 2);
    CF1Book &book = report.GetBook()->Book();
    EXPECT_EQ(book.SheetName(1), "Box Notes for Orders");
    EXPECT_EQ(book.Text(1, 2), "Take the order");
    EXPECT_EQ(book.Text(1, 3), "Phone or mail");
    EXPECT_EQ(book.Text(2, 2), "Ship it"); // without the connection text
    EXPECT_EQ(book.Text(2, 3), "By courier");
    // The rows are in ascending order of line number. The order is compared and not the numbers,
    // which depend on the sample diagram.
    EXPECT_LT(book.Number(1, 1), book.Number(2, 1));
    EXPECT_EQ(book.LastUsedRow(), 2);
    report.DestroyWindow();
}

TEST_F(ReportTest, ExcelExportReadsBackWithNotesAndFields)
{
    AddCostField();
    AddNotes();
    TempFolder dir;
    // An .xls name gives the .xlsx file it holds, which reads back as a workbook.
    ASSERT_TRUE(doc.SaveByExtension(dir.File("orders.xls").c_str(), 0));
    const std::string path = dir.File("orders.xlsx");
    EXPECT_FALSE(std::filesystem::exists(dir.File("orders.xls")));
    CF1Book back;
    EXPECT_EQ(back.ReadFile(path, WB_FILE_EXCEL), WB_FILE_EXCEL_BOOK);
    EXPECT_EQ(back.Text(1, 2), "BOX TEXT");
    // The cells are also read by a second reader, keyed by reference such as "A1" and held as
    // text, which is why numbers are compared as strings below. A missing cell makes at() throw
    // and fails the test.
    const auto cells = XlsxCells(ReadBytes(path));
    EXPECT_EQ(cells.at("A1"), "LINE #");
    EXPECT_EQ(cells.at("B1"), "BOX TEXT");
    EXPECT_EQ(cells.at("C1"), "NOTES");
    EXPECT_EQ(cells.at(Column(FIRST_FIELD_COL) + "1"), "Cost");
    const int boxes = static_cast<int>(doc.model.Boxes().size());
    for (int number = 1; number <= boxes; ++number) {
        // Row 1 holds the headings, so box n is on row n + 1: box 2 is on row 3 with a Cost of 20.
        const std::string row = std::to_string(number + 1);
        EXPECT_EQ(cells.at("A" + row), std::to_string(number));
        EXPECT_EQ(cells.at(Column(FIRST_FIELD_COL) + row), std::to_string(10 * number));
        const BOX *box = doc.model.treeRoot.FindByNumber(number)->box;
        EXPECT_EQ(cells.at("B" + row), box->GetText());
        if (box == Box("Ship it")) {
            EXPECT_EQ(cells.at("C" + row), "By courier");
        }
    }
    // The first row after the boxes: with 5 boxes the last one is on row 6, so A7 must not exist.
    // It is looked up with count because at() would throw.
    std::string after = "A";
    after += std::to_string(boxes + 2);
    EXPECT_EQ(cells.count(after), 0u);
}

TEST_F(ReportTest, ExcelExportWithoutFieldsAndItsFailure)
{
    TempFolder dir;
    std::string error;
    // Called directly, the export keeps the .xls name it is given, though the content is still
    // read as .xlsx; SaveByExtension above changed the name.
    ASSERT_TRUE(view->ExportXls(dir.File("plain.xls"), error)) << error;
    const auto cells = XlsxCells(ReadBytes(dir.File("plain.xls")));
    EXPECT_EQ(cells.at("C1"), "NOTES");
    EXPECT_EQ(cells.count("D1"), 0u);
    // The folder "missing" was not created, so the file cannot be written and the reason is
    // returned in error.
    EXPECT_FALSE(view->ExportXls(dir.File("missing/plain.xls"), error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ReportTest, HtmlPagesOfTheChosenSheets)
{
    AddCostField();
    TempFolder dir;
    HTML_OPTIONS options;
    options.IncludeAnalysisSheet = 0;
    // Text with characters that have a meaning in HTML, looked for in its escaped form on the Work
    // page below.
    Book().SetTextOnSheet(5, 2, 2, "A & B <notes>");
    std::string error;
    ASSERT_TRUE(view->WriteHtmlPages(dir.File("site/orders.htm"), dir.Path(), options, error)) << error;
    // The call fills in the links: the main page's base name plus a suffix, in quotes, and empty
    // for the sheet left out. The pages themselves go to the folder given as second argument, not
    // to "site" beside the main page.
    EXPECT_EQ(options.DataLink, "\"orders_Data.html\"");
    EXPECT_EQ(options.WorkLink, "\"orders_Work.html\"");
    EXPECT_EQ(options.AnalysisLink, "");
    EXPECT_FALSE(std::filesystem::exists(dir.File("orders_Analysis.html")));
    std::vector<std::string> texts;
    const std::string page = ReadText(dir.File("orders_Data.html"));
    // Matches cells holding plain text; a cell with tags inside it is passed over. Group 1 is the
    // text.
    const std::regex td("<td[^>]*>([^<]*)</td>");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), td); it != std::sregex_iterator(); ++it)
        texts.push_back((*it)[1].str());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Cost"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Take the order"), texts.end());
    EXPECT_NE(ReadText(dir.File("orders_Work.html")).find("A &amp; B &lt;notes&gt;"), std::string::npos);
    EXPECT_FALSE(doc.analysisMode);
}
