// The diagram's list of deployment tables: ownership, attachment, the
// operations the document, canvas and layout call, and its undo records.
#include "deploy_table_list.h"
#include "box.h"
#include "diagram_model.h"
#include <memory>

// Runs the diagram-wide operations on its deployment tables, most of which walk the list and hand
// the work to each table, while a few act on the first table only. Owning lists delete their
// tables and others merely detach them. Edits and undo meet in the records: selected tables are
// saved by their position in the list, and restoring looks them up by that position, so the order
// of the tables must be the same at both times. Member lists in the tables are short-lived working
// data, filled for one operation and emptied after it.
DEPLOY_TABLE_LIST::~DEPLOY_TABLE_LIST()
{
    if (ownsTables)
        DeleteAll();
}

void DEPLOY_TABLE_LIST::DeleteAll()
{
    // The head is read afresh each round, so the loop relies on a deleted table taking itself off
    // the list.
    while (LIST_LINK *first = GetHead()) {
        if (ownsTables)
            delete static_cast<DEPLOY_TABLE *>(first);
        else
            Detach(first);
    }
    array.Free();
}

void DEPLOY_TABLE_LIST::AttachAll()
{
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(*this)) {
        table->Bind(diagram);
        table->TellLabels();
        table->UpdateCorners();
    }
}

// With a label, only its own table is touched. Without one, every table's lane kind goes back to
// 0, which makes SlotOfLabel use the row and column slots again instead of the selection slot.
void DEPLOY_TABLE_LIST::UpdateLaneSelection(LANE_LABEL *label)
{
    if (label && label->table) {
        label->table->SelectLane(label);
        return;
    }
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(*this))
        table->selectedLaneKind = 0;
}

// Changes the settings slot and its change mask only; labels and grid lines take the new look when
// ApplyStyleToLane or ApplyStyleToAll runs. Each call clears the slot's mask first, so a second
// call for the same slot before that drops the marks of the first.
void DEPLOY_TABLE_LIST::ApplyLabelChanges(int slot, const LABEL_ATTRIBUTE_CHANGES &changes)
{
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(*this))
        table->ApplyStyleChanges(slot, changes);
}

void DEPLOY_TABLE_LIST::RecalcFirst()
{
    DEPLOY_TABLE *table = First();
    if (!table)
        return;
    table->GrowRowsToMembers();
    table->GrowColumnsToMembers();
    table->RebuildGridLines();
    // Fitting works with each label's width and height, so it has to come after the lanes have
    // grown.
    table->FitAllLabelTexts();
    table->members.clear();
}

// Kinds 1 and 2 insert space from the rectangle's top-left corner to its
// bottom-right one; kinds 3 and 4 remove it.
void DEPLOY_TABLE_LIST::ResizeFirst(int kind, const RECT &rect)
{
    if (DEPLOY_TABLE *table = First())
        table->MoveEdge(kind, rect.left, rect.top, rect.right, rect.bottom);
}

void DEPLOY_TABLE_LIST::EmptyFirstMembers()
{
    if (DEPLOY_TABLE *table = First())
        table->members.clear();
}

void DEPLOY_TABLE_LIST::OnBoxDeleted(const BOX *box)
{
    bool headed = false;
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(*this)) {
        if (box && table->headingBox == box) {
            table->headingBox = nullptr;
            headed = true;
        }
        // Any table may still hold a pointer to the box that is going, so all member lists are
        // emptied, even when no heading matched.
        table->members.clear();
    }
    // Lanes mean nothing without the heading. The value -1 stands for outside every lane, which
    // lets a later layout place the boxes by where they stand.
    if (headed && diagram)
        for (BOX *each : diagram->Boxes())
            if (each != box)
                each->laneRow = each->laneColumn = -1;
}

DEPLOY_TABLE *DEPLOY_TABLE_LIST::FirstSelectedTable()
{
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(*this))
        if (table->selected)
            return table;
    return nullptr;
}

LANE_LABEL *DEPLOY_TABLE_LIST::FindSelectedLabel(int *count)
{
    LANE_LABEL *first = nullptr;
    int found = 0;
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(*this))
        for (int side : {LABEL_TOP, LABEL_BOTTOM, LABEL_LEFT, LABEL_RIGHT})
            for (LANE_LABEL *label : Elements<LANE_LABEL>(table->LabelList(side)))
                if (label->selected) {
                    first = first ? first : label;
                    ++found;
                    // Without a counter the first hit is enough; with one the search goes on
                    // through all tables and sides. Two selected top labels give the first of them
                    // and a count of 2.
                    if (!count)
                        return first;
                }
    if (count)
        *count = found;
    return first;
}

