// Which diagram commands are enabled and checked: read from the command
// flags the current object left (model/command_flags.h), the analysis mode
// and the document's switches.
#include "vanto_doc.h"
#include "diagram_command_ids.h"
#include "model/box.h"
#include "model/deploy_table.h"
#include "platform/ui/cmd_ui.h"

namespace {

using F = COMMAND_FLAGS;

// Commands enabled by one flag and never checked.
struct FLAG_RULE {
    UINT first, last;
    int flag;
};
constexpr FLAG_RULE FLAG_RULES[] = {
    {ID_NEW_ITEM, ID_NEW_ITEM, F::INSERT_ITEM},
    {ID_TREE_MACRO, ID_TREE_MACRO, F::TREE_MACRO},
    {ID_IF_MACRO, ID_IF_MACRO, F::IF_MACRO},
    {ID_CASE_MACRO, ID_CASE_MACRO, F::CASE_MACRO},
    {ID_LOOP_MACRO, ID_LOOP_MACRO, F::LOOP_MACRO},
    {ID_CLOSE_CONSTRUCT, ID_CLOSE_CONSTRUCT, F::CLOSE_CONSTRUCT},
    {ID_PROMOTE, ID_PROMOTE, F::PROMOTE},
    {ID_DEMOTE, ID_DEMOTE, F::DEMOTE},
    {ID_MOVE_UP, ID_MOVE_UP, F::MOVE_UP},
    {ID_MOVE_DOWN, ID_MOVE_DOWN, F::MOVE_DOWN},
    {ID_EXPAND, ID_EXPAND, F::EXPAND},
    {ID_COLLAPSE, ID_COLLAPSE, F::COLLAPSE},
    {ID_CONNECT_RIGHT_ANGLED, ID_CONNECT_CURVED, F::CONNECT},
    {ID_ALIGN_LEFT, ID_ALIGN_BOTTOM, F::ALIGN},
    {ID_REBUILD, ID_REBUILD, F::REBUILD},
    {ID_SELECT_CLUSTER_BOXES, ID_SELECT_CLUSTER_BOXES, F::CLUSTER_HEAD},
    {ID_SELECT_BOXES, ID_SELECT_BOXES, F::HAS_BOXES},
    {ID_SELECT_LINES, ID_SELECT_LINES, F::HAS_LINES},
    {ID_SELECT_UNFITTED, ID_SELECT_UNFITTED, F::UNFITTED_PAINTED},
    {ID_REFRESH_ALL, ID_REFRESH_ALL, F::HAS_QUERIES},
    {ID_GLUE, ID_GLUE, F::GLUE},
    {ID_UNGLUE, ID_UNGLUE, F::UNGLUE},
    {ID_SELECT_GLUED_BOX, ID_SELECT_GLUED_BOX, F::UNGLUE},
};

// The check flag of the box-type items If, Case, Tree, Flow Step.
constexpr int BOX_TYPE_CHECKS[] = {F::TYPE_IF, F::TYPE_CASE, F::TYPE_TREE, F::TYPE_FLOW_STEP};

} // namespace

int VANTO_DOC::Flag(int entry) const
{
    return model.commandFlags.Get(entry);
}

bool VANTO_DOC::IsFlagCommandEnabled(UINT id, bool &known) const
{
    for (const FLAG_RULE &rule : FLAG_RULES)
        if (id >= rule.first && id <= rule.last) {
            known = true;
            return Flag(rule.flag) != 0;
        }
    known = false;
    return false;
}

void VANTO_DOC::OnUpdateFlagCommand(CmdUI *cmdUI)
{
    bool known = false;
    const bool enabled = IsFlagCommandEnabled(cmdUI->id, known);
    cmdUI->Enable(known && enabled);
    cmdUI->SetCheck(0);
}

void VANTO_DOC::OnUpdateBoxType(CmdUI *cmdUI)
{
    cmdUI->Enable(Flag(F::BOX_TARGET) != 0);
    cmdUI->SetCheck(Flag(BOX_TYPE_CHECKS[cmdUI->id - ID_BOX_TYPE_IF]) != 0);
}

void VANTO_DOC::OnUpdateBoxMarker(CmdUI *cmdUI)
{
    const bool stop = cmdUI->id == ID_BOX_STOP;
    cmdUI->Enable(Flag(stop ? F::BOX_TARGET : F::ASSISTANT_MACRO) != 0);
    cmdUI->SetCheck(Flag(stop ? F::STOP : F::ASSISTANT) != 0);
}

// An associated deployment table keeps its lanes only in the orientation it
// was made in: the other orientations are refused.
void VANTO_DOC::OnUpdateOrientation(CmdUI *cmdUI)
{
    const int orientation = int(cmdUI->id - ID_ORIENT_TOP_TO_BOTTOM);
    const bool current = orientation == model.settings.orientation;
    const DEPLOY_TABLE *table = model.deployTables.First();
    cmdUI->Enable(current || !(table && table->headingBox));
    cmdUI->SetCheck(current);
}

void VANTO_DOC::OnUpdateGrowToText(CmdUI *cmdUI)
{
    cmdUI->Enable(Flag(F::SELECTED_UNFITTED) != 0 || (Flag(F::BOX_TARGET) != 1 && AnyUnfittedBox()));
    cmdUI->SetCheck(0);
}

void VANTO_DOC::OnUpdateStylePreset(CmdUI *cmdUI)
{
    cmdUI->Enable(TRUE);
    cmdUI->SetCheck(cmdUI->id - ID_PRESET_FIRST == model.settings.stylePreset);
}

// The ";" item follows its switch as the others do.
void VANTO_DOC::OnUpdateHidePunctuation(CmdUI *cmdUI)
{
    cmdUI->Enable(TRUE);
    if (cmdUI->id == ID_HIDE_SEMICOLON)
        cmdUI->SetCheck(model.markerDisplay.hideSemicolons != 0);
    else if (int32_t *hidden = const_cast<VANTO_DOC *>(this)->HideSwitch(cmdUI->id))
        cmdUI->SetCheck(*hidden != 0);
}

bool VANTO_DOC::AnyUnfittedBox()
{
    for (BOX *box : model.Boxes())
        if (box && !box->attributes.TextFits())
            return true;
    return false;
}

// Commands that need a current box and nothing more.
void VANTO_DOC::OnUpdateNeedsBox(CmdUI *cmdUI)
{
    cmdUI->Enable(GetCurrentBox() != nullptr);
}

void VANTO_DOC::OnUpdateHideLine(CmdUI *cmdUI)
{
    DIAGRAM_ITEM *current = currentObject.Get();
    cmdUI->Enable(current && current->kind == ITEM_CONNECTION);
}
