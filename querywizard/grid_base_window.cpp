// The grid's window: painting, the mouse, the keys and the cell editor.
#include "grid_base.h"
#include "platform/gdi/brush.h"
#include "platform/win_math.h"
#include "platform/ui/controls.h"
#include "platform/ui/input_state.h"
#include "platform/ui/paint_dc.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_messages.h"
#include <algorithm>

namespace {

constexpr UINT IDC_CELL_EDITOR = 100;
constexpr int DROP_EXTRA_WIDTH = 100; // the choice list reaches this far past the cell

// The first row or column a scroll-bar action asks for, from the current
// first one and a page's count (lines and pages alike for both bars).
int ScrollTarget(UINT code, UINT position, int current, int page)
{
    // An unhandled code, such as the end of a scroll, returns the current position, which ScrollTo
    // and ScrollColsTo treat as nothing to do. The result may lie outside the grid; both callers
    // clamp it.
    switch (code) {
    case SB_LINEUP: return current - 1;
    case SB_LINEDOWN: return current + 1;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return static_cast<int>(position);
    default: return current;
    }
}

} // namespace

KV_BEGIN_MESSAGE_MAP(CGridBase, Window)
    MapWm<WM_PAINT>(&CGridBase::OnPaint),
    MapWm<WM_LBUTTONDOWN>(&CGridBase::OnLButtonDown),
    MapWm<WM_LBUTTONDBLCLK>(&CGridBase::OnLButtonDblClk),
    MapWm<WM_KEYDOWN>(&CGridBase::OnKeyDown),
    MapWm<WM_CHAR>(&CGridBase::OnChar),
    MapWm<WM_SIZE>(&CGridBase::OnSize),
    MapWm<WM_VSCROLL>(&CGridBase::OnVScroll),
    MapWm<WM_HSCROLL>(&CGridBase::OnHScroll),
    MapWm<WM_MOUSEWHEEL>(&CGridBase::OnMouseWheel),
    MapWm<WM_DESTROY>(&CGridBase::OnDestroy),
KV_END_MESSAGE_MAP()

CGridBase::~CGridBase() = default;

BOOL CGridBase::CreateGrid(const RECT &rect, Window *parent, UINT id)
{
    // WS_CLIPCHILDREN keeps the grid's own painting from covering the cell editor, which is a
    // child window. If creation fails, OnInitialUpdate is skipped.
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL,
                rect, parent,
                id))
        return FALSE;
    OnInitialUpdate();
    return TRUE;
}

void CGridBase::Redraw()
{
    // The cells can change before the window exists; there is nothing to refresh then.
    if (!GetSafeHwnd())
        return;
    UpdateScrollBar();
    // No erase is asked for because OnPaint fills the whole client area itself.
    Invalidate(FALSE);
}

// Counts the rows that fit whole below the header row. A client 5.5 row heights tall gives 4. The
// floor of 1 keeps the page size usable in a tiny window.
int CGridBase::VisibleRows() const
{
    RECT client {};
    GetClientRect(&client);
    return std::max(1, static_cast<int>((client.bottom - ROW_HEIGHT) / ROW_HEIGHT));
}

void CGridBase::UpdateScrollBar()
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 1;
    info.nMax = std::max(1, cells.GetRowCount());
    // Windows lets the position go up to max - page + 1, the same limit ScrollTo clamps to: 50
    // rows with 10 visible end at row 41.
    info.nPage = static_cast<UINT>(VisibleRows());
    info.nPos = topRow;
    SetScrollInfo(SB_VERT, &info, TRUE);
    // Columns scroll by whole columns; the bar shows only while some do not
    // fit, and its last position shows the last column at the right edge.
    const int page = VisibleCols();
    info.nMin = 1;
    // Chosen so that the bar's last position, max - page + 1, equals LastLeftCol(). With a last
    // left column of 4 and 3 visible columns, the maximum is 6 and the bar stops at 4.
    info.nMax = LastLeftCol() + page - 1;
    info.nPage = static_cast<UINT>(page);
    info.nPos = leftCol;
    SetScrollInfo(SB_HORZ, &info, TRUE);
}

int CGridBase::ScrollingWidth() const { return GetClientWidth() - rowHeaderWidth; }

// Counts the whole columns that fit from leftCol on. A hidden column has width 0 and still counts.
// Three columns of 80 in 200 pixels give 2; a first column wider than the window still gives 1, so
// paging moves on.
int CGridBase::VisibleCols() const
{
    int count = 0;
    for (int col = leftCol, x = 0; col <= cells.GetColCount(); ++col) {
        x += ColWidth(col);
        if (x > ScrollingWidth())
            break;
        ++count;
    }
    return std::max(1, count);
}

