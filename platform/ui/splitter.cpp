/*
 * Lays out a grid of child windows and lets the user resize it by moving the bars between them.
 * rowInfo and columnInfo hold the sizes: callers and drags change the ideal values, and
 * RecalcLayout turns these into current sizes and places the panes. A mouse drag rewrites an ideal
 * size at each move, so the panes follow at once, while a keyboard move shifts only an outline and
 * StopTracking writes the size at the end, if at all. CreateStatic must run first, because it
 * gives the two lists their lengths. SetRowInfo and SetColumnInfo take effect at the next layout.
 */
#include "splitter.h"
#include "cursors.h"
#include "doc_template.h"
#include "frame_wnd.h"
#include "input_state.h"
#include "system_metrics.h"
#include "view.h"
#include "window_class.h"
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace {

// The outline of a bar being moved from the keyboard: a hatch of every
// other pixel, through which the panes beneath stay visible.
class TrackerOutline : public QWidget {
public:
    explicit TrackerOutline(QWidget *parent) : QWidget(parent)
    {
        // Mouse events pass through to the widget beneath, so the outline does not take the click
        // that ends the move.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

} // namespace

// Exists only while a keyboard move runs, so a non-null track is also what the mouse and key
// handlers test for.
struct Splitter::Track {
    bool vertical = true; // a column bar, moved left and right
    int bar = 0;
    int position = 0;     // where the outline starts across the bar
    // Kept as a handle and looked up again in StopTracking, so no pointer is held to a window that
    // may be destroyed during the move.
    HWND focusBefore = nullptr;
    QPointer<QWidget> outline;
};

KV_IMPLEMENT_DYNAMIC(Splitter, Window)

KV_BEGIN_MESSAGE_MAP(Splitter, Window)
    MapWm<WM_LBUTTONDOWN>(&Splitter::OnLButtonDown),
    MapWm<WM_MOUSEMOVE>(&Splitter::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&Splitter::OnLButtonUp),
    MapWm<WM_SIZE>(&Splitter::OnSize),
    MapWm<WM_KEYDOWN>(&Splitter::OnKeyDown),
    MapWm<WM_CAPTURECHANGED>(&Splitter::OnCaptureChanged),
    MapWm<WM_CANCELMODE>(&Splitter::OnCancelMode),
KV_END_MESSAGE_MAP()

Splitter::Splitter() = default;

Splitter::~Splitter()
{
    if (track && track->outline)
        delete track->outline.data();
}

BOOL Splitter::PreCreateWindow(CREATESTRUCT &cs)
{
    cs.lpszClass = RegisterWindowClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), GetSysColor(COLOR_BTNFACE));
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL Splitter::CreateStatic(Window *parent, int rows, int columns, DWORD style, UINT id)
{
    // Ids step by 16 from row to row, so a 17th column would take the ids of the next row.
    if (!parent || rows < 1 || columns < 1 || rows > 16 || columns > 16)
        return FALSE;
    // Filled before Create, so that a size message during creation already finds the whole grid.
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
    // Undoes IdFromRowCol: offset 18 is row 1, column 2, since 18 / 16 = 1 and 18 % 16 = 2.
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
    // Sizes belong to the whole row and column, so the view created last in a row sets its height.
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

// Nothing is laid out here, so the current size is carried over; RecalcLayout brings the change to
// the screen. Negative sizes become 0 and an unknown row is ignored.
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
            // The minimum is not applied here: the last one may be left with less, down to 0.
            info.current = left;
            break;
        }
        // With 500 available, a gap of 6 and ideals of 200 and 100, the first leaves 294 and the
        // second 188 for the last. Were the second's minimum 120, its 100 would fall short, so it
        // would get 0 and use no gap, leaving 294.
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
            // A collapsed column takes no gap. Layout, PaneStart and BarAt follow the same rule,
            // and all must agree or the bars and panes drift apart.
            x += width + (width > 0 ? splitterGapX : 0);
        }
        y += height + (height > 0 ? splitterGapY : 0);
    }
    Invalidate();
}

void Splitter::OnSize(UINT, int, int)
{
    RecalcLayout();
    if (track)
        MoveTracker(track->position); // kept within the new size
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
    // IsChildPane accepts direct children only, so an active view inside a nested splitter falls
    // through to the focus window. When that is no pane either, the result is null and row and
    // column are left untouched.
    if (!IsChildPane(pane, row, column))
        pane = Window::GetFocus();
    return IsChildPane(pane, row, column) ? pane : nullptr;
}

