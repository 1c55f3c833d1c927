// Reference records: a list that owns small records each pointing at a
// diagram item it does not own (collections of touching items, z-order
// walks).
#pragma once
#include "platform/linked_list.h"

class DIAGRAM_ITEM;

struct ITEM_REF : LIST_LINK {
    explicit ITEM_REF(DIAGRAM_ITEM *referred = nullptr) : item(referred) {}
    // Forgets the item, then unlinks; returns the former next link.
    LIST_LINK *Release();

    DIAGRAM_ITEM *item;
};

class OWNED_LINK_LIST : public LINKED_LIST {
public:
    ~OWNED_LINK_LIST() override;
    // Appends a record for the item.
    ITEM_REF *AddRef(DIAGRAM_ITEM *item);
    void DeleteAll();
};
