#include "tool_dialog.h"
#include "dialog_ids.h"
#include "tool_window_list.h"
#include "settings/dialog_positions.h"
#include "platform/ui/app.h"
#include "platform/ui/system_metrics.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(TOOL_DIALOG, Dialog)

KV_BEGIN_MESSAGE_MAP(TOOL_DIALOG, Dialog)
    MapWm<WM_SYSCOMMAND>(&TOOL_DIALOG::OnSysCommand),
    MapWm<WM_MOVE>(&TOOL_DIALOG::OnMove),
    MapCommand(IDC_HELP_BUTTON, &TOOL_DIALOG::OnHelp),
KV_END_MESSAGE_MAP()

namespace {

bool HasPositionEntry(const DIALOG_POSITIONS &positions, int toolId)
{
    for (int i = 0; i < DIALOG_POSITIONS::COUNT; ++i)
        if (positions.Entry(i).toolId == toolId)
            return true;
    return false;
}

bool OnDesktop(POINT point)
{
    return point.x >= 0 && point.y >= 0 && point.x < GetSystemMetrics(SM_CXSCREEN) &&
           point.y < GetSystemMetrics(SM_CYSCREEN);
}

} // namespace

TOOL_DIALOG::TOOL_DIALOG(UINT id, Window *parent, int32_t openExpandedFlag)
    : Dialog(id, parent), openExpanded(openExpandedFlag), modalFlag(1)
{
}

TOOL_DIALOG::TOOL_DIALOG(int32_t openExpandedFlag) : openExpanded(openExpandedFlag), modalFlag(0) {}

// A window that fails while it is made leaves its object to the caller,
// who deletes it on FALSE.
BOOL TOOL_DIALOG::Create(UINT id, Window *parent)
{
    creating = true;
    const BOOL made = Dialog::Create(id, parent);
    creating = false;
    return made;
}

BOOL TOOL_DIALOG::OnInitDialog()
{
    Dialog::OnInitDialog();
    PlaceAtSavedPosition();
    if (!openExpanded)
        Collapse();
    initialising = 0;
    return TRUE;
}

// A window never moved (or of no listed tool id) is centred; so is one
// whose saved top corners both lie off the desktop.
void TOOL_DIALOG::PlaceAtSavedPosition()
{
    const DIALOG_POSITIONS *positions = DIALOG_POSITIONS::Current();
    const int toolId = GetToolId();
    int x = -1, y = -1;
    if (positions && HasPositionEntry(*positions, toolId))
        positions->GetPosition(toolId, x, y);
    if (x == -1) {
        CenterWindow();
        return;
    }
    RECT window;
    GetWindowRect(&window);
    const int width = window.right - window.left;
    if (!OnDesktop(POINT{x, y}) && !OnDesktop(POINT{x + width, y})) {
        CenterWindow();
        return;
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TOOL_DIALOG::OnMove(int, int)
{
    SavePosition();
}

void TOOL_DIALOG::SavePosition()
{
    if (initialising)
        return;
    DIALOG_POSITIONS *positions = DIALOG_POSITIONS::Current();
    if (!positions)
        return;
    RECT window;
    GetWindowRect(&window);
    positions->SetPosition(GetToolId(), window.left, window.top);
}

void TOOL_DIALOG::OnSysCommand(UINT id, LPARAM)
{
    if (id >= SC_MINIMIZE && id <= SC_MINIMIZE + 0xF)
        Collapse();
    else if (id >= SC_MAXIMIZE && id <= SC_MAXIMIZE + 0xF)
        Expand();
    else
        Default();
}

// The bottom edge moves up by the client height and one, leaving the
// caption; left, top and width stay. The window system keeps a line of the
// client (a window of no height is not shown at all).
void TOOL_DIALOG::Collapse()
{
    if (!expanded)
        return;
    RECT client;
    GetClientRect(&client);
    collapseHeight = client.bottom + 1;
    SetWindowPos(nullptr, 0, 0, client.right, std::max(1, client.bottom - collapseHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after;
    GetClientRect(&after);
    removedHeight = client.bottom - after.bottom;
    expanded = 0;
}

void TOOL_DIALOG::Expand()
{
    if (expanded)
        return;
    RECT client;
    GetClientRect(&client);
    SetWindowPos(nullptr, 0, 0, client.right, client.bottom + removedHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    expanded = 1;
}

void TOOL_DIALOG::OnOK()
{
    Apply();
    if (modalFlag)
        EndDialog(IDOK);
    else
        DestroyWindow();
}

void TOOL_DIALOG::OnCancel()
{
    if (modalFlag)
        EndDialog(IDCANCEL);
    else
        DestroyWindow();
}

void TOOL_DIALOG::OnHelp()
{
    if (App *app = GetApp())
        app->WinHelp(GetTemplateId(), HELP_CONTEXT);
}

void TOOL_DIALOG::PostNcDestroy()
{
    if (TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current())
        list->Remove(this);
    if (!modalFlag && !creating)
        delete this;
}
