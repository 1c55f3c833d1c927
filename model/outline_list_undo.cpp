// The outline's undo records: line texts (action 3), expand states of the
// box lines (4) and line levels (12), by line position.
#include "diagram_model.h"
#include "model/box_node.h"
#include "model/undo_record.h"
#include "outline_list.h"

void OUTLINE_LIST::SaveUndoRecords(UNDO_RECORD_LIST &records, int action)
{
    int index = 0;
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(*this)) {
        if (action == UNDO_TEXT_CHANGED)
            records.AddTail(new UNDO_TEXT(index, line->GetText()));
        else if (action == UNDO_OUTLINE && line->GetBox())
            records.AddTail(new UNDO_EXPAND(index, line->GetBoxNode()));
        else if (action == UNDO_OUTLINE_EDIT)
            records.AddTail(new UNDO_OUTLINE_LINE(index, line->level));
        ++index;
    }
}

// Texts are committed again as if typed, so boxes come and go with them;
// the answer is whether any text was given back. Each box line's head
// takes back its recorded expansion (only the heads that differ toggle),
// and the shown boxes and lines follow once. Levels of a collapsed head
// move the hidden lines under it along.
bool OUTLINE_LIST::RestoreUndoRecords(UNDO_RECORD_LIST &records, int action)
{
    OUTLINE_ITEM *const *lines = GetItemArray();
    const int count = GetArrayCount();
    std::vector<OUTLINE_ITEM *> byPosition(lines, lines + count);
    bool restored = false, toggled = false;
    for (UNDO_RECORD *record : Elements<UNDO_RECORD>(records)) {
        if (record->itemIndex < 0 || record->itemIndex >= count)
            continue;
        OUTLINE_ITEM *line = byPosition[size_t(record->itemIndex)];
        if (auto *text = dynamic_cast<UNDO_TEXT *>(record); text && action == UNDO_TEXT_CHANGED) {
            line->SetTextFromEdit(text->text.c_str());
            restored = true;
        } else if (auto *expand = dynamic_cast<UNDO_EXPAND *>(record); expand && action == UNDO_OUTLINE) {
            BOX_NODE *node = line->GetBoxNode();
            if (node && node->firstChild && node->IsExpanded() != (expand->expandState != 0)) {
                node->SetExpandState(node->IsExpanded() ? 0 : 1);
                toggled = true;
            }
        } else if (auto *level = dynamic_cast<UNDO_OUTLINE_LINE *>(record); level && action == UNDO_OUTLINE_EDIT) {
            const BOX_NODE *node = line->GetBoxNode();
            if (node && node->firstChild && !node->IsExpanded())
                line->ShiftLevelWithHidden(level->indent - line->level);
            else
                line->level = level->indent;
        }
    }
    if (toggled)
        ShowExpandedBoxes();
    needsRebuild = 1;
    return restored;
}

// Hiding every box first lets the walks from the top-level boxes show
// exactly the boxes whose heads are all expanded.
void OUTLINE_LIST::ShowExpandedBoxes()
{
    if (!diagram)
        return;
    diagram->HideAll();
    for (BOX_NODE *top = diagram->treeRoot.firstChild; top; top = top->nextSibling)
        top->ShowBranch();
    UpdateVisibility();
}
