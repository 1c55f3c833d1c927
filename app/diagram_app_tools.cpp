// The application's modeless tool windows: the list of open ones, their
// refresh after a selection change, and the commands that open them.
#include "diagram_app.h"
#include "dialogs/box_properties_dlg.h"
#include "dialogs/cluster_layout_dlg.h"
#include "dialogs/connections_dlg.h"
#include "dialogs/default_box_properties_dlg.h"
#include "dialogs/default_line_properties_dlg.h"
#include "dialogs/default_box_shapes_dlg.h"
#include "dialogs/default_cluster_layout_dlg.h"
#include "dialogs/diagram_properties_dlg.h"
#include "dialogs/diagrammer_dlg.h"
#include "dialogs/walk_navigator.h"
#include "dialogs/goto_number_dlg.h"
#include "dialogs/grid_definition_dlg.h"
#include "dialogs/probabilities_dlg.h"
#include "dialogs/start_end_boxes_dlg.h"
#include "model/outline_item.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/canvas_link.h"
#include "platform/ui/cmd_ui.h"
#include "views/diagram_view.h"

void DIAGRAM_APP::RefreshToolWindows(WPARAM wParam)
{
    VANTO_DOC *document = nullptr;
    if (Window *main = GetMainWnd())
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    // The current object travels as a bare pointer in lParam, and is 0 when there is no document
    // or no current object, so a receiving window must be ready for 0.
    const LPARAM current = document ? reinterpret_cast<LPARAM>(document->currentObject.Get()) : 0;
    toolWindows.Broadcast(WMU_REFRESH_FROM_SELECTION, wParam, current);
}

namespace {

// Gives the active document in analysis mode too, since it doesn't look at the mode. Being a free
// function it reaches the main window through GetDiagramApp, and returns null when the application
// or its main window is absent.
VANTO_DOC *ActiveDocument()
{
    VANTO_DOC *document = nullptr;
    if (Window *main = GetDiagramApp() ? GetDiagramApp()->GetMainWnd() : nullptr)
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    return document;
}

} // namespace

// One window per TOOL_ID: a second command leaves the open one as it is.
// The window shows the current selection once the menu has closed.
template <typename WINDOW>
void DIAGRAM_APP::OpenToolWindow()
{
    if (FindToolWindow(WINDOW::TOOL_ID))
        return;
    Window *main = GetMainWnd();
    auto *window = new WINDOW;
    // A window that could not be created is not yet in the list, so it is deleted here and the
    // caller learns of the failure only by looking for the TOOL_ID afterwards, as OnDiagrammer
    // does.
    if (!window->Create(WINDOW::IDD, main)) {
        delete window;
        return;
    }
    window->SetOwner(main);
    window->ShowWindow(SW_SHOW);
    // From here on FindToolWindow finds the window, which keeps it single and drives the menu
    // check marks.
    AddToolWindow(window, WINDOW::TOOL_ID);
    // Posted, so that it is handled after this command is done and the window has been listed.
    if (main)
        main->PostMessage(WMU_SELECTION_CHANGED);
}

// Works as a switch: the command closes the navigator when it is open and opens it otherwise. It
// therefore can't use OpenToolWindow, which leaves an open window alone, and unlike it posts no
// WMU_SELECTION_CHANGED.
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

// Also a switch, which in addition keeps the diagrammerOpen preference in step with the window.
// InitInstance reads that preference to decide whether the Diagrammer opens at the next start.
void DIAGRAM_APP::OnDiagrammer()
{
    PREFERENCES &preferences = settings.GetPreferences();
    if (Window *open = FindToolWindow(DIAGRAMMER_DLG::TOOL_ID)) {
        // Closes the window by way of its Cancel command. The message is sent, not posted, so it
        // has been handled before the preference is set to 0.
        open->SendMessage(WM_COMMAND, IDCANCEL);
        preferences.dataDialogs.diagrammerOpen = 0;
        return;
    }
    OpenToolWindow<DIAGRAMMER_DLG>();
    // OpenToolWindow returns nothing, so the list is asked whether the window really opened; a
    // failed creation records 0.
    preferences.dataDialogs.diagrammerOpen = FindToolWindow(DIAGRAMMER_DLG::TOOL_ID) ? 1 : 0;
}

// The Diagrammer left open at the last end opens with the first document.
// The command is posted: a file named on the command line opens before the
// main window shows, and a palette shown before its owner would end up
// behind it.
void DIAGRAM_APP::OpenDiagrammerAtStart()
{
    Window *main = GetMainWnd();
    // Without a main window the flag is left set, so a later call can still open the Diagrammer.
    if (!g_diagrammerAtStart || !main)
        return;
    // Cleared before posting so that this happens once per run. The command is a switch, so
    // posting it again for a second document would close the window.
    g_diagrammerAtStart = 0;
    main->PostMessage(WM_COMMAND, 32794); // View, Diagrammer
}

void DIAGRAM_APP::OnUpdateDiagrammer(CmdUI *cmdUI)
{
    cmdUI->Enable(TRUE);
    // The check mark follows the list of open windows, not the stored preference.
    cmdUI->SetCheck(FindToolWindow(DIAGRAMMER_DLG::TOOL_ID) ? 1 : 0);
}

void DIAGRAM_APP::OnDiagramProperties()
{
    OpenToolWindow<DIAGRAM_PROPERTIES_DLG>();
}

void DIAGRAM_APP::OnBoxProperties()
{
    OpenToolWindow<BOX_PROPERTIES_DLG>();
}

void DIAGRAM_APP::OnStartEndBoxes()
{
    OpenToolWindow<START_END_BOXES_DLG>();
}

