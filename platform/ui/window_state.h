// What the layer keeps for each window: its widgets, styles, backing image,
// invalid region, timers and scroll bars. Layer .cpp files only (Qt).
#pragma once
#include "window.h"
#include <QAbstractSlider>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class QCursor;
class QFont;
class QScrollBar;
class QTimer;
class EventBridge;

struct WindowState {
    explicit WindowState(Window *self) : self(self) {}

    Window *self;
    HWND handle = nullptr;
    QPointer<QWidget> widget; // geometry, visibility
    QPointer<QWidget> client; // painting, mouse, children
    QPointer<QWidget> input;  // the mouse's target inside the client (a text area's viewport), or null
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    HWND owner = nullptr;
    std::string className;
    std::string text;
    HCURSOR classCursor = nullptr;
    bool doubleClicks = true;
    DWORD contextHelpId = 0; // from the dialog template, or SetWindowContextHelpId
    bool toolTips = false;   // EnableToolTips: the children ask this window for their tooltips
    Font *font = nullptr;
    Menu *menu = nullptr;
    EventBridge *bridge = nullptr;

    // Painting from the backing image.
    bool paints = false;
    bool eraseBackground = true; // the class has a background brush
    COLORREF background = 0xFFFFFF;
    std::shared_ptr<QImage> backing;
    QRegion invalid;
    bool eraseNeeded = false;
    bool inPaint = false; // WM_PAINT is being dispatched
    QRegion paintRegion; // what that WM_PAINT paints
    bool paintErase = false;
    int liveDCs = 0;
    bool smoothDrawing = false; // the window's contexts draw anti-aliased

    // Sizes last reported, so the toolkit's own events do not repeat them.
    QSize reportedSize{-1, -1};
    QPoint reportedPosition{INT32_MIN, INT32_MIN};

    std::map<UINT_PTR, QTimer *> timers;
    QPointer<QScrollBar> scrollBars[2]; // SB_HORZ, SB_VERT
    SCROLLINFO scrollInfo[2];
    bool destroying = false;
    bool autoDelete = false; // the layer made this object and deletes it with the window
    bool showing = false; // ShowWindow is changing the window's state (not the window manager)
    bool borrowedWidget = false; // the widget belongs to another window's widget (a list view's header)
};

// The window behind a widget (or one of its scroll-bar containers), or null.
Window *WindowFromWidget(const QObject *widget);
// The nearest window at or above a widget.
Window *WindowAtOrAbove(const QObject *widget);
void MapWidget(const QObject *widget, Window *window);
void UnmapWidget(const QObject *widget);
// Forgets every widget of the window (also those the toolkit already deleted).
void UnmapWindow(const Window *window);

// Handles: numbers handed out once.
HWND AllocateHandle(Window *window);
void ReleaseHandle(HWND handle);
void RebindHandle(HWND handle, Window *window);

// The toolkit shape of a cursor handle.
const QCursor *CursorShape(HCURSOR cursor);

// The client size a window reports in WM_SIZE.
QSize ClientSize(const Window *window);
// The backing image matched to the client size (new areas invalid).
void EnsureBacking(Window *window);
// Dispatches WM_ERASEBKGND/WM_PAINT into the backing image for what is invalid.
void PaintInvalid(Window *window);
// Repaints the screen from the backing image.
void ShowBacking(Window *window, const QRegion &region);
// The toolkit font of a LOGFONT (an em height in pixels when negative).
QFont FontFromLogFont(const LOGFONT &logFont);
// Gives the widget the window's font (WM_SETFONT).
void ApplyFont(Window *window);
// The message the window is handling from the toolkit goes back to the
// toolkit when the handling ends: the control's own default behaviour.
void PassToToolkit(Window *window, UINT message);
// Moves the keyboard focus, with WM_KILLFOCUS and WM_SETFOCUS.
void ChangeFocus(Window *newFocus);
// Turns the actions of a window's own scroll bars into WM_HSCROLL/WM_VSCROLL.
void ConnectScrollBars(Window *window);
// The toolkit's actions on a scroll bar as scroll codes given to send (code,
// thumb position); the bar goes back to position() until the program sets a
// new one, as Windows bars do. Serves a window's own bars and the controls.
void ConnectScrollActions(QAbstractSlider *bar, std::function<int()> position,
                          std::function<void(UINT, int)> send);
// The highest position of a bar: max - page + 1, never below min.
int LastScrollPosition(const SCROLLINFO &info);
// Sends WM_SIZE and WM_MOVE when the client size or position changed.
void ReportGeometry(Window *window);
