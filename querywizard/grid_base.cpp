/*
 * Handles the grid's contents, current cell, edits and keys. Stored cells wait in pending until
 * OnInitialUpdate loads them. Keys go through the ProcessKeys hook to MoveTab or DefaultKey, which
 * move by SetCurrentCell. A move first puts the edit through TransferCurrentCell, where
 * OnValidateCell may refuse it; accepted text reaches SetCellText, which tells the parent about
 * real changes.
 */
#include "grid_base.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_messages.h"
#include "message_box.h"
#include "string_table.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(CGridBase, Window)

CGridBase::CGridBase() { cells.Clear(); }

void CGridBase::OnInitialUpdate()
{
    if (hasPending) {
        if (!cells.Load(pending)) {
            cells.Clear(); // a damaged block leaves the grid empty
            QwMessageBox(QwLoadString(IDS_GRID_READ_ERROR));
        }
        pending.clear();
        hasPending = false;
    }
    // Runs after the load, so an override sets up the columns of the loaded cells and the load
    // cannot overwrite its work.
    SetupColumns();
    Redraw();
}

void CGridBase::SetupColumns() {}

void CGridBase::SetCellText(int row, int col, const std::string &text)
{
    // An open editor on this cell must go first, or its older text would later be transferred over
    // the new one.
    if (editing && row == cells.GetCurrentRow() && col == cells.GetCurrentCol())
        EndEditing();
    if (cells.GetText(row, col) == text)
        return;
    cells.SetText(row, col, text);
    Redraw();
    // Row 0 is the header; changing its text is not reported as a change of contents.
    if (row > 0)
        NotifyChange();
}

void CGridBase::EmptyContents()
{
    pending.clear();
    hasPending = false;
    EndEditing();
    const int cols = cells.GetColCount();
    // Starts at 1 to spare the headers, and writes to the cells directly, so the parent gets no
    // notice for each emptied cell.
    for (int r = 1; r <= cells.GetRowCount(); ++r)
        for (int c = 1; c <= cols; ++c)
            cells.SetText(r, c, std::string());
    if (GetSafeHwnd()) {
        SetupColumns();
        Redraw();
    }
}

void CGridBase::SetPendingContents(std::vector<uint8_t> block)
{
    pending = std::move(block);
    hasPending = !pending.empty();
    if (hasPending && GetSafeHwnd())
        OnInitialUpdate();
}

std::vector<uint8_t> CGridBase::StoreContents() const
{
    // Until the waiting block is loaded the cells do not hold it, so storing them now would lose
    // the contents.
    if (hasPending)
        return pending;
    return cells.GetColCount() > 0 ? cells.Store() : std::vector<uint8_t>();
}

BOOL CGridBase::SetCurrentCell(int row, int col)
{
    if (row < 1 || col < 1 || !cells.IsValidCell(row, col) || cells.IsColHidden(col))
        return FALSE;
    const int oldRow = cells.GetCurrentRow(), oldCol = cells.GetCurrentCol();
    if (row == oldRow && col == oldCol)
        return TRUE;
    // The edit is written before the hook is asked, so a move the hook refuses still leaves the
    // edited text in its cell.
    if (!TransferCurrentCell() || !OnStartMoveCell(row, col, oldRow, oldCol))
        return FALSE;
    cells.SetCurrentCell(row, col);
    if (row < topRow)
        topRow = row;
    // Scrolls just far enough to make the row the last one shown: with 5 visible rows, row 8 gives
    // topRow 4.
    if (GetSafeHwnd() && row >= topRow + VisibleRows())
        topRow = row - VisibleRows() + 1;
    ShowCol(col);
    Redraw();
    return TRUE;
}

BOOL CGridBase::TransferCurrentCell()
{
    if (!editing)
        return TRUE;
    const int row = cells.GetCurrentRow(), col = cells.GetCurrentCol();
    // The text is fetched while the editor is still open, before EndEditing.
    const std::string text = EditorText();
    if (!OnValidateCell(row, col, text))
        return FALSE;
    EndEditing();
    SetCellText(row, col, text);
    return TRUE;
}

BOOL CGridBase::HandleKey(UINT key, bool shift) { return ProcessKeys(key, shift); }

BOOL CGridBase::OnStartMoveCell(int, int, int, int) { return TRUE; }

BOOL CGridBase::OnValidateCell(int, int, const std::string &) { return TRUE; }

BOOL CGridBase::ProcessKeys(UINT key, bool shift)
{
    if (key == VK_TAB)
        return MoveTab(shift, true);
    return DefaultKey(key);
}

int CGridBase::LastVisibleCol() const
{
    int col = cells.GetColCount();
    while (col > 1 && cells.IsColHidden(col))
        --col;
    return col;
}

BOOL CGridBase::MoveTab(bool shift, bool appendRow)
{
    const int row = cells.GetCurrentRow(), col = cells.GetCurrentCol(), last = LastVisibleCol();
    if (!cells.HasCurrentCell() || last < 1)
        return TRUE;
    if (!shift) {
        if (col < last)
            SetCurrentCell(row, col + 1);
        else if (row < cells.GetRowCount())
            SetCurrentCell(row + 1, 1);
        else if (appendRow && TransferCurrentCell()) {
            // The condition has already transferred the edit, so refused text appends no row.
            cells.InsertRowAtEnd();
            SetCurrentCell(row + 1, 1);
        }
    } else if (col > 1)
        SetCurrentCell(row, col - 1);
    else if (row > 1)
        SetCurrentCell(row - 1, last);
    else
        SetCurrentCell(cells.GetRowCount(), last);
    return TRUE;
}

BOOL CGridBase::DefaultKey(UINT key)
{
    const int row = cells.GetCurrentRow(), col = cells.GetCurrentCol();
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        if (editing)
            return FALSE; // the editor moves its caret
        // Going past an edge needs no check here: up from row 1 asks for row 0, which
        // SetCurrentCell refuses.
        if (key == VK_UP || key == VK_DOWN)
            SetCurrentCell(key == VK_UP ? row - 1 : row + 1, col);
        else
            SetCurrentCell(row, key == VK_LEFT ? col - 1 : col + 1);
        return TRUE;
    case VK_RETURN:
        if (editing)
            TransferCurrentCell();
        else
            StartEditing(nullptr);
        return TRUE;
    case VK_F2:
        if (!editing)
            StartEditing(nullptr);
        return TRUE;
    case VK_DELETE:
        if (editing || !cells.HasCurrentCell())
            return FALSE;
        SetCellText(row, col, std::string());
        return TRUE;
    case VK_ESCAPE:
        if (!editing)
            return FALSE;
        EndEditing();
        return TRUE;
    default:
        return FALSE;
    }
}

void CGridBase::NotifyChange()
{
    if (!GetSafeHwnd())
        return;
    if (Window *parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(EN_CHANGE)),
                            reinterpret_cast<LPARAM>(GetSafeHwnd()));
}
