// The palette view's edits of the palette document: picking thumbnails,
// copying, deleting and pasting shapes, adding them to palettes, and the
// authoring edits (moving shapes, marking them editable).
#include "vanto_doc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"
#include <unordered_set>

// A click on an unselected thumbnail picks it; a click on a selected one matters only with Shift,
// which takes it out of the selection.
void VANTO_DOC::ClickThumbnail(THUMBNAIL *hit, UINT flags)
{
    if (!hit) {
        clipboard.DeselectCurrent();
        return;
    }
    if (!hit->selected) {
        // Select returns early for the current thumbnail, so current must be cleared for the flag
        // to be set again.
        if (hit == clipboard.current) // deselected meanwhile: pick it again
            clipboard.current = nullptr;
        clipboard.Select(flags, hit);
        return;
    }
    if (!(flags & MK_SHIFT))
        return;
    hit->selected = 0;
    THUMBNAIL *last = nullptr;
    // The last selected thumbnail in list order becomes the current one, whatever the order of
    // clicking.
    for (THUMBNAIL *item : Elements<THUMBNAIL>(thumbnails))
        if (item->selected)
            last = item;
    if (!last) {
        // Taking out the last selected thumbnail also drops the copied shapes, whereas a click
        // beside all thumbnails keeps them.
        clipboard.Empty();
        return;
    }
    // MK_SHIFT makes Select leave the rest of the selection alone.
    clipboard.current = nullptr;
    clipboard.Select(MK_SHIFT, last);
}

void VANTO_DOC::SelectAllThumbnails()
{
    THUMBNAIL *last = nullptr;
    for (THUMBNAIL *item : Elements<THUMBNAIL>(thumbnails)) {
        item->selected = 1;
        last = item;
    }
    // Null when the list is empty.
    clipboard.current = last;
}

void VANTO_DOC::CopySelection()
{
    clipboard.CopySelection(library.shapes);
}

bool VANTO_DOC::ShapesMayMove()
{
    if (editors.empty())
        return true;
    AppMessageBox("Shapes cannot be deleted or moved while shape editors are open.", MB_ICONEXCLAMATION);
    return false;
}

// With all shapes shown the shapes go; with a palette shown they leave only
// that palette (the other palettes keep them).
bool VANTO_DOC::DeleteSelection(int shownPalette)
{
    // Copied before deselecting, because CopySelection reads the selected flags. The clipboard's
    // old contents are replaced even if the deletion is then refused, and afterwards the deleted
    // shapes can be pasted from it.
    CopySelection();
    clipboard.DeselectCurrent();
    // Cleared so that it cannot point to a thumbnail deleted below.
    clipboard.lastClicked = nullptr;
    // One original shape refuses the whole deletion: with indexes 380 and 400 selected, neither
    // goes. This holds with a palette shown as well.
    if (!authoring && clipboard.HasOriginalShapes()) {
        AppMessageBox("Deletion of original shapes is not allowed.");
        return false;
    }
    if (clipboard.indexes.empty())
        return false;
    PALETTE *palette = shownPalette >= 0 ? GetPalette(shownPalette) : nullptr;
    if (palette) {
        palette->RemoveShapes(clipboard.indexes.data(), clipboard.Count(), false);
        ShowPalette(shownPalette);
        return true;
    }
    // Asked only here, since taking shapes out of one palette does not move the others in the
    // library.
    if (!ShapesMayMove())
        return false;
    RemoveShapes(clipboard.indexes);
    thumbnails.ClearFilter();
    LayoutThumbnails();
    return true;
}

// indexes: ascending.
void VANTO_DOC::RemoveShapes(const std::vector<int> &indexes)
{
    const int k = static_cast<int>(indexes.size());
    // The same indexes serve all four calls, so they must name positions from before the deletion.
    // Renumbering comes last: with shape 2 of 0 to 4 gone, the remaining thumbnails 0, 1, 3, 4
    // become 0, 1, 2, 3.
    library.shapes.MarkDeleted(indexes.data(), k);
    library.palettes.RemoveShapes(indexes.data(), k, true);
    library.shapes.DeleteMarked(indexes.data(), k);
    thumbnails.DeleteAt(indexes.data(), k);
    thumbnails.NumberItems();
    thumbnails.RenumberShapes();
}

void VANTO_DOC::PasteShapes()
{
    for (SHAPE *source : Elements<SHAPE>(clipboard.copies)) {
        // A fresh copy each time leaves the clipboard's own shapes in place, so the same contents
        // can be pasted again.
        SHAPE *copy = CopyShapeWithTextAreas(*source);
        copy->flags = source->flags;
        copy->showTextAreas = 0;
        AppendShape(copy);
    }
    LayoutThumbnails();
    if (thumbnails.IsFiltered())
        LayoutThumbnailSubset(thumbnails.Filter());
    SetModifiedFlag();
    UpdateAllViews(nullptr);
}

bool VANTO_DOC::AddSelectionToPalette(int position)
{
    PALETTE *palette = GetPalette(position);
    if (!palette)
        return false;
    // insert reports true only for a number not seen yet, so a palette holding 3 and 5 gains just
    // 7 when 5 and 7 are selected.
    std::unordered_set<int32_t> present(palette->indexes.begin(), palette->indexes.end());
    bool added = false;
    for (THUMBNAIL *item : Elements<THUMBNAIL>(thumbnails))
        if (item->selected && present.insert(item->shapeNumber).second) {
            palette->AddShape(item->shapeNumber);
            added = true;
        }
    ShowPalette(position);
    SetModifiedFlag();
    return added;
}

bool VANTO_DOC::MoveShape(int a, int b)
{
    SHAPE *const *shapes = library.shapes.GetArray();
    const int n = ShapeCount();
    // Tested before ShapesMayMove, so a move that changes nothing shows no message.
    if (a == b || a < 0 || b < 0 || a >= n || b >= n)
        return false;
    if (!ShapesMayMove())
        return false;
    // Both pointers are taken before Remove, as a and b are positions in the unchanged list.
    SHAPE *moved = shapes[a];
    SHAPE *target = shapes[b];
    library.shapes.Remove(moved);
    library.shapes.Seek(target);
    library.shapes.InsertAtCursor(moved, true);
    // Shape numbers follow list order again before the palettes' indexes are adjusted to the move.
    int i = 0;
    for (SHAPE *shape : Elements<SHAPE>(library.shapes))
        shape->number = i++;
    thumbnails.NumberItems();
    library.palettes.MoveShapeIndex(a, b);
    SetModifiedFlag();
    return true;
}

void VANTO_DOC::MarkSelectionEditable(bool editable)
{
    // Used here to gather the selected indexes; it replaces whatever was copied before, and Empty
    // below drops the copies and the selection.
    CopySelection();
    SHAPE *const *shapes = library.shapes.GetArray();
    for (int index : clipboard.indexes) {
        if (editable)
            shapes[index]->flags |= SHAPE_NEW;
        else
            shapes[index]->flags &= static_cast<WORD>(~SHAPE_NEW);
    }
    clipboard.Empty();
    SetModifiedFlag();
}
