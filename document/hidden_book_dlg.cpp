/*
 * Carries data-field values from one document's worksheet to another's through a spreadsheet that
 * stays hidden. On the way out, Attach binds the source, CopyFieldNames writes the header and sets
 * fieldCount, and CopyBoxRowOut stores one row per box. On the way in, Attach binds the target,
 * FieldNamesMatch compares it with the header, and CopyBoxRowIn writes the rows back. Attach and
 * ClearSheet leave fieldCount alone, so the width of the copied rows outlives a change of
 * document.
 */
#include "hidden_book_dlg.h"
#include "outside/workbook/ui/book_control.h"
#include "resources/dorvin/resource_ids.h"
#include "vanto_doc.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/view.h"

KV_BEGIN_MESSAGE_MAP(HIDDEN_BOOK_DLG, Dialog)
    MapWm<WM_SIZE>(&HIDDEN_BOOK_DLG::OnSize),
KV_END_MESSAGE_MAP()

BOOL HIDDEN_BOOK_DLG::CreateHidden(Window *mainFrame)
{
    frame = mainFrame;
    return Create(IDD_HIDDEN_BOOK, mainFrame) && GetBook() != nullptr;
}

BookControl *HIDDEN_BOOK_DLG::GetBook() const
{
    return dynamic_cast<BookControl *>(GetDlgItem(IDC_SPREADSHEET));
}

void HIDDEN_BOOK_DLG::OnSize(UINT, int cx, int cy)
{
    // WM_SIZE can arrive during creation, before the control exists.
    if (Window *book = GetDlgItem(IDC_SPREADSHEET))
        book->MoveWindow(0, 0, cx, cy);
}

namespace {

constexpr int DATA_SHEET = 1;
constexpr int FIELD_NAME_ROW = 1;
constexpr int FIRST_FIELD_COL = 4;

} // namespace

// Puts the previously current sheet back even when the work throws, so the user's worksheet is not
// left on another sheet. Without a bound workbook the work is not run.
template <typename F> void HIDDEN_BOOK_DLG::OnDataSheet(F &&work)
{
    if (!docBook)
        return;
    CF1Book &book = docBook->Book();
    const int sheet = book.CurrentSheet();
    book.SetCurrentSheet(DATA_SHEET);
    try {
        work(book);
    } catch (...) {
        book.SetCurrentSheet(sheet);
        throw;
    }
    book.SetCurrentSheet(sheet);
}

void HIDDEN_BOOK_DLG::Attach(VANTO_DOC *document)
{
    doc = document;
    // Cleared first, so a document without a worksheet view does not keep the previous document's
    // control.
    docBook = nullptr;
    if (View *sheet = document ? document->FindView(VIEW_KIND_SHEET) : nullptr)
        docBook = dynamic_cast<BookControl *>(sheet->GetDlgItem(IDC_SPREADSHEET));
}

void HIDDEN_BOOK_DLG::ClearSheet()
{
    if (BookControl *control = GetBook()) {
        CF1Book &book = control->Book();
        book.Select(1, 1, WB_MAX_ROW, WB_MAX_COL);
        book.EditClear(WB_CLEAR_ALL);
        book.MakeActive(1, 1);
    }
}

std::vector<std::string> HIDDEN_BOOK_DLG::DocumentFieldNames() const
{
    std::vector<std::string> names;
    if (!docBook)
        return names;
    CF1Book &book = docBook->Book();
    // The first empty name ends the list; a field after a gap is not counted.
    for (int col = FIRST_FIELD_COL; col <= WB_MAX_COL; ++col) {
        std::string name = book.TextOnSheet(DATA_SHEET, FIELD_NAME_ROW, col);
        if (name.empty())
            break;
        names.push_back(std::move(name));
    }
    return names;
}

int HIDDEN_BOOK_DLG::CopyFieldNames()
{
    const std::vector<std::string> names = DocumentFieldNames();
    // Set before the early return: a document without fields leaves 0 here, which turns both row
    // copies into no-ops.
    fieldCount = static_cast<int32_t>(names.size());
    BookControl *control = GetBook();
    if (names.empty() || !control)
        return 0;
    for (size_t i = 0; i < names.size(); ++i)
        control->Book().SetText(FIELD_NAME_ROW, FIRST_FIELD_COL + static_cast<int>(i), names[i]);
    return 1;
}

void HIDDEN_BOOK_DLG::CopyBoxRowOut(int index, int dataRow)
{
    BookControl *control = GetBook();
    // Row 1 holds the names, so index 0 goes to row 2, and the test for row < 2 rejects negative
    // indexes.
    const int row = index + 2;
    if (!control || fieldCount <= 0 || row < 2 || row > WB_MAX_ROW || dataRow < 1 || dataRow > WB_MAX_ROW)
        return;
    CF1Book &hidden = control->Book();
    OnDataSheet([&](CF1Book &book) {
        // With 3 fields the range is columns 4 to 6.
        hidden.CopyRangeFromBook(row, FIRST_FIELD_COL, row, FIRST_FIELD_COL + fieldCount - 1, book, dataRow,
                                 FIRST_FIELD_COL);
    });
    hidden.SetNumber(row, 1, index);
}

void HIDDEN_BOOK_DLG::CopyBoxRowIn(int dataRow, int index)
{
    BookControl *control = GetBook();
    const int row = index + 2;
    if (!control || fieldCount <= 0 || row < 2 || row > WB_MAX_ROW || dataRow < 1 || dataRow > WB_MAX_ROW)
        return;
    CF1Book &hidden = control->Book();
    OnDataSheet([&](CF1Book &book) {
        // The roles are swapped here: the document's book receives the cells. The index in column
        // 1 stays behind, as the range starts at column 4.
        book.CopyRangeFromBook(dataRow, FIRST_FIELD_COL, dataRow, FIRST_FIELD_COL + fieldCount - 1, hidden, row,
                               FIRST_FIELD_COL);
    });
}

int HIDDEN_BOOK_DLG::FieldNamesMatch()
{
    BookControl *control = GetBook();
    const std::vector<std::string> names = DocumentFieldNames();
    // fieldCount still describes the document the header was copied from. The names must then
    // agree in order as well as in number.
    if (!control || static_cast<int32_t>(names.size()) != fieldCount)
        return 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (control->Book().Text(FIELD_NAME_ROW, FIRST_FIELD_COL + static_cast<int>(i)) != names[i])
            return 0;
    return 1;
}
