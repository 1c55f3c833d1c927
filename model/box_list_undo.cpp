// The box list's undo records: text, look, position, size and cluster
// layout of boxes, by their position in the list.
#include "box_list.h"
#include "box_node.h"
#include "box_text_fitter.h"
#include "diagram_model.h"
#include "undo_record.h"

static UNDO_RECORD *RecordOf(int action, int index, const BOX &box)
{
    switch (action) {
    case UNDO_TEXT_CHANGED: return new UNDO_TEXT(index, box.GetText());
    case UNDO_LOOK: return new UNDO_ATTRIBUTES(index, box.attributes);
    case UNDO_POSITIONS: return new UNDO_POSITION(index, box);
    case UNDO_SIZES: return new UNDO_SIZE(index, box);
    default: return nullptr;
    }
}

void BOX_LIST::SaveUndoRecords(UNDO_RECORD_LIST &records, int action)
{
    const std::span<BOX *const> boxes = Boxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const BOX &box = *boxes[i];
        if (action == UNDO_CLUSTERS) {
            if (box.treeNode && box.treeNode->IsConstructHead())
                records.AddTail(new UNDO_CLUSTER(int(i), box.attributes.GetClusterKind()));
        } else if (box.selected) {
            if (UNDO_RECORD *record = RecordOf(action, int(i), box))
                records.AddTail(record);
        }
    }
}

// Answers whether the construct type stayed. The fitted text belongs to the
// look being undone (a shape or font of its own), so a box whose look changes
// back is fitted again, as when the look was applied.
static bool RestoreLook(BOX &box, const UNDO_ATTRIBUTES &record)
{
    const bool sameType = record.attributes.constructType == box.attributes.constructType;
    const bool changed = !(record.attributes == box.attributes);
    box.attributes = record.attributes;
    if (changed)
        box.Recalc();
    FitTitleBoxHeight(&box);
    return sameType;
}

static void RestorePosition(BOX &box, const UNDO_POSITION &record)
{
    box.x = record.centre.x;
    box.y = record.centre.y;
    if (box.kind == ITEM_TITLE)
        return;
    // The placement mode is the low four bits; the byte's other bits (text
    // fits, move mark) say nothing about offsets.
    if ((record.placement & 0xF) == 0) {
        box.SetManualOffset(0, 0, 0);
        return;
    }
    box.SetManualOffset(record.ownOffset.cx - box.ownOffset.cx, record.ownOffset.cy - box.ownOffset.cy, 1);
    box.SetManualOffset(record.branchOffset.cx - box.branchOffset.cx, record.branchOffset.cy - box.branchOffset.cy, 2);
}

static void RestoreSize(BOX &box, const UNDO_SIZE &record)
{
    box.width = record.size.cx;
    box.height = record.size.cy;
    box.attributes.SetFixedSize(record.fixedSize != 0);
    box.Recalc();
}

// Text records answer whether a title changed height (then the diagram is
// laid out again); the other codes answer 1. A look that changed a construct
// type changed the tree: the outline must rebuild it, and the step answers 0.
// One such box among several keeps the outline's request standing.
bool BOX_LIST::RestoreUndoRecords(UNDO_RECORD_LIST &records, int action)
{
    const std::span<BOX *const> boxes = Boxes();
    if (boxes.empty())
        return false;
    bool answer = action != UNDO_TEXT_CHANGED;
    bool lookRestored = false, typeChanged = false;
    for (UNDO_RECORD *record : Elements<UNDO_RECORD>(records)) {
        if (record->itemIndex < 0 || size_t(record->itemIndex) >= boxes.size())
            continue;
        BOX &box = *boxes[size_t(record->itemIndex)];
        if (auto *text = dynamic_cast<UNDO_TEXT *>(record); text && action == UNDO_TEXT_CHANGED) {
            box.SetText(text->text.c_str());
            box.Invalidate();
            answer = FitTitleBoxHeight(&box) != 0;
        } else if (auto *look = dynamic_cast<UNDO_ATTRIBUTES *>(record); look && action == UNDO_LOOK) {
            lookRestored = true;
            if (!RestoreLook(box, *look))
                typeChanged = true;
        } else if (auto *position = dynamic_cast<UNDO_POSITION *>(record); position && action == UNDO_POSITIONS) {
            RestorePosition(box, *position);
        } else if (auto *size = dynamic_cast<UNDO_SIZE *>(record); size && action == UNDO_SIZES) {
            RestoreSize(box, *size);
        } else if (auto *cluster = dynamic_cast<UNDO_CLUSTER *>(record); cluster && action == UNDO_CLUSTERS) {
            box.attributes.SetClusterKind(cluster->clusterKind);
        }
    }
    if (lookRestored && diagram)
        diagram->outline.needsRebuild = typeChanged;
    ResetLayoutCells();
    return answer && !typeChanged;
}