void DIAGRAM_APP::OnProbabilities()
{
    OpenToolWindow<PROBABILITIES_DLG>();
}

void DIAGRAM_APP::OnConnections()
{
    if (ActiveDocument())
        OpenToolWindow<CONNECTIONS_DLG>();
}

// Cancel leaves the document's grid as it was.
void DIAGRAM_APP::OnGridSettings()
{
    VANTO_DOC *document = ActiveDocument();
    if (!document)
        return;
    GRID_DEFINITION_DLG dialog(GetMainWnd());
    dialog.SetGrid(document->model.pageLayout.grid);
    if (dialog.DoModal() != IDOK)
        return;
    const GRID_SETTINGS grid = dialog.GetGrid();
    // OK with an unchanged grid ends here, so the document is not marked as modified for nothing.
    if (grid == document->model.pageLayout.grid)
        return;
    document->model.pageLayout.grid = grid;
    document->SetModified();
    // The model may have no canvas; the grid is stored all the same and only the repaint is
    // skipped.
    if (document->model.canvas)
        document->model.canvas->InvalidateRect(nullptr, TRUE);
}

// The box of the outline line becomes current, which brings it into view.
void DIAGRAM_APP::OnGotoBox()
{
    VANTO_DOC *document = ActiveDocument();
    if (!document)
        return;
    OUTLINE_LIST &outline = document->model.outline;
    // The returned array is not used here. The call comes first because the count that limits the
    // dialog and the lookup of the chosen line both work on that array.
    outline.GetItemArray();
    GOTO_NUMBER_DLG dialog(GOTO_NUMBER_DLG::IDD_BOX, GetMainWnd());
    dialog.SetLimit(outline.GetArrayCount());
    if (dialog.DoModal() != IDOK)
        return;
    // A number with no line behind it changes nothing. A line that has a box makes the box
    // current; a line without one becomes current itself.
    if (OUTLINE_ITEM *line = outline.GetArrayLine(dialog.GetNumber()))
        document->currentObject.Set(0, line->GetBox() ? static_cast<DIAGRAM_ITEM *>(line->GetBox()) : line);
}

// The canvas scrolls the page to its top left corner.
void DIAGRAM_APP::OnGotoPage()
{
    VANTO_DOC *document = ActiveDocument();
    if (!document)
        return;
    GOTO_NUMBER_DLG dialog(GOTO_NUMBER_DLG::IDD_PAGE, GetMainWnd());
    dialog.SetPageCount(document->model.pageBreaks.pageCount);
    if (dialog.DoModal() != IDOK)
        return;
    // Does nothing when the document has no canvas view or the view found is of another class.
    if (auto *canvas = dynamic_cast<DIAGRAM_VIEW *>(document->FindView(VIEW_KIND_CANVAS)))
        canvas->GoToPage(dialog.GetNumber());
}

void DIAGRAM_APP::OnClusterLayout()
{
    OpenToolWindow<CLUSTER_LAYOUT_DLG>();
}

void DIAGRAM_APP::OnDefaultBoxShapes()
{
    VANTO_DOC *document = ActiveDocument();
    if (!document)
        return;
    DEFAULT_BOX_SHAPES_DLG dialog(GetMainWnd());
    // The dialog is given a copy of the document's settings. After OK, its attributes go back
    // through ApplyDefaultSettings, the same route that OnDefaultClusterLayout takes.
    DIAGRAM_ATTR_SET set;
    set.CopyFrom(document->model.settings);
    dialog.SetAttributes(set);
    if (dialog.DoModal() == IDOK)
        document->ApplyDefaultSettings(dialog.GetAttributes());
}

void DIAGRAM_APP::OnDefaultBoxProperties()
{
    VANTO_DOC *document = ActiveDocument();
    if (!document)
        return;
    const ITEM_DEFAULTS &defaults = document->model.itemDefaults;
    DEFAULT_BOX_PROPERTIES_DLG dialog(GetMainWnd());
    dialog.SetAttributes(defaults.boxLook, *document);
    dialog.SetSize(defaults.halfWidth, defaults.halfHeight);
    // Hands over the dialog's changes and the size separately; Cancel applies neither.
    if (dialog.DoModal() == IDOK)
        document->ApplyDefaultBoxProperties(dialog.GetChanges(), dialog.GetSize());
}

void DIAGRAM_APP::OnDefaultLineProperties()
{
    VANTO_DOC *document = ActiveDocument();
    if (!document)
        return;
    DEFAULT_LINE_PROPERTIES_DLG dialog(GetMainWnd());
    dialog.SetAttributes(document->model.itemDefaults.lineLook, *document);
    if (dialog.DoModal() == IDOK)
        document->ApplyDefaultLineProperties(dialog.GetAttributes());
}

void DIAGRAM_APP::OnDefaultClusterLayout()
{
    VANTO_DOC *document = ActiveDocument();
    if (!document)
        return;
    DEFAULT_CLUSTER_LAYOUT_DLG dialog(GetMainWnd());
    DIAGRAM_ATTR_SET set;
    set.CopyFrom(document->model.settings);
    dialog.SetAttributes(set);
    if (dialog.DoModal() == IDOK)
        document->ApplyDefaultSettings(dialog.GetAttributes());
}

// Enables a command for any active document, including one in analysis mode.
void DIAGRAM_APP::OnUpdateNeedsDocument(CmdUI *cmdUI)
{
    VANTO_DOC *document = nullptr;
    if (Window *main = GetMainWnd())
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    cmdUI->Enable(document != nullptr);
}
