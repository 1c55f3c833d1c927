/*
 * Two dialogs load a file into their own BookControl and let the user pick a sheet or a defined
 * name from it. The shared base reads the file, fills the two lists and answers what is chosen;
 * each dialog's OK then uses that choice. One writes the chosen cells as a tab-indented text
 * outline, the other copies them into the view's current sheet from its active cell. Exceptions
 * are caught and become a result of -1, with loadFailed marking a file that could not be read, so
 * callers look at these members after the dialog ends.
 */
#include "workbook_dialogs.h"
#include "outside/workbook/cell_reference.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "outside/workbook/workbook_files.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursors.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "resources/dorvin/resource_ids.h"
#include "views/main_ss_view.h"
#include "views/sheet_controller.h"
#include <algorithm>
#include <cctype>

namespace {

constexpr UINT IDS_EXCEL_FILTER = 1309, IDS_TEXT_FILTER = 1115, IDS_VTS_FILTER = 1116;

// The range of a reference on the used part of its sheet (whole rows and
// columns cut to what is used).
CellRange UsedPart(CF1Book &book, CellRange range)
{
    if (range.r1 < 1) {
        range.r1 = 1;
        range.r2 = std::max(1, book.LastUsedRow());
    }
    if (range.c1 < 1) {
        range.c1 = 1;
        range.c2 = std::max(1, book.LastUsedCol());
    }
    return range;
}

// Makes the sheet of the reference current (the chosen one when it names
// none) and answers its range.
CellRange RangeOnItsSheet(CF1Book &book, const std::string &reference)
{
    // The sheet must be switched before UsedPart runs, since that asks the book for its last used
    // row and column without naming a sheet. A sheet name that matches none leaves the current
    // sheet in place.
    const ParsedRange parsed = ParseRangeText(reference);
    for (int sheet = 1; !parsed.sheet.empty() && sheet <= book.SheetCount(); ++sheet)
        if (book.SheetName(sheet) == parsed.sheet)
            book.SetCurrentSheet(sheet);
    return UsedPart(book, parsed.range);
}

// A cell the outline reads: a text or a number that shows something.
bool HoldsOutlineText(CF1Book &book, int row, int col, std::string &text)
{
    const int type = book.CellType(row, col);
    if (type != WB_TYPE_TEXT && type != WB_TYPE_NUMBER)
        return false;
    text = book.FormattedText(row, col);
    // In the outline a tab means a level and a line end means a new item, so inside a cell they
    // become blanks. Leading blanks go too: "\tBuy\nmilk" becomes "Buy milk", and a cell of blanks
    // only counts as empty.
    for (char &ch : text)
        if (ch == '\t' || ch == '\n' || ch == '\r')
            ch = ' ';
    const size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    return !text.empty();
}

// One row of a chosen block as a line of a text outline, read as a
// worksheet source reads its rows: one tab for each column before the
// row's first filled cell, then that cell's text as the sheet shows it. A
// named range's row also keeps the texts of the cells after it, each after
// one blank.
std::string OutlineLineOfRow(CF1Book &book, int row, int c1, int c2, bool joinRest)
{
    std::string line, text;
    for (int col = c1; col <= c2; ++col) {
        if (!HoldsOutlineText(book, row, col, text))
            continue;
        // An empty line means that no filled cell has been met yet. For a block starting at column
        // 2 with "Buy" in column 4, this gives two tabs and "Buy"; with joinRest, "milk" in column
        // 5 makes it "Buy milk" after the same tabs. A row with nothing in it gives an empty line.
        if (line.empty())
            line.assign(size_t(col - c1), '\t').append(text);
        else if (joinRest)
            line.append(" ").append(text);
        if (!joinRest)
            break;
    }
    return line;
}

} // namespace

// ---- WORKBOOK_PICK_DLG ----

WORKBOOK_PICK_DLG::WORKBOOK_PICK_DLG(UINT templateId, Window *parent) : TOOL_DIALOG(templateId, parent, 1) {}

BookControl *WORKBOOK_PICK_DLG::GetBook() const
{
    return dynamic_cast<BookControl *>(GetDlgItem(IDC_SPREADSHEET));
}

// An empty path or a missing control is thrown as an error too, so every failure takes the same
// way out. The dialog has already been ended when this returns false, and the caller must leave
// OnInitDialog without touching the lists.
bool WORKBOOK_PICK_DLG::ReadInto(const std::string &path, int type, int &typeRead)
{
    BookControl *control = GetBook();
    try {
        if (path.empty() || !control)
            throw WorkbookError("no file");
        typeRead = control->Book().ReadFile(path, type);
        return true;
    } catch (const std::exception &) {
        result = -1;
        loadFailed = true;
        EndDialog(IDCANCEL);
        return false;
    }
}

