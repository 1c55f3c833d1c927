// The application's modeless tool windows: the list of open ones, their
// refresh after a selection change, and the commands that open them.
#include "diagram_app.h"
#include "dialogs/diagram_properties_dlg.h"
#include "dialogs/walk_navigator.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "platform/ui/cmd_ui.h"

void DIAGRAM_APP::RefreshToolWindows(WPARAM wParam)
{
    VANTO_DOC *document = nullptr;
    if (Window *main = GetMainWnd())
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    const LPARAM current = document ? reinterpret_cast<LPARAM>(document->currentObject.Get()) : 0;
    toolWindows.Broadcast(WMU_REFRESH_FROM_SELECTION, wParam, current);
}

// One window per TOOL_ID: a second command leaves the open one as it is.
// The window shows the current selection once the menu has closed.
void DIAGRAM_APP::OnDiagramProperties()
{
    if (FindToolWindow(DIAGRAM_PROPERTIES_DLG::TOOL_ID))
        return;
    Window *main = GetMainWnd();
    auto *window = new DIAGRAM_PROPERTIES_DLG;
    if (!window->Create(DIAGRAM_PROPERTIES_DLG::IDD, main)) {
        delete window;
        return;
    }
    window->SetOwner(main);
    window->ShowWindow(SW_SHOW);
    AddToolWindow(window, DIAGRAM_PROPERTIES_DLG::TOOL_ID);
    if (main)
        main->PostMessage(WMU_SELECTION_CHANGED);
}

void DIAGRAM_APP::OnWalkNavigator()
{
    if (Window *open = FindToolWindow(WALK_NAVIGATOR::TOOL_ID)) {
        open->DestroyWindow();
        return;
    }
    Window *main = GetMainWnd();
    auto *window = new WALK_NAVIGATOR;
    if (!window->Create(WALK_NAVIGATOR::IDD, main)) {
        delete window;
        return;
    }
    window->SetOwner(main);
    window->ShowWindow(SW_SHOW);
    AddToolWindow(window, WALK_NAVIGATOR::TOOL_ID);
}

void DIAGRAM_APP::OnUpdateWalkNavigator(CmdUI *cmdUI)
{
    cmdUI->Enable(TRUE);
    cmdUI->SetCheck(FindToolWindow(WALK_NAVIGATOR::TOOL_ID) ? 1 : 0);
}

void DIAGRAM_APP::OnUpdateNeedsDocument(CmdUI *cmdUI)
{
    VANTO_DOC *document = nullptr;
    if (Window *main = GetMainWnd())
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    cmdUI->Enable(document != nullptr);
}
