/*
 * Applies edits to the selected free objects of one list and holds or merely refers to its
 * objects. An edit of look, position or size first has the diagram save an undo step, since the
 * records copy the values as they stand. Without a diagram the edit still happens, but with no
 * undo.
 */
#include "free_object_list.h"
#include "diagram_model.h"
#include "free_object.h"
#include "undo_record.h"

FREE_OBJECT_LIST::FREE_OBJECT_LIST(DIAGRAM_MODEL *owningDiagram, bool onlyRefersFlag)
    : OBJ_LIST(owningDiagram), onlyRefers(onlyRefersFlag)
{
}

FREE_OBJECT_LIST::~FREE_OBJECT_LIST()
{
    if (!onlyRefers)
        DeleteAll();
}

void FREE_OBJECT_LIST::DeleteAll()
{
    // The loop relies on a deleted object leaving the list, so that GetHead gives the next one.
    while (LIST_LINK *first = GetHead())
        delete static_cast<FREE_OBJECT *>(first);
}

std::vector<FREE_OBJECT *> FREE_OBJECT_LIST::Objects() const
{
    std::vector<FREE_OBJECT *> objects;
    for (FREE_OBJECT *object : Elements<FREE_OBJECT>(*this))
        objects.push_back(object);
    return objects;
}

void FREE_OBJECT_LIST::ApplyAttributesToSelected(const ATTRIBUTE_CHANGES &changes)
{
    if (diagram)
        diagram->SaveUndo(this, UNDO_LOOK);
    for (FREE_OBJECT *object : Elements<FREE_OBJECT>(*this))
        if (object->selected)
            object->attributes.ApplyChanges(changes);
}

void FREE_OBJECT_LIST::FitAllToText(DeviceContext &dc)
{
    for (FREE_OBJECT *object : Elements<FREE_OBJECT>(*this))
        object->FitRectToText(dc);
}

void FREE_OBJECT_LIST::MoveSelection(int dx, int dy, int, DIAGRAM_ITEM *)
{
    if (diagram)
        diagram->SaveUndo(this, UNDO_POSITIONS);
    for (FREE_OBJECT *object : Elements<FREE_OBJECT>(*this))
        if (object->selected)
            object->OffsetBy(dx, dy);
    // The undo records for positions hold the glue offset as well, so an undo puts back corner and
    // offset together.
    if (diagram)
        diagram->glueLinks.ReduceOffsetsOfSelected(*this, dx, dy);
}

void FREE_OBJECT_LIST::SetSelectionSize(SIZE size, int)
{
    ResetSelectionSize(size);
}

int FREE_OBJECT_LIST::ResetSelectionSize(SIZE size)
{
    if (diagram)
        diagram->SaveUndo(this, UNDO_SIZES);
    int n = 0;
    for (FREE_OBJECT *object : Elements<FREE_OBJECT>(*this)) {
        if (!object->selected)
            continue;
        // The top-left corner stays, and the size is taken as given, without MIN_SIZE.
        object->width = size.cx;
        object->height = size.cy;
        ++n;
    }
    return n;
}
