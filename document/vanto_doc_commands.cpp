// The document's command map: the commands that reach the document from
// its views, the menus and the toolbars.
#include "vanto_doc.h"
#include "worksheet_link.h"
#include "analysis_commands.h"
#include "attachment_command_ids.h"
#include "diagram_command_ids.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/view.h"

namespace {
constexpr UINT ID_DOC_PASTE = 32803; // the menus' Paste
// Data Fields, which the worksheet view carries out in either mode.
constexpr UINT ID_DATA_FIELDS = 33306;
}

KV_BEGIN_MESSAGE_MAP(VANTO_DOC, Document)
    MapCommand(ID_PRINT_DIAGRAM, &VANTO_DOC::OnPrintDiagram),
    MapCommand(ID_PRINT_OUTLINE, &VANTO_DOC::OnPrintOutline),
#ifdef KV_VIEWER
    // The viewer's document reads: it expands and collapses the outline only.
    MapCommandRange(ID_EXPAND, ID_COLLAPSE, &VANTO_DOC::OnOutlineCommand),
    MapUpdateRange(ID_EXPAND, ID_COLLAPSE, &VANTO_DOC::OnUpdateFlagCommand),
#else
    MapCommand(ID_EDIT_COPY, &VANTO_DOC::OnEditCopy),
    MapCommand(ID_COPY_AS_METAFILE, &VANTO_DOC::OnCopyAsMetafile),
    MapCommand(ID_SAVE_AS_HTML, &VANTO_DOC::OnSaveAsHtml),
    MapUpdate(ID_SAVE_AS_HTML, &VANTO_DOC::OnUpdateSaveAsHtml),
    MapCommand(ID_SAVE_AS_HTML_DEFAULT, &VANTO_DOC::OnSaveAsHtmlDefault),
    MapUpdate(ID_COPY_AS_METAFILE, &VANTO_DOC::OnUpdateCopyAsMetafile),
    MapUpdate(ID_EDIT_COPY, &VANTO_DOC::OnUpdateEditCopy),
    MapCommand(ID_EDIT_CUT, &VANTO_DOC::OnEditCut),
    MapUpdate(ID_EDIT_CUT, &VANTO_DOC::OnUpdateEditCopy),
    MapCommand(ID_DELETE_SELECTION, &VANTO_DOC::OnEditDelete),
    MapUpdate(ID_DELETE_SELECTION, &VANTO_DOC::OnUpdateEditCopy),
    MapCommandRange(32770, 32777, &VANTO_DOC::OnInsertCommand),
    MapUpdateRange(32770, 32777, &VANTO_DOC::OnUpdateInsertCommand),
    MapCommandRange(34169, 34180, &VANTO_DOC::OnInsertPlaceCommand),
    MapCommand(ID_DOC_PASTE, &VANTO_DOC::OnEditPaste),
    MapUpdate(ID_DOC_PASTE, &VANTO_DOC::OnUpdateEditPaste),
    MapCommand(ID_TO_ANALYSIS_MODE, &VANTO_DOC::OnToAnalysisMode),
    MapUpdate(ID_TO_ANALYSIS_MODE, &VANTO_DOC::OnUpdateAlways),
    MapCommand(ID_TO_FLOW_CHART_MODE, &VANTO_DOC::OnToFlowChartMode),
    MapUpdate(ID_TO_FLOW_CHART_MODE, &VANTO_DOC::OnUpdateToFlowChartMode),
    MapCommand(ID_ANALYZE_PROCESS, &VANTO_DOC::OnAnalyzeProcess),
    MapUpdate(ID_ANALYZE_PROCESS, &VANTO_DOC::OnUpdateRunCommand),
    MapCommand(ID_SIMULATE_PROCESS, &VANTO_DOC::OnSimulateProcess),
    MapUpdate(ID_SIMULATE_PROCESS, &VANTO_DOC::OnUpdateRunCommand),
    MapCommand(ID_PLAY_PATH, &VANTO_DOC::OnPlayPath),
    MapUpdate(ID_PLAY_PATH, &VANTO_DOC::OnUpdatePlayPath),
    MapCommand(ID_ANALYSIS_SETTINGS, &VANTO_DOC::OnAnalysisSettings),
    MapCommand(ID_START_NEW_PATH, &VANTO_DOC::OnStartNewPath),
    MapUpdate(ID_START_NEW_PATH, &VANTO_DOC::OnUpdateStartNewPath),
    MapCommand(ID_NEXT_STEP, &VANTO_DOC::OnNextStep),
    MapUpdate(ID_NEXT_STEP, &VANTO_DOC::OnUpdateNextStep),
    MapCommand(ID_CANCEL_PREV_STEP, &VANTO_DOC::OnCancelPrevStep),
    MapUpdate(ID_CANCEL_PREV_STEP, &VANTO_DOC::OnUpdateStepBack),
    MapCommand(ID_CLEAR_PATH, &VANTO_DOC::OnClearPath),
    MapUpdate(ID_CLEAR_PATH, &VANTO_DOC::OnUpdateStepBack),
    MapCommand(ID_SAVE_PATH, &VANTO_DOC::OnSavePath),
    MapUpdate(ID_SAVE_PATH, &VANTO_DOC::OnUpdateSavePath),
    MapCommand(ID_SAVE_PATH_AS_NEW, &VANTO_DOC::OnSavePathAsNew),
    MapUpdate(ID_SAVE_PATH_AS_NEW, &VANTO_DOC::OnUpdateSavePathAsNew),
    MapCommand(ID_EDIT_PATH, &VANTO_DOC::OnEditPath),
    MapUpdate(ID_EDIT_PATH, &VANTO_DOC::OnUpdateEditPath),
    MapCommand(ID_END_EDIT_PATH, &VANTO_DOC::OnEndEditPath),
    MapUpdate(ID_END_EDIT_PATH, &VANTO_DOC::OnUpdateEndEditPath),
    MapCommandRange(ID_NEW_QUERY, ID_RUN_QUERY_FILE, &VANTO_DOC::OnNewQuery),
    MapUpdateRange(ID_NEW_QUERY, ID_RUN_QUERY_FILE, &VANTO_DOC::OnUpdateNewQuery),
    MapCommand(ID_MANAGE_QUERIES, &VANTO_DOC::OnManageQueries),
    MapUpdate(ID_MANAGE_QUERIES, &VANTO_DOC::OnUpdateAlways),
    MapCommand(ID_REFRESH_ALL, &VANTO_DOC::OnRefreshAll),
    MapUpdate(ID_REFRESH_ALL, &VANTO_DOC::OnUpdateFlagCommand),
    MapCommand(ID_EDIT_UNDO, &VANTO_DOC::OnEditUndo),
    MapUpdate(ID_EDIT_UNDO, &VANTO_DOC::OnUpdateEditUndo),
    MapUpdate(ID_OLE_VERB_FIRST, &VANTO_DOC::OnUpdateObjectVerbMenu),
    // Box type and marks
    MapCommandRange(ID_BOX_TYPE_IF, ID_BOX_TYPE_FLOW, &VANTO_DOC::OnBoxType),
    MapUpdateRange(ID_BOX_TYPE_IF, ID_BOX_TYPE_FLOW, &VANTO_DOC::OnUpdateBoxType),
    MapCommandRange(ID_BOX_ASSISTANT, ID_BOX_STOP, &VANTO_DOC::OnBoxType),
    MapUpdateRange(ID_BOX_ASSISTANT, ID_BOX_STOP, &VANTO_DOC::OnUpdateBoxMarker),
    // Layout
    MapCommand(ID_REBUILD, &VANTO_DOC::OnRebuildCommand),
    MapUpdate(ID_REBUILD, &VANTO_DOC::OnUpdateFlagCommand),
    MapCommandRange(ID_ORIENT_TOP_TO_BOTTOM, ID_ORIENT_LEFT_TO_RIGHT, &VANTO_DOC::OnOrientation),
    MapUpdateRange(ID_ORIENT_TOP_TO_BOTTOM, ID_ORIENT_LEFT_TO_RIGHT, &VANTO_DOC::OnUpdateOrientation),
    MapCommandRange(ID_NEXT_PRESET, ID_NEXT_PRESET, &VANTO_DOC::OnStylePreset),
    MapCommandRange(ID_PRESET_FIRST, ID_PRESET_LAST, &VANTO_DOC::OnStylePreset),
    MapUpdateRange(ID_PRESET_FIRST, ID_PRESET_LAST, &VANTO_DOC::OnUpdateStylePreset),
    MapCommandRange(ID_GROW_PROPORTIONALLY, ID_FONT_ENLARGE, &VANTO_DOC::OnFitMenuCommand),
    MapUpdateRange(ID_GROW_PROPORTIONALLY, ID_GROW_VERTICALLY, &VANTO_DOC::OnUpdateGrowToText),
    MapCommandRange(ID_ALIGN_LEFT, ID_ALIGN_BOTTOM, &VANTO_DOC::OnAlign),
    MapUpdateRange(ID_ALIGN_LEFT, ID_ALIGN_BOTTOM, &VANTO_DOC::OnUpdateFlagCommand),
    MapCommandRange(ID_CONNECT_RIGHT_ANGLED, ID_CONNECT_CURVED, &VANTO_DOC::OnConnect),
    MapUpdateRange(ID_CONNECT_RIGHT_ANGLED, ID_CONNECT_CURVED, &VANTO_DOC::OnUpdateFlagCommand),
    MapCommand(ID_EXPAND_ALL, &VANTO_DOC::OnExpandAll),
    MapCommandRange(ID_TREE_PARENT, ID_TREE_FIRST_CHILD, &VANTO_DOC::OnTreeNavigate),
    // Selection
    MapCommandRange(ID_SELECT_CLUSTER_BOXES, ID_SELECT_UNFITTED, &VANTO_DOC::OnSelectCommand),
    MapUpdate(ID_SELECT_CLUSTER_BOXES, &VANTO_DOC::OnUpdateFlagCommand),
    MapUpdateRange(ID_SELECT_BOXES, ID_SELECT_LINES, &VANTO_DOC::OnUpdateFlagCommand),
    MapUpdate(ID_SELECT_UNFITTED, &VANTO_DOC::OnUpdateFlagCommand),
    MapCommand(ID_SELECT_GLUED, &VANTO_DOC::OnSelectGluedObjects),
    MapUpdate(ID_SELECT_GLUED, &VANTO_DOC::OnUpdateNeedsBox),
    MapUpdateRange(ID_SELECT_CLUSTER_LINES, ID_SELECT_INCOMING, &VANTO_DOC::OnUpdateNeedsBox),
    MapUpdate(ID_SELECT_LIKE_BOXES, &VANTO_DOC::OnUpdateNeedsBox),
    MapCommand(ID_SELECT_GLUED_BOX, &VANTO_DOC::OnSelectGluedBox),
    MapUpdate(ID_SELECT_GLUED_BOX, &VANTO_DOC::OnUpdateFlagCommand),
    MapCommand(ID_UNGLUE, &VANTO_DOC::OnUnglue),
    MapUpdate(ID_UNGLUE, &VANTO_DOC::OnUpdateFlagCommand),
    MapCommand(ID_HIDE_LINE, &VANTO_DOC::OnHideLine),
    MapUpdate(ID_HIDE_LINE, &VANTO_DOC::OnUpdateHideLine),
    MapCommandRange(ID_TITLE_ON_FIRST_PAGE, ID_TITLE_ON_DIAGRAM, &VANTO_DOC::OnCentreTitle),
    MapUpdateRange(ID_EDIT_TITLE, ID_TITLE_ON_DIAGRAM, &VANTO_DOC::OnUpdateTitleCommand),
    // View switches
    MapCommandRange(ID_HIDE_PERIOD, ID_HIDE_SEMICOLON, &VANTO_DOC::OnHidePunctuation),
    MapUpdateRange(ID_HIDE_PERIOD, ID_HIDE_SEMICOLON, &VANTO_DOC::OnUpdateHidePunctuation),
    // Enabling of commands other parts of the program carry out
    MapCommandRange(ID_PROMOTE, ID_COLLAPSE, &VANTO_DOC::OnOutlineCommand),
    MapUpdateRange(ID_PROMOTE, ID_COLLAPSE, &VANTO_DOC::OnUpdateFlagCommand),
    // Deployment tables
    MapCommandRange(ID_DEPLOY_DELETE_TABLE, ID_DEPLOY_DELETE_TABLE, &VANTO_DOC::OnDeployCommand),
    MapUpdate(ID_DEPLOY_DELETE_TABLE, &VANTO_DOC::OnUpdateDeployCommand),
    MapCommandRange(ID_DEPLOY_SELECT_TABLE, ID_DEPLOY_SELECT_TABLE, &VANTO_DOC::OnDeployCommand),
    MapUpdate(ID_DEPLOY_SELECT_TABLE, &VANTO_DOC::OnUpdateDeployCommand),
    MapUpdate(ID_DEPLOY_EDIT_LABEL, &VANTO_DOC::OnUpdateDeployCommand),
    MapCommandRange(ID_DEPLOY_INSERT_LANE, ID_DEPLOY_DELETE_COLUMN, &VANTO_DOC::OnDeployCommand),
    MapUpdateRange(ID_DEPLOY_INSERT_LANE, ID_DEPLOY_DELETE_COLUMN, &VANTO_DOC::OnUpdateDeployCommand),
    MapCommandRange(ID_DEPLOY_ASSOCIATE, ID_DEPLOY_ASSOCIATE, &VANTO_DOC::OnDeployCommand),
    MapUpdate(ID_DEPLOY_ASSOCIATE, &VANTO_DOC::OnUpdateDeployCommand),
    MapCommandRange(ID_DEPLOY_ADJUST, ID_DEPLOY_ADJUST, &VANTO_DOC::OnDeployCommand),
    MapUpdate(ID_DEPLOY_ADJUST, &VANTO_DOC::OnUpdateDeployCommand),