void WORKBOOK_PICK_DLG::FillLists()
{
    // Relies on ReadInto having succeeded, which also proves that the control exists.
    CF1Book &book = GetBook()->Book();
    if (auto *sheets = static_cast<ComboBox *>(GetDlgItem(IDC_SHEETS))) {
        sheets->ResetContent();
        for (int sheet = 1; sheet <= book.SheetCount(); ++sheet)
            sheets->AddString(book.SheetName(sheet).c_str());
        sheets->SetCurSel(0);
    }
    if (auto *names = static_cast<ComboBox *>(GetDlgItem(IDC_NAMES))) {
        names->ResetContent();
        // Entry 0 is always the entire worksheet, which ChosenName reports as an empty name. The
        // preferred name is preselected if the book defines it.
        names->AddString(LoadResourceString(IDS_ENTIRE_WORKSHEET).c_str());
        int chosen = 0;
        const std::string preferred = LoadResourceString(IDS_PREFERRED_NAME);
        for (const std::string &name : book.DefinedNames()) {
            const int at = names->AddString(name.c_str());
            if (name == preferred)
                chosen = at;
        }
        names->SetCurSel(chosen);
    }
}

int WORKBOOK_PICK_DLG::ChosenSheet() const
{
    auto *sheets = static_cast<ComboBox *>(GetDlgItem(IDC_SHEETS));
    // List entries count from 0 and sheets from 1. With nothing selected, -1 is raised to 0 and
    // the answer is sheet 1.
    return sheets ? std::max(0, sheets->GetCurSel()) + 1 : 1;
}

std::string WORKBOOK_PICK_DLG::ChosenName() const
{
    auto *names = static_cast<ComboBox *>(GetDlgItem(IDC_NAMES));
    std::string name;
    if (names && names->GetCurSel() > 0)
        names->GetLBText(names->GetCurSel(), name);
    return name;
}

// ---- OPEN_WORKBOOK_DLG ----

OPEN_WORKBOOK_DLG::OPEN_WORKBOOK_DLG(Window *parent, std::string workbook, std::string output)
    : WORKBOOK_PICK_DLG(IDD, parent), workbookPath(std::move(workbook)), outputPath(std::move(output))
{
}

BOOL OPEN_WORKBOOK_DLG::OnInitDialog()
{
    WORKBOOK_PICK_DLG::OnInitDialog();
    int typeRead = 0;
    if (!ReadInto(workbookPath, WB_FILE_EXCEL, typeRead))
        return FALSE;
    if (typeRead != WB_FILE_EXCEL && typeRead != WB_FILE_EXCEL_BOOK) {
        result = -1;
        loadFailed = true; // not a workbook: File Open converts the file as it is
        EndDialog(IDCANCEL);
        return FALSE;
    }
    FillLists();
    return TRUE;
}

void OPEN_WORKBOOK_DLG::WriteChoice(CF1Book &book, int sheet, const std::string &name, const std::string &path)
{
    // The sheet comes first because the range below is measured on the current one. A defined name
    // may then move to another sheet, overriding the one chosen in the list.
    book.SetCurrentSheet(sheet);
    CellRange range{1, 1, std::max(1, book.LastUsedRow()), std::max(1, book.LastUsedCol())};
    if (!name.empty()) {
        range = RangeOnItsSheet(book, book.DefinedName(name));
        book.Select(range.r1, range.c1, range.r2, range.c2);
    }
    // The whole text is gathered before the file is touched, so an error while reading cells
    // leaves the output file as it was. Each row gives one line, blank rows included.
    std::string text;
    for (int row = range.r1; row <= range.r2; ++row)
        text += OutlineLineOfRow(book, row, range.c1, range.c2, !name.empty()) + '\n';
    ReplaceFile(path, text);
}

void OPEN_WORKBOOK_DLG::OnOK()
{
    CF1Book &book = GetBook()->Book();
    try {
        WriteChoice(book, ChosenSheet(), ChosenName(), outputPath);
        // Counted from 0, so sheet 3 is stored as 2. It is set only after the writing has
        // succeeded.
        chosenIndex = ChosenSheet() - 1;
        result = 0;
    } catch (const std::exception &) {
        result = -1;
    }
    // The dialog closes after a failure as well; only result tells the caller the difference.
    WORKBOOK_PICK_DLG::OnOK();
}

void OPEN_WORKBOOK_DLG::ResetSelection()
{
    workbookPath.clear();
    outputPath.clear();
    chosenIndex = -1;
}

// ---- IMPORT_DATA_DLG ----

IMPORT_DATA_DLG::IMPORT_DATA_DLG(Window *parent, std::string file, MAIN_SS_VIEW *target)
    : WORKBOOK_PICK_DLG(IDD, parent), path(std::move(file)), kind(KIND_OTHER), view(target)
{
}

int32_t IMPORT_DATA_DLG::KindOf(const std::string &file)
{
    const size_t slash = file.find_last_of('/');
    // The last dot counts only if it comes after the last slash: "/my.files/data" has no
    // extension.
    const size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return KIND_OTHER;
    std::string extension = file.substr(dot);
    // Upper case makes ".xlsx" and ".XLSX" alike. The unsigned char parameter keeps toupper from
    // getting a negative value, for which it is undefined.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return extension == ".VTS" ? KIND_VTS : extension == ".XLS" || extension == ".XLSX" ? KIND_XLS : extension == ".TXT" ? KIND_TXT : KIND_OTHER;
}

