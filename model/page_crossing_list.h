// The points where visible flow and goto lines leave one printed page for
// the next, which the printed page connectors are drawn at.
#pragma once
#include "platform/win_types.h"
#include <vector>

class CONNECTION_LINE;
class DIAGRAM_MODEL;

struct PAGE_CROSSING {
    POINT point; // one unit beyond the edge crossed
    int edge;    // 0 left, 1 right, 2 top, 3 bottom
    bool visible;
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