#endif
KV_END_MESSAGE_MAP()

namespace {

constexpr const char *OBJECT_ITEM_TEXT = "&Object";

// The commands the canvas handles itself: the drawing, space, break-point,
// glue and stacking tools, the in-place text editing (a lane label's
// too) and the attachment commands, so that these work from the outline
// pane and the toolbars as well.
bool IsCanvasCommand(UINT id)
{
    return (id >= 33794 && id <= 33806) || (id >= 32828 && id <= 32831) || (id >= 34069 && id <= 34070) ||
           (id >= 34089 && id <= 34091) || (id >= 32898 && id <= 32899) || (id >= 32973 && id <= 32974) ||
           (id >= ID_LAUNCH_DEFAULT && id <= ID_LAUNCH_MORE) || id == ID_DEPLOY_EDIT_LABEL || id == ID_EDIT_TITLE;
}

} // namespace

// The canvas and the worksheet are asked with their own maps only, so the
// command never comes back here. In analysis mode the worksheet's commands
// act on it whichever view is active; Data Fields goes to it in both modes.
BOOL VANTO_DOC::OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    if (analysisMode || id == ID_DATA_FIELDS)
        if (View *sheet = FindView(VIEW_KIND_SHEET); sheet && sheet->CmdTarget::OnCmdMsg(id, code, extra, info))
            return TRUE;
    if (Document::OnCmdMsg(id, code, extra, info))
        return TRUE;
    if (!IsCanvasCommand(id))
        return FALSE;
    View *canvas = FindView(VIEW_KIND_CANVAS);
    return canvas ? canvas->CmdTarget::OnCmdMsg(id, code, extra, info) : FALSE;
}

