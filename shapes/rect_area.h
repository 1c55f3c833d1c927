// The elements held in a rectangle: rectangles, rounded rectangles and
// ellipses (pictures and joins build on the same base). The rectangle is
// kept with its corners in the order they were set; grips and the grip hit
// test work on a normalised copy, everything else on it as stored.
#pragma once
#include "area_object.h"

class RECT_AREA : public AREA_OBJECT {
public:
    explicit RECT_AREA(BYTE areaKind, RECT r = {0, 0, 1, 1}) : AREA_OBJECT(areaKind), rect(r) {}

    void Draw(DeviceContext &dc) override;
    void DrawGrips(DeviceContext &dc) override;
    POINT GetPosition() const override { return {rect.left, rect.top}; }
    int HitTestGrip(POINT pt) const override;
    BOOL ContainsPoint(POINT pt) const override;
    bool IsRectBased() const override { return true; }
    void Offset(int dx, int dy) override;
    void Load(Archive &ar) override;
    void Store(Archive &ar) const override;
    void ScaleIntoRect(int x, int y) override;
    void Snap() override;
    void MultiplyBy(int n) override;
    void DivideBy(int n) override;

    // Top-left corner of grip square i (0-7) around the normalised rectangle.
    static POINT GripCorner(const RECT &normal, int i);

    RECT rect;

protected:
    virtual void DrawFigure(DeviceContext &dc) const;
    // The 16-byte rectangle body: int32 left, top, right, bottom.
    void LoadRect(Archive &ar);
    void StoreRect(Archive &ar) const;
};

class RECTANGLE_AREA : public RECT_AREA {
public:
    explicit RECTANGLE_AREA(RECT r = {0, 0, 1, 1}) : RECT_AREA(AREA_RECTANGLE, r) {}

protected:
    AREA_OBJECT *NewCopy() const override { return new RECTANGLE_AREA(rect); }
};

class ROUND_RECT_AREA : public RECT_AREA {
public:
    explicit ROUND_RECT_AREA(RECT r = {0, 0, 1, 1}) : RECT_AREA(AREA_ROUND_RECT, r) {}
    BOOL ContainsPoint(POINT pt) const override;
    // Both corner diameters: min(width, height) / 4.
    int CornerDiameter() const;

protected:
    void DrawFigure(DeviceContext &dc) const override;
    AREA_OBJECT *NewCopy() const override { return new ROUND_RECT_AREA(rect); }
};

class ELLIPSE_AREA : public RECT_AREA {
public:
    explicit ELLIPSE_AREA(RECT r = {0, 0, 1, 1}) : RECT_AREA(AREA_ELLIPSE, r) {}
    BOOL ContainsPoint(POINT pt) const override;
    // A circle of radius (right - left) / 2 around the mapped centre.
    void DrawTransformed(DeviceContext &dc, const DRAW_TRANSFORM &t) override;

protected:
    void DrawFigure(DeviceContext &dc) const override;
    AREA_OBJECT *NewCopy() const override { return new ELLIPSE_AREA(rect); }
};
