// The commands that open the line and drawing object property windows.
#include "diagram_app.h"
#include "dialogs/deploy_insert_dlg.h"
#include "dialogs/deploy_table_dialog.h"
#include "dialogs/lane_properties_dialog.h"
#include "dialogs/drawing_box_properties_dlg.h"
#include "dialogs/drawing_line_properties_dlg.h"
#include "dialogs/drawing_text_properties_dlg.h"
#include "dialogs/line_properties_dlg.h"
#include "dialogs/title_properties_dlg.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/deploy_table_list.h"
#include "platform/ui/cmd_ui.h"

namespace {

// One window per TOOL_ID: a second command leaves the open one as it is.
// The window fills itself from the current object once the menu has closed.
template <typename WINDOW>
void OpenFormatWindow(DIAGRAM_APP &app)
{
    if (app.FindToolWindow(WINDOW::TOOL_ID))
        return;
    Window *main = app.GetMainWnd();
    auto *window = new WINDOW;
    // On failure the window is deleted here, before the application has been told of it, so no
    // list keeps a pointer to it.
    if (!window->Create(WINDOW::IDD, main)) {
        delete window;
        return;
    }
    window->SetOwner(main);
    window->ShowWindow(SW_SHOW);
    // Added only once it exists and is shown. The lookup at the top depends on this entry: without
    // it a second command would open a second window.
    app.AddToolWindow(window, WINDOW::TOOL_ID);
    // Posted rather than sent, so the main window handles it after this command has returned, when
    // the new window is already in the list.
    if (main)
        main->PostMessage(WMU_SELECTION_CHANGED);
}

} // namespace

void DIAGRAM_APP::OnLineProperties()
{
    OpenFormatWindow<LINE_PROPERTIES_DLG>(*this);
}

void DIAGRAM_APP::OnDrawingBoxProperties()
{
    OpenFormatWindow<DRAWING_BOX_PROPERTIES_DLG>(*this);
}

void DIAGRAM_APP::OnDrawingTextProperties()
{
    OpenFormatWindow<DRAWING_TEXT_PROPERTIES_DLG>(*this);
}

void DIAGRAM_APP::OnTitleProperties()
{
    OpenFormatWindow<TITLE_PROPERTIES_DLG>(*this);
}

void DIAGRAM_APP::OnDrawingLineProperties()
{
    OpenFormatWindow<DRAWING_LINE_PROPERTIES_DLG>(*this);
}

namespace {

// Asks the main window for its active document by message. The result is null when there is no
// main window, no active document, or the document is in analysis mode, so callers need only one
// test.
VANTO_DOC *ActiveDiagram(DIAGRAM_APP &app)
{
    // Starts as null because the answer comes back through this pointer, which stays untouched
    // when there is no main window to ask.
    VANTO_DOC *document = nullptr;
    if (Window *main = app.GetMainWnd())
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    return document && !document->analysisMode ? document : nullptr;
}

} // namespace

// One table per diagram; none in a diagram that flows sideways.
void DIAGRAM_APP::OnUpdateInsertDeployTable(CmdUI *cmdUI)
{
    VANTO_DOC *document = ActiveDiagram(*this);
    // The 0 only stands in when there is no document; the test of document below already disables
    // the command then. With a document, orientations 1 and 2 disable it.
    const int orientation = document ? document->model.settings.orientation : 0;
    cmdUI->Enable(document && document->model.deployTables.IsEmpty() && orientation != 1 && orientation != 2);
}

void DIAGRAM_APP::OnInsertDeployTable()
{
    // Tests for a document and an existing table again, so that the command keeps to one table per
    // diagram even when it arrives without its menu state having been updated.
    VANTO_DOC *document = ActiveDiagram(*this);
    if (!document || !document->model.deployTables.IsEmpty())
        return;
    // The dialog starts from default table settings, and the document is not touched until OK.
    DEPLOY_INSERT_DLG dialog(DEPLOY_TABLE_SETTINGS{}, GetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    document->InsertDeployTable(dialog.settings);
}

// The window opens for a selected table.
void DIAGRAM_APP::OnUpdateDeployTableProperties(CmdUI *cmdUI)
{
    VANTO_DOC *document = ActiveDiagram(*this);
    const DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    cmdUI->Enable(current && current->kind == ITEM_DEPLOY_TABLE && current->selected);
}

void DIAGRAM_APP::OnDeployTableProperties()
{
    VANTO_DOC *document = ActiveDiagram(*this);
    const DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    if (current && current->kind == ITEM_DEPLOY_TABLE)
        OpenFormatWindow<DEPLOY_TABLE_DIALOG>(*this);
}

namespace {

// True when the current object is a row or column label. This is a range test on the kind, so it
// relies on the label kinds standing together in the enumeration from ITEM_ROW_LABEL_LEFT to
// ITEM_COLUMN_LABEL_BOTTOM: a kind inserted between them would count as a lane too. A null
// document gives false.
bool LaneLabelCurrent(VANTO_DOC *document)
{
    const DIAGRAM_ITEM *current = document ? document->currentObject.Get() : nullptr;
    return current && current->kind >= ITEM_ROW_LABEL_LEFT && current->kind <= ITEM_COLUMN_LABEL_BOTTOM;
}

} // namespace

// The window opens while a lane is selected.
void DIAGRAM_APP::OnUpdateDeployLaneProperties(CmdUI *cmdUI)
{
    cmdUI->Enable(LaneLabelCurrent(ActiveDiagram(*this)));
}

void DIAGRAM_APP::OnDeployLaneProperties()
{
    // The same test that enables the command, made again when it runs.
    if (LaneLabelCurrent(ActiveDiagram(*this)))
        OpenFormatWindow<LANE_PROPERTIES_DIALOG>(*this);
}
