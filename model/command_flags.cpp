/*
 * Derives the enabled state of the diagram commands from the current object and answers queries on
 * it. UpdateFromSelection clears the computed entries, fills those that depend on the active
 * diagram, then hands over to one rule function by the object's kind. The rule functions mostly
 * only raise entries, and some read entries raised before them, so the order of steps matters. The
 * entries belong to one table, while the validity switch and the active-diagram query are shared
 * by the whole program.
 */
#include "command_flags.h"
#include "box.h"
#include "box_node.h"
#include "connection_line.h"
#include "diagram_model.h"
#include "outline_item.h"

namespace {

int g_valid = 1;
COMMAND_FLAGS::ACTIVE_DIAGRAM_QUERY g_activeDiagram = nullptr;

// How many items of the list are selected, counting no further than limit.
int CountSelected(OBJ_LIST *list, int limit)
{
    // The limit ends the walk as soon as the caller's question is settled: with limit 2, a list of
    // 500 selected items is left after the second. A null list counts 0.
    int n = 0;
    for (DIAGRAM_ITEM *item = list ? list->FirstSelected() : nullptr; item && n < limit; item = list->NextSelected())
        ++n;
    return n;
}

} // namespace

COMMAND_FLAGS::COMMAND_FLAGS()
{
    entries[REBUILD] = 1;
}

int COMMAND_FLAGS::Set(int i, int value)
{
    if (i >= 0 && i < COUNT)
        entries[i] = value;
    return i;
}

int COMMAND_FLAGS::Get(int i) const
{
    // Switching the tables off changes no entry, so the old values show again once the switch is
    // back to 1.
    return g_valid == 1 && i >= 0 && i < COUNT ? entries[i] : 0;
}

void COMMAND_FLAGS::Reset()
{
    // Entries missing here, such as UNFITTED_PAINTED, SELECTED_UNFITTED, INFO_WINDOW_ACTIVE and
    // HAS_QUERIES, survive a selection change. TEXT_EDITING and TEXT_CHANGED are listed, so each
    // change of selection clears them too.
    static constexpr int computed[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 20, 21, 22, 23, 24, 35, 37,
                                       38, 41, 42, 43, 44, 45, 47, 48, 49, 50, 51, 52, 53, 54, 55, 57, 59};
    for (int i : computed)
        entries[i] = 0;
}

void COMMAND_FLAGS::SetValid(int valid)
{
    g_valid = valid;
}

int COMMAND_FLAGS::IsValid()
{
    return g_valid;
}

void COMMAND_FLAGS::SetActiveDiagramQuery(ACTIVE_DIAGRAM_QUERY query)
{
    g_activeDiagram = query;
}

void COMMAND_FLAGS::UpdateFromSelection(DIAGRAM_ITEM *current)
{
    Reset();
    DIAGRAM_MODEL *active = g_activeDiagram ? g_activeDiagram() : nullptr;
    if (active) {
        entries[HAS_BOXES] = !active->IsEmpty();
        entries[HAS_LINES] = !active->flowConnections.IsEmpty() || !active->gotoConnections.IsEmpty();
    }
    if (!current) {
        entries[REBUILD] = 1;
        return;
    }
    entries[HAS_CURRENT] = 1;
    // Must be set before the rules below run, since ApplyLineMoves reads it.
    entries[MANY_SELECTED] = CountSelected(current->GetList(), 2) > 1;
    switch (current->kind) {
    case ITEM_BOX:
        ApplyBoxRules(current, true);
        break;
    case ITEM_CONNECTION:
        ApplyLineRules(current, active);
        break;
    case ITEM_FREE_OBJECT:
    case ITEM_TOOL_LINE:
        ApplyFreeObjectRules(current);
        break;
    case ITEM_TITLE:
        entries[REBUILD] = 1;
        break;
    case ITEM_DEPLOY_TABLE:
        entries[CUT] = entries[COPY] = entries[DELETE_ITEM] = 1;
        break;
    case ITEM_OUTLINE_LINE:
        ApplyOutlineLineRules(current);
        break;
    default:
        break;
    }
}

// Promote, Move Up and Move Down by the line's level and neighbours.
static void ApplyLineMoves(int32_t *entries, const OUTLINE_ITEM *line)
{
    // A line may not rise above a title-linked line, and a title-linked line may not sink. Hence
    // Move Up tests the previous line and Move Down the line itself.
    entries[COMMAND_FLAGS::PROMOTE] = line->level > 0;
    const bool single = !entries[COMMAND_FLAGS::MANY_SELECTED];
    const OUTLINE_ITEM *previous = line->PrevLine();
    entries[COMMAND_FLAGS::MOVE_UP] = single && previous && !previous->IsTitleLinked();
    entries[COMMAND_FLAGS::MOVE_DOWN] = single && line->NextLine() && !line->IsTitleLinked();
}

