/*
 * Shows the query's tables as child windows and paints the joins between their fields on the
 * window behind them. The joins, the selection and the rules for changing them belong to the rules
 * object; without it no joins are shown or hit. Painting and hit testing both find a join's line
 * through LineOf, from where the table windows stand at that moment. Scrolling therefore moves the
 * child windows and the bar position by the same amount, and the painting code shifts the lines by
 * that position.
 */
#include "join_editor.h"
#include "join_layout_manager.h"
#include "join_properties.h"
#include "odbc_session.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/pen.h"
#include "platform/ui/paint_dc.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_messages.h"
#include "platform/ui/window_styles.h"
#include "sql_field.h"
#include "sql_table.h"
#include "kelm_text.h"
#include "message_box.h"
#include "table_wnd.h"

namespace {

constexpr UINT FIRST_TABLE_ID = 100;
constexpr const char *MSG_SCROLL_OUT_OF_RANGE = "Scroll Amount out of range";

std::string TableName(const CSQLField *field)
{
    return field && field->GetTable() ? field->GetTable()->GetName() : std::string();
}

POINT Offset(POINT p, POINT by)
{
    return POINT {p.x + by.x, p.y + by.y};
}

// A thick stub at the preserved end of an outer join (at both of an inner
// join), then the line, then an arrowhead at the other end of an outer join.
void DrawJoin(DeviceContext &dc, const CFieldJoin &join, const JoinLine &line, bool selected)
{
    const UINT kind = join.GetKind();
    const bool firstIsLeft = !line.secondIsLeft;
    // The kept side: left outer keeps the first field's table, right outer the second's.
    const bool keptIsLeft = kind == IDC_LEFT_OUTER_JOIN ? firstIsLeft : !firstIsLeft;
    // A selected join is drawn with thicker pens. The stub of an inner join is thinner than that
    // of an outer join in either state.
    Pen stub(PS_SOLID, kind == IDC_INNER_JOIN ? (selected ? 4 : 2) : (selected ? 6 : 4), RGB(0, 0, 0));
    Pen thin(PS_SOLID, selected ? 2 : 1, RGB(0, 0, 0));
    Pen *old = dc.SelectObject(&stub);
    auto drawStub = [&dc](POINT at, int direction) {
        dc.MoveTo(at);
        dc.LineTo(at.x + direction * 10, at.y);
    };
    if (kind == IDC_INNER_JOIN || keptIsLeft)
        drawStub(line.left, 1);
    if (kind == IDC_INNER_JOIN || !keptIsLeft)
        drawStub(line.right, -1);
    dc.SelectObject(&thin);
    // The thin line starts and ends 10 pixels clear of the windows, the length of a stub. At the
    // arrow's end that gap is closed by the separate line to the tip.
    const POINT from {line.left.x + 10, line.left.y}, to {line.right.x - 10, line.right.y};
    dc.MoveTo(from);
    dc.LineTo(to);
    if (kind != IDC_INNER_JOIN) {
        const POINT tip = keptIsLeft ? line.right : line.left;
        const int direction = keptIsLeft ? -1 : 1; // arrowhead pointing at the window edge
        // For a tip at 200, 50 on the right side the direction is -1, and the other corners are
        // 192, 46 and 192, 54.
        const POINT head[3] = {tip, POINT {tip.x + direction * 8, tip.y - 4}, POINT {tip.x + direction * 8, tip.y + 4}};
        dc.MoveTo(keptIsLeft ? to : from);
        dc.LineTo(tip);
        dc.Polygon(head, 3);
    }
    // The old pen goes back before the two local pens are destroyed; a pen should not be deleted
    // while it is selected.
    dc.SelectObject(old);
}

} // namespace

KV_IMPLEMENT_DYNAMIC(CJoinEditor, Window)

KV_BEGIN_MESSAGE_MAP(CJoinEditor, Window)
    MapWm<WM_CREATE>(&CJoinEditor::OnCreate),
    MapWm<WM_SIZE>(&CJoinEditor::OnSize),
    MapWm<WM_HSCROLL>(&CJoinEditor::OnHScroll),
    MapWm<WM_VSCROLL>(&CJoinEditor::OnVScroll),
    MapWm<WM_ERASEBKGND>(&CJoinEditor::OnEraseBkgnd),
    MapWm<WM_TIMER>(&CJoinEditor::OnTimer),
    MapWm<WM_PAINT>(&CJoinEditor::OnPaint),
    MapWm<WM_LBUTTONDOWN>(&CJoinEditor::OnLButtonDown),
    MapWm<WM_LBUTTONDBLCLK>(&CJoinEditor::OnLButtonDblClk),
    MapWm<WM_KEYDOWN>(&CJoinEditor::OnKeyDown),
