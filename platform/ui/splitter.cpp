#include "splitter.h"
#include "cursors.h"
#include "doc_template.h"
#include "frame_wnd.h"
#include "system_metrics.h"
#include "view.h"
#include "window_class.h"

KV_IMPLEMENT_DYNAMIC(Splitter, Window)

KV_BEGIN_MESSAGE_MAP(Splitter, Window)
    MapWm<WM_LBUTTONDOWN>(&Splitter::OnLButtonDown),
    MapWm<WM_MOUSEMOVE>(&Splitter::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&Splitter::OnLButtonUp),
    MapWm<WM_SIZE>(&Splitter::OnSize),
KV_END_MESSAGE_MAP()

Splitter::Splitter() = default;

Splitter::~Splitter() = default;

BOOL Splitter::PreCreateWindow(CREATESTRUCT &cs)
{
    cs.lpszClass = RegisterWindowClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), GetSysColor(COLOR_BTNFACE));
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL Splitter::CreateStatic(Window *parent, int rows, int columns, DWORD style, UINT id)
{
    if (!parent || rows < 1 || columns < 1 || rows > 16 || columns > 16)
        return FALSE;
    rowInfo.assign(static_cast<size_t>(rows), Info{});
    columnInfo.assign(static_cast<size_t>(columns), Info{});
    RECT rect{0, 0, 0, 0};
    parent->GetClientRect(&rect);
    return Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id);
}

int Splitter::IdFromRowCol(int row, int column) const
{
    return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + column;
}

Window *Splitter::GetPane(int row, int column) const
{
    return GetDlgItem(IdFromRowCol(row, column));
}

BOOL Splitter::IsChildPane(const Window *window, int *row, int *column) const
{
    if (!window || window->GetParent() != this)
        return FALSE;
    const int offset = window->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    if (offset < 0 || offset / 16 >= GetRowCount() || offset % 16 >= GetColumnCount())
        return FALSE;
    if (row)
        *row = offset / 16;
    if (column)
        *column = offset % 16;
    return TRUE;
}

BOOL Splitter::CreateView(int row, int column, const RuntimeClass *viewClass, SIZE initialSize,
                          CreateContext *context)
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount() || !viewClass)
        return FALSE;
    rowInfo[static_cast<size_t>(row)].ideal = initialSize.cy;
    columnInfo[static_cast<size_t>(column)].ideal = initialSize.cx;
    auto *view = dynamic_cast<Window *>(viewClass->CreateObject());
    if (!view)
        return FALSE;
    const RECT rect{0, 0, initialSize.cx, initialSize.cy};
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this,
                      static_cast<UINT>(IdFromRowCol(row, column)), context)) {
        if (!view->GetSafeHwnd())
            delete view;
        return FALSE;
    }
    RecalcLayout();
    return TRUE;
}

void Splitter::SetRowInfo(int row, int ideal, int minimum)
{
    if (row >= 0 && row < GetRowCount())
        rowInfo[static_cast<size_t>(row)] = Info{std::max(0, ideal), std::max(0, minimum), rowInfo[static_cast<size_t>(row)].current};
}

void Splitter::SetColumnInfo(int column, int ideal, int minimum)
{
    if (column >= 0 && column < GetColumnCount())
        columnInfo[static_cast<size_t>(column)] =
            Info{std::max(0, ideal), std::max(0, minimum), columnInfo[static_cast<size_t>(column)].current};
}

void Splitter::GetRowInfo(int row, int &current, int &minimum) const
{
    const bool valid = row >= 0 && row < GetRowCount();
    current = valid ? rowInfo[static_cast<size_t>(row)].current : 0;
    minimum = valid ? rowInfo[static_cast<size_t>(row)].minimum : 0;
}

void Splitter::GetColumnInfo(int column, int &current, int &minimum) const
{
    const bool valid = column >= 0 && column < GetColumnCount();
    current = valid ? columnInfo[static_cast<size_t>(column)].current : 0;
    minimum = valid ? columnInfo[static_cast<size_t>(column)].minimum : 0;
}

void Splitter::SetSplitterGaps(int horizontal, int vertical)
{
    splitterGapX = std::max(0, horizontal);
    splitterGapY = std::max(0, vertical);
    RecalcLayout();
}

