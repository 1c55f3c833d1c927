// CF1Book: the spreadsheet that every worksheet and grid of the program runs
// on, without its window. Sheets, rows and columns count from 1; a range is
// r1, c1, r2, c2, and -1 for both rows means whole columns, -1 for both
// columns whole rows. Operations without a sheet argument act on the current
// sheet; operations without a range act on the first range of its
// selection. Every failure raises WorkbookError.
//
// Sections: book, extent, cells, active cell and headings, selection and
// formats, editing, layout and view, undo states, files, data source.
#pragma once
#include "outside/workbook/book_model.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OdbcSource;
class WorkbookClipboard;

// File types of ReadFile and WriteFile.
enum WorkbookFileType : int {
    WB_FILE_AUTO = 0,        // read: whatever the file holds
    WB_FILE_TEXT = 3,        // tab-separated text of the current sheet (or range)
    WB_FILE_EXCEL = 4,       // read: .xls; write: .xlsx
    WB_FILE_NATIVE = 5,      // our own workbook file (.vts), same bytes as a block
    WB_FILE_TEXT_IMPORT = 6, // read: tab-separated text
    WB_FILE_HTML = 9,        // write: the current sheet as an HTML table
    WB_FILE_EXCEL_BOOK = 11, // as WB_FILE_EXCEL
    WB_FILE_NATIVE_BOOK = 12 // as WB_FILE_NATIVE
};

// Value kinds reported by CellType.
enum : int { WB_TYPE_EMPTY = 0, WB_TYPE_NUMBER = 1, WB_TYPE_TEXT = 2, WB_TYPE_LOGICAL = 3, WB_TYPE_ERROR = 4 };
// Clear types.
enum : int { WB_CLEAR_ALL = 1, WB_CLEAR_FORMATS = 2, WB_CLEAR_CONTENTS = 3 };
// Shift of insert and delete.
enum : int { WB_SHIFT_VERTICAL = 1, WB_SHIFT_HORIZONTAL = 2, WB_SHIFT_ROWS = 3, WB_SHIFT_COLS = 4 };

// Options of a query run into a range.
struct QueryOptions {
    bool columnNames = false;   // first row: the result's column names
    bool setRowsInUse = true;   // rows and columns in use become the last filled ones
};

class CF1Book {
public:
    CF1Book();
    ~CF1Book();
    CF1Book(const CF1Book &) = delete;
    CF1Book &operator=(const CF1Book &) = delete;

    // ---- book ----
    int SheetCount() const;
    void SetSheetCount(int count);                       // new sheets "SheetN"; removed from the end
    int CurrentSheet() const;
    void SetCurrentSheet(int sheet);
    std::string SheetName(int sheet) const;
    void SetSheetName(int sheet, const std::string &name);
    const std::string &ApplicationName() const { return applicationName; }
    void SetApplicationName(const std::string &name) { applicationName = name; }
    bool Changed() const { return changed; }
    void SetChanged(bool value) { changed = value; }
    std::string DefinedName(const std::string &name) const;        // reference text; "" when undefined
    void SetDefinedName(const std::string &name, const std::string &reference);
    void DeleteDefinedName(const std::string &name);
    std::vector<std::string> DefinedNames() const;                 // in alphabetical order