KV_END_MESSAGE_MAP()

CJoinEditor::CJoinEditor() = default;

CJoinEditor::~CJoinEditor() { DestroyTableWindows(); }

void CJoinEditor::DestroyTableWindows()
{
    // The windows are destroyed while their objects still exist; clearing the list then frees the
    // objects.
    for (auto &window : tableWindows)
        if (window->GetSafeHwnd())
            window->DestroyWindow();
    tableWindows.clear();
}

// Replaces all table windows. Null tables and tables whose name is already shown are skipped, and
// a window that cannot be created is left out. The result is TRUE even then.
BOOL CJoinEditor::SetTables(const std::vector<CSQLTable *> &tables)
{
    DestroyTableWindows();
    UINT id = FIRST_TABLE_ID;
    for (CSQLTable *table : tables) {
        if (!table || FindTableWnd(table->GetName()))
            continue;
        auto window = std::make_unique<CTableWnd>(table);
        // The position is provisional, as ArrangeTables places the windows once all their sizes
        // are known.
        if (window->CreateIn(this, POINT {0, 0}, id++))
            tableWindows.push_back(std::move(window));
    }
    ArrangeTables();
    return TRUE;
}

// Finds a window by its caption, ignoring case, so a table's caption has to match the table's name
// for its joins to be drawn.
CTableWnd *CJoinEditor::FindTableWnd(std::string_view name) const
{
    for (const auto &window : tableWindows) {
        std::string caption;
        window->GetWindowText(caption);
        if (EqualsNoCase(caption, name))
            return window.get();
    }
    return nullptr;
}

