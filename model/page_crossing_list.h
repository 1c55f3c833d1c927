// The points where visible flow and goto lines leave one printed page for
// the next, which the printed page connectors are drawn at.
#pragma once
#include "platform/win_types.h"
#include <vector>

class CONNECTION_LINE;
class DeviceContext;
class DIAGRAM_MODEL;
class PAGE_LAYOUT;

// One crossing, marked on paper by a pair of connector shapes, one on
// each side of the page edge, that carry the same letter
// (page_crossing.cpp).
struct PAGE_CROSSING {
    POINT point; // one unit beyond the edge crossed
    int edge;    // 0 left, 1 right, 2 top, 3 bottom
    bool visible;

    // Both shapes with the letter, in the layout's connector style; nothing
    // without a connector shape to draw.
    void Draw(DeviceContext &dc, char letter, const PAGE_LAYOUT &layout) const;
    // Four connector shapes per connector type: left, right, top, bottom.
    int GetShapeNumber(int connectorType) const { return edge + 4 * connectorType; }
    // 32 x 16, 40 x 20 or 64 x 32 by the size; a square shape as high as wide.
    static SIZE GetShapeSize(int size, bool square);
    // The top-left corners of the two shapes around the point.
    void GetShapeOrigins(SIZE shape, int borderWidth, POINT origins[2]) const;
};

// The points of a curve sampled into 20 segments: point i at t = i / 20
// (truncated), the last one exactly the end control point.
class BEZIER_SAMPLER {
public:
    static constexpr int SEGMENTS = 20;
    explicit BEZIER_SAMPLER(const POINT *control);
    const std::vector<POINT> &Points() const { return points; }

private:
    std::vector<POINT> points;
};

class PAGE_CROSSING_LIST {
public:
    explicit PAGE_CROSSING_LIST(DIAGRAM_MODEL *owningDiagram = nullptr) : diagram(owningDiagram) {}

    // Empties the list, then walks every flow line and then every goto line
    // whose pen style is not "none" across the page grid. Nothing for a
    // page size that is not positive.
    void Build(int pageWidth, int pageHeight);
    const std::vector<PAGE_CROSSING> &Entries() const { return entries; }

    DIAGRAM_MODEL *diagram;

private:
    void AddLine(const CONNECTION_LINE &line, int w, int h);
    void AddSegment(POINT a, POINT b, bool visible, int w, int h);

    std::vector<PAGE_CROSSING> entries;
};
