/*
 * Moves the role of current object from one diagram item to another and keeps the selection marks
 * in step. Set compares the old and new item, clears or toggles marks, then refreshes the command
 * flags before it notifies the main window. Deselect drops marks as well as the pointer, while
 * Forget and Clear touch only pointers.
 */
#include "current_object.h"
#include "vanto_doc.h"
#include "wmu_messages.h"
#include "model/diagram_item.h"
#include "model/obj_list.h"
#include "platform/ui/app.h"
#include "platform/ui/view.h"

int CURRENT_OBJECT::Set(int flags, DIAGRAM_ITEM *object)
{
    changed = 0;
    requested = object;
    previous = current;
    if (current) {
        if (!object || object->kind != current->kind) {
            Deselect();
        } else if (flags & TOGGLE) {
            changed = 1;
            // Toggling off a selected item passes the role to the first item still selected in the
            // old current object's list, or to none. Toggling on leaves the other marks alone.
            if (object->selected) {
                object->Select(0);
                OBJ_LIST *list = current->GetList();
                object = list ? list->FirstSelected() : nullptr;
            }
        } else if (!object->selected) {
            // An item of the same kind that is already selected skips this, so a multiple
            // selection survives while the current object moves within it.
            Deselect();
        }
    }
    current = object;
    if (current != previous)
        changed = 1;
    if (changed && current) {
        current->Select(1);
        if (document)
            if (View *canvas = document->FindView(VIEW_KIND_CANVAS))
                canvas->PostMessage(WMU_SHOW_CURRENT_ITEM);
    }
    UpdateCommandFlags();
    if (changed)
        Notify();
    return changed;
}

// The frame refreshes the open tool windows before Set returns.
void CURRENT_OBJECT::Notify()
{
    if (Window *main = GetMainWnd())
        main->SendMessage(WMU_SELECTION_CHANGED);
}

void CURRENT_OBJECT::Deselect()
{
    if (current) {
        if (OBJ_LIST *list = current->GetList())
            list->DeselectAllExcept(current, 0);
        else
            current->Select(0);
    }
    current = nullptr;
}

void CURRENT_OBJECT::UpdateCommandFlags()
{
    if (document)
        document->model.commandFlags.UpdateFromSelection(current);
}

int CURRENT_OBJECT::HitGrip(POINT point) const
{
    if (!current || current->kind == ITEM_OUTLINE_LINE)
        return -1;
    if (current->IsSized() || current->kind == ITEM_TOOL_LINE)
        if (OBJ_LIST *list = current->GetList())
            return list->HitTestSelectedGrips(point);
    return current->HitTestGrip(point);
}

void CURRENT_OBJECT::Forget(const DIAGRAM_ITEM *item)
{
    if (!item)
        return;
    if (current == item)
        current = nullptr;
    if (previous == item)
        previous = nullptr;
    if (requested == item)
        requested = nullptr;
}

void CURRENT_OBJECT::Clear()
{
    current = previous = requested = nullptr;
    changed = 0;
}
