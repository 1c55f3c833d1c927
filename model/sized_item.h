// A diagram item with a position and a size. Boxes, titles and page
// connectors (centre-based kinds) keep x, y as the centre and the two size
// values as half width and half height; every other sized item keeps its
// top-left corner and full width and height. A bare SIZED_ITEM serves as a
// lane label cell and as a drag outline.
#pragma once
#include "diagram_item.h"

class SIZED_ITEM : public DIAGRAM_ITEM {
public:
    // Position and size are stored as given.
    SIZED_ITEM(uint8_t itemKind, int x, int y, int width, int height)
        : DIAGRAM_ITEM(itemKind), x(x), y(y), width(width), height(height)
    {
    }

    POINT GetCenter() const override;
    int HitTestGrip(POINT pt) const override;
    bool Touches(const DIAGRAM_ITEM *other) const override;
    bool IntersectsRect(const RECT &rect) const override;
    bool HitTest(POINT pt) const override;
    bool IsSized() const override { return true; }
    void OffsetBy(int dx, int dy) override;

    // The area the item draws in; classes that draw outside their rectangle
    // widen it.
    virtual RECT GetBoundingRect() const { return GetRect(); }
    virtual RECT GetRect() const;
    // Whether the segment p1-p2 meets the bounding rectangle.
    virtual bool IntersectsSegment(POINT p1, POINT p2) const;

    // The 5 by 5 square of grip 0 to 7 (corners clockwise from top left,
    // then the edge middles top, right, bottom, left).
    RECT GripRect(int grip) const;
    // The eight grips and a focus rectangle, drawn while the item is selected.
    void DrawGrips(DeviceContext &dc) const;

    int x, y;
    int width, height; // half sizes for centre-based kinds
};

// Whether the segment p1-p2 meets the rectangle, its right and bottom edges
// included: the test of SIZED_ITEM::IntersectsSegment.
bool RectIntersectsSegment(const RECT &r, POINT p1, POINT p2);

// Stores a rectangle into a sized item by its kind's geometry (integer
// halves rounded toward zero for centre-based kinds).
void SetItemRect(SIZED_ITEM *item, const RECT &rect);