// Columns are tested first, so where two bars cross the column bar wins. A gap of 0 still counts
// as one pixel here.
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

int Splitter::PaneStart(bool vertical, int index) const
{
    const auto &infos = vertical ? columnInfo : rowInfo;
    const int gap = vertical ? splitterGapX : splitterGapY;
    int start = 0;
    for (int i = 0; i < index; ++i) {
        const int size = infos[static_cast<size_t>(i)].current;
        start += size + (size > 0 ? gap : 0);
    }
    return start;
}

void Splitter::OnLButtonDown(UINT, POINT point)
{
    if (track) {
        FollowPointer(point);
        StopTracking(TRUE);
        return;
    }
    bool vertical = false;
    dragging = BarAt(point, vertical);
    draggingColumn = vertical;
    if (dragging < 0)
        return;
    const auto &infos = vertical ? columnInfo : rowInfo;
    // How far into the bar the press landed, so that the bar does not jump to the pointer. With a
    // first column of 200, a press at x = 203 gives 3, and a later move to x = 253 gives an ideal
    // of 253 - 3 - 0 = 250.
    dragOffset = (vertical ? point.x : point.y) - PaneStart(vertical, dragging) - infos[static_cast<size_t>(dragging)].current;
    SetCapture();
}

void Splitter::OnMouseMove(UINT, POINT point)
{
    if (track) {
        SetCursor(LoadCursor(nullptr, track->vertical ? IDC_SIZEWE : IDC_SIZENS));
        FollowPointer(point);
        return;
    }
    bool vertical = false;
    const int over = dragging >= 0 ? dragging : BarAt(point, vertical);
    if (dragging >= 0)
        vertical = draggingColumn;
    if (over >= 0)
        SetCursor(LoadCursor(nullptr, vertical ? IDC_SIZEWE : IDC_SIZENS));
    if (dragging < 0)
        return;
    auto &infos = vertical ? columnInfo : rowInfo;
    // An ideal below the pane's minimum makes Layout collapse it to 0, and dragging back far
    // enough brings it up again. PaneStart counts only the panes before this one, so the collapse
    // does not disturb the sum.
    infos[static_cast<size_t>(dragging)].ideal =
        std::max(0, (vertical ? point.x : point.y) - dragOffset - PaneStart(vertical, dragging));
    RecalcLayout();
}

// The release of the click that chose Split, or any other, leaves a
// keyboard move going.
void Splitter::OnLButtonUp(UINT, POINT)
{
    if (track)
        return;
    if (dragging >= 0 && GetCapture() == this)
        ReleaseCapture();
    dragging = -1;
}

// --- Moving a bar from the keyboard

BOOL Splitter::CanKeyboardSplit() const
{
    return GetSafeHwnd() && IsWindowVisible() && !track && (GetColumnCount() > 1 || GetRowCount() > 1);
}

Splitter *Splitter::KeyboardSplitterOf(const Window *pane)
{
    Window *parent = pane ? pane->GetParent() : nullptr;
    // The walk stops at the first ancestor that is not a splitter, so a window deeper inside a
    // pane gets null.
    while (auto *splitter = dynamic_cast<Splitter *>(parent)) {
        if (splitter->CanKeyboardSplit())
            return splitter;
        parent = splitter->GetParent();
    }
    return nullptr;
}

int Splitter::GetTrackPosition() const
{
    return track ? track->position : -1;
}

BOOL Splitter::DoKeyboardSplit()
{
    if (!CanKeyboardSplit())
        return FALSE;
    // A mouse drag under way is ended first. This has to precede the new track, because
    // OnLButtonUp returns early once track is set.
    if (dragging >= 0)
        OnLButtonUp(0, POINT{});
    track = std::make_unique<Track>();
    track->vertical = GetColumnCount() > 1;
    Window *focus = GetFocus();
    track->focusBefore = focus ? focus->GetSafeHwnd() : nullptr;
    track->outline = new TrackerOutline(ClientWidget());
    const auto &infos = track->vertical ? columnInfo : rowInfo;
    MoveTracker(PaneStart(track->vertical, 0) + infos[0].current);
    track->outline->show();
    track->outline->raise();
    SetFocus();
    SetCapture();
    SetCursor(LoadCursor(nullptr, track->vertical ? IDC_SIZEWE : IDC_SIZENS));
    PointerToOutline();
    return TRUE;
}

