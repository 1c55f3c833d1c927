// A list of shapes that owns them; shape n of the list is the shape whose
// number is n. Looking up a number past the end gives shape 0.
#pragma once
#include "shape.h"
#include "platform/cached_array.h"

class SHAPE_LIST : public LINKED_LIST {
public:
    ~SHAPE_LIST() override { DeleteAll(); }

    SHAPE *const *GetArray() { return array.Get(*this); }
    int GetArrayCount() { return array.Get(*this) ? array.Count() : 0; }
    // Null for an empty list or a negative n; shape 0 for n past the end.
    SHAPE *GetAt(int n);
    SHAPE *GetAtOrFirst(int n);
    void DeleteAll();

    // Draws shape n scaled into the rectangle with the pen and brush selected
    // into the device context. The second form also sets the frame colour
    // and width that joins are framed with on screen.
    void DrawShape(DeviceContext &dc, const RECT &rect, int n);
    void DrawShape(DeviceContext &dc, const RECT &rect, int n, COLORREF frameColor, BYTE frameWidth);
    // Draws shape n (an arrowhead) scaled into the rectangle, then turned so
    // that the design's +x axis runs from (x1, y1) to (x2, y2) and its
    // pivot lands on the target. Nothing when the two points are equal.
    void DrawShapeTransformed(DeviceContext &dc, const RECT &rect, int n, int targetX, int targetY, int x1, int y1,
                              int x2, int y2);

    // Shape deletion in the shape editor: MarkDeleted, then the palettes'
    // RemoveShapes with renumbering, then DeleteMarked. numbers holds k
    // list positions in ascending order.
    void MarkDeleted(const int *numbers, int k);
    void DeleteMarked(const int *numbers, int k);

private:
    // A scaled copy of shape n for drawing into the rectangle, or null.
    std::unique_ptr<SHAPE> ScaledCopy(const RECT &rect, int n);

    CACHED_ARRAY<SHAPE> array;
};
