// Window: sending messages, the message map dispatch, default handling,
// commands and notifications.
#include "window_state.h"
#include "cmd_ui.h"
#include "control_messages.h"
#include "cursors.h"
#include "owner_draw.h"
#include "../gdi/brush.h"
#include "../gdi/device_context.h"
#include "../text_codec.h"
#include <QWidget>
#include <cstring>

namespace {

// Routes messages to a window's handlers and supplies default behaviour when none claims them.
// SendMessage and DispatchFromToolkit push a record on one stack shared by all windows, then call
// WindowProc, which tries OnWndMsg and falls back to DefWindowProc. Commands and notifications
// branch off in OnWndMsg and are offered to the sending control before the window's own command
// map. The top record tells Default which message to repeat, and carries back whether the toolkit
// should also do its own handling. Handlers may send further messages, so records nest and come
// off in reverse order.
struct DispatchRecord {
    Window *window;
    MSG msg;
    bool fromToolkit;
    bool passToToolkit;
};

// Holds pointers to records that live in the callers' frames, so a flag set through the top entry
// is seen by the dispatch that pushed it.
std::vector<DispatchRecord *> &Stack()
{
    static std::vector<DispatchRecord *> stack;
    return stack;
}

// Pushes a record for the time of one dispatch.
class Dispatching {
public:
    // The stack keeps the address of the member record, so this object must stay where it was
    // built until its destructor pops it.
    Dispatching(Window *window, UINT message, WPARAM w, LPARAM l, bool fromToolkit)
        : record{window, MSG{window->GetSafeHwnd(), message, w, l, 0, {}}, fromToolkit, false}
    {
        Stack().push_back(&record);
    }
    ~Dispatching() { Stack().pop_back(); }
    DispatchRecord record;
};

} // namespace

void PassToToolkit(Window *window, UINT message)
{
    if (Stack().empty())
        return;
    DispatchRecord *top = Stack().back();
    // A handler that sends another message puts a new record on top, so window, message and origin
    // must all match; otherwise the mark would land on a different dispatch.
    if (top->window == window && top->msg.message == message && top->fromToolkit)
        top->passToToolkit = true;
}

LRESULT Window::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!state || !state->handle)
        return 0;
    Dispatching dispatching(this, message, wParam, lParam, false);
    return WindowProc(message, wParam, lParam); // this may be gone afterwards
}

bool Window::DispatchFromToolkit(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    // With no handle there is nobody to ask: true lets the toolkit carry on, and *result stays
    // untouched.
    if (!state->handle)
        return true;
    Dispatching dispatching(this, message, wParam, lParam, true);
    const LRESULT r = WindowProc(message, wParam, lParam);
    if (result)
        *result = r;
    // The flag is read from the local record rather than from the window, which a handler may have
    // destroyed meanwhile.
    return dispatching.record.passToToolkit;
}

LRESULT Window::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    Window *item = GetDlgItem(id);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

const MSG *Window::GetCurrentMessage()
{
    static MSG none;
    // The pointer is good only until the innermost dispatch ends. Outside a dispatch the caller
    // gets an empty message, not null.
    return Stack().empty() ? &none : &Stack().back()->msg;
}

LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL Window::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        // Starts at 0 so that a handler which sets no result yields 0.
        LRESULT notifyResult = 0;
        if (!OnNotify(wParam, lParam, &notifyResult))
            return FALSE;
        *result = notifyResult;
        return TRUE;
    }
    const MessageMapEntry *entry = FindMessageEntry(message);
    if (!entry)
        return FALSE;
    *result = CallMessageEntry(*entry, message, wParam, lParam);
    return TRUE;
}

