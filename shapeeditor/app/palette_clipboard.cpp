/*
 * Tracks the picked thumbnails through their selected flags and turns the selection into owned
 * shape copies. Positions tie the two lists together: the thumbnail at position i stands for the
 * library's shape i. CopySelection reads the selected flags, so it has to run before anything
 * deselects.
 */
#include "palette_clipboard.h"
#include "thumbnail.h"
#include "platform/ui/window_messages.h"

SHAPE *CopyShapeWithTextAreas(SHAPE &source)
{
    auto *copy = new SHAPE;
    const int shown = source.showTextAreas;
    // Switched on only for CopyFrom, so that hidden text areas are copied too.
    source.showTextAreas = 1;
    copy->CopyFrom(source);
    source.showTextAreas = shown;
    copy->showTextAreas = shown;
    copy->flags |= SHAPE_NEW;
    return copy;
}

void PALETTE_CLIPBOARD::Select(UINT flags, THUMBNAIL *thumbnail)
{
    lastClicked = thumbnail;
    if (!thumbnail || thumbnail == current)
        return;
    if (!(flags & MK_SHIFT))
        list.Deselect(nullptr, 0);
    current = thumbnail;
    thumbnail->selected = 1;
}

void PALETTE_CLIPBOARD::DeselectCurrent()
{
    list.Deselect(nullptr, 0);
    current = nullptr;
}

void PALETTE_CLIPBOARD::Empty()
{
    DeselectCurrent();
    FreeIndexes();
}

void PALETTE_CLIPBOARD::FreeIndexes()
{
    indexes.clear();
    copies.DeleteAll();
}

void PALETTE_CLIPBOARD::CopySelection(SHAPE_LIST &library)
{
    FreeIndexes();
    SHAPE *const *shapes = library.GetArray();
    const int shapeCount = library.GetArrayCount();
    int i = 0;
    for (THUMBNAIL *item : Elements<THUMBNAIL>(list)) {
        // The bound keeps a thumbnail without a matching shape from reading past the array.
        if (item->selected && i < shapeCount) {
            indexes.push_back(i);
            copies.AddTail(CopyShapeWithTextAreas(*shapes[i]));
        }
        // Counts unselected thumbnails too, since i is a list position.
        ++i;
    }
}

bool PALETTE_CLIPBOARD::HasOriginalShapes() const
{
    for (int index : indexes)
        if (index < ORIGINAL_SHAPE_COUNT)
            return true;
    return false;
}