// The outline's commands given from elsewhere (the canvas, a toolbar) go to
// the outline view, which carries them out.
void VANTO_DOC::OnOutlineCommand(UINT id)
{
    View *outline = FindView(VIEW_KIND_OUTLINE);
    if (!outline)
        return;
    outline->SendMessage(WM_COMMAND, id, 0);
    PostSelectionChanged(0);
}

// Not while a text is being edited in place, nor while the outline holds a
// typed change the undo steps do not know. In analysis mode the
// worksheet's own undo decides.
void VANTO_DOC::OnUpdateEditUndo(CmdUI *cmdUI)
{
    if (analysisMode && worksheet) {
        cmdUI->Enable(worksheet->CanUndo());
        return;
    }
    const COMMAND_FLAGS &flags = model.commandFlags;
    cmdUI->Enable(flags.Get(COMMAND_FLAGS::TEXT_EDITING) == 0 && CanUndo() &&
                  flags.Get(COMMAND_FLAGS::TEXT_CHANGED) != 1);
}

// The menu's place for the verbs of the selected embedded object: with no
// object to activate (embedded objects are drawn, never activated, in this
// build) it reads "Object" and is grayed, as it is with nothing selected.
void VANTO_DOC::OnUpdateObjectVerbMenu(CmdUI *cmdUI)
{
    cmdUI->SetText(OBJECT_ITEM_TEXT);
    cmdUI->Enable(FALSE);
}
