/*
 * Keeps all texts in one row-by-row block, headers included, whose stride is the column count plus
 * one. Every change of the counts goes through Resize, which rebuilds the block, or through Clear,
 * so the block and the per-column vectors always match the counts. Readers and setters check the
 * cell or column first, and ones outside the grid read as empty or are ignored. Store and Load
 * turn the texts into a byte block and back; Load fills a separate object and replaces this one
 * only after the whole block has proved sound.
 */
#include "grid_cells.h"
#include <algorithm>

namespace {

// GetText returns a reference, so the empty answer needs an object that outlives the call.
const std::string EMPTY;

void PutU32(std::vector<uint8_t> &out, uint32_t value)
{
    // Lowest byte first: 258 is written as 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Reads a u32 at pos; false when fewer than four bytes remain.
bool GetU32(const std::vector<uint8_t> &in, size_t &pos, uint32_t &value)
{
    // The subtraction is unsigned; it cannot wrap because callers keep pos within the block.
    if (in.size() - pos < 4)
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(in[pos + i]) << (8 * i);
    pos += 4;
    return true;
}

} // namespace

// Clamps the counts to the limits and moves the texts that remain to their new places; cut-off
// texts are lost.
void GridCells::Resize(int rows, int cols)
{
    rows = std::clamp(rows, 0, MAX_ROWS);
    cols = std::clamp(cols, 0, MAX_COLS);
    std::vector<std::string> resized(static_cast<size_t>(rows + 1) * (cols + 1));
    // The stride changes with the columns, so the cells must be moved one by one. Going from 3 to
    // 5 columns takes cell 2, 1 from index 9 to 13. Index() still uses the old colCount here, so
    // the counts may change only afterwards.
    for (int r = 0; r <= std::min(rows, rowCount); ++r)
        for (int c = 0; c <= std::min(cols, colCount); ++c)
            resized[static_cast<size_t>(r) * (cols + 1) + c] = std::move(texts[Index(r, c)]);
    texts = std::move(resized);
    rowCount = rows;
    colCount = cols;
    hidden.resize(cols + 1, false);
    choices.resize(cols + 1);
    if (currentRow > rowCount || currentCol > colCount)
        currentRow = currentCol = 0;
}

void GridCells::SetRowCount(int count) { Resize(count, colCount); }
void GridCells::SetColCount(int count) { Resize(rowCount, count); }

const std::string &GridCells::GetText(int row, int col) const
{
    // The reference points into the grid's own storage and does not survive a change of the row or
    // column count.
    return IsValidCell(row, col) ? texts[Index(row, col)] : EMPTY;
}

void GridCells::SetText(int row, int col, const std::string &text)
{
    if (IsValidCell(row, col))
        texts[Index(row, col)] = text;
}

void GridCells::Clear()
{
    texts.clear();
    rowCount = colCount = 0;
    currentRow = currentCol = 0;
    // Even an empty grid keeps the corner cell 0, 0, which IsValidCell accepts.
    texts.resize(1);
    hidden.assign(1, false);
    choices.assign(1, std::string());
}

void GridCells::SetCurrentCell(int row, int col)
{
    // Cell 0, 0 is valid, so passing it removes the current cell; a cell outside the grid changes
    // nothing.
    if (IsValidCell(row, col)) {
        currentRow = row;
        currentCol = col;
    }
}

void GridCells::HideCol(int col, bool hide)
{
    if (col >= 0 && col <= colCount)
        hidden[col] = hide;
}

bool GridCells::IsColHidden(int col) const { return col >= 0 && col <= colCount && hidden[col]; }

void GridCells::SetChoiceList(int col, const std::string &list)
{
    if (col >= 0 && col <= colCount)
        choices[col] = list;
}

std::vector<std::string> GridCells::GetChoices(int col) const
{
    std::vector<std::string> entries;
    if (col < 0 || col > colCount)
        return entries;
    const std::string &list = choices[col];
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find("\r\n", start);
        if (end == std::string::npos)
            end = list.size();
        // Blank entries are skipped, so doubled or trailing separators do no harm.
        if (end > start)
            entries.push_back(list.substr(start, end - start));
        start = end + 2;
    }
    return entries;
}

// A grid of one row and one column with the header Ab and an empty cell gives 18 bytes: 8 for the
// counts, 6 for the header and 4 for the empty cell.
std::vector<uint8_t> GridCells::Store() const
{
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(rowCount));
    PutU32(out, static_cast<uint32_t>(colCount));
    for (int r = 0; r <= rowCount; ++r)
        for (int c = 1; c <= colCount; ++c) {
            const std::string &text = GetText(r, c);
            PutU32(out, static_cast<uint32_t>(text.size()));
            out.insert(out.end(), text.begin(), text.end());
        }
    return out;
}

bool GridCells::Load(const std::vector<uint8_t> &block)
{
    size_t pos = 0;
    uint32_t rows = 0, cols = 0;
    if (!GetU32(block, pos, rows) || !GetU32(block, pos, cols) || rows > MAX_ROWS || cols > MAX_COLS)
        return false;
    // Every cell takes at least its length: refuse counts the block cannot hold.
    if (static_cast<uint64_t>(rows + 1) * cols * 4 > block.size() - pos)
        return false;
    GridCells loaded;
    loaded.Clear();
    loaded.Resize(static_cast<int>(rows), static_cast<int>(cols));
    for (int r = 0; r <= static_cast<int>(rows); ++r)
        for (int c = 1; c <= static_cast<int>(cols); ++c) {
            uint32_t length = 0;
            // Compared with what is left, not by adding to pos, so a huge length cannot overflow.
            if (!GetU32(block, pos, length) || length > block.size() - pos)
                return false;
            loaded.SetText(r, c, std::string(block.begin() + pos, block.begin() + pos + length));
            pos += length;
        }
    // Bytes left over also mean a damaged block.
    if (pos != block.size())
        return false;
    // Column 0 (row headers), hidden columns and choice lists are the grid's own set-up.
    for (int r = 0; r <= std::min<int>(rows, rowCount); ++r)
        loaded.SetText(r, 0, GetText(r, 0));
    // The set-up is cut or extended to the loaded column count. The loaded object has no current
    // cell, so a successful load leaves none.
    loaded.hidden = hidden;
    loaded.choices = choices;
    loaded.hidden.resize(cols + 1, false);
    loaded.choices.resize(cols + 1);
    *this = std::move(loaded);
    return true;
}
