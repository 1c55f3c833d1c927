// The palette view's pick selection (the current and the last clicked
// thumbnail) and its clipboard of shapes: copies of the copied shapes with
// their indexes in ascending order.
#pragma once
#include "shapes/shape_list.h"
#include "platform/win_types.h"
#include <vector>

class SHAPE;
class THUMBNAIL;
class THUMBNAIL_LIST;

// The shapes delivered with the product: indexes 0 to 380.
constexpr int ORIGINAL_SHAPE_COUNT = 381;

// A copy of the shape for the clipboard or for a paste: number, square
// value, areas and (whatever the source shows) its text areas, marked
// editable; the source's show-text-areas value is left as it was.
SHAPE *CopyShapeWithTextAreas(SHAPE &source);

class PALETTE_CLIPBOARD {
public:
    explicit PALETTE_CLIPBOARD(THUMBNAIL_LIST &thumbnails) : list(thumbnails) {}

    // Picks the thumbnail (with MK_SHIFT added to the selection); an absent
    // thumbnail only changes the last clicked one.
    void Select(UINT flags, THUMBNAIL *thumbnail);
    void DeselectCurrent(); // deselects all, no current thumbnail
    void Empty();           // DeselectCurrent and FreeIndexes
    void FreeIndexes();     // forgets the copied shapes
    // The positions of the selected thumbnails, ascending, and a copy of
    // the library's shape at each.
    void CopySelection(SHAPE_LIST &library);
    bool HasOriginalShapes() const;
    int Count() const { return static_cast<int>(indexes.size()); }

    THUMBNAIL *current = nullptr;
    THUMBNAIL *lastClicked = nullptr;
    SHAPE_LIST copies;
    std::vector<int> indexes;

private:
    THUMBNAIL_LIST &list;
};
