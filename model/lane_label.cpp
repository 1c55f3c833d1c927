/*
 * Label cells hand their drag start, repaint and selection on to their deployment table, and skip
 * that step while they have none. The side is derived from the item kind at construction, and the
 * list finds and places labels by position.
 */
#include "lane_label.h"
#include "deploy_table.h"

static uint8_t SideOfKind(uint8_t kind)
{
    switch (kind) {
    case ITEM_ROW_LABEL_RIGHT: return LABEL_RIGHT;
    case ITEM_COLUMN_LABEL_TOP: return LABEL_TOP;
    case ITEM_COLUMN_LABEL_BOTTOM: return LABEL_BOTTOM;
    // Kind 17 lands here, as does any kind not listed above.
    default: return LABEL_LEFT;
    }
}

LANE_LABEL::LANE_LABEL(const RECT &rect, uint8_t labelKind) : LANE_LABEL(labelKind)
{
    SetItemRect(this, rect);
}

LANE_LABEL::LANE_LABEL(uint8_t labelKind) : BOX(static_cast<ITEM_KIND>(labelKind)), side(SideOfKind(labelKind))
{
    attributes.SetPlacementMode(0);
}

LANE_LABEL::LANE_LABEL(const LANE_LABEL &other) : BOX(other), side(other.side)
{
    x = other.x;
    y = other.y;
    attributes.SetPlacementMode(0);
}

void LANE_LABEL::BeginTrack()
{
    if (table)
        table->trackStartRect = GetRect();
}

void LANE_LABEL::Invalidate()
{
    if (table)
        table->Invalidate();
}

void LANE_LABEL::Select(int flag)
{
    selected = static_cast<uint8_t>(flag);
    Invalidate();
    // The flag is already stored, so the table finds this label selected; clearing the flag
    // repaints but does not call SelectLane.
    if (table && selected)
        table->SelectLane(this);
}

LANE_LABEL *LANE_LABEL_LIST::At(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return static_cast<LANE_LABEL *>(GetArray()[index]);
}

void LANE_LABEL_LIST::InsertAt(int index, LANE_LABEL *label)
{
    // A negative index appends as well, so GoTo gets only positions that exist.
    if (index >= GetCount() || index < 0) {
        AddTail(label);
        return;
    }
    GoTo(index);
    InsertAtCursor(label, true);
}
