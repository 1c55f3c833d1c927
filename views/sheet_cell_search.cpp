/*
 * Finds and replaces text in the used cells of a sheet, walking from the current cell and wrapping
 * at the end. Bind sets the range and starting cell, and TakeSettings the texts and option bits;
 * both come before a search. Search makes the next match current, ReplaceCurrent rewrites that
 * cell, and ReplaceAll alternates the two.
 */
#include "sheet_cell_search.h"
#include "main_ss_view.h"
#include "sheet_controller.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include <algorithm>
#include <cctype>

namespace {

// Works byte by byte and so keeps the length, which lets ReplacedText use positions found in the
// folded text on the original. The unsigned char matters: toupper is undefined for negative
// values.
std::string Folded(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return text;
}

// Every occurrence of find in text replaced, compared with or without letter case.
std::string ReplacedText(const std::string &text, const std::string &find, const std::string &replacement,
                         bool matchCase)
{
    // Replacing "AB" by "x" in "Abcab" without case finds matches at 0 and 3 and gives "xcx".
    // Inserted text is not searched again. The find text must not be empty, or the loop would
    // never advance; CellMatches rejects that beforehand.
    const std::string seen = matchCase ? text : Folded(text);
    const std::string sought = matchCase ? find : Folded(find);
    std::string out;
    size_t from = 0;
    for (size_t at = seen.find(sought); at != std::string::npos; at = seen.find(sought, from)) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + sought.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

} // namespace

SHEET_FIND_SETTINGS &GetSheetFindSettings()
{
    static SHEET_FIND_SETTINGS settings;
    return settings;
}

SHEET_FIND_SETTINGS &GetOtherSheetFindSettings()
{
    static SHEET_FIND_SETTINGS settings;
    return settings;
}

void SHEET_CELL_SEARCH::Bind(MAIN_SS_VIEW *sheetView)
{
    view = sheetView;
    row = col = -1;
    // Rows 1 to 0 form an empty range, so without a book Search gives up at once.
    firstRow = firstCol = 1;
    lastRow = lastCol = 0;
    CF1Book *book = Book();
    if (!book)
        return;
    lastRow = book->LastUsedRow();
    lastCol = book->LastUsedCol();
    // An active cell outside the used range leaves no current cell, and Search then starts at the
    // first one.
    if (InRange(book->ActiveRow(), book->ActiveCol())) {
        row = book->ActiveRow();
        col = book->ActiveCol();
    }
}

void SHEET_CELL_SEARCH::TakeSettings(const SHEET_FIND_SETTINGS &settings)
{
    findText = settings.findText;
    replaceText = settings.replaceText;
    options = (settings.matchCase ? MATCH_CASE : 0) | (settings.entireCell ? ENTIRE_CELL : 0)
            | (settings.lookIn == 1 ? LOOK_IN_VALUES : 0) | (settings.searchOrder == 1 ? BY_COLUMNS : 0);
}

CF1Book *SHEET_CELL_SEARCH::Book() const
{
    return view ? view->Book() : nullptr;
}

// With rows 1 to 2 and columns 1 to 3, going by rows leads from (1,3) to (2,1) and from (2,3) back
// to (1,1).
void SHEET_CELL_SEARCH::Advance(int &r, int &c) const
{
    if (options & BY_COLUMNS) {
        if (++r > lastRow) {
            r = firstRow;
            c = c >= lastCol ? firstCol : c + 1;
        }
    } else if (++c > lastCol) {
        c = firstCol;
        r = r >= lastRow ? firstRow : r + 1;
    }
}

std::string SHEET_CELL_SEARCH::CellText(CF1Book &book, int r, int c) const
{
    if (options & LOOK_IN_VALUES)
        return book.FormattedText(r, c);
    const std::string formula = book.Formula(r, c);
    // Formula gives its text without the equals sign; adding it lets SetEntry take the edited text
    // as a formula again.
    return formula.empty() ? book.Text(r, c) : "=" + formula;
}

bool SHEET_CELL_SEARCH::CellMatches(int r, int c) const
{
    CF1Book *book = Book();
    if (!book || findText.empty())
        return false;
    // Hidden or zero-sized cells do not match, so replacing passes them by too.
    if (book->RowHeight(r) == 0 || book->ColWidth(c) == 0 || book->ColHidden(c) || book->RowHidden(r))
        return false;
    const bool matchCase = options & MATCH_CASE;
    const std::string text = matchCase ? CellText(*book, r, c) : Folded(CellText(*book, r, c));
    const std::string sought = matchCase ? findText : Folded(findText);
    return (options & ENTIRE_CELL) ? text == sought : text.find(sought) != std::string::npos;
}

bool SHEET_CELL_SEARCH::MayEdit(int r, int c) const
{
    if (r < 1 || r > WB_MAX_ROW || c < 1 || c > WB_MAX_COL || !view || !Book())
        return false;
    return view->CurrentController().CanEditCell(r, c);
}

bool SHEET_CELL_SEARCH::Search()
{
    CF1Book *book = Book();
    if (!book || lastRow < firstRow || lastCol < firstCol)
        return false;
    int r = firstRow, c = firstCol;
    // Starting one past the current cell makes it the last of the cells tried, so a sole match is
    // found again.
    if (HasCurrent() && InRange(row, col)) {
        r = row;
        c = col;
        Advance(r, c);
    }
    const long cells = long(lastRow - firstRow + 1) * (lastCol - firstCol + 1);
    for (long n = 0; n < cells; ++n, Advance(r, c)) {
        if (CellMatches(r, c)) {
            row = r;
            col = c;
            book->MakeActive(r, c);
            if (BookControl *control = view->GetControl())
                control->Refresh();
            return true;
        }
    }
    return false;
}

int SHEET_CELL_SEARCH::ReplaceCurrent()
{
    CF1Book *book = Book();
    // The bit stays cleared for later searches until TakeSettings sets it again. A cell with =1+1
    // showing 2 matches "2" by value, but here it answers NO_MATCH.
    options &= ~LOOK_IN_VALUES; // replacing always works on the formula form
    if (!book || !HasCurrent() || !CellMatches(row, col))
        return NO_MATCH;
    if (!MayEdit(row, col))
        return PROTECTED;
    const std::string text = CellText(*book, row, col);
    book->SetEntry(row, col, ReplacedText(text, findText, replaceText, options & MATCH_CASE));
    return REPLACED;
}

int SHEET_CELL_SEARCH::ReplaceAll()
{
    if (!view || !Book())
        return NO_MATCH;
    view->MarkChanged();
    const int startRow = row, startCol = col;
    int markRow = -1, markCol = -1;
    bool replaced = false, protectedMet = false;
    // Each cell matches a bounded number of times unless the replacement
    // keeps a match alive, and then the walk meets the marker again; the
    // cap is a guard against a replacement that grows a match forever.
    const long cap = 4L * (long(lastRow) * lastCol + 1);
    for (long n = 0; n < cap && Search(); ++n) {
        if (row == markRow && col == markCol)
            break;
        if (markRow < 0) {
            markRow = row;
            markCol = col;
        }
        const int result = ReplaceCurrent();
        if (result == REPLACED) {
            replaced = true;
        } else if (result == PROTECTED && !protectedMet) {
            // A protected cell is never changed and goes on matching, so the first one becomes the
            // marker that ends the walk when it comes round. The earlier marker may have been
            // replaced and never match again.
            protectedMet = true;
            markRow = row;
            markCol = col;
        }
    }
    row = startRow;
    col = startCol;
    // Nothing was changed, so the state taken by MarkChanged is undone.
    if (!replaced)
        view->UndoChange();
    return replaced ? REPLACED : protectedMet ? PROTECTED : NO_MATCH;
}
