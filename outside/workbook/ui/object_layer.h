// The objects of a sheet on the screen: where they fall for a grid layout
// (positions in cell units become pixels and back), which one is under a
// point, and their drawing (charts from their data, check boxes).
#pragma once
#include "grid_layout.h"
#include <QPointF>
#include <QRectF>

class CF1Book;
class QPainter;
class Sheet;
struct SheetObject;

class ObjectLayer {
public:
    static constexpr int HANDLE = 6;    // pixels of a selected object's handles

    ObjectLayer(const Sheet &sheet, const GridLayout &layout, int zoom);

    // The object's rectangle in the window's pixels (it may lie partly or
    // wholly outside the window).
    QRectF Rect(const SheetObject &object) const;
    // Cell units of a pixel point (beyond the lines shown too).
    QPointF Units(QPointF pixel) const;
    // The topmost object under a point, 0 when none.
    int HitTest(QPointF pixel) const;
    // Whether a point lies on the sizing handle of an object's rectangle.
    static bool OnSizeHandle(const QRectF &rect, QPointF pixel);

    // Draws every object; the selected one (id, 0 for none) with handles;
    // moving (when not null) stands in for the selected one's rectangle.
    void Paint(QPainter &painter, CF1Book &book, int selected, const QRectF *moving) const;

private:
    double AxisPixel(const GridAxis &axis, double unit, bool rows) const;
    double AxisUnit(const GridAxis &axis, double pixel, bool rows) const;
    int LinePixels(int index, bool rows) const;
    void PaintChart(QPainter &painter, CF1Book &book, const SheetObject &object, const QRectF &rect) const;
    void PaintCheckBox(QPainter &painter, const SheetObject &object, const QRectF &rect) const;

    const Sheet &sheet;
    const GridLayout &layout;
    int zoom;
};