// Runs with current false when an outline line is the current object and this is its box. The edit
// and move entries then stay as the line's rules set them, and Connect and Align stay 0.
void COMMAND_FLAGS::ApplyBoxRules(DIAGRAM_ITEM *item, bool current)
{
    auto *box = static_cast<BOX *>(item);
    if (current) {
        entries[DEMOTE] = entries[CUT] = entries[COPY] = entries[DELETE_ITEM] = 1;
        entries[BOX_TARGET] = entries[REBUILD] = 1;
        if (const OUTLINE_ITEM *line = box->outlineLine; line && line->IsLinked())
            ApplyLineMoves(entries, line);
    }
    switch (box->attributes.constructType) {
    case BOX_IF:
        entries[CLOSE_CONSTRUCT] = entries[TYPE_IF] = 1;
        break;
    case BOX_FLOW_STEP:
        entries[TYPE_FLOW_STEP] = 1;
        break;
    case BOX_CASE:
        entries[CLOSE_CONSTRUCT] = entries[TYPE_CASE] = 1;
        break;
    case BOX_TREE:
        entries[TYPE_TREE] = 1;
        break;
    default:
        break;
    }
    if (const BOX_NODE *node = box->treeNode) {
        const BOX *parentBox = node->parent ? node->parent->box : nullptr;
        entries[UNDER_TREE] = parentBox && parentBox->attributes.constructType == BOX_TREE;
        // Only a node with children can be expanded or collapsed. Expand bits that are neither 0
        // nor EXPANDED enable neither command.
        if (node->firstChild) {
            const int expand = node->flags & BOX_NODE::EXPAND_BITS;
            entries[EXPAND] = expand == 0;
            entries[COLLAPSE] = expand == BOX_NODE::EXPANDED;
        }
        if (node->IsConstructHead())
            entries[CLUSTER_HEAD] = 1;
        else
            entries[ASSISTANT_MACRO] = box->attributes.constructType == BOX_TREE && entries[UNDER_TREE];
    }
    if (current) {
        // Counting to 3 tells exactly two from more: five selected boxes count as 3, which enables
        // Align but not Connect.
        const int selected = CountSelected(box->GetList(), 3);
        entries[CONNECT] = selected == 2;
        entries[ALIGN] = selected >= 2;
    }
    entries[STOP] = box->attributes.IsStop();
    entries[ASSISTANT] = box->attributes.IsAssistant();
    if (!entries[ASSISTANT])
        for (int i : {int(INSERT_ITEM), int(TREE_MACRO), int(IF_MACRO), int(CASE_MACRO), 11, int(LOOP_MACRO)})
            entries[i] = 1;
    // Has to follow the switch and the loop above, as it takes back what they may have granted to
    // a box directly under a tree box.
    if (entries[UNDER_TREE])
        entries[CLOSE_CONSTRUCT] = entries[LOOP_MACRO] = 0;
}

void COMMAND_FLAGS::ApplyOutlineLineRules(DIAGRAM_ITEM *item)
{
    auto *line = static_cast<OUTLINE_ITEM *>(item);
    entries[DEMOTE] = entries[CUT] = entries[COPY] = entries[DELETE_ITEM] = 1;
    entries[REBUILD] = entries[LINE_TARGET] = 1;
    ApplyLineMoves(entries, line);
    if (BOX *box = line->GetBox()) {
        entries[BOX_TARGET] = 1;
        ApplyBoxRules(box, false);
    }
}

void COMMAND_FLAGS::ApplyLineRules(DIAGRAM_ITEM *item, DIAGRAM_MODEL *active)
{
    auto *line = static_cast<CONNECTION_LINE *>(item);
    // Only a goto line of the active diagram can be deleted; a flow line leaves the entry at 0.
    if (active && line->GetList() == &active->gotoConnections)
        entries[DELETE_ITEM] = 1;
    if (line->attrs.IsManualRoute())
        entries[REBUILD] = 1;
}

void COMMAND_FLAGS::ApplyFreeObjectRules(DIAGRAM_ITEM *object)
{
    DIAGRAM_MODEL *diagram = object->GetDiagram();
    entries[GLUE] = diagram ? diagram->CanGlue() : 0;
    entries[UNGLUE] = diagram ? diagram->CanUnglue() : 0;
    entries[CUT] = entries[COPY] = entries[DELETE_ITEM] = 1;
}

bool COMMAND_FLAGS::DeployCommandEnabled(DIAGRAM_MODEL *diagram, int id, const DIAGRAM_ITEM *current)
{
    if (!diagram)
        return false;
    const int orientation = diagram->settings.orientation;
    if (orientation == 1 || orientation == 2)
        return false;
    return diagram->deployTables.IsCommandEnabled(id, current);
}

bool COMMAND_FLAGS::ItemTargetCondition() const
{
    return !Get(MANY_SELECTED) && !Get(EXPAND) && (Get(LINE_TARGET) || Get(BOX_TARGET));
}

bool COMMAND_FLAGS::CanPaste(const PASTE_SOURCE &source) const
{
    if (Get(INFO_WINDOW_ACTIVE))
        return false;
    // With no current object there is nothing to refuse the paste, so the target condition applies
    // only when one exists.
    const bool onItem = !Get(HAS_CURRENT) || ItemTargetCondition();
    // The private format decides alone: when it is refused, a picture or text also on the
    // clipboard is not tried.
    if (source.privateFormat) {
        if (source.holdsTables && source.documentHasTable)
            return false;
        return source.holdsFreeObjects || source.holdsTables || onItem;
    }
    if (source.bitmapOrEnhancedMetafile || source.metafilePicture)
        return true;
    return source.text && onItem;
}