    // ---- extent ----
    int LastUsedRow() const;                             // 0 when the sheet is empty
    int LastUsedCol() const;
    int RowsInUse() const;                               // the rows and columns the sheet shows
    void SetRowsInUse(int rows);
    int ColsInUse() const;
    void SetColsInUse(int cols);
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);

    // ---- cells ----
    std::string Text(int row, int col);                  // the value as plain text
    void SetText(int row, int col, const std::string &text);
    double Number(int row, int col);                     // 0 for text and errors
    void SetNumber(int row, int col, double value);
    std::string Formula(int row, int col);               // without "="; "" when none
    void SetFormula(int row, int col, const std::string &formula);
    std::string Entry(int row, int col);                 // as the user would type it
    void SetEntry(int row, int col, const std::string &entry);
    std::string FormattedText(int row, int col);         // the value in its number format
    int CellType(int row, int col);
    std::string FormulaOnSheet(int sheet, int row, int col);
    void SetFormulaOnSheet(int sheet, int row, int col, const std::string &formula);
    double NumberOnSheet(int sheet, int row, int col);
    void SetNumberOnSheet(int sheet, int row, int col, double value);
    std::string TextOnSheet(int sheet, int row, int col);
    void SetTextOnSheet(int sheet, int row, int col, const std::string &text);
    std::string ReferenceText(int row, int col, bool absolute) const;  // "$A$1"
    void Recalc();                                       // recalculates every formula

    // ---- active cell and headings ----
    int ActiveRow() const;
    int ActiveCol() const;
    void MakeActive(int row, int col);                   // also selects the cell
    double ActiveCellNumber();
    void SetActiveCellNumber(double value);
    std::string ActiveCellEntry();
    void SetActiveCellEntry(const std::string &entry);
    std::string ColHeading(int col) const;               // "A".. unless set
    void SetColHeading(int col, const std::string &text);
    std::string RowHeading(int row) const;
    void SetRowHeading(int row, const std::string &text);
    int ColWidth(int col) const;                         // twips
    void SetColWidth(int c1, int c2, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int r1, int r2, int twips);

    // ---- selection and formats ----
    std::string SelectionText() const;                   // "$A$1:$B$2,$D$4"; "" when none
    void SetSelectionText(const std::string &text);      // an optional sheet prefix must name the current sheet
    int SelectionCount() const;
    CellRange SelectionRange(int index) const;
    void Select(int r1, int c1, int r2, int c2);
    void SelectNone();
    const CellFormat &FormatOf(int row, int col) const;  // format of any cell
    void Protection(bool &locked, bool &hidden) const;   // of the active cell
    void SetProtection(bool locked, bool hidden);        // of the selection
    std::string NumberFormat() const;
    void SetNumberFormat(const std::string &format);
    void SetFontName(const std::string &name);
    void SetFontCharSet(int charSet);
    void SetFont(const std::string &name, int points, bool bold, bool italic, bool underline, bool strikeout,
                 uint32_t color);                        // name "" or points <= 0 leave those unchanged
    void Fill(int &pattern, uint32_t &foreground, uint32_t &background) const;
    void SetFill(int pattern, uint32_t foreground, uint32_t background);
    // Styles of the outline and of the left, right, top and bottom sides;
    // -1 leaves a side unchanged. Outline sides apply to the edges of the range.
    void SetBorder(int outline, int left, int right, int top, int bottom, uint32_t outlineColor, uint32_t leftColor,
                   uint32_t rightColor, uint32_t topColor, uint32_t bottomColor);
    void Alignment(int &horizontal, bool &wordWrap, int &vertical) const;
    void SetAlignment(int horizontal, bool wordWrap, int vertical);

    // ---- editing ----
    void EditCut();
    void EditCopy();
    void EditPaste();
    void EditPasteSpecial(int what);                     // PasteWhat of workbook_clipboard.h
    bool CanPaste() const;
    void EditClear(int type);
    void ClearRange(int r1, int c1, int r2, int c2, int type);
    void EditDelete(int shift);
    void DeleteRange(int r1, int c1, int r2, int c2, int shift);
    void EditInsert(int shift);
    void InsertRange(int r1, int c1, int r2, int c2, int shift);
    void FillDown();
    void FillRight();
    // Sorts a range by rows (or by columns) on up to three key columns (rows);
    // 0 ends the keys.
    void Sort(int r1, int c1, int r2, int c2, bool byRows, int key1, int key2, int key3);
    // Key columns (rows) in order; a negative key sorts that key descending.
    void SortByKeys(int r1, int c1, int r2, int c2, bool byRows, const std::vector<int> &keys);
    // Copies the block of the same size from srcR1, srcC1 of the other book's
    // current sheet into this book's current sheet.
    void CopyRangeFromBook(int r1, int c1, int r2, int c2, CF1Book &source, int srcR1, int srcC1);
    // Copies between sheets of this book.
    void CopyRangeFromSheet(int dstSheet, int r1, int c1, int r2, int c2, int srcSheet, int srcR1, int srcC1);
    void CopyAllFromBook(CF1Book &source);               // this book becomes a copy of the other
    void FitColWidths(int c1, int c2);
    void FitRowHeights(int r1, int r2);
    void SetRowsHidden(int r1, int r2, bool hidden);
    void SetColsHidden(int c1, int c2, bool hidden);

    // ---- layout and view ----
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    int FrozenRows() const;
    void SetFrozenRows(int rows);
    int FrozenCols() const;
    void SetFrozenCols(int cols);
    int FrozenTopRow() const;
    void SetFrozenTopRow(int row);
    int FrozenLeftCol() const;
    void SetFrozenLeftCol(int col);
    int Zoom() const;
    void SetZoom(int percent);                           // 10..400
    bool ShowFormulaBar() const;
    void SetShowFormulaBar(bool show);
    bool EditSwitch() const;
    void SetEditSwitch(bool allow);
    std::string PrintArea() const;
    void SetPrintArea(const std::string &reference);     // "" clears
    std::string PrintTitles() const;
    void SetPrintTitles(const std::string &reference);
    void SetPrintAreaFromSelection();
    void SetPrintTitlesFromSelection();
    // A manual page break at the active cell: a page starts at its row
    // (unless it is row 1) and at its column (unless it is column A).
    // Column widths and row heights stay as they are.
    void InsertPageBreak();
    // Takes away the breaks above and left of the active cell.
    void RemovePageBreak();
    const std::set<int> &RowPageBreaks() const;
    const std::set<int> &ColPageBreaks() const;
    bool CopyFormatMode() const { return copyFormatMode; }
    void SetCopyFormatMode(bool on) { copyFormatMode = on; }
    int MousePointer() const { return mousePointer; }
    void SetMousePointer(int pointer) { mousePointer = pointer; }

    // ---- objects over the cells of the current sheet (sheet_object.h) ----
    // Places an object and returns its id; a chart shows the numbers of the
    // selection's first range (A1 when nothing is selected).
    int AddObject(int kind, double x1, double y1, double x2, double y2);
    void DeleteObject(int id);
    const SheetObject &Object(int id) const;
    const std::vector<SheetObject> &Objects() const;
    void SetObjectRect(int id, double x1, double y1, double x2, double y2);
    void SetObjectName(int id, const std::string &name);
    void SetObjectText(int id, const std::string &text);
    void SetObjectValue(int id, int value);
    void SetChartType(int id, int type);
    // A chart's numbers: one series per column of its data (one per row when
    // the data is a single row); cells without a number count as 0. At most
    // CHART_MAX_SERIES series of CHART_MAX_POINTS points.
    std::vector<std::vector<double>> ChartSeries(int id);
    static constexpr int CHART_MAX_SERIES = 16;
    static constexpr int CHART_MAX_POINTS = 512;

    // ---- undo states (whole-book snapshots) ----
    void SaveUndoState();
    bool RestoreUndoState();                             // false when none is saved
    bool DropUndoState();
    int UndoStateCount() const { return static_cast<int>(undoStates.size()); }

    // ---- files ----
    int ReadFile(const std::string &path, int type);     // returns the type read
    void WriteFile(const std::string &path, int type);
    void WriteRange(const std::string &path, int type, int r1, int c1, int r2, int c2);
    std::vector<uint8_t> WriteToBlock();                 // first word: count of the bytes after it
    void ReadFromBlock(const uint8_t *bytes, size_t size);

    // ---- data source ----
    void ConnectDataSource(const std::string &connectString);
    // Runs the query and writes its result from (row, col) on; returns the
    // last row and column filled (row - 1, col - 1 when nothing came back).
    CellRange QueryIntoRange(const std::string &sql, int row, int col, const QueryOptions &options);
    void CloseDataSource();

    BookModel &Model() { return model; }
    const BookModel &Model() const { return model; }

private:
    friend class WorkbookClipboard;
    Sheet &Cur() { return model.Current(); }
    const Sheet &Cur() const { return model.data.sheets.at(static_cast<size_t>(model.data.current)); }
    int SheetIndexChecked(int sheet) const;
    SheetObject &ObjectRef(int id);
    CellRange FirstSelection() const;
    void Touch() { changed = true; }
    void WriteEntry(int sheetIndex, int row, int col, const std::string &entry);
    template <typename F> void ChangeFormats(const CellRange &range, F &&change);
    void ShiftLines(const CellRange &range, int shift, bool insert);
    void ShiftCells(int sheetIndex, bool rows, int at, int count, int bandLo, int bandHi);

    BookModel model;
    std::vector<BookData> undoStates;
    std::unique_ptr<OdbcSource> dataSource;
    std::string applicationName;
    bool changed = false;
    bool copyFormatMode = false;
    int mousePointer = 0;
};
