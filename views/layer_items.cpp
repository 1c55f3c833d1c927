#include "layer_items.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/connection_list.h"
#include "model/diagram_model.h"
#include "model/line_label.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cstdlib>

namespace {

// Beyond an item's rectangle: arrowheads, wide pens, grips and shadow
// offsets stay well within it.
constexpr int REACH_MARGIN = 64;      // canvas units
constexpr int REACH_MARGIN_PIXELS = 8; // device pixels, for what is drawn at a fixed size
constexpr int TINY_BOX_PIXELS = 2;
constexpr int PEN_STYLE_NULL = 5;

void Include(RECT &reach, POINT p)
{
    reach.left = std::min<LONG>(reach.left, p.x);
    reach.top = std::min<LONG>(reach.top, p.y);
    reach.right = std::max<LONG>(reach.right, p.x);
    reach.bottom = std::max<LONG>(reach.bottom, p.y);
}

// Edges included: a route of one straight segment has no width.
bool Meets(const RECT &a, const RECT &b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// What a box paints beyond its rectangle: the shadow or stacked copies and
// the attachment mark, as the box invalidates itself.
RECT BoxReach(const BOX &box)
{
    RECT reach = box.GetOuterRect();
    if (box.HasAttachments())
        reach.right = std::max(reach.right, box.SIZED_ITEM::GetRect().right + 13);
    return reach;
}

// The route's points, the ends of a slanted or curved line and the label.
RECT LineReach(const CONNECTION_LINE &line)
{
    const bool byControls = line.points.empty() || line.attrs.LineType() == LINE_SLANTED;
    const POINT first = byControls ? line.control[0] : line.points.front();
    RECT reach{first.x, first.y, first.x, first.y};
    for (const POINT &p : line.points)
        Include(reach, p);
    if (byControls)
        Include(reach, line.control[3]);
    if (const LINE_LABEL *label = line.GetLabel()) {
        const RECT r = label->GetRect();
        Include(reach, {r.left, r.top});
        Include(reach, {r.right, r.bottom});
    }
    return reach;
}

// The colour a box of a pixel or two shows: its outline's, or its fill's
// when it has no outline.
COLORREF TinyBoxColor(const BOX &box)
{
    const int penStyle = (box.attributes.lineWord >> 4) & 0x7;
    return penStyle == PEN_STYLE_NULL ? box.FillColor(box.attributes.fillColor)
                                      : box.PenColor(box.attributes.lineColor);
}

// Fills in device pixels, the context's mapping put aside meanwhile.
class DevicePixels {
public:
    explicit DevicePixels(DeviceContext &dc) : dc(dc), saved(dc.SaveDC())
    {
        dc.SetMapMode(MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
    }
    ~DevicePixels() { dc.RestoreDC(saved); }
    DevicePixels(const DevicePixels &) = delete;
    DevicePixels &operator=(const DevicePixels &) = delete;

private:
    DeviceContext &dc;
    int saved;
};

} // namespace

LAYER_ITEMS::LAYER_ITEMS(DIAGRAM_MODEL &diagram, const RECT &area, const DeviceContext &dc) : reach(area)
{
    SIZE pixels{REACH_MARGIN_PIXELS, REACH_MARGIN_PIXELS};
    dc.DPtoLP(&pixels);
    RECT wide = area;
    InflateRect(&wide, REACH_MARGIN + pixels.cx, REACH_MARGIN + pixels.cy);
    CollectLines(diagram.flowConnections, flow, wide);
    CollectLines(diagram.gotoConnections, gotos, wide);
    CollectBoxes(diagram, wide, dc);
}

void LAYER_ITEMS::Widen(const RECT &r)
{
    Include(reach, {r.left, r.top});
    Include(reach, {r.right, r.bottom});
}

// Curved lines may bulge past their control points: they are always kept,
// as they are never culled.
void LAYER_ITEMS::CollectLines(CONNECTION_LIST &list, LINES &into, const RECT &area)
{
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(list)) {
        if (line->layer >= LAYERS)
            continue;
        if (line->attrs.LineType() == LINE_CURVED || line->kind == ITEM_TOOL_LINE) {
            into[line->layer].push_back(line);
            continue;
        }
        const RECT lineReach = LineReach(*line);
        if (!Meets(lineReach, area))
            continue;
        into[line->layer].push_back(line);
        Widen(lineReach);
    }
}

void LAYER_ITEMS::CollectBoxes(DIAGRAM_MODEL &diagram, const RECT &area, const DeviceContext &dc)
{
    for (BOX *box : diagram.Boxes()) {
        if (box->layer >= LAYERS)
            continue;
        const RECT boxReach = BoxReach(*box);
        if (!Meets(boxReach, area))
            continue;
        Widen(boxReach);
        RECT r = box->GetRect();
        dc.LPtoDP(&r);
        const int narrow = std::min(std::abs(r.right - r.left), std::abs(r.bottom - r.top));
        boxes[box->layer].push_back({box, narrow <= TINY_BOX_PIXELS});
    }
}

void LAYER_ITEMS::DrawLines(DeviceContext &dc, const std::vector<CONNECTION_LINE *> &lines)
{
    for (CONNECTION_LINE *line : lines)
        line->Draw(dc);
}

void LAYER_ITEMS::DrawFlowLines(DeviceContext &dc, int layer) const
{
    DrawLines(dc, flow[size_t(layer)]);
}

void LAYER_ITEMS::DrawGotoLines(DeviceContext &dc, int layer) const
{
    DrawLines(dc, gotos[size_t(layer)]);
}

void LAYER_ITEMS::DrawMarkFrames(DeviceContext &dc, int layer) const
{
    for (const NEAR_BOX &near : boxes[size_t(layer)])
        if (!near.tiny)
            near.box->DrawMarkFrame(dc);
}

// The tiny boxes come after the others of their layer, at least a pixel
// each.
void LAYER_ITEMS::DrawBoxes(DeviceContext &dc, int layer) const
{
    bool anyTiny = false;
    for (const NEAR_BOX &near : boxes[size_t(layer)]) {
        if (near.tiny)
            anyTiny = true;
        else
            near.box->Draw(dc);
    }
    if (!anyTiny)
        return;
    std::vector<std::pair<RECT, COLORREF>> fills;
    for (const NEAR_BOX &near : boxes[size_t(layer)]) {
        if (!near.tiny || !near.box->attributes.IsVisible())
            continue;
        RECT r = near.box->GetRect();
        dc.LPtoDP(&r);
        r = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
        r.right = std::max(r.right, r.left + 1);
        r.bottom = std::max(r.bottom, r.top + 1);
        fills.emplace_back(r, TinyBoxColor(*near.box));
    }
    const DevicePixels units(dc);
    for (const auto &[r, color] : fills)
        dc.FillSolidRect(&r, color);
}
