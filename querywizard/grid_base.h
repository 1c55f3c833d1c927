// The wizard's own grid: a window showing a GridCells table with header row
// and column, one current cell, an editor over it (an editable combo box
// with the column's choices, or a plain edit) and hooks that the criteria
// and variable grids override to refuse moves, check edited cells and walk
// by keys. Its cells are stored in the query file as GridCells::Store
// writes them.
#pragma once
#include "grid_cells.h"
#include "platform/ui/window.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CODBCSession;
class ComboBox;
class Edit;

class CGridBase : public Window {
    KV_DECLARE_DYNAMIC(CGridBase)
public:
    CGridBase();
    ~CGridBase() override;

    GridCells &Cells() { return cells; }
    const GridCells &Cells() const { return cells; }
    void SetConnection(CODBCSession *connection) { session = connection; }
    CODBCSession *GetConnection() const { return session; }

    // Creates the window over the rectangle of the parent and runs the
    // initial update.
    BOOL CreateGrid(const RECT &rect, Window *parent, UINT id);
    // Applies stored cells that are waiting, then the column set-up.
    void OnInitialUpdate();
    void SetCellText(int row, int col, const std::string &text);
    // Forgets stored cells that wait, empties every cell and sets the columns up again.
    virtual void EmptyContents();
    // The stored cells of a query file, applied at the next initial update.
    void SetPendingContents(std::vector<uint8_t> block);
    // The block to store: the pending one while it waits, else the cells.
    std::vector<uint8_t> StoreContents() const;

    // Moves the current cell when the move check allows it; the edit in
    // progress ends first (and must be valid).
    BOOL SetCurrentCell(int row, int col);
    // Writes the edit in progress into its cell; FALSE when the cell's check refused it.
    BOOL TransferCurrentCell();
    BOOL IsEditing() const { return editing; }
    // The cell under a screen point; FALSE on a header, a border or outside.
    BOOL CellFromScreen(POINT screen, int &row, int &col) const;
    // A key-down as the grid takes it; TRUE when handled.
    BOOL HandleKey(UINT key, bool shift);

    // --- Hooks
    virtual void SetupColumns();
    // Whether the cell may become current; allowed by default.
    virtual BOOL OnStartMoveCell(int row, int col, int oldRow, int oldCol);
    // The edited text of a cell before it is written; valid by default.
    virtual BOOL OnValidateCell(int row, int col, const std::string &text);
    // Key processing: Tab and Shift+Tab walk cell by cell.
    virtual BOOL ProcessKeys(UINT key, bool shift);
    // A cell that is shown hatched and never edited.
    virtual BOOL IsCellDisabled(int /*row*/, int /*col*/) const { return FALSE; }

    static constexpr int ROW_HEIGHT = 20, HEADER_WIDTH = 40;

protected:
    // Tab walking of the base grid: appendRow lets Tab append a row past the last one.
    BOOL MoveTab(bool shift, bool appendRow);
    // The grid's own handling of a key no rule took: arrows move, Enter and
    // F2 edit, Escape cancels the edit.
    BOOL DefaultKey(UINT key);
    int LastVisibleCol() const;
    // Tells the parent that a cell's text changed (EN_CHANGE of the grid).
    void NotifyChange();
    int RowHeaderWidth() const { return rowHeaderWidth; }
    void SetRowHeaderWidth(int width) { rowHeaderWidth = width; }
    void SetColWidth(int col, int width);
    int GetClientWidth() const;
    void Redraw();

    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnSize(UINT type, int width, int height);
    void OnVScroll(UINT code, UINT position, Window *bar);
    void OnHScroll(UINT code, UINT position, Window *bar);
    BOOL OnMouseWheel(UINT flags, short delta, POINT point);
    void OnDestroy();
    BOOL PreTranslateMessage(MSG *msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    KV_DECLARE_MESSAGE_MAP()

    GridCells cells;
    CODBCSession *session = nullptr;

private:
    // The cell under a client point; false on a header or outside.
    bool HitTest(POINT point, int &row, int &col) const;
    bool CellRect(int row, int col, RECT &rect) const;
    int ColWidth(int col) const;
    void StartEditing(const std::string *typed);
    void EndEditing();
    std::string EditorText() const;
    bool IsEditorWindow(HWND window) const;
    int VisibleRows() const;
    // Shows the rows from the first one on; the edit in progress ends first.
    void ScrollTo(int first);
    // Columns: the width they share right of the row headers, how many fit
    // from the first scrolling column on, the first column that shows the
    // last one at the right edge; scrolling so that a column shows first,
    // or so that it is whole in view.
    int ScrollingWidth() const;
    int VisibleCols() const;
    int LastLeftCol() const;
    void ScrollColsTo(int first);
    void ShowCol(int col);
    void UpdateScrollBar();

    std::vector<uint8_t> pending;
    bool hasPending = false;
    std::vector<int> colWidths;
    int rowHeaderWidth = HEADER_WIDTH;
    int topRow = 1;  // the first row shown below the header
    int leftCol = 1; // the first column shown right of the row headers
    bool editing = false;
    std::unique_ptr<ComboBox> combo;
    std::unique_ptr<Edit> edit;
};
