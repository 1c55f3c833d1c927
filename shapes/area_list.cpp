/*
 * Moves a join together with its operands in the drawing order and frees the owned objects.
 */
#include "area_list.h"
#include "joined_area.h"

LIST_LINK *AREA_LIST::MoveToHead(LIST_LINK *element)
{
    if (!element)
        return nullptr;
    LINKED_LIST::MoveToHead(element);
    auto *object = static_cast<AREA_OBJECT *>(element);
    if (object->IsJoined()) {
        auto *join = static_cast<JOINED_AREA *>(object);
        // B first and then A, so that A ends up in front.
        if (join->operandB && join->operandB != join)
            MoveToHead(join->operandB);
        // An operand that is the join itself is skipped, as following it would recurse forever.
        if (join->operandA && join->operandA != join)
            MoveToHead(join->operandA);
    }
    return element;
}

void AREA_LIST::DeleteAll()
{
    // Each delete must unlink the head, or the loop never ends.
    while (LIST_LINK *head = GetHead())
        delete static_cast<AREA_OBJECT *>(head);
    array.Free();
}
