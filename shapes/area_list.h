// The area objects of a shape in drawing order (first drawn first), owned,
// with a cached array. Operands of a join always stand before the join.
#pragma once
#include "area_object.h"
#include "platform/cached_array.h"

class AREA_LIST : public LINKED_LIST {
public:
    ~AREA_LIST() override { DeleteAll(); }

    AREA_OBJECT *const *GetArray() { return array.Get(*this); }
    int GetArrayCount() { return array.Get(*this) ? array.Count() : 0; }
    // Moves the element to the head; a join brings its operands along
    // (operand A, operand B, the join), recursively for nested joins.
    LIST_LINK *MoveToHead(LIST_LINK *element) override;
    void DeleteAll();

private:
    CACHED_ARRAY<AREA_OBJECT> array;
};
