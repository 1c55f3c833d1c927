// The editing window's commands on the canvas's shape: joins, break,
// drawing order, the parts clipboard and delete.
#include "edit_win.h"
#include "shape_editor_ids.h"
#include "shapes/joined_area.h"
#include "shapes/shape.h"
#include "shapes/text_area.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

namespace {
bool InAreaList(const AREA_OBJECT *object, SHAPE &shape)
{
    return object && shape.areas && object->GetOwner() == shape.areas.get();
}

// Whether the element stands after the anchor in their list.
bool StandsAfter(const LIST_LINK *element, const LIST_LINK *anchor)
{
    for (const LIST_LINK *link = anchor->GetNext(); link; link = link->GetNext())
        if (link == element)
            return true;
    return false;
}

// Puts the object just before the anchor; a join's operands that would
// then stand after it follow it forward, so operands keep preceding their join.
void PlaceBefore(AREA_LIST &list, AREA_OBJECT *object, AREA_OBJECT *anchor)
{
    list.Remove(object);
    list.Seek(anchor);
    list.InsertAtCursor(object, true);
    if (!object->IsJoined())
        return;
    auto *join = static_cast<JOINED_AREA *>(object);
    for (AREA_OBJECT *operand : {join->operandA, join->operandB})
        if (operand && StandsAfter(operand, object))
            PlaceBefore(list, operand, object);
}

// The neighbour that is drawn (not a join operand) before or after the object.
AREA_OBJECT *DrawnNeighbour(AREA_OBJECT *object, bool after)
{
    for (LIST_LINK *link = after ? object->GetNext() : object->GetPrev(); link;
         link = after ? link->GetNext() : link->GetPrev())
        if (!static_cast<AREA_OBJECT *>(link)->operandFlag)
            return static_cast<AREA_OBJECT *>(link);
    return nullptr;
}

// A join's operands, and theirs, in the order they stand.
void CollectOperands(AREA_OBJECT *object, std::vector<AREA_OBJECT *> &out)
{
    if (!object->IsJoined())
        return;
    auto *join = static_cast<JOINED_AREA *>(object);
    for (AREA_OBJECT *operand : {join->operandA, join->operandB}) {
        if (!operand)
            continue;
        CollectOperands(operand, out);
        out.push_back(operand);
    }
}
} // namespace

bool EDIT_WIN::CanJoin() const
{
    return selection.first && selection.second && !selection.restart && InAreaList(selection.first, *shape) &&
           InAreaList(selection.second, *shape);
}

bool EDIT_WIN::CanBreak() const
{
    return selection.first && selection.first->IsJoined() && !selection.second;
}

bool EDIT_WIN::CanStack() const
{
    return selection.first && !selection.first->IsTextArea() && !selection.second;
}

bool EDIT_WIN::Join(int mode)
{
    if (!CanJoin())
        return false;
    auto join = std::make_unique<JOINED_AREA>();
    join->Build(selection.first, selection.second, mode);
    if (!join->GetRegion()) {
        AppMessageBox(LoadResourceString(IDS_EMPTY_JOIN).c_str(), MB_OK);
        return false;
    }
    AREA_OBJECT *made = join.release();
    shape->Areas().AddTail(made);
    selection.Select(0, made);
    modified = true;
    Invalidate(FALSE);
    return true;
}

void EDIT_WIN::Break()
{
    AREA_OBJECT *current = selection.current;
    if (!current || !current->IsJoined() || !InAreaList(current, *shape))
        return;
    auto *join = static_cast<JOINED_AREA *>(current);
    for (AREA_OBJECT *operand : {join->operandA, join->operandB}) {
        if (!operand)
            continue;
        operand->operandFlag = 0;
        if (!operand->IsJoined())
            operand->originX = operand->originY = 0;
    }
    shape->areas->Remove(join);
    selection.Reset();
    delete join;
    modified = true;
    Invalidate(FALSE);
}

void EDIT_WIN::Stack(UINT id)
{
    ChooseTool(id);
    AREA_OBJECT *current = selection.current;
    if (!current || current->IsTextArea() || !InAreaList(current, *shape))
        return;
    AREA_LIST &list = *shape->areas;
    if (id == ID_BRING_TO_FRONT) {
        list.MoveToTail(current);
    } else if (id == ID_SEND_TO_BACK) {
        list.MoveToHead(current);
    } else if (id == ID_BRING_FORWARD) {
        // One step: after the next part that is drawn.
        if (AREA_OBJECT *next = DrawnNeighbour(current, true)) {
            list.Remove(current);
            list.Seek(next);
            list.InsertAtCursor(current, false);
        }
    } else if (AREA_OBJECT *previous = DrawnNeighbour(current, false)) {
        // One step back: before the previous drawn part and its operands.
        std::vector<AREA_OBJECT *> block;
        CollectOperands(previous, block);
        AREA_OBJECT *anchor = previous;
        for (AREA_OBJECT *operand : block)
            if (!StandsAfter(operand, anchor) && operand != current)
                anchor = operand;
        PlaceBefore(list, current, anchor);
    }
    modified = true;
    Invalidate(FALSE);
}

void EDIT_WIN::CopyParts()
{
    selection.CopySelected();
}

void EDIT_WIN::PasteParts()
{
    if (selection.clipboard.IsEmpty())
        return;
    if (selection.PasteInto(shape->Areas(), shape->TextAreas()) > 0)
        modified = true;
    Invalidate(FALSE);
}

void EDIT_WIN::DeleteCurrent()
{
    AREA_OBJECT *current = selection.current;
    if (!current)
        return;
    selection.Reset();
    if (current->IsTextArea()) {
        shape->TextAreas().Remove(current);
        shape->textAreas->Renumber();
        delete current;
    } else if (InAreaList(current, *shape)) {
        // A join goes with its operands, which nothing else shows or reaches.
        std::vector<AREA_OBJECT *> parts;
        CollectOperands(current, parts);
        parts.push_back(current);
        for (AREA_OBJECT *part : parts)
            shape->areas->Remove(part);
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            delete *it;
    } else {
        return;
    }
    modified = true;
    Invalidate(FALSE);
}
