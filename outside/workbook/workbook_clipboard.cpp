/*
 * Keeps one copied block of cells, its text and the two system hooks in a state shared by the
 * whole program. Copy fills the block and the text together and offers the text to the system.
 * Paste compares the system's text with the one kept: a different text is entered as if typed,
 * otherwise the block is put down with its formulas and formats.
 */
#include "outside/workbook/workbook_clipboard.h"
#include "outside/workbook/cf1book.h"
#include <map>
#include <vector>

namespace {

struct ClipState {
    std::optional<CellBlock> block;
    std::string text;
    WorkbookClipboard::PutText put;
    WorkbookClipboard::GetText get;
};

ClipState &State()
{
    // Made on first use, so it does not depend on the order in which other static objects are
    // built.
    static ClipState state;
    return state;
}

} // namespace

void WorkbookClipboard::SetSystemHooks(PutText put, GetText get)
{
    State().put = std::move(put);
    State().get = std::move(get);
}

void WorkbookClipboard::Clear()
{
    // The hooks stay set; only what was copied is forgotten.
    State().block.reset();
    State().text.clear();
}

std::string WorkbookClipboard::Text() { return State().text; }

std::string WorkbookClipboard::RangeAsText(CF1Book &book, const CellRange &range)
{
    // Whole rows or columns give their used part only.
    const int lastRow = std::min(range.r2, std::max(book.LastUsedRow(), range.r1));
    // As with the rows, a range starting past the used part keeps its first column rather than
    // ending before it begins.
    const int lastCol = std::min(range.c2, std::max(book.LastUsedCol(), range.c1));
    std::string text;
    for (int r = range.r1; r <= lastRow; ++r) {
        for (int c = range.c1; c <= lastCol; ++c) {
            if (c > range.c1)
                text += '\t';
            // A tab or line break inside a cell would read back as a new field or row, so each
            // becomes a space.
            for (char ch : book.FormattedText(r, c))
                text += ch == '\t' || ch == '\n' || ch == '\r' ? ' ' : ch;
        }
        text += '\n';
    }
    return text;
}

namespace {

// The lines of a pasted text split into fields; a trailing line break ends
// the last line rather than starting an empty one.
std::vector<std::vector<std::string>> SplitTable(const std::string &text)
{
    std::vector<std::vector<std::string>> table;
    size_t start = 0;
    // An empty text gives no rows at all, while an empty line gives a row with one empty field.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines ending in CR LF lose the CR here, or it would stick to the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto &fields = table.emplace_back();
        // Neighbouring tabs make empty fields: "a", tab, tab, "b" gives "a", "" and "b", so later
        // fields keep their columns.
        for (size_t f = 0;;) {
            const size_t tab = line.find('\t', f);
            fields.push_back(line.substr(f, tab == std::string::npos ? std::string::npos : tab - f));
            if (tab == std::string::npos)
                break;
            f = tab + 1;
        }
        start = end + 1;
    }
    return table;
}

} // namespace

void WorkbookClipboard::PasteText(CF1Book &book, int row, int col, const std::string &text)
{
    CheckCell(row, col);
    const auto table = SplitTable(text);
    // The whole block is checked before any cell changes: a text that does
    // not fit on the sheet is refused and leaves the sheet as it was.
    if (static_cast<long long>(row) + static_cast<long long>(table.size()) - 1 > WB_MAX_ROW)
        throw WorkbookError("the pasted text reaches past the last row");
    for (const auto &fields : table)
        if (static_cast<long long>(col) + static_cast<long long>(fields.size()) - 1 > WB_MAX_COL)
            throw WorkbookError("the pasted text reaches past the last column");
    int r = row;
    for (const auto &fields : table) {
        int c = col;
        for (const std::string &field : fields) {
            try {
                book.SetEntry(r, c, field);
            } catch (const WorkbookError &) {
                // A formula that does not parse is kept as the text it is.
                book.SetEntry(r, c, "'" + field);
            }
            ++c;
        }
        ++r;
    }
}

