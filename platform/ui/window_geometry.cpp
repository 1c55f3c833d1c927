// Window: styles, visibility, text, font and geometry.
#include "window_state.h"
#include "message_box.h"
#include "plain_widget.h"
#include "../gdi/font.h"
#include "../text_codec.h"
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <cstring>

// Maps window styles, visibility, text, font and position onto the toolkit widget behind a window.
// Text and font calls go through messages, so a window's handlers can override them, while
// geometry calls act on the widget directly. Calls that move, resize or show the widget end in
// ReportGeometry, which compares it with the last reported size and position and sends WM_SIZE or
// WM_MOVE only for a real change. Since handlers can destroy the window, code that continues after
// a message looks the handle up again. Most calls do nothing, or return FALSE, when there is no
// widget.
const Window *const Window::wndTop = nullptr;
// This and the two below are marker addresses, not windows. They may be compared but must not be
// dereferenced, which is why SetWindowPos tests for them before it asks insertAfter for its
// widget.
const Window *const Window::wndBottom = reinterpret_cast<const Window *>(uintptr_t{1});
const Window *const Window::wndTopMost = reinterpret_cast<const Window *>(~uintptr_t{0});
const Window *const Window::wndNoTopMost = reinterpret_cast<const Window *>(~uintptr_t{1});

QSize ClientSize(const Window *window)
{
    const QWidget *client = window->ClientWidget();
    return client ? client->size() : QSize(0, 0);
}

void ReportGeometry(Window *window)
{
    WindowState &state = window->State();
    if (!state.widget)
        return;
    // The scrolled widget is laid out first, because that can change the client size read below.
    if (auto *scrolled = dynamic_cast<ScrolledWidget *>(state.widget.data()))
        scrolled->Relayout();
    const HWND handle = state.handle;
    const QSize size = ClientSize(window);
    if (size != state.reportedSize) {
        // Stored before WM_SIZE goes out, so a handler that ends up here again with the same size
        // does not send the message a second time.
        state.reportedSize = size;
        if (state.paints) {
            // A new size makes the whole client area invalid, not just the strip that was added.
            state.invalid = QRegion(QRect(QPoint(0, 0), size));
            state.eraseNeeded = true;
        }
        const UINT kind = state.widget->isMinimized() ? SIZE_MINIMIZED
                          : state.widget->isMaximized() ? SIZE_MAXIMIZED
                                                        : SIZE_RESTORED;
        window->SendMessage(WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
    }
    // The WM_SIZE handler may have destroyed the window or its widget. The handle was saved
    // beforehand and is tested first, so state is not read once the window is gone.
    if (!IsWindow(handle) || !state.widget)
        return;
    const QPoint position = state.widget->pos();
    if (position != state.reportedPosition) {
        state.reportedPosition = position;
        window->SendMessage(WM_MOVE, 0, MAKEPOINTLPARAM(position.x(), position.y()));
    }
}

QFont FontFromLogFont(const LOGFONT &logFont)
{
    // strnlen stops at LF_FACESIZE, so a name that fills the array without a terminator is not
    // read past its end.
    const QString face = AnsiToQString(std::string_view(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE)));
    QFont font(face.isEmpty() ? QStringLiteral("Arial") : face);
    const LONG height = logFont.lfHeight == 0 ? -13 : logFont.lfHeight;
    // A negative height is the character height in pixels, a positive one the cell height, of
    // which four fifths are taken: -16 and 20 both give 16. A height of 0 has become -13 and gives
    // 13. The lower bound of 1 matters for a height of 1, where the division yields 0.
    font.setPixelSize(std::max(1, static_cast<int>(height < 0 ? -height : height * 4 / 5)));
    // Weight 0 means unspecified and becomes FW_NORMAL; the clamp keeps the value within the 1 to
    // 1000 that QFont accepts.
    font.setWeight(static_cast<QFont::Weight>(std::clamp<LONG>(logFont.lfWeight ? logFont.lfWeight : FW_NORMAL, 1, 1000)));
    font.setItalic(logFont.lfItalic);
    font.setUnderline(logFont.lfUnderline);
    font.setStrikeOut(logFont.lfStrikeOut);
    return font;
}

void ApplyFont(Window *window)
{
    WindowState &state = window->State();
    // With no font set, or one that is not valid, the widget keeps the font it has.
    if (state.widget && state.font && state.font->IsValid())
        state.widget->setFont(FontFromLogFont(state.font->Value()));
}