// Walks back from the last column for as long as one more still fits. With five columns of 80 and
// 200 pixels, columns 4 and 5 take 160 and column 3 would make 240, so the answer is 4. A grid
// without columns answers 1.
int CGridBase::LastLeftCol() const
{
    int col = cells.GetColCount();
    for (int x = ColWidth(col); col > 1 && x + ColWidth(col - 1) <= ScrollingWidth(); --col)
        x += ColWidth(col - 1);
    return std::max(1, col);
}

void CGridBase::ScrollColsTo(int first)
{
    first = std::clamp(first, 1, LastLeftCol());
    // The editor sits at a fixed place over its cell, so its text must be transferred before the
    // columns move; if the transfer is refused, the scroll is dropped. Testing for an unchanged
    // position first avoids a transfer when nothing would move.
    if (first == leftCol || (editing && !TransferCurrentCell()))
        return;
    leftCol = first;
    Redraw();
}

// Moves leftCol no further than needed to bring the column into view, and leaves the repaint to
// the caller. Without a window there is no width to measure, so only the move to the left is made.
void CGridBase::ShowCol(int col)
{
    if (col < leftCol)
        leftCol = col;
    if (!GetSafeHwnd())
        return;
    // Drops columns on the left until leftCol..col fits, or until col itself is leftmost. With
    // columns of 80, 200 pixels, leftCol 1 and col 4, the widths go 320, 240, 160 and leftCol ends
    // at 3.
    for (int width = 0; leftCol < col; width = 0) {
        for (int c = leftCol; c <= col; ++c)
            width += ColWidth(c);
        if (width <= ScrollingWidth())
            break;
        ++leftCol;
    }
}

void CGridBase::OnHScroll(UINT code, UINT position, Window *)
{
    ScrollColsTo(ScrollTarget(code, position, leftCol, VisibleCols()));
}

void CGridBase::ScrollTo(int first)
{
    first = std::clamp(first, 1, std::max(1, cells.GetRowCount() - VisibleRows() + 1));
    // As with the columns, an open editor must hand over its text before the rows move under it.
    if (first == topRow || (editing && !TransferCurrentCell()))
        return;
    topRow = first;
    Redraw();
}

void CGridBase::OnVScroll(UINT code, UINT position, Window *)
{
    ScrollTo(ScrollTarget(code, position, topRow, VisibleRows()));
}

BOOL CGridBase::OnMouseWheel(UINT, short delta, POINT)
{
    // One wheel notch is WHEEL_DELTA, so it moves three rows. A positive delta means the wheel
    // turned away from the user, which goes towards row 1.
    ScrollTo(topRow - MulDiv(delta, 3, WHEEL_DELTA));
    return TRUE;
}

int CGridBase::GetClientWidth() const
{
    RECT client {};
    if (GetSafeHwnd())
        GetClientRect(&client);
    return client.right;
}

void CGridBase::SetColWidth(int col, int width)
{
    if (col < 0)
        return;
    // Columns skipped over get 80, the same width ColWidth reports for a column that was not set.
    if (static_cast<int>(colWidths.size()) <= col)
        colWidths.resize(col + 1, 80);
    colWidths[col] = width;
}

// The one source of widths for layout, painting and hit testing. Column 0 answers rowHeaderWidth
// whatever colWidths holds, and a hidden column takes no space but keeps its stored width.
int CGridBase::ColWidth(int col) const
{
    if (col == 0)
        return rowHeaderWidth;
    if (cells.IsColHidden(col))
        return 0;
    return col < static_cast<int>(colWidths.size()) ? colWidths[col] : 80;
}

// Gives the cell's place in client coordinates. The headers stay fixed at the top and left, while
// the other cells are laid out from topRow and leftCol. Cells scrolled off above or to the left
// fail; those beyond the bottom or right edge still get a rectangle.
bool CGridBase::CellRect(int row, int col, RECT &rect) const
{
    if (!cells.IsValidCell(row, col) || (row > 0 && row < topRow) || (col > 0 && col < leftCol))
        return false;
    int x = col == 0 ? 0 : rowHeaderWidth;
    for (int c = leftCol; c < col; ++c)
        x += ColWidth(c);
    const int y = row == 0 ? 0 : (row - topRow + 1) * ROW_HEIGHT;
    rect = RECT {x, y, x + ColWidth(col), y + ROW_HEIGHT};
    return true;
}

// The reverse of CellRect for the data cells; headers count as a miss. The outputs may have been
// written even when the answer is false, so use them only after true. A hidden column cannot be
// hit, as it adds no width.
bool CGridBase::HitTest(POINT point, int &row, int &col) const
{
    if (point.y < ROW_HEIGHT || point.x < rowHeaderWidth)
        return false;
    row = topRow + (point.y - ROW_HEIGHT) / ROW_HEIGHT;
    int x = rowHeaderWidth;
    for (col = leftCol; col <= cells.GetColCount(); ++col) {
        x += ColWidth(col);
        if (point.x < x)
            return row <= cells.GetRowCount();
    }
    return false;
}

