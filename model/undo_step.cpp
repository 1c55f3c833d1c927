/*
 * Creates, fills and frees the undo records and steps. SetAction has the owning list fill the
 * step's records before an edit is undone, and Restore hands the same records and code back to
 * that list. The record constructors copy the old values out of the items.
 */
#include "undo_step.h"
#include "box.h"
#include "box_node.h"
#include "obj_list.h"

void UNDO_RECORD_LIST::DeleteAll()
{
    // Deleting a link takes it out of the list, so the head moves on until none is left.
    while (LIST_LINK *first = GetHead())
        delete static_cast<UNDO_RECORD *>(first);
}

UNDO_ITEM_COPY::UNDO_ITEM_COPY(int index, DIAGRAM_ITEM *copy) : UNDO_RECORD(index), item(copy)
{
    if (item)
        item->ForgetOwner();
}

UNDO_ITEM_COPY::~UNDO_ITEM_COPY()
{
    delete item;
}

UNDO_EXPAND::UNDO_EXPAND(int index, const BOX_NODE *node)
    : UNDO_RECORD(index), expandState(node ? static_cast<uint8_t>(node->GetExpandState()) : 0)
{
}

UNDO_POSITION::UNDO_POSITION(int index, const SIZED_ITEM &item)
    : UNDO_RECORD(index), centre{item.x, item.y}, ownOffset{item.x, item.y}, branchOffset{}, placement(0)
{
    const BOX *box = dynamic_cast<const BOX *>(&item);
    if (!box)
        return;
    // A title keeps the centre set above as its own offset.
    if (box->kind != ITEM_TITLE)
        ownOffset = box->ownOffset;
    branchOffset = box->branchOffset;
    // The cast keeps the low eight bits after the shift: a state word of 0x1230 gives 0x23.
    placement = static_cast<uint8_t>(box->attributes.stateWord >> 4);
}

UNDO_SIZE::UNDO_SIZE(int index, const SIZED_ITEM &item)
    : UNDO_RECORD(index), size{item.width, item.height}, fixedSize(0)
{
    if (const BOX *box = dynamic_cast<const BOX *>(&item))
        fixedSize = box->attributes.IsFixedSize() ? 1 : 0;
}

UNDO_STEP::~UNDO_STEP()
{
    owner = nullptr;
    undoFilePosition = 0;
    records.DeleteAll();
}

void UNDO_STEP::SetAction(int code)
{
    action = code;
    if (code != UNDO_FULL && owner)
        owner->SaveUndoRecords(records, code);
}

bool UNDO_STEP::Restore()
{
    return owner ? owner->RestoreUndoRecords(records, action) : false;
}

void UNDO_LIST::DeleteAll()
{
    while (LIST_LINK *first = GetHead())
        delete static_cast<UNDO_STEP *>(first);
}
