// The document's selection commands and the small switches beside them:
// Select (cluster, lines in and out, boxes, lines, like boxes, unfitted
// boxes, glued objects, the glued box), Expand All, Hide Line, Unglue and
// the hide-punctuation switches.
#include "vanto_doc.h"
#include "diagram_command_ids.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/glue_link.h"
#include "model/outline_item.h"
#include "platform/ui/system_metrics.h"
#include <vector>

namespace {

// A null item gives false, so callers can pass the current object without testing it first.
bool IsGluable(const DIAGRAM_ITEM *item)
{
    return item && (item->kind == ITEM_FREE_OBJECT || item->kind == ITEM_TOOL_LINE || item->kind == 13);
}

// The lines of both connection lists that start (end) at the box.
void SelectLinesAt(DIAGRAM_MODEL &model, const BOX *box, bool outgoing)
{
    // Each match is added to the selection; nothing selected earlier is cleared here.
    for (CONNECTION_LIST *list : {&model.flowConnections, &model.gotoConnections}) {
        const std::span<CONNECTION_LINE *const> lines = outgoing ? list->LinesStartingAt(box) : list->LinesEndingAt(box);
        for (CONNECTION_LINE *line : lines)
            line->Select(1);
    }
}

// The next item is read only after visit returns, so visit must not delete or unlink the item it
// is given.
template <typename Visit> void ForEachItem(OBJ_LIST &list, Visit visit)
{
    for (auto *item = list.Head(); item; item = static_cast<DIAGRAM_ITEM *>(item->GetNext()))
        visit(item);
}

} // namespace

void VANTO_DOC::OnSelectCommand(UINT id)
{
    BOX *current = GetCurrentBox();
    switch (id) {
    case ID_SELECT_CLUSTER_BOXES:
        for (BOX *box : model.Boxes())
            if (box && box->selected && box->treeNode)
                box->treeNode->SelectSubtree();
        break;
    // The subtree is selected first because SelectLinesOfSelection works from the boxes' selected
    // flags. Without a current box, the lines leaving the boxes already selected are still taken.
    case ID_SELECT_CLUSTER_LINES:
        if (current && current->treeNode)
            current->treeNode->SelectSubtree();
        SelectLinesOfSelection(true);
        break;
    case ID_SELECT_OUTGOING:
    case ID_SELECT_INCOMING:
        // The comparison is the direction: true for outgoing lines, false for incoming ones. The
        // current box only permits the command; the lines come from all selected boxes.
        if (current)
            SelectLinesOfSelection(id == ID_SELECT_OUTGOING);
        break;
    case ID_SELECT_SIBLINGS:
        if (current && current->treeNode)
            current->treeNode->SelectSiblings();
        break;
    case ID_SELECT_BOXES: SelectEveryBox(); break;
    case ID_SELECT_LINES: SelectEveryLine(); break;
    // The current box matches itself, so it ends up selected along with the others of its
    // construct type.
    case ID_SELECT_LIKE_BOXES:
        if (current)
            for (BOX *box : model.Boxes())
                if (box && box->attributes.constructType == current->attributes.constructType)
                    box->Select(1);
        break;
    case ID_SELECT_UNFITTED: SelectUnfittedBoxes(); break;
    default: break;
    }
    // Reached by every id, including an unknown one and a case that found no current box.
    UpdateAllViews(nullptr);
}

// The lines at every selected box; the first selected flow line becomes current.
void VANTO_DOC::SelectLinesOfSelection(bool outgoing)
{
    // The boxes are gathered before any line is selected, so the set worked on is fixed from the
    // start.
    std::vector<BOX *> boxes;
    for (BOX *box : model.Boxes())
        if (box && box->selected)
            boxes.push_back(box);
    for (BOX *box : boxes)
        SelectLinesAt(model, box, outgoing);
    // The whole flow list is searched, so a flow line selected before this call can become
    // current. When only goto lines are selected, the current object stays as it was.
    if (DIAGRAM_ITEM *first = model.flowConnections.FirstSelected())
        currentObject.Set(0, first);
}

// Lines of both lists are selected, but only a flow line can become current. With goto lines
// alone, the current object stays cleared.
void VANTO_DOC::SelectEveryLine()
{
    currentObject.Set(0, nullptr);
    model.flowConnections.SelectAll();
    model.gotoConnections.SelectAll();
    if (DIAGRAM_ITEM *first = model.flowConnections.FirstSelected())
        currentObject.Set(0, first);
}

// The first box in model order whose text does not fit becomes current. If every text fits, no
// object is current afterwards.
void VANTO_DOC::SelectUnfittedBoxes()
{
    currentObject.Set(0, nullptr);
    BOX *first = nullptr;
    for (BOX *box : model.Boxes()) {
        if (!box || box->attributes.TextFits())
            continue;
        box->Select(1);
        if (!first)
            first = box;
    }
    if (first)
        currentObject.Set(0, first);
}