BOOL CGridBase::CellFromScreen(POINT screen, int &row, int &col) const
{
    if (!GetSafeHwnd())
        return FALSE;
    ScreenToClient(&screen);
    RECT client {};
    GetClientRect(&client);
    // HitTest knows nothing of the window's right and bottom edges, so without this test a point
    // outside the grid could match a cell that is not on screen.
    if (screen.x < 0 || screen.y < 0 || screen.x >= client.right || screen.y >= client.bottom)
        return FALSE;
    return HitTest(screen, row, col) ? TRUE : FALSE;
}

void CGridBase::OnPaint()
{
    PaintDC dc(this);
    RECT client {};
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    if (Font *font = GetFont())
        dc.SelectObject(font);
    // Keeps the hatching of disabled cells visible behind their text.
    dc.SetBkMode(TRANSPARENT);
    const COLORREF lines = GetSysColor(COLOR_3DSHADOW);
    Brush hatch(HS_DIAGCROSS, GetSysColor(COLOR_BTNFACE));
    const int lastRow = std::min(cells.GetRowCount(), topRow + static_cast<int>(client.bottom / ROW_HEIGHT));
    // Row 0 is drawn first, then the loop jumps to topRow, so rows scrolled away cost nothing.
    for (int row = 0; row <= lastRow; row = row == 0 ? topRow : row + 1)
        for (int col = 0; col <= cells.GetColCount(); ++col) {
            RECT cell {};
            if (ColWidth(col) == 0 || !CellRect(row, col, cell))
                continue;
            if (row == 0 || col == 0)
                dc.FillSolidRect(&cell, GetSysColor(COLOR_3DFACE));
            else if (IsCellDisabled(row, col))
                dc.FillRect(&cell, &hatch);
            // Each cell draws just its bottom and right lines, so neighbours share one line.
            dc.FillSolidRect(cell.left, cell.bottom - 1, cell.right - cell.left, 1, lines);
            dc.FillSolidRect(cell.right - 1, cell.top, 1, cell.bottom - cell.top, lines);
            RECT text {cell.left + 3, cell.top, cell.right - 3, cell.bottom};
            dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
            // Row headers without a text of their own show the row's number.
            const std::string shown =
                col == 0 && row > 0 && !cells.HasText(row, 0) ? std::to_string(row) : cells.GetText(row, col);
            dc.DrawText(shown, &text,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | (row == 0 ? DT_CENTER : DT_LEFT));
        }
    // The frame comes last because the cells' fills and lines would otherwise cover it. CellRect
    // fails for a current cell that is scrolled off above or to the left, and no frame is drawn.
    RECT current {};
    if (cells.HasCurrentCell() && CellRect(cells.GetCurrentRow(), cells.GetCurrentCol(), current)) {
        const COLORREF frame = GetSysColor(COLOR_WINDOWTEXT);
        dc.FillSolidRect(current.left, current.top, current.right - current.left, 2, frame);
        dc.FillSolidRect(current.left, current.bottom - 2, current.right - current.left, 2, frame);
        dc.FillSolidRect(current.left, current.top, 2, current.bottom - current.top, frame);
        dc.FillSolidRect(current.right - 2, current.top, 2, current.bottom - current.top, frame);
    }
}

void CGridBase::OnLButtonDown(UINT, POINT point)
{
    SetFocus();
    int row = 0, col = 0;
    if (!HitTest(point, row, col))
        return;
    // The first click makes a cell current; a further click on that cell opens the editor.
    if (row == cells.GetCurrentRow() && col == cells.GetCurrentCol()) {
        if (!editing)
            StartEditing(nullptr);
        return;
    }
    SetCurrentCell(row, col);
}

// Windows sends the second press of a quick pair as a double click. Handling it as a plain press
// lets a double click on another cell select it and then edit it.
void CGridBase::OnLButtonDblClk(UINT flags, POINT point) { OnLButtonDown(flags, point); }

void CGridBase::OnKeyDown(UINT key, UINT, UINT)
{
    if (!HandleKey(key, GetKeyState(VK_SHIFT) < 0))
        Default();
}

void CGridBase::OnChar(UINT character, UINT, UINT)
{
    // Control characters, including Tab, Enter, Escape and Backspace, and code 127 must not start
    // an edit.
    if (editing || character < 32 || character == 127)
        return;
    const std::string typed(1, static_cast<char>(character));
    // The typed character replaces the old text: typing x on a cell with abc opens the editor with
    // x.
    StartEditing(&typed);
}

