/*
 * Fills a list box with the functions the driver offers and lets the user drag an entry's template
 * onto a drop target. A drag runs through press, move and release, which share pressedEntry,
 * pressedAt and dragging. An entry carries its template number, which GetTemplate turns back into
 * text at the drop.
 */
#include "function_list_box.h"
#include "drag_drop_handler.h"
#include "function_table.h"
#include "platform/ui/cursors.h"
#include "platform/ui/window_messages.h"
#include <cstdlib>

namespace {

constexpr int DRAG_DISTANCE = 4;  // pixels the mouse moves before a press becomes a drag
constexpr size_t TIP_MAX = 79;    // the tooltip buffer holds 80 characters with the end mark

} // namespace

KV_IMPLEMENT_DYNAMIC(CFunctionListBox, ListBox)

KV_BEGIN_MESSAGE_MAP(CFunctionListBox, ListBox)
    MapWm<WM_LBUTTONDOWN>(&CFunctionListBox::OnLButtonDown),
    MapWm<WM_MOUSEMOVE>(&CFunctionListBox::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&CFunctionListBox::OnLButtonUp),
KV_END_MESSAGE_MAP()

void CFunctionListBox::Fill(const ODBC_DRIVER_INFO &info)
{
    ResetContent();
    for (const SCALAR_FUNCTION *function : OfferedFunctions(info)) {
        const int index = AddString(function->display);
        // AddString's own index is used because a sorted list may put the entry elsewhere than at
        // the end. CONCAT, display number 3002, gets 3067 as its data.
        if (index >= 0)
            SetItemData(index, function->id + FUNCTION_TEMPLATE_OFFSET);
    }
}

std::string CFunctionListBox::GetTemplate(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    const SCALAR_FUNCTION *function = FindFunction(static_cast<UINT>(GetItemData(index)));
    return function ? function->templateText : std::string();
}

int CFunctionListBox::EntryAt(POINT client) const
{
    for (int index = GetTopIndex(); index >= 0 && index < GetCount(); ++index) {
        RECT row {};
        // Rows run downwards, so one that starts below the point ends the search; blank space
        // under the last entry gives -1.
        if (GetItemRect(index, &row) == LB_ERR || row.top > client.y)
            break;
        if (client.y >= row.top && client.y < row.bottom)
            return index;
    }
    return -1;
}

std::string CFunctionListBox::GetTipText(POINT screen) const
{
    ScreenToClient(&screen);
    const int index = EntryAt(screen);
    std::string text;
    if (index >= 0)
        GetText(index, text);
    return text.substr(0, TIP_MAX);
}

void CFunctionListBox::OnLButtonDown(UINT, POINT point)
{
    Default();
    pressedEntry = EntryAt(point);
    pressedAt = point;
    dragging = false;
}

void CFunctionListBox::OnMouseMove(UINT flags, POINT point)
{
    // The distance is the sum of both axes: 2 pixels right and 2 down start a drag, 3 right alone
    // do not. A press on blank space left pressedEntry at -1 and starts none.
    if (pressedEntry >= 0 && (flags & MK_LBUTTON) && !dragging &&
        std::abs(point.x - pressedAt.x) + std::abs(point.y - pressedAt.y) >= DRAG_DISTANCE) {
        dragging = true;
        SetCapture();
    }
    if (!dragging) {
        Default();
        return;
    }
    POINT screen = point;
    ClientToScreen(&screen);
    CDragDropHandler *handler = FindDropHandler(screen);
    const bool accepted = handler && handler->CanDrop(screen.x, screen.y, nullptr);
    SetCursor(LoadCursor(nullptr, accepted ? IDC_ARROW : IDC_NO));
}

void CFunctionListBox::OnLButtonUp(UINT, POINT point)
{
    if (!dragging) {
        pressedEntry = -1;
        Default();
        return;
    }
    dragging = false;
    ReleaseCapture();
    POINT screen = point;
    ClientToScreen(&screen);
    // The template is read before pressedEntry is reset, since -1 would give an empty text.
    const std::string text = GetTemplate(pressedEntry);
    pressedEntry = -1;
    CDragDropHandler *handler = FindDropHandler(screen);
    if (handler && !text.empty() && handler->CanDrop(screen.x, screen.y, nullptr))
        handler->DropText(screen.x, screen.y, text);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}