void WorkbookClipboard::Copy(CF1Book &book, bool cut)
{
    const CellRange range = book.SelectionRange(0);
    ClipState &s = State();
    s.block = TakeBlock(book.Model(), book.Model().data.current, range);
    s.block->origin = nullptr; // the source may change or go before the paste
    // The text must be taken before a cut clears the cells it is read from.
    s.text = RangeAsText(book, range);
    if (s.put)
        s.put(s.text);
    if (cut)
        book.ClearRange(range.r1, range.c1, range.r2, range.c2, WB_CLEAR_ALL);
}

void WorkbookClipboard::PasteSpecial(CF1Book &book, int what)
{
    ClipState &s = State();
    // A full paste goes through Paste, so it also takes a newer system text and fills a larger
    // selection; the other kinds use the kept block alone.
    if (what == PASTE_ALL || !s.block) {
        Paste(book);
        return;
    }
    // A copy, because formats and formulas are changed below and the kept block must serve the
    // next paste unaltered.
    CellBlock block = *s.block;
    const CellRange target = book.SelectionRange(0);
    // A block of 3 rows and 2 columns put at row 5, column 2 ends at row 7, column 3.
    const CellRange area{target.r1, target.c1, target.r1 + block.rows - 1, target.c1 + block.cols - 1};
    CheckCell(area.r2, area.c2);
    BookModel &model = book.Model();
    const int index = model.data.current;
    Sheet &sheet = model.SheetAt(index);
    // The target's own formats, kept through a paste of contents.
    std::map<uint32_t, uint32_t> kept;
    ForEachCellIn(sheet, area, [&](uint32_t key, Cell &cell) { kept[key] = cell.format; });
    if (what == PASTE_FORMATS) {
        // The block carries whole formats rather than numbers, as it may come from another book;
        // interning gives this book's own number.
        for (const CopiedCell &cc : block.cells)
            sheet.Touch(area.r1 + cc.dr, area.c1 + cc.dc).format = model.data.formats.Intern(cc.format);
        book.SetChanged(true);
        return;
    }
    for (CopiedCell &cc : block.cells) {
        const int r = area.r1 + cc.dr, c = area.c1 + cc.dc;
        const auto it = kept.find(Sheet::Key(r, c));
        // A cell that existed gives its own format; for one that did not, FormatAt tells what
        // holds at that place.
        cc.format = model.data.formats.At(it != kept.end() ? it->second : sheet.FormatAt(r, c));
        if (what == PASTE_VALUES)
            cc.formula = nullptr;
    }
    PutBlock(model, index, area.r1, area.c1, block);
    // Existing cells get their format numbers back, whatever PutBlock did to them.
    for (const auto &[key, format] : kept)
        sheet.Touch(Sheet::KeyRow(key), Sheet::KeyCol(key)).format = format;
    book.SetChanged(true);
}

bool WorkbookClipboard::CanPaste()
{
    const ClipState &s = State();
    if (s.get) {
        const std::optional<std::string> text = s.get();
        if (text && !text->empty())
            return true;
    }
    return s.block.has_value();
}

void WorkbookClipboard::Paste(CF1Book &book)
{
    ClipState &s = State();
    const CellRange target = book.SelectionRange(0);
    if (s.get) {
        const std::optional<std::string> text = s.get();
        // The same text means the system still holds this program's last copy, so the richer block
        // is used. An empty or absent text falls through to it too.
        if (text && !text->empty() && *text != s.text) {
            PasteText(book, target.r1, target.c1, *text);
            return;
        }
    }
    if (!s.block)
        return;
    const CellBlock &b = *s.block;
    // A selection that is a multiple of the block in both directions is
    // filled with copies; otherwise the block goes down once.
    const bool tile = target.Rows() % b.rows == 0 && target.Cols() % b.cols == 0 && !target.WholeCols() && !target.WholeRows();
    // A block of 2 rows and 1 column in a selection of 6 by 2 goes down 3 times and across 2.
    // Whole rows or columns take one copy, not thousands.
    const int down = tile ? target.Rows() / b.rows : 1, across = tile ? target.Cols() / b.cols : 1;
    for (int i = 0; i < down; ++i)
        for (int j = 0; j < across; ++j)
            PutBlock(book.Model(), book.Model().data.current, target.r1 + i * b.rows, target.c1 + j * b.cols, b);
    book.SetChanged(true);
}