LRESULT Window::Default()
{
    // Keeps a call on another window from repeating a message that was not sent to it.
    if (Stack().empty() || Stack().back()->window != this)
        return 0;
    const MSG msg = Stack().back()->msg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL Window::PreTranslateMessage(MSG *)
{
    return FALSE;
}

LRESULT Window::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool child = GetStyle() & WS_CHILD;
    // Stays null for a window that is not a child, which ends the climbs through the parents
    // below.
    Window *parent = child ? GetParent() : nullptr;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_PAINT: {
        // BeginPaint takes over the invalid region and sends WM_ERASEBKGND, so a window without a
        // paint handler still gets its background; EndPaint deletes the context made for it.
        PAINTSTRUCT paint;
        BeginPaint(&paint);
        EndPaint(&paint);
        return 0;
    }
    case WM_ERASEBKGND: {
        auto *dc = reinterpret_cast<DeviceContext *>(wParam);
        // 0 reports the background as not erased, and PaintDC turns that into a true fErase.
        if (!dc || !state->eraseBackground)
            return 0;
        RECT client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, state->background);
        return 1;
    }
    case WM_SETCURSOR:
        // The parent is asked first, and a nonzero answer means it has dealt with the cursor.
        if (parent && parent->SendMessage(WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // A class without a cursor leaves the cursor to the window itself.
        if (LOWORD(lParam) == HTCLIENT && state->client)
            if (const QCursor *shape = CursorShape(state->classCursor))
                state->client->setCursor(*shape);
        return FALSE;
    case WM_MOUSEACTIVATE:
        if (parent)
            if (const LRESULT r = parent->SendMessage(WM_MOUSEACTIVATE, wParam, lParam))
                return r;
        return MA_ACTIVATE;
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // An unclaimed message climbs parent by parent until a window handles it or one that is
        // not a child is reached.
        if (parent)
            return parent->SendMessage(message, wParam, lParam);
        break;
    case WM_SETTEXT:
        state->text = lParam ? reinterpret_cast<const char *>(lParam) : "";
        if (state->widget)
            state->widget->setWindowTitle(AnsiToQString(state->text));
        return TRUE;
    case WM_GETTEXT: {
        auto *buffer = reinterpret_cast<char *>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // Room is kept for the terminator: the text "Hello" with wParam 4 copies "Hel", writes the
        // zero at index 3 and returns 3. The check for 0 above keeps wParam - 1 from wrapping
        // round.
        const size_t copied = std::min(state->text.size(), static_cast<size_t>(wParam - 1));
        std::memcpy(buffer, state->text.data(), copied);
        buffer[copied] = '\0';
        return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(state->text.size());
    case WM_SETFONT:
        // Only the pointer is kept, and WM_GETFONT hands the same one back, so the font must
        // outlive its use by the window.
        state->font = reinterpret_cast<Font *>(wParam);
        ApplyFont(this);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_CANCELMODE:
        if (GetCapture() == this)
            ReleaseCapture();
        return 0;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM: {
        LRESULT result = 0;
        return ReflectOwnerDraw(this, message, lParam, &result) ? result : 0;
    }
    case WM_SYSCOMMAND:
        // The window manager's minimize or maximize, reported by the toolkit,
        // is done already: the default lets it stand.
        if (!Stack().empty() && Stack().back()->window == this && Stack().back()->msg.message == WM_SYSCOMMAND &&
            Stack().back()->fromToolkit) {
            Stack().back()->passToToolkit = true;
            return 0;
        }
        // The low four bits are not part of the command: 0xF023 is masked to 0xF020, SC_MINIMIZE.
        // SC_CLOSE goes through WM_CLOSE so that the window's own handler can decide.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE: ShowWindow(SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(SW_RESTORE); return 0;
        case SC_CLOSE: SendMessage(WM_CLOSE); return 0;
        default: return 0;
        }
    default:
        break;
    }
    // Everything else that came from the toolkit goes back to it.
    PassToToolkit(this, message);
    return 0;
}

BOOL Window::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // For wParam 0x00010064 the id is 100 and the notification code 1. The code from wParam counts
    // only for a control; the menu branch replaces it.
    int code = HIWORD(wParam);
    const HWND control = reinterpret_cast<HWND>(lParam);
    if (control) {
        LRESULT result = 0;
        Window *window = FromHandle(control);
        if (window && window->OnChildNotify(WM_COMMAND, wParam, lParam, &result))
            return TRUE;
    } else {
        // A menu or accelerator command runs only while its update handler leaves it enabled.
        StateCmdUI probe;
        probe.id = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        // A disabled command counts as handled, so it goes no further.
        if (!probe.enabled)
            return TRUE;
        code = CN_COMMAND;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL Window::OnNotify(WPARAM, LPARAM lParam, LRESULT *result)
{
    auto *header = reinterpret_cast<NMHDR *>(lParam);
    if (!header)
        return FALSE;
    // The sending control gets the first chance; only if it has no entry for the code does the
    // window look in its own map, by the sender's id.
    if (Window *control = FromHandle(header->hwndFrom))
        if (control->OnChildNotify(WM_NOTIFY, 0, lParam, result))
            return TRUE;
    NotifyInfo info{header, result};
    // A tooltip's request names its tool by handle; it counts as the tooltip's own, id 0.
    const bool toolTip = header->code == TTN_NEEDTEXT && !header->hwndFrom;
    return OnCmdMsg(toolTip ? 0 : static_cast<UINT>(header->idFrom), NotifyCode(header->code), &info, nullptr);
}

BOOL Window::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    if (message != WM_COMMAND && message != WM_NOTIFY)
        return FALSE;
    const UINT code = message == WM_COMMAND ? HIWORD(wParam) : reinterpret_cast<NMHDR *>(lParam)->code;
    // Runs on the control itself. Reflected messages are stored under an offset number, so they
    // cannot be mistaken for a WM_COMMAND or WM_NOTIFY from the control's own children. Finding an
    // entry is enough to count as handled.
    const MessageMapEntry *entry = FindMessageEntry(WM_REFLECT_BASE + message, code);
    if (!entry)
        return FALSE;
    if (message == WM_COMMAND) {
        CallCommandEntry(*entry, GetDlgCtrlID(), static_cast<int>(code), nullptr);
    } else {
        NotifyInfo info{reinterpret_cast<NMHDR *>(lParam), result};
        CallCommandEntry(*entry, GetDlgCtrlID(), NotifyCode(code), &info);
    }
    return TRUE;
}

// --- The calls on handles

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handle whose window is gone resolves to null, and the call then returns 0.
    Window *w = Window::FromHandle(window);
    return w ? w->SendMessage(message, wParam, lParam) : 0;
}