DWORD Window::GetStyle() const
{
    DWORD style = state->style;
    if (const QWidget *w = state->widget) {
        // isHidden looks at the widget's own state, so a shown child of a hidden parent still has
        // WS_VISIBLE. IsWindowVisible uses isVisible, which also needs the ancestors to be
        // visible.
        if (!w->isHidden())
            style |= WS_VISIBLE;
        if (!w->isEnabled())
            style |= WS_DISABLED;
        if (w->isMaximized())
            style |= WS_MAXIMIZE;
        if (w->isMinimized())
            style |= WS_MINIMIZE;
    }
    return style;
}

DWORD Window::GetExStyle() const
{
    return state->exStyle;
}

BOOL Window::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    if (!state->widget)
        return FALSE;
    const DWORD before = GetStyle();
    const DWORD after = (before & ~remove) | add;
    // These four bits are left out of the stored style because GetStyle reads them from the widget
    // each time; a stored copy would outlast a change made by the toolkit.
    state->style = after & ~(WS_VISIBLE | WS_DISABLED | WS_MAXIMIZE | WS_MINIMIZE);
    if ((before ^ after) & WS_VISIBLE)
        state->widget->setVisible(after & WS_VISIBLE);
    if ((before ^ after) & WS_DISABLED)
        state->widget->setEnabled(!(after & WS_DISABLED));
    if (before != after) {
        // The structure lives in this frame, so a handler may use the pointer only during the
        // call.
        STYLESTRUCT change{before, after};
        SendMessage(WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), reinterpret_cast<LPARAM>(&change));
    }
    return before != after;
}

BOOL Window::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    const DWORD before = state->exStyle;
    state->exStyle = (before & ~remove) | add;
    // Drops are switched only when this bit really changes. Without a widget the new style is
    // still stored.
    if (state->widget && ((before ^ state->exStyle) & WS_EX_ACCEPTFILES))
        state->widget->setAcceptDrops(state->exStyle & WS_EX_ACCEPTFILES);
    return before != state->exStyle;
}