namespace {

enum DEPLOY_COMMAND {
    CMD_INSERT_TABLE = 32969, CMD_DELETE_TABLE = 32970, CMD_TABLE_PROPERTIES = 32971,
    CMD_LANE_PROPERTIES = 32972, CMD_BRING_TO_FRONT = 32973, CMD_SEND_BACK = 32974, CMD_SELECT_TABLE = 32975,
    CMD_EDIT_LABEL = 32976, CMD_INSERT_LANE = 32977, CMD_DELETE_LANES = 32978, CMD_INSERT_ROW = 32979,
    CMD_INSERT_COLUMN = 32980, CMD_DELETE_ROW = 32981, CMD_DELETE_COLUMN = 32982, CMD_ASSOCIATE = 33037,
    CMD_ADJUST_TO_DIAGRAM = 33083,
};

} // namespace

bool DEPLOY_TABLE_LIST::IsCommandEnabled(int id, const DIAGRAM_ITEM *current)
{
    if (id == CMD_INSERT_TABLE)
        return IsEmpty(); // one table per diagram
    if (!diagram)
        return false;
    // Selecting the table is all there is to do without a table or label;
    // with no table at all there is nothing to select.
    const bool onTable = current && current->kind == ITEM_DEPLOY_TABLE;
    // The range test needs the four label kinds to be consecutive, as the casts to LANE_LABEL
    // below depend on it.
    const bool onLabel = current && current->kind >= ITEM_ROW_LABEL_LEFT && current->kind <= ITEM_COLUMN_LABEL_BOTTOM;
    if (!onTable && !onLabel)
        return id == CMD_SELECT_TABLE && !IsEmpty();
    auto *table = onTable ? static_cast<const DEPLOY_TABLE *>(current) : static_cast<const LANE_LABEL *>(current)->table;
    if (!table)
        return false;
    const bool rowLabel = onLabel && static_cast<const LANE_LABEL *>(current)->IsRowLabel();
    auto *lanes = const_cast<DEPLOY_TABLE *>(table);
    // DeleteMarked keeps one lane in each direction, so deleting is offered from two lanes on. In
    // a table of one row and three columns, a row label enables no delete command, while a column
    // label does.
    const bool severalRows = lanes->RowCount() > 1, severalColumns = lanes->ColumnCount() > 1;
    switch (id) {
    case CMD_DELETE_TABLE:
    case CMD_TABLE_PROPERTIES:
    case CMD_BRING_TO_FRONT:
    case CMD_SEND_BACK: return table->selected != 0;
    case CMD_ASSOCIATE: return true;
    case CMD_SELECT_TABLE: return table->selected == 0;
    case CMD_LANE_PROPERTIES:
    case CMD_EDIT_LABEL:
    case CMD_INSERT_LANE: return table->selectedLaneKind != 0;
    case CMD_INSERT_ROW: return rowLabel;
    case CMD_INSERT_COLUMN: return onLabel && !rowLabel;
    case CMD_DELETE_ROW: return rowLabel && severalRows;
    case CMD_DELETE_COLUMN: return onLabel && !rowLabel && severalColumns;
    case CMD_DELETE_LANES: return onLabel && (rowLabel ? severalRows : severalColumns);
    case CMD_ADJUST_TO_DIAGRAM: return onTable && table->headingBox;
    default: return false;
    }
}

// Two passes, so that a hit on any table wins over a label, even one of an earlier table.
DIAGRAM_ITEM *DEPLOY_TABLE_LIST::FindAt(POINT pt)
{
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(*this))
        if (table->HitTest(pt))
            return table;
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(*this))
        if (LANE_LABEL *label = table->HitTestLabel(pt))
            return label;
    return nullptr;
}

void DEPLOY_TABLE_LIST::MoveSelection(int dx, int dy, int, DIAGRAM_ITEM *)
{
    // Saved before the move, because the record must hold the place that undo goes back to.
    if (diagram)
        diagram->SaveUndo(this, UNDO_POSITIONS);
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(*this))
        if (table->selected)
            table->OffsetWithHierarchy(dx, dy);
}

void DEPLOY_TABLE_LIST::DeselectAllExcept(DIAGRAM_ITEM *item, int mode)
{
    OBJ_LIST::DeselectAllExcept(item, mode);
    // Labels and grid lines are not elements of this list, so the base call does not reach them.
    // They are all deselected here, even if the item to keep is a label.
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(*this)) {
        table->ResetDragState();
        table->ForEachLabel([](LANE_LABEL *label) {
            if (label->selected)
                label->Select(0);
        });
        for (CONNECTION_LIST *lines : {&table->rowLines, &table->columnLines})
            lines->DeselectAllItems();
    }
}

