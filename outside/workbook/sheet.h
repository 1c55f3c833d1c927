// One worksheet: its cells (sparse, row by row), its rows and columns
// (sizes, hidden state, default formats, heading texts) and its view state
// (selection, active cell, panes, print settings).
#pragma once
#include "outside/workbook/cell_value.h"
#include "outside/workbook/formula_node.h"
#include "outside/workbook/sheet_object.h"
#include <map>
#include <set>
#include <string>
#include <vector>

struct Cell {
    CellValue value;         // a constant, or the last computed value of the formula
    FormulaPtr formula;      // null for constants
    uint32_t format = 0;     // index in the book's FormatTable
    bool HasContent() const { return formula || !value.IsEmpty(); }
};

constexpr uint32_t NO_FORMAT = 0xFFFFFFFF;

// A row or a column that differs from the default.
struct LineInfo {
    int size = -1;               // twips; -1 = the sheet's default
    bool hidden = false;
    uint32_t format = NO_FORMAT; // format of its empty cells
    std::string heading;         // heading text; empty = the standard one
    bool IsDefault() const { return size < 0 && !hidden && format == NO_FORMAT && heading.empty(); }
};

constexpr int DEFAULT_COL_WIDTH = 960;  // twips (64 pixels at 96 dots per inch)
constexpr int DEFAULT_ROW_HEIGHT = 255; // twips

class Sheet {
public:
    static uint32_t Key(int row, int col) { return static_cast<uint32_t>(row - 1) * WB_MAX_COL + static_cast<uint32_t>(col - 1); }
    static int KeyRow(uint32_t key) { return static_cast<int>(key / WB_MAX_COL) + 1; }
    static int KeyCol(uint32_t key) { return static_cast<int>(key % WB_MAX_COL) + 1; }

    const Cell *Find(int row, int col) const;
    Cell *Find(int row, int col);
    Cell &Touch(int row, int col);          // the cell, made with its line's format when new
    void Erase(int row, int col);
    void SetContent(int row, int col, CellValue value, FormulaPtr formula);
    const std::map<uint32_t, Cell> &Cells() const { return cells; }
    std::map<uint32_t, Cell> &MutableCells() { return cells; }
    void RecountColumns();                  // after cells were moved as a whole

    int LastUsedRow() const;                // 0 when the sheet holds no content
    int LastUsedCol() const;

    // Format of a cell, or of an empty cell by its row, then its column.
    uint32_t FormatAt(int row, int col) const;
    int ColWidth(int col) const;
    int RowHeight(int row) const;
    const LineInfo *Row(int row) const;
    const LineInfo *Col(int col) const;
    LineInfo &TouchRow(int row) { return rows[row]; }
    LineInfo &TouchCol(int col) { return cols[col]; }
    std::map<int, LineInfo> &RowInfo() { return rows; }
    std::map<int, LineInfo> &ColInfo() { return cols; }
    const std::map<int, LineInfo> &RowInfo() const { return rows; }
    const std::map<int, LineInfo> &ColInfo() const { return cols; }
    void PruneLines();                      // drops lines that went back to the default

    std::string name;
    uint32_t id = 0;                        // stable identity for references
    int rowsInUse = WB_MAX_ROW;
    int colsInUse = WB_MAX_COL;
    int defaultColWidth = DEFAULT_COL_WIDTH;
    int defaultRowHeight = DEFAULT_ROW_HEIGHT;
    std::vector<CellRange> selection;       // empty = nothing selected
    int activeRow = 1;
    int activeCol = 1;
    int topRow = 1;                         // first row and column shown
    int leftCol = 1;
    int frozenRows = 0;
    int frozenCols = 0;
    int frozenTopRow = 1;                   // first frozen row and column
    int frozenLeftCol = 1;
    int zoom = 100;
    bool showFormulaBar = false;
    bool allowEditing = true;               // the edit switch
    std::string printArea;                  // reference text, empty = none
    std::string printTitles;
    std::set<int> rowBreaks;                // manual page breaks: a page starts at each of these rows
    std::set<int> colBreaks;                // and at each of these columns
    std::vector<SheetObject> objects;       // in drawing order, the last on top
    uint32_t nextObjectId = 1;              // above every object's id

private:
    std::map<uint32_t, Cell> cells;
    std::map<int, LineInfo> rows;
    std::map<int, LineInfo> cols;
    int colContent[WB_MAX_COL + 1] = {};    // cells with content per column
};