BOOL Window::ShowWindow(int command)
{
    QWidget *w = state->widget;
    if (!w)
        return FALSE;
    const BOOL wasVisible = !w->isHidden();
    const bool show = command != SW_HIDE;
    const HWND handle = state->handle;
    // Sent only when the visibility is about to change, and before the widget is touched.
    if (show != static_cast<bool>(wasVisible))
        SendMessage(WM_SHOWWINDOW, show, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window.
    if (!IsWindow(handle))
        return wasVisible;
    state->showing = true;
    switch (command) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMAXIMIZED:
        // Without a window manager nothing would maximise a top-level window.
        if (w->isWindow())
            if (QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
                w->setGeometry(screen->availableGeometry());
        w->showMaximized();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: w->showMinimized(); break;
    case SW_RESTORE:
    // showNormal is kept for a maximised or minimised window; otherwise a plain show is enough.
    case SW_SHOWNORMAL: (w->isMaximized() || w->isMinimized()) ? w->showNormal() : w->show(); break;
    default: w->show(); break;
    }
    if (IsWindow(handle))
        state->showing = false;
    ReportGeometry(this);
    return wasVisible;
}

BOOL Window::IsWindowVisible() const
{
    return state->widget && state->widget->isVisible();
}

BOOL Window::EnableWindow(BOOL enable)
{
    if (!state->widget)
        return FALSE;
    // The result is the earlier state: TRUE means the window was disabled before the call, not
    // that the call succeeded.
    const BOOL wasDisabled = !state->widget->isEnabled();
    state->widget->setEnabled(enable);
    return wasDisabled;
}

BOOL Window::IsWindowEnabled() const
{
    return state->widget && state->widget->isEnabled();
}

BOOL Window::IsIconic() const
{
    return state->widget && state->widget->isMinimized();
}

BOOL Window::IsZoomed() const
{
    return state->widget && state->widget->isMaximized();
}

void Window::SetWindowText(const char *text)
{
    // Null is turned into an empty text before the message is sent.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int Window::GetWindowText(char *buffer, int bufferMax) const
{
    return static_cast<int>(const_cast<Window *>(this)->SendMessage(WM_GETTEXT, static_cast<WPARAM>(bufferMax),
                                                                    reinterpret_cast<LPARAM>(buffer)));
}

void Window::GetWindowText(std::string &text) const
{
    const int length = GetWindowTextLength();
    // One more than the length, for the terminator WM_GETTEXT writes: for "abc" the buffer holds 4
    // characters, 3 are reported as copied, and the resize drops the zero. A handler may answer
    // with a smaller count than the length, or a negative one, hence the lower bound of 0.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowText(buffer.data(), length + 1);
    buffer.resize(static_cast<size_t>(std::max(0, copied)));
    text = std::move(buffer);
}

int Window::GetWindowTextLength() const
{
    return static_cast<int>(const_cast<Window *>(this)->SendMessage(WM_GETTEXTLENGTH));
}

void Window::SetFont(Font *font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

Font *Window::GetFont() const
{
    return reinterpret_cast<Font *>(const_cast<Window *>(this)->SendMessage(WM_GETFONT));
}

void Window::SetIcon(HICON, BOOL) {}

// --- Geometry

void Window::GetWindowRect(RECT *rect) const
{
    if (!rect)
        return;
    const QWidget *w = state->widget;
    if (!w) {
        *rect = RECT{};
        return;
    }
    // A top-level window is measured with its frame, a child by its own area in screen
    // coordinates. RECT edges are exclusive while QRect::right() is not: left 10 and width 100
    // give a right edge of 110, where right() would say 109.
    QRect r = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void Window::GetClientRect(RECT *rect) const
{
    if (!rect)
        return;
    const QSize size = ClientSize(this);
    *rect = RECT{0, 0, size.width(), size.height()};
}

void Window::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    if (!state->widget)
        return;
    // Negative sizes are raised to 0.
    state->widget->setGeometry(x, y, std::max(0, width), std::max(0, height));
    ReportGeometry(this);
    if (repaint && state->paints)
        Invalidate();
}

void Window::MoveWindow(const RECT *rect, BOOL repaint)
{
    if (rect)
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL Window::SetWindowPos(const Window *insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    QWidget *w = state->widget;
    if (!w)
        return FALSE;
    if (!(flags & SWP_NOMOVE))
        w->move(x, y);
    if (!(flags & SWP_NOSIZE))
        w->resize(std::max(0, cx), std::max(0, cy));
    if (!(flags & SWP_NOZORDER)) {
        // Topmost is treated as top and raises the window once; wndNoTopMost leaves the stacking
        // alone. For a real window this one is placed directly beneath it.
        if (insertAfter == wndBottom)
            w->lower();
        else if (insertAfter == wndTop || insertAfter == wndTopMost)
            w->raise();
        else if (insertAfter && insertAfter != wndNoTopMost && insertAfter->Widget())
            w->stackUnder(insertAfter->Widget());
    }
    // With both flags set the window is shown first and then hidden, so it ends up hidden.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    ReportGeometry(this);
    return TRUE;
}

void Window::ClientToScreen(POINT *point) const
{
    if (!point || !state->client)
        return;
    const QPoint p = state->client->mapToGlobal(QPoint(point->x, point->y));
    *point = POINT{p.x(), p.y()};
}

void Window::ClientToScreen(RECT *rect) const
{
    if (!rect)
        return;
    // Both corners are converted separately. Without a client widget the point version leaves them
    // as they are, so the rectangle comes back unchanged.
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    ClientToScreen(&corners[0]);
    ClientToScreen(&corners[1]);
    *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void Window::ScreenToClient(POINT *point) const
{
    if (!point || !state->client)
        return;
    const QPoint p = state->client->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT{p.x(), p.y()};
}

void Window::ScreenToClient(RECT *rect) const
{
    if (!rect)
        return;
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    ScreenToClient(&corners[0]);
    ScreenToClient(&corners[1]);
    *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void Window::CenterWindow(Window *alternateOwner)
{
    QWidget *w = state->widget;
    if (!w)
        return;
    Window *over = alternateOwner ? alternateOwner : GetOwner();
    QRect area;
    if (over && over->Widget() && over->Widget()->isVisible()) {
        RECT r;
        over->GetWindowRect(&r);
        area = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // A child is moved in its parent's coordinates, so the screen area chosen above is replaced by
    // the parent's own rectangle.
    if (!w->isWindow() && w->parentWidget())
        area = w->parentWidget()->rect();
    // For a top-level window move() places the frame, so the frame is what gets centred. A 200 by
    // 100 frame in a 1000 by 800 area at the origin lands at 400, 300 + 50, that is 350 down.
    QRect frame = w->isWindow() ? w->frameGeometry() : w->geometry();
    frame.moveCenter(area.center());
    w->move(frame.topLeft());
    ReportGeometry(this);
}

void Window::BringWindowToTop()
{
    if (state->widget) {
        state->widget->raise();
        // Activation applies to top-level windows; a child is only raised among its siblings.
        if (state->widget->isWindow())
            state->widget->activateWindow();
    }
}

int Window::MessageBox(const char *text, const char *caption, UINT type)
{
    return ShowMessageBox(this, text ? text : "", caption, type);
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    // An unknown handle gives FALSE, which here also stands for a window that was enabled.
    Window *w = Window::FromHandle(window);
    return w ? w->EnableWindow(enable) : FALSE;
}

BOOL ShowWindow(HWND window, int command)
{
    Window *w = Window::FromHandle(window);
    return w ? w->ShowWindow(command) : FALSE;
}
