/*
 * Keeps track of which parts of a list are picked and copies them through a private clipboard
 * list. The selected flag lives on the parts themselves, so deselecting and copying both walk the
 * list that owns the current part, and do nothing without one. Pasting reads the clipboard alone
 * and leaves it filled, so one copy can be pasted repeatedly.
 */
#include "edit_selection.h"
#include "shapes/joined_area.h"
#include "shapes/text_area.h"
#include "platform/ui/window_messages.h"

void DeselectList(AREA_OBJECT *member)
{
    if (!member || !member->GetOwner())
        return;
    for (AREA_OBJECT *object : LIST_ELEMENTS<AREA_OBJECT>(*member->GetOwner()))
        object->selected = 0;
}

void EDIT_SELECTION::Select(UINT flags, AREA_OBJECT *object)
{
    lastClicked = object;
    if (object && object == current)
        return;
    const bool shift = (flags & MK_SHIFT) != 0;
    if (current && object) {
        if (!shift)
            DeselectList(current);
        // restart outlasts clicks on other parts: with a closed part current, a shift-click on an
        // open one sets it to 1, and nothing enters first or second until a click on empty canvas
        // sets it back to 0.
        if (restart || !shift) {
            first = second = nullptr;
        } else if (object->IsClosed() != current->IsClosed()) {
            first = second = nullptr;
            restart = 1;
        }
    } else if (current) {
        DeselectList(current);
        first = second = nullptr;
        restart = 0;
    }
    if (!restart && object) {
        if (!first)
            first = object;
        else if (!second && object != first)
            second = object;
    }
    current = object;
    if (object)
        object->selected = 1;
}

void EDIT_SELECTION::DeselectAll()
{
    // Must run before current is cleared, because the list is found through it.
    DeselectList(current);
    current = first = second = nullptr;
}

void EDIT_SELECTION::Reset()
{
    DeselectAll();
    lastClicked = nullptr;
}

void EDIT_SELECTION::CopySelected()
{
    if (!current || !current->GetOwner())
        return;
    // Emptied only after the check above, so a copy without a current part keeps the earlier
    // contents.
    clipboard.DeleteAll();
    for (AREA_OBJECT *object : LIST_ELEMENTS<AREA_OBJECT>(*current->GetOwner())) {
        if (!object->selected)
            continue;
        if (object->IsJoined()) {
            auto *copy = new JOINED_AREA;
            copy->CopyInto(static_cast<const JOINED_AREA &>(*object), clipboard);
        } else if (object->IsTextArea()) {
            clipboard.AddTail(new TEXT_AREA(static_cast<const TEXT_AREA &>(*object)));
        } else {
            clipboard.AddTail(AREA_OBJECT::Clone(*object));
        }
    }
}

int EDIT_SELECTION::PasteInto(AREA_LIST &areas, TEXT_AREA_LIST &textAreas) const
{
    int pasted = 0;
    for (AREA_OBJECT *object : LIST_ELEMENTS<AREA_OBJECT>(clipboard)) {
        // Operands come along with their join, which follows them.
        if (object->operandFlag)
            continue;
        if (object->IsJoined()) {
            auto *copy = new JOINED_AREA;
            copy->CopyInto(static_cast<const JOINED_AREA &>(*object), areas);
        } else if (object->IsTextArea()) {
            textAreas.AddTail(new TEXT_AREA(static_cast<const TEXT_AREA &>(*object)));
        } else {
            areas.AddTail(AREA_OBJECT::Clone(*object));
        }
        ++pasted;
    }
    if (textAreas.GetHead())
        textAreas.Renumber();
    return pasted;
}