BOOL IMPORT_DATA_DLG::OnInitDialog()
{
    WORKBOOK_PICK_DLG::OnInitDialog();
    kind = KindOf(path);
    SetDlgItemText(IDC_PATH, path.c_str());
    const int type = kind == KIND_XLS ? WB_FILE_EXCEL_BOOK : kind == KIND_VTS ? WB_FILE_NATIVE : WB_FILE_TEXT_IMPORT;
    int typeRead = 0;
    if (!ReadInto(path, type, typeRead))
        return FALSE;
    // A text file offers no sheet or name to choose, so the lists stay empty and disabled, and
    // OnOK skips the choice for this kind.
    if (kind == KIND_TXT) {
        GetDlgItem(IDC_SHEETS)->EnableWindow(FALSE);
        GetDlgItem(IDC_NAMES)->EnableWindow(FALSE);
    } else {
        FillLists();
    }
    return TRUE;
}

// ImportInto copies from cell 1,1 to the last used cell of the current sheet, so a named range is
// first copied to the top left of an added sheet. A range of rows 3 to 5 and columns 3 to 4
// becomes rows 1 to 3 and columns 1 to 2 there.
void IMPORT_DATA_DLG::IsolateRange(CF1Book &book, const std::string &reference)
{
    const CellRange range = RangeOnItsSheet(book, reference);
    // Read after RangeOnItsSheet, which may have switched to the sheet the name refers to.
    const int source = book.CurrentSheet();
    book.SetSheetCount(book.SheetCount() + 1);
    const int isolated = book.SheetCount();
    book.CopyRangeFromSheet(isolated, 1, 1, range.Rows(), range.Cols(), source, range.r1, range.c1);
    book.SetCurrentSheet(isolated);
}

void IMPORT_DATA_DLG::OnOK()
{
    CF1Book &book = GetBook()->Book();
    try {
        if (kind == KIND_XLS || kind == KIND_VTS) {
            book.SetCurrentSheet(ChosenSheet());
            const std::string name = ChosenName();
            if (!name.empty())
                IsolateRange(book, book.DefinedName(name));
        }
        book.MakeActive(1, 1);
        result = ImportInto(book, view);
    } catch (const std::exception &) {
        result = -1;
    }
    WORKBOOK_PICK_DLG::OnOK();
}

int IMPORT_DATA_DLG::ImportInto(CF1Book &source, MAIN_SS_VIEW *view)
{
    CF1Book *target = view ? view->Book() : nullptr;
    if (!target)
        return -1;
    WaitCursor wait;
    // On sheet 1 the import stays within the rows and columns already used; other sheets may be
    // filled up to the book's limits. The bounds are taken before any cell is written, so the
    // import cannot widen them.
    const bool data = view->GetCurrentSheet() == 1;
    const int maxRow = data ? target->LastUsedRow() : WB_MAX_ROW;
    const int maxCol = data ? target->LastUsedCol() : WB_MAX_COL;
    const int top = target->ActiveRow(), left = target->ActiveCol();
    view->MarkChanged();
    SHEET_CONTROLLER &controller = view->CurrentController();
    const int lastRow = source.LastUsedRow(), lastCol = source.LastUsedCol();
    // With the active cell in row 5 and a last allowed row of 10, source rows 1 to 6 are copied
    // and the rest is dropped. Cells the controller does not let the user edit keep their
    // contents.
    for (int row = 1; row <= lastRow && top + row - 1 <= maxRow; ++row)
        for (int col = 1; col <= lastCol && left + col - 1 <= maxCol; ++col)
            if (controller.CanEditCell(top + row - 1, left + col - 1))
                target->SetEntry(top + row - 1, left + col - 1, source.Entry(row, col));
    if (BookControl *control = view->GetControl())
        control->Refresh();
    return 0;
}

void IMPORT_DATA_DLG::Run(Window *mainFrame, MAIN_SS_VIEW *target)
{
    const std::string filter =
        LoadResourceString(IDS_EXCEL_FILTER) + LoadResourceString(IDS_TEXT_FILTER) + LoadResourceString(IDS_VTS_FILTER);
    FileDialog open(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), mainFrame);
    if (open.DoModal() != IDOK)
        return;
    const std::string file = open.GetPathName();
    // Unsupported extensions are turned away before the dialog is built, so its OnInitDialog meets
    // only the three known kinds.
    if (KindOf(file) == KIND_OTHER) {
        AppMessageBox(IDS_NOT_SUPPORTED);
        return;
    }
    IMPORT_DATA_DLG dialog(mainFrame, file, target);
    // A failed read ends with IDCANCEL and also sets result to -1, so loadFailed is asked first.
    // After that, -1 counts as an error only together with IDOK.
    const INT_PTR ended = dialog.DoModal();
    // The user's own Cancel is no failure.
    if (dialog.loadFailed)
        AppMessageBox(IDS_CANT_OPEN);
    else if (dialog.result == -1 && ended == IDOK)
        AppMessageBox(IDS_INTERNAL_ERROR);
}