// The pane before the bar keeps its minimum, and so does the one after it,
// which takes the rest of the splitter when it is the last.
void Splitter::MoveTracker(int position)
{
    const bool vertical = track->vertical;
    const auto &infos = vertical ? columnInfo : rowInfo;
    const Info &before = infos[static_cast<size_t>(track->bar)];
    // Exists because CanKeyboardSplit asks for a second column or row, and the move uses columns
    // whenever there are several.
    const Info &after = infos[static_cast<size_t>(track->bar) + 1];
    const int gap = vertical ? splitterGapX : splitterGapY;
    RECT client{};
    GetClientRect(&client);
    const int extent = vertical ? client.right : client.bottom;
    const int low = PaneStart(vertical, track->bar) + before.minimum;
    // With a width of 500, a gap of 6 and minimums of 50 and 100, the range is 50 to 394. In a
    // splitter too small for both, high rises to low, since std::clamp requires that low does not
    // exceed high.
    const int high = std::max(low, extent - gap - after.minimum);
    track->position = std::clamp(position, low, high);
    if (!track->outline)
        return;
    const int thickness = std::max(gap, 4);
    track->outline->setGeometry(vertical ? QRect(track->position, 0, thickness, client.bottom)
                                         : QRect(0, track->position, client.right, thickness));
}

void Splitter::OnKeyDown(UINT key, UINT, UINT)
{
    if (!track) {
        Default();
        return;
    }
    if (key == VK_RETURN || key == VK_ESCAPE) {
        StopTracking(key == VK_RETURN);
        return;
    }
    const int step = GetKeyState(VK_CONTROL) < 0 ? 1 : TRACK_STEP;
    const UINT back = track->vertical ? VK_LEFT : VK_UP, forward = track->vertical ? VK_RIGHT : VK_DOWN;
    if (key != back && key != forward)
        return;
    MoveTracker(track->position + (key == back ? -step : step));
    PointerToOutline();
}

// FollowPointer subtracts what PointerToOutline adds, so the two cancel out: with a gap of 6 and a
// position of 200 the pointer goes to 203, and a mouse move reported there gives 203 - 3 = 200
// again.
int Splitter::TrackHalfGap() const
{
    return (track->vertical ? splitterGapX : splitterGapY) / 2;
}

// The outline centres on the pointer across the bar.
void Splitter::FollowPointer(POINT point)
{
    MoveTracker((track->vertical ? point.x : point.y) - TrackHalfGap());
}

// The pointer goes to the middle of the outline, so that the mouse takes
// the outline up where it is.
void Splitter::PointerToOutline()
{
    RECT client{};
    GetClientRect(&client);
    const int middle = track->position + TrackHalfGap();
    POINT point = track->vertical ? POINT{middle, client.bottom / 2} : POINT{client.right / 2, middle};
    ClientToScreen(&point);
    SetCursorPos(point.x, point.y);
}

BOOL Splitter::PreTranslateMessage(MSG *msg)
{
    if (!track || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return Window::PreTranslateMessage(msg);
    // The message may be addressed to a pane, so it is sent on to this window, where OnKeyDown
    // handles it. Alt combinations are swallowed without effect, and key releases take the normal
    // route.
    if (msg->message == WM_KEYDOWN)
        SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
    return TRUE;
}

void Splitter::OnCaptureChanged(Window *newCapture)
{
    // The splitter's own SetCapture in DoKeyboardSplit must not cancel the move it starts.
    if (track && newCapture != this)
        StopTracking(FALSE);
}

void Splitter::OnCancelMode()
{
    StopTracking(FALSE);
    Default();
}

void Splitter::StopTracking(BOOL accept)
{
    if (!track)
        return;
    // Emptied first, so that a capture change reported during ReleaseCapture finds no track and
    // does not end the move a second time.
    const std::unique_ptr<Track> done = std::move(track);
    delete done->outline.data();
    if (GetCapture() == this)
        ReleaseCapture();
    if (accept) {
        auto &infos = done->vertical ? columnInfo : rowInfo;
        // The outline's place becomes the size of the pane before the bar: with that pane starting
        // at 0, an outline at 250 gives an ideal of 250. Without accept no size has changed, so
        // nothing needs undoing.
        infos[static_cast<size_t>(done->bar)].ideal = done->position - PaneStart(done->vertical, done->bar);
        RecalcLayout();
    }
    if (Window *focus = FromHandle(done->focusBefore); focus && focus != GetFocus())
        focus->SetFocus();
}
