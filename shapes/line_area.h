// Point-list elements: lines, polylines and Bezier arcs (LINE_AREA) and
// closed polygons (POLYGON_AREA). How a list is drawn and hit depends on
// the mode in its attribute block.
#pragma once
#include "area_object.h"
#include "area_points.h"
#include <memory>

class LINE_AREA : public AREA_OBJECT {
public:
    LINE_AREA() : AREA_OBJECT(AREA_LINE) {}
    explicit LINE_AREA(AREA_POINTS pts) : AREA_OBJECT(AREA_LINE), points(std::make_unique<AREA_POINTS>(std::move(pts))) {}

    void Draw(DeviceContext &dc) override;
    void DrawTransformed(DeviceContext &dc, const DRAW_TRANSFORM &t) override;
    POINT GetPosition() const override;
    int HitTestGrip(POINT pt) const override;
    BOOL ContainsPoint(POINT pt) const override;
    bool IsPointList() const override { return true; }
    bool IsClosed() const override { return false; }
    void Load(Archive &ar) override;
    void Store(Archive &ar) const override;
    void ScaleIntoRect(int x, int y) override;
    void Snap() override;
    // n > 0 multiplies every coordinate, otherwise halves it.
    void MultiplyBy(int n) override;
    // n > 0 divides every coordinate (truncating), otherwise doubles it.
    void DivideBy(int n) override;

    // Bounds of the points from (10000, 10000, -10000, -10000); right and
    // bottom are the largest coordinates themselves.
    RECT GetBounds() const;
    int Mode() const { return points ? points->attributes.Mode() : POINTS_POLYLINE; }

    std::unique_ptr<AREA_POINTS> points; // absent in a bare object

protected:
    LINE_AREA(BYTE areaKind, AREA_POINTS pts)
        : AREA_OBJECT(areaKind), points(std::make_unique<AREA_POINTS>(std::move(pts))) {}
    explicit LINE_AREA(BYTE areaKind) : AREA_OBJECT(areaKind) {}
    AREA_OBJECT *NewCopy() const override;
    void DrawFigure(DeviceContext &dc) const;
};

class POLYGON_AREA : public LINE_AREA {
public:
    POLYGON_AREA() : LINE_AREA(AREA_POLYGON) {}
    explicit POLYGON_AREA(AREA_POINTS pts) : LINE_AREA(AREA_POLYGON, std::move(pts)) {}
    bool IsClosed() const override { return true; }

protected:
    POLYGON_AREA(BYTE areaKind, AREA_POINTS pts) : LINE_AREA(areaKind, std::move(pts)) {}
    explicit POLYGON_AREA(BYTE areaKind) : LINE_AREA(areaKind) {}
    AREA_OBJECT *NewCopy() const override;
};