// Each but the last takes its ideal size from what is left (none when that
// is below its minimum); the last takes the rest.
void Splitter::Layout(std::vector<Info> &infos, int available, int gap)
{
    int left = std::max(0, available);
    for (size_t i = 0; i < infos.size(); ++i) {
        Info &info = infos[i];
        if (i + 1 == infos.size()) {
            info.current = left;
            break;
        }
        int size = std::min(info.ideal, left);
        if (size < info.minimum || size <= 0)
            size = 0;
        info.current = size;
        left = std::max(0, left - size - (size > 0 ? gap : 0));
    }
}

void Splitter::RecalcLayout()
{
    RECT client;
    GetClientRect(&client);
    Layout(rowInfo, client.bottom, splitterGapY);
    Layout(columnInfo, client.right, splitterGapX);
    int y = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        const int height = rowInfo[static_cast<size_t>(row)].current;
        int x = 0;
        for (int column = 0; column < GetColumnCount(); ++column) {
            const int width = columnInfo[static_cast<size_t>(column)].current;
            if (Window *pane = GetPane(row, column)) {
                pane->MoveWindow(x, y, width, height, TRUE);
                pane->ShowWindow(width > 0 && height > 0 ? SW_SHOWNA : SW_HIDE);
            }
            x += width + (width > 0 ? splitterGapX : 0);
        }
        y += height + (height > 0 ? splitterGapY : 0);
    }
    Invalidate();
}

void Splitter::OnSize(UINT, int, int)
{
    RecalcLayout();
}

void Splitter::SetActivePane(int row, int column, Window *pane)
{
    if (!pane)
        pane = GetPane(row, column);
    if (!pane)
        return;
    FrameWnd *frame = GetParentFrame();
    if (auto *view = dynamic_cast<View *>(pane); view && frame)
        frame->SetActiveView(view);
    else
        pane->SetFocus();
}

Window *Splitter::GetActivePane(int *row, int *column) const
{
    Window *pane = nullptr;
    if (FrameWnd *frame = GetParentFrame())
        pane = frame->GetActiveView();
    if (!IsChildPane(pane, row, column))
        pane = Window::GetFocus();
    return IsChildPane(pane, row, column) ? pane : nullptr;
}

int Splitter::BarAt(POINT point, bool &vertical) const
{
    int x = 0;
    for (int column = 0; column + 1 < GetColumnCount(); ++column) {
        x += columnInfo[static_cast<size_t>(column)].current;
        if (point.x >= x && point.x < x + std::max(splitterGapX, 1)) {
            vertical = true;
            return column;
        }
        x += columnInfo[static_cast<size_t>(column)].current > 0 ? splitterGapX : 0;
    }
    int y = 0;
    for (int row = 0; row + 1 < GetRowCount(); ++row) {
        y += rowInfo[static_cast<size_t>(row)].current;
        if (point.y >= y && point.y < y + std::max(splitterGapY, 1)) {
            vertical = false;
            return row;
        }
        y += rowInfo[static_cast<size_t>(row)].current > 0 ? splitterGapY : 0;
    }
    return -1;
}

void Splitter::OnLButtonDown(UINT, POINT point)
{
    bool vertical = false;
    dragging = BarAt(point, vertical);
    draggingColumn = vertical;
    if (dragging < 0)
        return;
    int start = 0;
    const auto &infos = vertical ? columnInfo : rowInfo;
    for (int i = 0; i < dragging; ++i)
        start += infos[static_cast<size_t>(i)].current + (infos[static_cast<size_t>(i)].current ? (vertical ? splitterGapX : splitterGapY) : 0);
    dragOffset = (vertical ? point.x : point.y) - start - infos[static_cast<size_t>(dragging)].current;
    SetCapture();
}

void Splitter::OnMouseMove(UINT, POINT point)
{
    bool vertical = false;
    const int over = dragging >= 0 ? dragging : BarAt(point, vertical);
    if (dragging >= 0)
        vertical = draggingColumn;
    if (over >= 0)
        SetCursor(LoadCursor(nullptr, vertical ? IDC_SIZEWE : IDC_SIZENS));
    if (dragging < 0)
        return;
    auto &infos = vertical ? columnInfo : rowInfo;
    int start = 0;
    for (int i = 0; i < dragging; ++i)
        start += infos[static_cast<size_t>(i)].current + (infos[static_cast<size_t>(i)].current ? (vertical ? splitterGapX : splitterGapY) : 0);
    infos[static_cast<size_t>(dragging)].ideal = std::max(0, (vertical ? point.x : point.y) - dragOffset - start);
    RecalcLayout();
}

void Splitter::OnLButtonUp(UINT, POINT)
{
    if (dragging >= 0 && GetCapture() == this)
        ReleaseCapture();
    dragging = -1;
}