void CGridBase::OnSize(UINT, int, int)
{
    SetupColumns();
    // The page sizes of both scroll bars depend on the client size, and Redraw recomputes them.
    Redraw();
}

void CGridBase::OnDestroy()
{
    // The window is going away, so the editor's text is discarded here and not transferred.
    editing = false;
    combo.reset();
    edit.reset();
    Default();
}

// True for the grid itself as well as for its descendants. Walking up the parents matters because
// a combo box has an inner edit window that receives the keys.
bool CGridBase::IsEditorWindow(HWND window) const
{
    Window *at = FromHandle(window);
    while (at && at != this)
        at = at->GetParent();
    return at == this;
}

BOOL CGridBase::PreTranslateMessage(MSG *msg)
{
    if (msg->message != WM_KEYDOWN || !IsEditorWindow(msg->hwnd))
        return Window::PreTranslateMessage(msg);
    const UINT key = static_cast<UINT>(msg->wParam);
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    // Tab walks the cells and never leaves the grid; Enter and Escape reach
    // the dialog when the grid has no use for them.
    if (key == VK_TAB) {
        HandleKey(key, GetKeyState(VK_SHIFT) < 0);
        return TRUE;
    }
    // While editing, the arrow keys are left to the editor, where they move the caret or the
    // choice.
    if ((key == VK_RETURN || key == VK_ESCAPE || (arrow && !editing)) && HandleKey(key, GetKeyState(VK_SHIFT) < 0))
        return TRUE;
    return Window::PreTranslateMessage(msg);
}

BOOL CGridBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_CELL_EDITOR)
        return TRUE; // the editor's own notifications stay here
    return Window::OnCommand(wParam, lParam);
}

// Opens a combo box if the column has choices, otherwise a plain edit. With typed null the cell's
// text is kept for editing. A missing window, no current cell, a disabled cell or one scrolled off
// above or to the left leaves everything as it was.
void CGridBase::StartEditing(const std::string *typed)
{
    const int row = cells.GetCurrentRow(), col = cells.GetCurrentCol();
    RECT rect {};
    if (!GetSafeHwnd() || !cells.HasCurrentCell() || IsCellDisabled(row, col) || !CellRect(row, col, rect))
        return;
    const std::string text = typed ? *typed : cells.GetText(row, col);
    const std::vector<std::string> choices = cells.GetChoices(col);
    Window *editor = nullptr;
    if (!choices.empty()) {
        combo = std::make_unique<ComboBox>();
        RECT dropped = rect;
        // A combo box's height at creation includes its drop-down list, so this is room for the
        // list, not a taller cell.
        dropped.bottom += 200;
        combo->Create(CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_VISIBLE, dropped, this, IDC_CELL_EDITOR);
        for (const std::string &choice : choices)
            combo->AddString(choice.c_str());
        combo->SetDroppedWidth(static_cast<UINT>(rect.right - rect.left + DROP_EXTRA_WIDTH));
        combo->SetWindowText(text.c_str());
        editor = combo.get();
    } else {
        edit = std::make_unique<Edit>();
        edit->Create(ES_AUTOHSCROLL | WS_VISIBLE, rect, this, IDC_CELL_EDITOR);
        edit->SetWindowText(text.c_str());
        // The caret goes to the end so that further typing follows the character that opened the
        // editor.
        edit->SetSel(static_cast<int>(text.size()), static_cast<int>(text.size()));
        editor = edit.get();
    }
    if (Font *font = GetFont())
        editor->SetFont(font);
    editing = true;
    editor->SetFocus();
}

// Closes the editor without storing its text; a caller that wants the text must take it through
// EditorText first.
void CGridBase::EndEditing()
{
    if (!editing)
        return;
    // Cleared before the windows are destroyed, so a nested call made during their destruction
    // returns at once.
    editing = false;
    // Must be read before the editor is destroyed, since the focus is lost with it. The grid is
    // excluded because IsEditorWindow counts it too.
    const bool hadFocus = GetFocus() && IsEditorWindow(GetFocus()->GetSafeHwnd()) && GetFocus() != this;
    if (combo && combo->GetSafeHwnd())
        combo->DestroyWindow();
    if (edit && edit->GetSafeHwnd())
        edit->DestroyWindow();
    combo.reset();
    edit.reset();
    if (hadFocus && GetSafeHwnd())
        SetFocus();
    Redraw();
}

std::string CGridBase::EditorText() const
{
    std::string text;
    if (combo && combo->GetSafeHwnd())
        combo->GetWindowText(text);
    else if (edit && edit->GetSafeHwnd())
        edit->GetWindowText(text);
    return text;
}
