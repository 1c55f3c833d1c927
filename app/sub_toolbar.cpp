/*
 * Links a small bar to one drop-down button of its host toolbar through the bar's own control id.
 * Each entry carries that id as data, and a pick looks for the host button with the same data to
 * learn which command to replace. hostBarId must be set before a pick, since the host is requested
 * by it.
 */
#include "sub_toolbar.h"
#include "document/wmu_messages.h"
#include "platform/ui/app.h"
#include "platform/ui/frame_wnd.h"

void SUB_TOOLBAR::InitButtons()
{
    CUSTOM_TOOLBAR::InitButtons();
    for (TBBUTTON &button : fullButtons)
        button.dwData = static_cast<DWORD_PTR>(GetDlgCtrlID());
    SetControlStyle(GetControlStyle() & ~TBSTYLE_ALTDRAG);
}

void SUB_TOOLBAR::PickButton(UINT command)
{
    Window *main = ::GetMainWnd();
    ControlBar *bar = nullptr;
    // The answer comes back through the pointer in lParam; bar stays null if nothing fills it in.
    if (main)
        main->SendMessage(WMU_GET_CONTROL_BAR, static_cast<WPARAM>(hostBarId), reinterpret_cast<LPARAM>(&bar));
    auto *host = dynamic_cast<CUSTOM_TOOLBAR *>(bar);
    if (!host)
        return;
    const int shown = host->CommandWithData(static_cast<DWORD_PTR>(GetDlgCtrlID()));
    if (shown >= 0) {
        // The host's button whose data is this bar: find the command it shows now.
        for (int i = 0; i < host->ToolBar::GetButtonCount(); ++i) {
            TBBUTTON button;
            host->GetButton(i, &button);
            if (button.dwData == static_cast<DWORD_PTR>(GetDlgCtrlID()) && button.fsStyle & TBSTYLE_DROPDOWN) {
                host->ReplaceDropDownCommand(command, static_cast<UINT>(button.idCommand));
                break;
            }
        }
    }
    if (FrameWnd *frame = GetDockingFrame())
        frame->ShowControlBar(this, FALSE, FALSE);
}

void SUB_TOOLBAR::SetRows(int rows)
{
    // An unchanged row count skips the repaint and the frame's new layout.
    if (GetRows() == rows)
        return;
    RECT rect{};
    ToolBar::SetRows(rows, TRUE, &rect);
    Invalidate();
    if (FrameWnd *frame = GetDockingFrame())
        frame->RecalcLayout();
}
