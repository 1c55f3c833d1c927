// Context help ids and tooltips: a window that enabled tooltips is asked
// for the text of the child under the mouse when the toolkit wants a
// tooltip there, and the toolkit shows what it answers.
#include "control_messages.h"
#include "event_bridge.h"
#include "resources.h"
#include "window.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <cstring>

BOOL Window::SetWindowContextHelpId(DWORD id)
{
    state->contextHelpId = id;
    return TRUE;
}

DWORD Window::GetWindowContextHelpId() const
{
    return state->contextHelpId;
}

BOOL Window::EnableToolTips(BOOL enable)
{
    const BOOL was = state->toolTips;
    state->toolTips = enable != FALSE;
    return was;
}

namespace {

// The answer: a string resource (a number in lpszText), the text lpszText
// points at, or the text in szText.
std::string AnswerOf(const TOOLTIPTEXT &request)
{
    const auto pointer = reinterpret_cast<uintptr_t>(request.lpszText);
    if (pointer != 0 && pointer <= 0xFFFF)
        return LoadResourceString(static_cast<UINT>(pointer));
    if (request.lpszText)
        return request.lpszText;
    return std::string(request.szText, strnlen(request.szText, sizeof request.szText));
}

} // namespace

bool EventBridge::ToolTip(Window *window, QEvent *event, QObject *watched)
{
    Window *owner = window->GetParent();
    if (!owner || !owner->State().toolTips || (window->GetStyle() & WS_CHILD) == 0 ||
        (watched != window->Widget() && watched != window->ClientWidget()))
        return false;
    TOOLTIPTEXT request;
    request.hdr.hwndFrom = nullptr;
    request.hdr.idFrom = reinterpret_cast<UINT_PTR>(window->GetSafeHwnd());
    request.hdr.code = TTN_NEEDTEXT;
    request.uFlags = TTF_IDISHWND;
    owner->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    const std::string text = AnswerOf(request);
    auto *help = static_cast<QHelpEvent *>(event);
    if (text.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), AnsiToQString(text), static_cast<QWidget *>(watched));
    return true;
}
