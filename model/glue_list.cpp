/*
 * Owns the links and chooses which of them act on a change. Searches for one item first read its
 * glueRefs, so an item without links costs no walk through the list.
 */
#include "glue_list.h"

GLUE_LIST::~GLUE_LIST()
{
    DeleteAll();
}

void GLUE_LIST::DeleteAll()
{
    // Ends because a deleted link takes itself out of the list, which makes the next one the head.
    while (LIST_LINK *first = GetHead())
        delete static_cast<GLUE_LINK *>(first);
}

void GLUE_LIST::RemoveLinksTo(const DIAGRAM_ITEM *item)
{
    if (!item || item->glueRefs.value == 0)
        return;
    for (GLUE_LINK *link : Elements<GLUE_LINK>(*this))
        if (link->Touches(item))
            delete link;
}

GLUE_LINK *GLUE_LIST::FindByObject(const DIAGRAM_ITEM *item)
{
    if (!item || item->glueRefs.value == 0)
        return nullptr;
    // An item counted only as a box passes the test above and still gives null.
    for (GLUE_LINK *link : Elements<GLUE_LINK>(*this))
        if (link->GetObject() == item)
            return link;
    return nullptr;
}

void GLUE_LIST::FollowBoxes()
{
    for (GLUE_LINK *link : Elements<GLUE_LINK>(*this))
        if (link->IsGluedToBox())
            link->Follow();
}

void GLUE_LIST::FollowBox(const DIAGRAM_ITEM *box, int dx, int dy)
{
    if (!box || box->glueRefs.value == 0)
        return;
    for (GLUE_LINK *link : Elements<GLUE_LINK>(*this))
        if (link->GetBox() == box)
            link->FollowMove(dx, dy);
}

void GLUE_LIST::ReduceOffsetsOfSelected(const OBJ_LIST &list, int dx, int dy)
{
    for (GLUE_LINK *link : Elements<GLUE_LINK>(*this)) {
        const DIAGRAM_ITEM *object = link->GetObject();
        // An object owned by another list was not part of this move, so its offset stays.
        if (object && object->selected && object->GetOwner() == &list && object->IsLinked() && link->IsGluedToBox())
            link->ReduceOffset(dx, dy);
    }
}