// ---- undo records ---------------------------------------------------------------------

UNDO_DEPLOY_TABLE::UNDO_DEPLOY_TABLE(int index, DEPLOY_TABLE &table) : UNDO_RECORD(index)
{
    // RestoreLanes uses the same order of sides, since labelRects is indexed by it; change both
    // together.
    const int sides[4] = {LABEL_LEFT, LABEL_TOP, LABEL_RIGHT, LABEL_BOTTOM};
    for (int i = 0; i < 4; ++i)
        for (LANE_LABEL *label : Elements<LANE_LABEL>(table.LabelList(sides[i])))
            labelRects[i].AddCell(label->kind, label->GetRect());
    table.CollectMemberBoxes();
    memberStates.resize(table.members.size());
    for (size_t i = 0; i < table.members.size(); ++i)
        memberStates[i].FromBox(table.members[i]);
    table.members.clear();
}

void DEPLOY_TABLE_LIST::SaveUndoRecords(UNDO_RECORD_LIST &records, int action)
{
    if (action == UNDO_DEPLOYMENT && diagram)
        diagram->Renumber(); // the member states name their boxes by position
    int index = 0;
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(*this)) {
        if (table->selected) {
            UNDO_RECORD *record = nullptr;
            switch (action) {
            case UNDO_CREATED: record = new UNDO_EMPTY(index); break;
            case UNDO_DELETED: record = new UNDO_ITEM_COPY(index, new DEPLOY_TABLE(*table)); break;
            case UNDO_POSITIONS: record = new UNDO_POSITION(index, *table); break;
            case UNDO_DEPLOYMENT: record = new UNDO_DEPLOY_TABLE(index, *table); break;
            default: break;
            }
            if (record)
                records.AddTail(record);
        }
        // Unselected tables count too: if only the third table is selected, its record gets index
        // 2, its place in the array at restore.
        ++index;
    }
}

// The labels take their saved rectangles and the table the rectangle they
// span; the member boxes get their saved states back.
static void RestoreLanes(DEPLOY_TABLE &table, const UNDO_DEPLOY_TABLE &saved)
{
    const int sides[4] = {LABEL_LEFT, LABEL_TOP, LABEL_RIGHT, LABEL_BOTTOM};
    for (int i = 0; i < 4; ++i) {
        LANE_LABEL_LIST &labels = table.LabelList(sides[i]);
        int k = 0;
        // Rectangles are matched to labels by position; those beyond the present number of labels
        // are passed over.
        for (SIZED_ITEM *cell : Elements<SIZED_ITEM>(saved.labelRects[i]))
            if (LANE_LABEL *label = labels.At(k++))
                SetItemRect(label, cell->GetRect());
    }
    // Reads the labels just restored, and needs at least one label on each side.
    table.SetRect({table.leftLabels.First()->GetRect().left, table.topLabels.First()->GetRect().top,
                   table.rightLabels.First()->GetRect().right, table.bottomLabels.First()->GetRect().bottom});
    table.FitAllLabelTexts();
    table.UpdateCorners();
    table.RebuildGridLines();
    if (table.owner)
        table.owner->ApplySnapshots(int(saved.memberStates.size()), saved.memberStates.data());
}

bool DEPLOY_TABLE_LIST::RestoreUndoRecords(UNDO_RECORD_LIST &records, int action)
{
    DEPLOY_TABLE *const *tables = GetArray();
    const int count = GetArrayCount();
    if (!tables)
        return false;
    std::vector<DEPLOY_TABLE *> created;
    bool rebuild = false;
    for (UNDO_RECORD *record : Elements<UNDO_RECORD>(records)) {
        if (record->itemIndex < 0 || record->itemIndex >= count)
            continue;
        DEPLOY_TABLE *table = tables[record->itemIndex];
        if (action == UNDO_CREATED) {
            created.push_back(table);
        } else if (auto *place = dynamic_cast<UNDO_POSITION *>(record); place && action == UNDO_POSITIONS) {
            // The move is the difference from the present place: saved centre (300, 200) and a
            // table at (340, 180) give (-40, 20). The heading box's subtree moves along.
            table->OffsetWithHierarchy(place->centre.x - table->x, place->centre.y - table->y);
        } else if (auto *lanes = dynamic_cast<UNDO_DEPLOY_TABLE *>(record); lanes && action == UNDO_DEPLOYMENT) {
            RestoreLanes(*table, *lanes);
            rebuild = true;
        }
    }
    // Deleted only after all records are read, so that the array and its indexes stay valid during
    // the loop.
    for (DEPLOY_TABLE *table : created) {
        if (ownsTables)
            delete table;
        else
            Detach(table);
    }
    return rebuild;
}