void CJoinEditor::ArrangeTables()
{
    RECT client {};
    GetClientRect(&client);
    std::vector<SIZE> sizes;
    for (const auto &window : tableWindows) {
        RECT r {};
        window->GetWindowRect(&r);
        // Sizes and places are matched by index, so both must follow the order of tableWindows.
        // Screen coordinates are fine here because only the differences count.
        sizes.push_back(SIZE {r.right - r.left, r.bottom - r.top});
    }
    const std::vector<POINT> places = CJoinLayoutManager::Arrange(client, sizes);
    for (size_t i = 0; i < places.size(); ++i)
        tableWindows[i]->SetWindowPos(nullptr, places[i].x, places[i].y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Invalidate();
}

// Gives the table window and the field's row in client coordinates. It fails when the field is
// null, has no table or its table has no window.
bool CJoinEditor::FieldRect(const CSQLField *field, RECT &window, RECT &row) const
{
    const CTableWnd *table = field && field->GetTable() ? FindTableWnd(field->GetTable()->GetName()) : nullptr;
    if (!table)
        return false;
    table->GetWindowRect(&window);
    ScreenToClient(&window);
    if (table->GetFieldRowRect(*field, &row))
        ScreenToClient(&row);
    else // a field the window does not list: the middle of the caption
        row = RECT {window.left, window.top, window.right, window.top + 2 * CTableWnd::CAPTION_HEIGHT / 2};
    return true;
}

// The line is in client coordinates and already reflects scrolling, since the table windows have
// moved. A join with an end that cannot be found gives false and is neither drawn nor hit.
bool CJoinEditor::LineOf(const CFieldJoin &join, JoinLine &line) const
{
    RECT firstWindow {}, firstRow {}, secondWindow {}, secondRow {};
    if (!FieldRect(join.GetFirstField(), firstWindow, firstRow) ||
        !FieldRect(join.GetSecondField(), secondWindow, secondRow))
        return false;
    line = JoinLine::Between(firstWindow, firstRow, secondWindow, secondRow);
    return true;
}

// The lines are drawn in logical coordinates: the client point plus the
// scroll positions.
void CJoinEditor::DrawJoins(DeviceContext &dc) const
{
    PrepareDC(dc);
    if (!rules)
        return;
    // The table windows have already moved with the scrolling, while the device context subtracts
    // the scroll position once more. Adding it here cancels that: at scroll position 30, client x
    // 100 becomes logical 130 and lands at 100.
    const POINT origin = dc.GetWindowOrg();
    const CFieldJoin *selected = rules->GetSelectedJoin();
    for (const CFieldJoin *join : rules->EffectiveJoins())
        if (JoinLine line; LineOf(*join, line)) {
            line.left = Offset(line.left, origin);
            line.right = Offset(line.right, origin);
            DrawJoin(dc, *join, line, join == selected);
        }
}

// One bitmap of the client's size: filled with the window colour, drawn
// into, then copied at the scroll origin.
bool CJoinEditor::DrawOffscreen(DeviceContext &dc)
{
    // On a false answer nothing has been copied, and OnPaint draws straight to the window instead.
    DeviceContext memory;
    if (!memory.CreateCompatibleDC(&dc))
        return false;
    Brush background(GetSysColor(COLOR_WINDOW));
    RECT client {};
    GetClientRect(&client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    PrepareDC(memory);
    Bitmap bitmap;
    // Made from the window's context, because a new memory context holds a monochrome bitmap and
    // would yield another one.
    if (!bitmap.CreateCompatibleBitmap(&dc, width, height))
        return false;
    Bitmap *oldBitmap = memory.SelectObject(&bitmap);
    const POINT origin = memory.GetWindowOrg();
    // Both contexts have their origin at the scroll position, so the client area starts there and
    // not at 0, 0.
    const RECT area {origin.x, origin.y, origin.x + width, origin.y + height};
    memory.FillRect(&area, &background);
    DrawJoins(memory);
    dc.BitBlt(origin.x, origin.y, width, height, &memory, origin.x, origin.y, SRCCOPY);
    // The bitmap must be deselected before it is destroyed at the end of the function.
    memory.SelectObject(oldBitmap);
    return true;
}

void CJoinEditor::OnPaint()
{
    PaintDC dc(this);
    PrepareDC(dc);
    if (!IsOffscreen() || !DrawOffscreen(dc))
        DrawJoins(dc);
}

// The off-screen copy covers the whole client, so nothing is erased first.
BOOL CJoinEditor::OnEraseBkgnd(DeviceContext *)
{
    return IsOffscreen() ? TRUE : static_cast<BOOL>(Default());
}

BOOL CJoinEditor::SetOffscreen(BOOL on)
{
    // The setting lives in the rules' data when there are rules, and in the window's own member
    // until then. IsOffscreen looks in the same place.
    if (rules)
        return rules->GetData().SetOffscreen(on);
    const BOOL old = offscreen;
    offscreen = on;
    return old;
}

BOOL CJoinEditor::IsOffscreen() const
{
    return rules ? rules->GetData().IsOffscreen() : offscreen;
}

void CJoinEditor::PrepareDC(DeviceContext &dc) const
{
    // Makes the logical point at the scroll position fall on the client's top left corner.
    dc.SetWindowOrg(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

int CJoinEditor::OnCreate(CREATESTRUCT *cs)
{
    // Returning -1 makes the window's creation fail, so a failure in the default handling is
    // passed on.
    if (Default() == -1)
        return -1;
    ResetScrollBars(cs->cx, cs->cy);
    return 0;
}

void CJoinEditor::OnSize(UINT, int cx, int cy)
{
    Default();
    ResetScrollBars(cx, cy);
}

void CJoinEditor::ResetScrollBars(int width, int height)
{
    // The scroll range is fixed, but line and page steps are taken from the client size, so it is
    // remembered here.
    clientWidth = width;
    clientHeight = height;
    SetScrollRange(SB_HORZ, 0, SCROLL_RANGE, TRUE);
    SetScrollRange(SB_VERT, 0, SCROLL_RANGE, TRUE);
}

// Line steps are a tenth of the client, pages the whole client; the amount
// never takes the position outside 0..max.
int CJoinEditor::ScrollAmount(UINT code, int pos, int max, int extent, int thumb)
{
    // A positive amount moves the tables right or down and lowers the position, since the new
    // position is pos - d. With an extent of 400, line up from 30 asks for 40, is cut to 30 and
    // ends at 0; line down from 30 gives -40 and ends at 70.
    int d = 0;
    switch (code) {
    case SB_LINEUP: d = extent / 10; break;
    case SB_LINEDOWN: d = -extent / 10; break;
    case SB_PAGEUP: d = extent; break;
    case SB_PAGEDOWN: d = -extent; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: d = pos - thumb; break;
    case SB_TOP: d = pos; break;
    case SB_BOTTOM: d = pos - max; break;
    default: break;
    }
    if (pos - d < 0)
        d = pos;
    else if (pos - d > max)
        d = pos - max;
    return d;
}

void CJoinEditor::Scroll(int bar, UINT code, UINT thumb)
{
    const bool horizontal = bar == SB_HORZ;
    const int pos = GetScrollPos(bar);
    int low = 0, max = 0;
    GetScrollRange(bar, &low, &max);
    int d = ScrollAmount(code, pos, max, horizontal ? clientWidth : clientHeight, int(thumb));
    if (d == 0)
        return;
    if (d <= -SCROLL_RANGE || d >= SCROLL_RANGE) {
        QwMessageBox(MSG_SCROLL_OUT_OF_RANGE);
        d = d < 0 ? -SCROLL_RANGE : SCROLL_RANGE;
    }
    if (horizontal)
        OffsetTableWindows(d, 0);
    else
        OffsetTableWindows(0, d);
    // The position changes by the same amount as the windows; if the two differed, the joins would
    // be drawn away from their tables.
    SetScrollPos(bar, pos - d, TRUE);
    Invalidate(TRUE);
}

void CJoinEditor::OnHScroll(UINT code, UINT thumb, Window *) { Scroll(SB_HORZ, code, thumb); }

void CJoinEditor::OnVScroll(UINT code, UINT thumb, Window *) { Scroll(SB_VERT, code, thumb); }

void CJoinEditor::OffsetTableWindows(int dx, int dy)
{
    // Goes through the actual child windows, not the tableWindows list. SetWindowPos expects a
    // child's position in the parent's client coordinates, hence the conversion. SWP_NOACTIVATE
    // keeps scrolling from activating the windows it moves.
    for (Window *window = GetWindow(GW_CHILD); window; window = window->GetWindow(GW_HWNDNEXT)) {
        RECT r {};
        window->GetWindowRect(&r);
        ScreenToClient(&r);
        window->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CJoinEditor::SetAutoScrollCodes(int horizontal, int vertical)
{
    autoScrollH = horizontal;
    autoScrollV = vertical;
}

// Each tick of the autoscroll timer scrolls by the codes the dragging
// field list left.
void CJoinEditor::OnTimer(UINT_PTR)
{
    // Sent as ordinary scroll messages, so the timer shares the limits and repainting of the
    // scroll bars. A code that ScrollAmount does not handle leaves its direction still.
    SendMessage(WM_HSCROLL, MAKEWPARAM(autoScrollH, 0), 0);
    SendMessage(WM_VSCROLL, MAKEWPARAM(autoScrollV, 0), 0);
}

// Gives the first user join under the point, unless automatic joins are on and one of those is hit
// too; the automatic join then wins.
CFieldJoin *CJoinEditor::HitTestJoin(POINT client) const
{
    if (!rules)
        return nullptr;
    CFieldJoin *hit = nullptr;
    for (const auto &join : rules->GetData().GetUserJoins())
        if (JoinLine line; !hit && LineOf(*join, line) && line.HitTest(client))
            hit = join.get();
    if (rules->GetAutoJoin())
        for (const auto &join : rules->GetData().GetAutomaticJoins())
            if (JoinLine line; LineOf(*join, line) && line.HitTest(client))
                return join.get();
    return hit;
}

void CJoinEditor::OnLButtonDown(UINT, POINT point)
{
    Default();
    // A click beside the joins keeps the present selection.
    if (CFieldJoin *join = HitTestJoin(point); join && rules && join != rules->GetSelectedJoin()) {
        rules->SetSelectedJoin(join);
        Invalidate();
    }
    // The window needs the focus for the Delete key to reach OnKeyDown.
    SetFocus();
}

void CJoinEditor::OnLButtonDblClk(UINT, POINT point)
{
    CFieldJoin *join = HitTestJoin(point);
    if (join && rules) {
        // Selected and marked for repainting before the dialog opens, so the selection stays even
        // if the dialog is cancelled.
        if (join != rules->GetSelectedJoin()) {
            rules->SetSelectedJoin(join);
            Invalidate();
        }
        CJoinProperties dialog(TableName(join->GetFirstField()), TableName(join->GetSecondField()), join->GetKind(),
                               this);
        // Confirming the same kind still runs the checks (and may ask about
        // another outer join).
        if (dialog.DoModal() == IDOK && rules->ChangeJoinKind(join, dialog.GetKind(), true))
            Invalidate();
    }
    Default();
}

void CJoinEditor::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_DELETE && rules && rules->GetSelectedJoin()) {
        rules->DeleteSelectedJoin();
        Invalidate();
    }
    Default();
}

// Takes ownership of the join and passes it to the rules; without rules the join is destroyed on
// return.
void CJoinEditor::AddJoin(std::unique_ptr<CFieldJoin> join)
{
    if (rules)
        rules->AddDroppedJoin(std::move(join));
    Invalidate();
}
