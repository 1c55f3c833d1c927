/*
 * Creates, links and deletes the cells it owns; the bounding rectangle is not updated along the
 * way but computed by UnionOfRects on request.
 */
#include "label_cell_list.h"
#include "platform/win_math.h"

LABEL_CELL_LIST::~LABEL_CELL_LIST()
{
    DeleteAll();
}

SIZED_ITEM *LABEL_CELL_LIST::AddCell(uint8_t kind, const RECT &rect)
{
    auto *cell = new SIZED_ITEM(kind, 0, 0, 0, 0);
    SetItemRect(cell, rect);
    AddTail(cell);
    return cell;
}

void LABEL_CELL_LIST::DeleteAll()
{
    // Asks for the head afresh each time, so the loop ends only because a deleted item leaves the
    // list.
    while (LIST_LINK *first = GetHead())
        delete static_cast<SIZED_ITEM *>(first);
    array.Free();
}

int LABEL_CELL_LIST::DrawAllGrips(DeviceContext &dc)
{
    int n = 0;
    for (const SIZED_ITEM *cell : Elements<SIZED_ITEM>(*this)) {
        cell->DrawGrips(dc);
        ++n;
    }
    return n;
}

void LABEL_CELL_LIST::UnionOfRects()
{
    // UnionRect ignores empty rectangles, so this zero start does not pull in the origin; without
    // cells the bounds become all zero.
    RECT all{};
    for (const SIZED_ITEM *cell : Elements<SIZED_ITEM>(*this)) {
        const RECT r = cell->GetRect();
        UnionRect(&all, &all, &r);
    }
    bounds = all;
}
