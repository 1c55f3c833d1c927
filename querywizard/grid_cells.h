// The cells of a wizard grid without its window: texts by row and column
// (row 0 and column 0 are the headers), the current cell, hidden columns
// and each column's choice list. The grid window shows and edits these;
// the rules of the criteria and variable grids work on them alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class GridCells {
public:
    // Counts without the header row and column (rows 1..rowCount).
    void SetRowCount(int count);
    void SetColCount(int count);
    int GetRowCount() const { return rowCount; }
    int GetColCount() const { return colCount; }
    void InsertRowAtEnd() { SetRowCount(rowCount + 1); }

    // Empty for a cell outside the grid.
    const std::string &GetText(int row, int col) const;
    void SetText(int row, int col, const std::string &text);
    bool HasText(int row, int col) const { return !GetText(row, col).empty(); }
    bool IsValidCell(int row, int col) const { return row >= 0 && col >= 0 && row <= rowCount && col <= colCount; }
    void Clear(); // no rows, no columns, no current cell

    // The current cell; 0, 0 when there is none.
    int GetCurrentRow() const { return currentRow; }
    int GetCurrentCol() const { return currentCol; }
    bool HasCurrentCell() const { return currentRow > 0 && currentCol > 0; }
    void SetCurrentCell(int row, int col);

    void HideCol(int col, bool hide = true);
    bool IsColHidden(int col) const;
    // "\r\n" between entries; an empty list makes a plain text cell.
    void SetChoiceList(int col, const std::string &list);
    std::vector<std::string> GetChoices(int col) const;

    // The range from row 0, column 1 to the last row and column:
    //   u32 rows (the last row), u32 columns (the last column), then per
    //   row and column in that order u32 length and the text's bytes;
    //   little-endian, packed.
    std::vector<uint8_t> Store() const;
    // False, the cells unchanged, when the block is damaged (counts beyond
    // the grid's limits or texts running past its end).
    bool Load(const std::vector<uint8_t> &block);

    static constexpr int MAX_ROWS = 65535, MAX_COLS = 64;

private:
    size_t Index(int row, int col) const { return static_cast<size_t>(row) * (colCount + 1) + col; }
    void Resize(int rows, int cols);

    int rowCount = 0, colCount = 0;
    int currentRow = 0, currentCol = 0;
    std::vector<std::string> texts = std::vector<std::string>(1); // (rowCount + 1) x (colCount + 1), row by row
    std::vector<bool> hidden = std::vector<bool>(1);                // by column
    std::vector<std::string> choices = std::vector<std::string>(1); // by column
};
