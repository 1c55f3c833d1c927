/*
 * Builds reports in a hidden second workbook from the document's boxes and the worksheet's Data
 * sheet, then prints or saves them. CreateHidden must come first, since it binds the document the
 * fillers read. The message handlers unpack lParam and call the public methods. Rows are written
 * in the order of the boxes and sorted afterwards by the number in column 1: FillReport's fillers
 * sort at once, while BuildNotesTable leaves that to SaveXls.
 */
#include "report_grid_dlg.h"
#include "main_ss_view.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/item_text_parser.h"
#include "model/outline_item.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/folders.h"
#include "resources/dorvin/resource_ids.h"
#include "settings/preferences.h"
#include <filesystem>
#include <unordered_map>

namespace {

constexpr int LAST_REPORT_COL = WB_MAX_COL;

int BoxNumber(const BOX &box)
{
    return box.treeNode ? box.treeNode->preorderNumber : 0;
}

// GetText may return null, from which a std::string must not be built.
std::string BoxText(const BOX &box)
{
    return box.GetText() ? box.GetText() : "";
}

// The field's name as the worksheet shows it over its column.
std::string FieldHeading(MAIN_SS_VIEW &view, int col)
{
    // Field names are indexed from 0, so the first field column asks for name 0. A field without a
    // name falls back to the column's own heading.
    std::string name;
    return view.GetDataFieldName(col - FIRST_FIELD_COL, name) ? name : view.Book()->ColHeading(col);
}

std::string Trimmed(const std::string &text)
{
    // Strips spaces only, not tabs or line breaks. For "  ab " first is 2 and the last other
    // character is at 3, so substr(2, 2) gives "ab".
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void SelectAll(CF1Book &book)
{
    book.Select(1, 1, WB_MAX_ROW, WB_MAX_COL);
}

} // namespace

KV_BEGIN_MESSAGE_MAP(REPORT_GRID_DLG, Dialog)
    MapWm<WM_SIZE>(&REPORT_GRID_DLG::OnSize),
    MapMessage(WMU_LOAD_WORKBOOK_FILE, &REPORT_GRID_DLG::OnLoadWorkbookFile),
    MapMessage(WMU_REPORT_FILL, &REPORT_GRID_DLG::OnReportFill),
    MapMessage(WMU_REPORT_NOTES_TABLE, &REPORT_GRID_DLG::OnNotesTable),
    MapMessage(WMU_REPORT_PRINT, &REPORT_GRID_DLG::OnReportPrint),
    MapMessage(WMU_REPORT_SAVE_XLS, &REPORT_GRID_DLG::OnSaveXls),
KV_END_MESSAGE_MAP()

BOOL REPORT_GRID_DLG::CreateHidden(Window *parent, VANTO_DOC *document)
{
    doc = document;
    return Create(IDD, parent) && GetBook() != nullptr;
}

BookControl *REPORT_GRID_DLG::GetBook() const
{
    // Null when the control is missing or of another type; the callers test for it.
    return dynamic_cast<BookControl *>(GetDlgItem(IDC_SPREADSHEET));
}

BOOL REPORT_GRID_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    RECT client;
    GetClientRect(&client);
    OnSize(0, client.right - client.left, client.bottom - client.top);
    ready = 1;
    return TRUE;
}

void REPORT_GRID_DLG::OnSize(UINT, int cx, int cy)
{
    if (Window *book = GetDlgItem(IDC_SPREADSHEET))
        book->MoveWindow(0, 0, cx, cy);
}

