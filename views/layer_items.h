// The boxes and connection lines of a diagram that can reach an area of the
// canvas, sorted by layer and kept in their lists' order: a screen paint of
// part of a large diagram walks these once instead of every item in each of
// the eleven layer passes. An item is kept when the rectangle its pixels can
// cover (its outline, shadow, attachment mark, label and arrowheads, with a
// margin) meets the area; each then draws itself as in the layer passes.
// Items also test themselves against the diagram's visible rectangle: set to
// Reach while they draw, it lets every kept item through.
//
// A box of at most two device pixels across its narrow side is drawn as a
// rectangle filled in its outline colour (its fill colour without an
// outline): at that size its outline covers it whole, and its text could
// not be read.
#pragma once
#include "platform/win_types.h"
#include <array>
#include <vector>

class BOX;
class CONNECTION_LINE;
class CONNECTION_LIST;
class DIAGRAM_MODEL;
class DeviceContext;

class LAYER_ITEMS {
public:
    static constexpr int LAYERS = 11;

    // area: canvas units, on the screen mapping the context holds.
    LAYER_ITEMS(DIAGRAM_MODEL &diagram, const RECT &area, const DeviceContext &dc);

    // The area and what the kept items can cover, in canvas units.
    const RECT &Reach() const { return reach; }

    void DrawFlowLines(DeviceContext &dc, int layer) const;
    void DrawGotoLines(DeviceContext &dc, int layer) const;
    void DrawMarkFrames(DeviceContext &dc, int layer) const;
    void DrawBoxes(DeviceContext &dc, int layer) const;

private:
    struct NEAR_BOX {
        BOX *box;
        bool tiny; // drawn as a filled rectangle
    };
    using LINES = std::array<std::vector<CONNECTION_LINE *>, LAYERS>;

    void CollectLines(CONNECTION_LIST &list, LINES &into, const RECT &area);
    void CollectBoxes(DIAGRAM_MODEL &diagram, const RECT &area, const DeviceContext &dc);
    static void DrawLines(DeviceContext &dc, const std::vector<CONNECTION_LINE *> &lines);

    void Widen(const RECT &r);

    LINES flow, gotos;
    std::array<std::vector<NEAR_BOX>, LAYERS> boxes;
    RECT reach;
};
