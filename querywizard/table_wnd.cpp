#include "table_wnd.h"
#include "platform/ui/paint_dc.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_styles.h"
#include "sql_field.h"
#include "sql_table.h"
#include <algorithm>

namespace {

constexpr UINT FIELD_LIST_ID = 100;

} // namespace

KV_IMPLEMENT_DYNAMIC(CTableWnd, Window)

KV_BEGIN_MESSAGE_MAP(CTableWnd, Window)
    MapWm<WM_PAINT>(&CTableWnd::OnPaint),
    MapWm<WM_SIZE>(&CTableWnd::OnSize),
    MapWm<WM_LBUTTONDOWN>(&CTableWnd::OnLButtonDown),
    MapWm<WM_MOUSEMOVE>(&CTableWnd::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&CTableWnd::OnLButtonUp),
KV_END_MESSAGE_MAP()

BOOL CTableWnd::CreateIn(Window *editor, POINT at, UINT id)
{
    const std::string caption = table ? table->GetName() : std::string();
    if (!Create(nullptr, caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                RECT {at.x, at.y, at.x + 200, at.y + 150}, editor, id))
        return FALSE;
    const RECT inside {BORDER, CAPTION_HEIGHT, 190, 140};
    list.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SORTASCENDING |
                    LVS_NOCOLUMNHEADER,
                inside, this, FIELD_LIST_ID);
    const SIZE widths = table ? list.Fill(*table) : SIZE {list.GetStringWidth("XXX"), 0};
    RECT row {};
    int rowHeight = 16; // a list without rows has no row to measure
    if (list.GetItemCount() > 0 && list.GetItemRect(0, &row, LVIR_BOUNDS))
        rowHeight = std::max<int>(row.bottom - row.top, 1);
    const int rows = std::min(list.GetItemCount(), 6) + 2;
    MoveWindow(at.x, at.y, widths.cx + widths.cy + 2 * BORDER + 4, rowHeight * rows + CAPTION_HEIGHT + BORDER);
    return TRUE;
}

BOOL CTableWnd::GetFieldRowRect(const CSQLField &field, RECT *rect) const
{
    const int row = list.FindRow(field.GetName());
    if (row < 0 || !list.GetItemRect(row, rect, LVIR_BOUNDS))
        return FALSE;
    list.ClientToScreen(rect);
    return TRUE;
}

void CTableWnd::OnPaint()
{
    PaintDC dc(this);
    RECT r {};
    GetClientRect(&r);
    dc.FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
    dc.FillSolidRect(r.left, r.top, r.right - r.left, 1, RGB(0, 0, 0));
    dc.FillSolidRect(r.left, r.bottom - 1, r.right - r.left, 1, RGB(0, 0, 0));
    dc.FillSolidRect(r.left, r.top, 1, r.bottom - r.top, RGB(0, 0, 0));
    dc.FillSolidRect(r.right - 1, r.top, 1, r.bottom - r.top, RGB(0, 0, 0));
    // The caption always shows as active.
    RECT band {r.left + BORDER, r.top + 2, r.right - BORDER, r.top + CAPTION_HEIGHT - 2};
    dc.FillSolidRect(&band, GetSysColor(COLOR_ACTIVECAPTION));
    if (Font *font = GetFont())
        dc.SelectObject(font);
    dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
    dc.SetBkMode(TRANSPARENT);
    std::string caption;
    GetWindowText(caption);
    dc.DrawText(caption, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CTableWnd::OnSize(UINT, int width, int height)
{
    if (list.GetSafeHwnd())
        list.MoveWindow(BORDER, CAPTION_HEIGHT, std::max(width - 2 * BORDER, 0),
                        std::max(height - CAPTION_HEIGHT - BORDER, 0));
    Invalidate();
    RedrawEditor();
}

void CTableWnd::OnLButtonDown(UINT, POINT point)
{
    RECT client {};
    GetClientRect(&client);
    if (point.x >= client.right - GRIP && point.y >= client.bottom - GRIP)
        tracking = Tracking::sizing;
    else if (point.y < CAPTION_HEIGHT)
        tracking = Tracking::moving;
    else
        return;
    SetWindowPos(wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    grabbed = point;
    ClientToScreen(&grabbed);
    GetWindowRect(&startRect);
    GetParent()->ScreenToClient(&startRect);
    SetCapture();
}

void CTableWnd::OnMouseMove(UINT, POINT point)
{
    if (tracking == Tracking::none)
        return;
    ClientToScreen(&point);
    const LONG dx = point.x - grabbed.x, dy = point.y - grabbed.y;
    const LONG width = startRect.right - startRect.left, height = startRect.bottom - startRect.top;
    if (tracking == Tracking::moving)
        MoveWindow(startRect.left + dx, startRect.top + dy, width, height);
    else
        MoveWindow(startRect.left, startRect.top, std::max<LONG>(width + dx, 40),
                   std::max<LONG>(height + dy, CAPTION_HEIGHT + 2 * GRIP));
    RedrawEditor();
}

void CTableWnd::OnLButtonUp(UINT, POINT)
{
    if (tracking == Tracking::none)
        return;
    tracking = Tracking::none;
    ReleaseCapture();
    RedrawEditor();
}

void CTableWnd::RedrawEditor()
{
    if (Window *editor = GetParent())
        editor->Invalidate();
}