bool REPORT_GRID_DLG::LoadWorkbookFile(const std::string &name)
{
    BookControl *control = GetBook();
    const std::string folder = GetProgramFolder();
    if (!control || folder.empty())
        return false;
    const std::string path = folder + "/" + name;
    // With an error code the lookup reports failure as false instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    try {
        control->Book().ReadFile(path, WB_FILE_AUTO);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void REPORT_GRID_DLG::CopyFieldCell(CF1Book &report, MAIN_SS_VIEW &view, int dataRow, int dataCol, int row, int col)
{
    CF1Book &data = *view.Book();
    // The source book is the one the worksheet view works on, so its current sheet is put back
    // once sheet 1 has served the copy.
    const int sheet = data.CurrentSheet();
    data.SetCurrentSheet(1);
    report.CopyRangeFromBook(row, col, row, col, data, dataRow, dataCol);
    data.SetCurrentSheet(sheet);
}

// Answers the number of field cells copied, not of rows. There is no notes column here, so each
// field moves one column left: with two fields the last one lands in FIRST_FIELD_COL, which is
// FIRST_FIELD_COL + fields - 2, the end of the width fitting below.
int REPORT_GRID_DLG::FillDataReport(CF1Book &book, MAIN_SS_VIEW &view)
{
    const int fields = view.CountDataFields();
    if (fields <= 0 || !doc)
        return 0;
    // The template is loaded before the name, headings and cells are written over it. Its result
    // is ignored: without the file the report goes into the grid as it stands.
    LoadWorkbookFile("dataf.vts");
    book.SetSheetName(1, "Data Report for " + doc->GetTitle());
    for (int k = FIRST_FIELD_COL; k < FIRST_FIELD_COL + fields; ++k)
        book.SetColHeading(k - 1, FieldHeading(view, k));
    int row = 1, copied = 0;
    for (BOX *box : doc->model.Boxes()) {
        book.SetNumber(row, 1, BoxNumber(*box));
        const std::string text = BoxText(*box);
        book.SetText(row, 2, text.empty() ? " " : text);
        // A box without a valid sheet row keeps its number and text but has no field cells to
        // copy.
        if (box->sheetRow >= FIRST_BOX_ROW && box->sheetRow <= WB_MAX_ROW) {
            for (int k = FIRST_FIELD_COL; k < FIRST_FIELD_COL + fields; ++k, ++copied)
                CopyFieldCell(book, view, box->sheetRow, k, row, k - 1);
        }
        // However the loop ends, row is one past the last row written, so row - 1 bounds the sort
        // and the fitting.
        if (++row > WB_MAX_ROW)
            break;
    }
    // No box had a row on the Data sheet, so the numbers and texts already written are wiped and 0
    // reports an empty result.
    if (copied == 0) {
        SelectAll(book);
        book.EditClear(WB_CLEAR_ALL);
        return 0;
    }
    book.Sort(1, 1, row - 1, LAST_REPORT_COL, true, 1, 1, 1);
    book.FitRowHeights(1, row - 1);
    book.FitColWidths(3, FIRST_FIELD_COL + fields - 2);
    return copied;
}

// Answers the number of rows. Unlike the data report, which uses the tree's preorder number, this
// one numbers boxes by their place among the outline's lines.
int REPORT_GRID_DLG::FillNotesReport(CF1Book &book, MAIN_SS_VIEW &view)
{
    if (!doc)
        return 0;
    // The outline's line numbers, counted from 1.
    std::unordered_map<const OUTLINE_ITEM *, int> lineNumbers;
    const std::vector<OUTLINE_ITEM *> lines = view.OutlineLines();
    for (size_t i = 0; i < lines.size(); ++i)
        lineNumbers.emplace(lines[i], static_cast<int>(i) + 1);
    LoadWorkbookFile("notes.vts");
    book.SetSheetName(1, "Box Notes for " + doc->GetTitle());
    int row = 1;
    for (BOX *box : doc->model.Boxes()) {
        // Boxes without text or with empty notes take no row, so row is still 1 afterwards when
        // there is nothing to report.
        if (!box->GetText() || !box->GetNotes() || !*box->GetNotes())
            continue;
        const OUTLINE_ITEM *line = doc->model.outline.FindItemOfObject(box);
        ITEM_TEXT_PARSER parser;
        parser.Parse(box->GetText());
        const auto number = lineNumbers.find(line);
        // A box whose item is not among the view's lines gets number 0.
        book.SetNumber(row, 1, number == lineNumbers.end() ? 0 : number->second);
        book.SetText(row, 2, Trimmed(parser.GetDisplayText()));
        book.SetText(row, 3, box->GetNotes());
        if (++row > WB_MAX_ROW)
            break;
    }
    if (row == 1) {
        SelectAll(book);
        book.EditClear(WB_CLEAR_ALL);
        return 0;
    }
    book.Sort(1, 1, row - 1, 3, true, 1, 0, 0);
    book.FitRowHeights(1, row - 1);
    return row - 1;
}

void REPORT_GRID_DLG::SetReportFont(int kind)
{
    BookControl *control = GetBook();
    if (!control)
        return;
    CF1Book &book = control->Book();
    const PREFERENCES &preferences = GetProgramPreferences();
    // The font calls take no range and work on the selection, so the whole sheet is selected
    // first.
    SelectAll(book);
    if (kind == REPORT_DATA) {
        book.SetFontName(preferences.dataDialogs.spreadsheet.FaceName());
        return;
    }
    // Kinds other than data and notes take the outline's font.
    const LOGFONT &font = kind == REPORT_NOTES ? preferences.dataDialogs.notesFont : preferences.outline.font;
    book.SetFontName(font.lfFaceName);
    book.SetFontCharSet(font.lfCharSet);
}

// The answer counts cells for the data report and rows for the notes report; 0 means nothing was
// filled. Other kinds fill nothing but still get the font.
int REPORT_GRID_DLG::FillReport(int kind, MAIN_SS_VIEW &view)
{
    BookControl *control = GetBook();
    if (!control)
        return 0;
    int answer = 0;
    if (kind == REPORT_DATA)
        answer = FillDataReport(control->Book(), view);
    else if (kind == REPORT_NOTES)
        answer = FillNotesReport(control->Book(), view);
    SetReportFont(kind);
    control->Book().MakeActive(1, 1);
    return answer;
}

// Lists every box up to the sheet's last row, with or without notes. Row 1 holds the headings and
// column 3 the notes, so fields keep their worksheet columns instead of moving left as in the data
// report.
void REPORT_GRID_DLG::BuildNotesTable(MAIN_SS_VIEW &view)
{
    BookControl *control = GetBook();
    if (!control || !doc)
        return;
    CF1Book &book = control->Book();
    const int fields = view.CountDataFields();
    book.SetText(1, 1, "LINE #");
    book.SetText(1, 2, "BOX TEXT");
    book.SetText(1, 3, "NOTES");
    for (int k = FIRST_FIELD_COL; k < FIRST_FIELD_COL + fields; ++k) {
        book.SetText(1, k, FieldHeading(view, k));
        book.SetColHeading(k, FieldHeading(view, k));
    }
    int row = 2;
    for (BOX *box : doc->model.Boxes()) {
        book.SetNumber(row, 1, BoxNumber(*box));
        book.SetText(row, 2, BoxText(*box));
        book.SetText(row, 3, box->GetNotes() ? box->GetNotes() : "");
        if (box->sheetRow >= FIRST_BOX_ROW && box->sheetRow <= WB_MAX_ROW)
            for (int k = FIRST_FIELD_COL; k < FIRST_FIELD_COL + fields; ++k)
                CopyFieldCell(book, view, box->sheetRow, k, row, k);
        if (++row > WB_MAX_ROW)
            break;
    }
}

void REPORT_GRID_DLG::SaveXls(const std::string &path)
{
    BookControl *control = GetBook();
    if (!control)
        return;
    CF1Book &book = control->Book();
    ready = 0;
    try {
        book.SetSheetName(1, path);
        // Row 1 is the heading row and must stay on top, so sorting starts at row 2. With a last
        // row of 2 there is only one data row and nothing to sort.
        if (book.LastUsedRow() > 2)
            book.Sort(2, 1, book.LastUsedRow(), LAST_REPORT_COL, true, 1, 0, 0);
        book.WriteFile(path, WB_FILE_EXCEL);
    } catch (...) {
        // Restores the flag before the exception goes on to the caller, so a failed export does
        // not leave the dialog marked as busy.
        ready = 1;
        throw;
    }
    ready = 1;
}

LRESULT REPORT_GRID_DLG::OnLoadWorkbookFile(WPARAM, LPARAM lParam)
{
    // The pointer is read during the call, so the string must live until the message has been
    // handled.
    if (lParam)
        LoadWorkbookFile(reinterpret_cast<const char *>(lParam));
    return 0;
}

LRESULT REPORT_GRID_DLG::OnReportFill(WPARAM kind, LPARAM lParam)
{
    auto *view = reinterpret_cast<MAIN_SS_VIEW *>(lParam);
    // A null view answers 0, the same as an empty report.
    return view ? FillReport(static_cast<int>(kind), *view) : 0;
}

LRESULT REPORT_GRID_DLG::OnNotesTable(WPARAM, LPARAM lParam)
{
    if (auto *view = reinterpret_cast<MAIN_SS_VIEW *>(lParam))
        BuildNotesTable(*view);
    return 0;
}

LRESULT REPORT_GRID_DLG::OnReportPrint(WPARAM, LPARAM)
{
    if (BookControl *control = GetBook())
        control->FilePrint(false);
    return 0;
}

LRESULT REPORT_GRID_DLG::OnSaveXls(WPARAM, LPARAM lParam)
{
    if (lParam)
        SaveXls(reinterpret_cast<const char *>(lParam));
    return 0;
}