// The objects glued to the selected boxes; the last one found becomes current.
void VANTO_DOC::OnSelectGluedObjects()
{
    // The current object must be a box, yet the links of all selected boxes are followed below.
    DIAGRAM_ITEM *current = currentObject.Get();
    if (!current || current->kind != ITEM_BOX)
        return;
    DIAGRAM_ITEM *last = nullptr;
    ForEachItem(model.glueLinks, [&](DIAGRAM_ITEM *item) {
        auto *link = static_cast<GLUE_LINK *>(item);
        if (link->GetBox() && link->GetBox()->selected && link->GetObject()) {
            link->GetObject()->Select(1);
            last = link->GetObject();
        }
    });
    if (last)
        currentObject.Set(0, last);
    UpdateAllViews(nullptr);
}

// Follows the glue links the other way, from object to box. ForEachItem cannot stop early, so the
// test on box keeps the first one found; a matching link without a box lets the search go on.
void VANTO_DOC::OnSelectGluedBox()
{
    DIAGRAM_ITEM *current = currentObject.Get();
    if (!IsGluable(current))
        return;
    DIAGRAM_ITEM *box = nullptr;
    ForEachItem(model.glueLinks, [&](DIAGRAM_ITEM *item) {
        auto *link = static_cast<GLUE_LINK *>(item);
        if (!box && link->GetObject() == current)
            box = link->GetBox();
    });
    if (box)
        currentObject.Set(0, box);
}

// Removes every glue link of the current object; no undo step.
void VANTO_DOC::OnUnglue()
{
    DIAGRAM_ITEM *current = currentObject.Get();
    if (!IsGluable(current))
        return;
    model.RemoveGlueLinksOf(current);
    // The current object stays the same but has lost its links, so its command flags are refreshed
    // explicitly.
    currentObject.UpdateCommandFlags();
    SetModified();
}

// The snapshot comes first, so that it holds the expand states from before the change. Everything
// is then hidden and shown again from the root, and the outline is refreshed last, once the new
// states are in place.
void VANTO_DOC::OnExpandAll()
{
    SaveUndoFull();
    model.treeRoot.SetExpandStateDeep(1);
    model.HideAll();
    model.treeRoot.ShowBranch();
    model.outline.UpdateVisibility();
    RefreshOutline();
}

void VANTO_DOC::OnTreeNavigate(UINT id)
{
    BOX *current = GetCurrentBox();
    const BOX_NODE *node = current ? current->treeNode : nullptr;
    const BOX_NODE *target = nullptr;
    if (node) {
        switch (id) {
        case ID_TREE_PARENT: target = node->parent; break;
        case ID_TREE_PREV_SIBLING: target = node->prevSibling; break;
        case ID_TREE_NEXT_SIBLING: target = node->nextSibling; break;
        case ID_TREE_FIRST_CHILD: target = node->firstChild; break;
        default: break;
        }
    }
    // Beeps when there is no current box, it has no tree node, no neighbour lies in that
    // direction, or the neighbouring node carries no box and so cannot become current.
    if (!target || !target->box) {
        MessageBeep(0);
        return;
    }
    currentObject.Set(0, target->box);
    UpdateAllViews(nullptr);
}

// Flips the visibility of the current line, so a second call shows it again.
void VANTO_DOC::OnHideLine()
{
    DIAGRAM_ITEM *current = currentObject.Get();
    if (!current || current->kind != ITEM_CONNECTION)
        return;
    auto *line = static_cast<CONNECTION_LINE *>(current);
    line->SetVisible(!line->attrs.IsVisible());
    SetModified();
}

// Returns a pointer into the model, so writing through it changes the setting itself. The first
// five ids count up from ID_HIDE_PERIOD and must stay consecutive: ID_HIDE_PERIOD + 2 gives
// hideColons. Null means the id has no switch here.
int32_t *VANTO_DOC::HideSwitch(UINT id)
{
    MARKER_DISPLAY &markers = model.markerDisplay;
    switch (id) {
    case ID_HIDE_PERIOD: return &markers.hidePeriods;
    case ID_HIDE_PERIOD + 1: return &markers.hideQuestionMarks;
    case ID_HIDE_PERIOD + 2: return &markers.hideColons;
    case ID_HIDE_PERIOD + 3: return &markers.hideExclamationMarks;
    case ID_HIDE_PERIOD + 4: return &markers.hideBackslashes;
    case ID_HIDE_AMPERSAND: return &markers.hideAmpersands;
    default: return nullptr;
    }
}

void VANTO_DOC::OnHidePunctuation(UINT id)
{
    // The semicolon is handled apart because HideSwitch returns null for it. An id matching
    // neither leaves before the document is marked as modified.
    if (id == ID_HIDE_SEMICOLON)
        model.markerDisplay.hideSemicolons = !model.markerDisplay.hideSemicolons;
    else if (int32_t *hidden = HideSwitch(id))
        *hidden = !*hidden;
    else
        return;
    // Boxes are recalculated before the repaint, so that it draws them with the new switch
    // applied.
    for (BOX *box : model.Boxes())
        if (box)
            box->Recalc();
    SetModified();
    Repaint();
}
