/*
 * Appends and frees reference records; the diagram items themselves are never deleted here.
 */
#include "owned_link_list.h"

LIST_LINK *ITEM_REF::Release()
{
    item = nullptr;
    return Unlink();
}

OWNED_LINK_LIST::~OWNED_LINK_LIST()
{
    DeleteAll();
}

ITEM_REF *OWNED_LINK_LIST::AddRef(DIAGRAM_ITEM *item)
{
    auto *ref = new ITEM_REF(item);
    AddTail(ref);
    return ref;
}

void OWNED_LINK_LIST::DeleteAll()
{
    GoTo(0);
    while (LIST_LINK *first = GetHead()) {
        auto *ref = static_cast<ITEM_REF *>(first);
        // Unlinking must precede the delete: the loop rereads the head each pass.
        ref->Release();
        delete ref;
    }
}
