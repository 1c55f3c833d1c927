// The document's command map: the commands that reach the document from
// its views, the menus and the toolbars.
#include "vanto_doc.h"
#include "analysis_commands.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/view.h"

namespace {
constexpr UINT ID_DOC_PASTE = 32803; // the menus' Paste
}

KV_BEGIN_MESSAGE_MAP(VANTO_DOC, Document)
    MapCommand(ID_EDIT_COPY, &VANTO_DOC::OnEditCopy),
    MapUpdate(ID_EDIT_COPY, &VANTO_DOC::OnUpdateEditCopy),
    MapCommand(ID_EDIT_CUT, &VANTO_DOC::OnEditCut),
    MapUpdate(ID_EDIT_CUT, &VANTO_DOC::OnUpdateEditCopy),
    MapCommandRange(32770, 32776, &VANTO_DOC::OnInsertCommand),
    MapUpdateRange(32770, 32776, &VANTO_DOC::OnUpdateInsertCommand),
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
    MapCommand(ID_EDIT_PATH, &VANTO_DOC::OnEditPath),
    MapUpdate(ID_EDIT_PATH, &VANTO_DOC::OnUpdateEditPath),
    MapCommand(ID_END_EDIT_PATH, &VANTO_DOC::OnEndEditPath),
    MapUpdate(ID_END_EDIT_PATH, &VANTO_DOC::OnUpdateEndEditPath),
    MapCommand(ID_EDIT_UNDO, &VANTO_DOC::OnEditUndo),
    MapUpdate(ID_EDIT_UNDO, &VANTO_DOC::OnUpdateEditUndo),
    MapUpdate(ID_OLE_VERB_FIRST, &VANTO_DOC::OnUpdateObjectVerbMenu),
KV_END_MESSAGE_MAP()

namespace {

constexpr const char *OBJECT_ITEM_TEXT = "&Object";

// The commands the canvas handles itself: the drawing, space, break-point,
// glue and stacking tools and the in-place text editing.
bool IsCanvasCommand(UINT id)
{
    return (id >= 33794 && id <= 33806) || (id >= 32828 && id <= 32831) || (id >= 34069 && id <= 34070) ||
           (id >= 34089 && id <= 34091) || (id >= 32898 && id <= 32899) || (id >= 32973 && id <= 32974);
}

} // namespace

// The canvas is asked with its own map only, so the command never comes
// back here.
BOOL VANTO_DOC::OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info)
{
    if (Document::OnCmdMsg(id, code, extra, info))
        return TRUE;
    if (!IsCanvasCommand(id))
        return FALSE;
    View *canvas = FindView(VIEW_KIND_CANVAS);
    return canvas ? canvas->CmdTarget::OnCmdMsg(id, code, extra, info) : FALSE;
}

// FIXME: in analysis mode the worksheet's own undo decides, once the
// worksheet view exists.
void VANTO_DOC::OnUpdateEditUndo(CmdUI *cmdUI)
{
    cmdUI->Enable(CanUndo());
}

// The menu's place for the verbs of the selected embedded object: with no
// object to activate (embedded objects are drawn, never activated, in this
// build) it reads "Object" and is grayed, as it is with nothing selected.
void VANTO_DOC::OnUpdateObjectVerbMenu(CmdUI *cmdUI)
{
    cmdUI->SetText(OBJECT_ITEM_TEXT);
    cmdUI->Enable(FALSE);
}
