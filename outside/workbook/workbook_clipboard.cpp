#include "outside/workbook/workbook_clipboard.h"
#include "outside/workbook/cf1book.h"

namespace {

struct ClipState {
    std::optional<CellBlock> block;
    std::string text;
    WorkbookClipboard::PutText put;
    WorkbookClipboard::GetText get;
};

ClipState &State()
{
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
    State().block.reset();
    State().text.clear();
}

std::string WorkbookClipboard::Text() { return State().text; }

std::string WorkbookClipboard::RangeAsText(CF1Book &book, const CellRange &range)
{
    // Whole rows or columns give their used part only.
    const int lastRow = std::min(range.r2, std::max(book.LastUsedRow(), range.r1));
    const int lastCol = std::min(range.c2, std::max(book.LastUsedCol(), range.c1));
    std::string text;
    for (int r = range.r1; r <= lastRow; ++r) {
        for (int c = range.c1; c <= lastCol; ++c) {
            if (c > range.c1)
                text += '\t';
            for (char ch : book.FormattedText(r, c))
                text += ch == '\t' || ch == '\n' || ch == '\r' ? ' ' : ch;
        }
        text += '\n';
    }
    return text;
}

void WorkbookClipboard::PasteText(CF1Book &book, int row, int col, const std::string &text)
{
    int r = row;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (r > WB_MAX_ROW)
            throw WorkbookError("the pasted text reaches past the last row");
        int c = col;
        size_t f = 0;
        for (;;) {
            const size_t tab = line.find('\t', f);
            const std::string field = line.substr(f, tab == std::string::npos ? std::string::npos : tab - f);
            if (c > WB_MAX_COL)
                throw WorkbookError("the pasted text reaches past the last column");
            book.SetEntry(r, c, field);
            if (tab == std::string::npos)
                break;
            f = tab + 1;
            ++c;
        }
        ++r;
        start = end + 1;
    }
}

void WorkbookClipboard::Copy(CF1Book &book, bool cut)
{
    const CellRange range = book.SelectionRange(0);
    ClipState &s = State();
    s.block = TakeBlock(book.Model(), book.Model().data.current, range);
    s.block->origin = nullptr; // the source may change or go before the paste
    s.text = RangeAsText(book, range);
    if (s.put)
        s.put(s.text);
    if (cut)
        book.ClearRange(range.r1, range.c1, range.r2, range.c2, WB_CLEAR_ALL);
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
    const int down = tile ? target.Rows() / b.rows : 1, across = tile ? target.Cols() / b.cols : 1;
    for (int i = 0; i < down; ++i)
        for (int j = 0; j < across; ++j)
            PutBlock(book.Model(), book.Model().data.current, target.r1 + i * b.rows, target.c1 + j * b.cols, b);
    book.SetChanged(true);
}
