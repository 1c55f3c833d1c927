// The drag image: one image of a list that follows the mouse in a window of
// its own above everything, positioned relative to the lock window's
// rectangle (or the screen). One drag runs at a time, as on Windows.
#include "image_list_data.h"
#include "window.h"
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// Input passes through this window, so the mouse, which it follows closely, still reaches the
// windows beneath.
class DragWindow : public QWidget {
public:
    DragWindow()
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                               Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Keeps activation where it is when the image appears in the middle of a drag.
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Lets the masked pixels, whose alpha is 0, show what lies behind the window.
        setAttribute(Qt::WA_TranslucentBackground);
        setObjectName(QStringLiteral("kv-drag-image"));
    }
    QImage picture;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, picture); }
};

// The calls below change this state and then run Place, which works out the window afresh. Since
// shown and position are kept apart from active, a DragEnter that comes before BeginDrag still
// takes effect once the drag begins.
struct DragState {
    bool active = false; // between BeginDrag and EndDrag
    bool shown = false;
    QImage image;
    QPoint hotspot;
    QImage cursor; // drawn over the image, its hot spot on the image's
    QPoint cursorHotspot;
    HWND lock = nullptr;
    QPoint position; // relative to the lock window's rectangle
    // Turns null if the widget is deleted elsewhere, and Place then makes a new one.
    QPointer<DragWindow> window;
};

DragState &Drag()
{
    static DragState drag;
    return drag;
}

QImage Picture(const DragState &drag)
{
    // Painting detaches this copy, so the stored drag image stays without the cursor and can be
    // combined anew each time.
    QImage picture = drag.image;
    if (!drag.cursor.isNull()) {
        QPainter painter(&picture);
        // With hot spots (8, 8) and (2, 3) the cursor is drawn at (6, 5). Whatever falls outside
        // the drag image is clipped.
        painter.drawImage(drag.hotspot - drag.cursorHotspot, drag.cursor);
    }
    return picture;
}

QPoint Origin(HWND lock)
{
    Window *window = Window::FromHandle(lock);
    // Without a window, positions count from the screen's origin.
    if (!window)
        return QPoint(0, 0);
    RECT rect;
    window->GetWindowRect(&rect);
    return QPoint(rect.left, rect.top);
}

// Shows the image where it belongs now, or hides it.
void Place()
{
    DragState &drag = Drag();
    const bool visible = drag.active && drag.shown && !drag.image.isNull();
    if (!visible) {
        if (drag.window)
            drag.window->hide();
        return;
    }
    if (!drag.window)
        drag.window = new DragWindow;
    drag.window->picture = Picture(drag);
    drag.window->resize(drag.image.size());
    // Puts the hot spot on the position: a lock window at (100, 50), position (30, 20) and hot
    // spot (8, 8) place the window at (122, 62).
    drag.window->move(Origin(drag.lock) + drag.position - drag.hotspot);
    drag.window->show();
    drag.window->update();
}

// The pointer leads into the list's vector and holds only until the list changes, so callers copy
// the image at once.
const QImage *ImageAt(HIMAGELIST list, int index)
{
    const ImageListData *data = ImageListOf(list);
    if (!data || index < 0 || index >= static_cast<int>(data->images.size()))
        return nullptr;
    return &data->images[static_cast<size_t>(index)];
}

} // namespace

QWidget *DragImageWindow()
{
    DragWindow *window = Drag().window;
    return window && window->isVisible() ? window : nullptr;
}

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int xHotspot, int yHotspot)
{
    const QImage *image = ImageAt(list, index);
    if (!image)
        return FALSE;
    DragState &drag = Drag();
    drag.active = true;
    // A copy, so the drag goes on even if the list is changed or destroyed meanwhile. Nothing
    // appears until DragEnter or DragShowNolock sets shown.
    drag.image = *image;
    drag.hotspot = QPoint(xHotspot, yHotspot);
    Place();
    return TRUE;
}

BOOL ImageList_SetDragCursorImage(HIMAGELIST list, int index, int xHotspot, int yHotspot)
{
    const QImage *image = ImageAt(list, index);
    if (!image)
        return FALSE;
    // Needs no active drag: a cursor set before BeginDrag is kept and used, until EndDrag clears
    // it.
    Drag().cursor = *image;
    Drag().cursorHotspot = QPoint(xHotspot, yHotspot);
    Place();
    return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y)
{
    DragState &drag = Drag();
    drag.lock = lock;
    drag.position = QPoint(x, y);
    drag.shown = true;
    Place();
    // The position and window are stored even when no drag is active and FALSE is returned.
    return drag.active;
}

BOOL ImageList_DragMove(int x, int y)
{
    Drag().position = QPoint(x, y);
    Place();
    return Drag().active;
}

BOOL ImageList_DragLeave(HWND)
{
    // Only hides the image. The drag stays active, and the next DragEnter shows it again.
    Drag().shown = false;
    Place();
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show)
{
    Drag().shown = show;
    Place();
    return TRUE;
}

void ImageList_EndDrag()
{
    DragState &drag = Drag();
    // Deletion waits for the event loop, so a drag may end inside an event handler. It must be
    // asked for before the reset below, which drops the only pointer to the window.
    if (drag.window)
        drag.window->deleteLater();
    drag = DragState{};
}

// --- The class library's calls

BOOL ImageList::BeginDrag(int index, POINT hotSpot)
{
    return ImageList_BeginDrag(handle, index, hotSpot.x, hotSpot.y);
}

BOOL ImageList::SetDragCursorImage(int index, POINT hotSpot)
{
    return ImageList_SetDragCursorImage(handle, index, hotSpot.x, hotSpot.y);
}

BOOL ImageList::DragEnter(Window *lock, POINT point)
{
    return ImageList_DragEnter(lock ? lock->GetSafeHwnd() : nullptr, point.x, point.y);
}

BOOL ImageList::DragMove(POINT point)
{
    return ImageList_DragMove(point.x, point.y);
}

BOOL ImageList::DragLeave(Window *lock)
{
    return ImageList_DragLeave(lock ? lock->GetSafeHwnd() : nullptr);
}

BOOL ImageList::DragShowNolock(BOOL show)
{
    return ImageList_DragShowNolock(show);
}

void ImageList::EndDrag()
{
    ImageList_EndDrag();
}
