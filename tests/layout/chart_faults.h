// What makes a drawn chart hard to read, found over all its shown lines:
// a branch, choice or goto text away from its line, cut off at the
// diagram's edge, on a shown box or on another text; a slanted segment of a right-angled line; an arrowhead
// without a segment to lie on, or lying along the edge of its box.
#pragma once
#include "drawn_chart.h"
#include "platform/win_math.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>
#include <string>

namespace kvtest {

// The arrowhead's room: its end segment is at least this long.
constexpr int ARROW_ROOM = 8;

inline std::string LineName(const CONNECTION_LINE &line)
{
    const BOX *from = line.GetFromBox(), *to = line.GetToBox();
    return std::string(from && from->GetText() ? from->GetText() : "?") + ">" +
           (to && to->GetText() ? to->GetText() : "?");
}

inline std::string Route(const CONNECTION_LINE &line)
{
    // Built by appending: GCC 12 warns falsely on some sums of strings.
    std::string text = line.IsGotoLine() ? " (goto" : " (flow";
    for (const POINT &p : line.points)
        text.append(" ").append(std::to_string(p.x)).append(",").append(std::to_string(p.y));
    return text.append(")");
}

// Whether the label stands the gap of 4 from a segment of its own line.
inline bool BesideItsLine(const DrawnChart::SHOWN_LABEL &label)
{
    RECT reach = label.rect;
    InflateRect(&reach, 5, 5);
    const std::vector<POINT> &p = label.line->points;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (RectIntersectsSegment(reach, p[i], p[i + 1]))
            return true;
    return false;
}

// Whether a convex polygon and the rectangle r overlap (touching is apart).
inline bool PolygonMeetsRect(const std::vector<std::array<double, 2>> &polygon, const RECT &r)
{
    const std::vector<std::array<double, 2>> box{
        {double(r.left), double(r.top)}, {double(r.right), double(r.top)},
        {double(r.right), double(r.bottom)}, {double(r.left), double(r.bottom)}};
    std::vector<std::array<double, 2>> axes{{1, 0}, {0, 1}};
    for (size_t i = 0; i < polygon.size(); ++i) {
        const auto &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
        axes.push_back({b[1] - a[1], a[0] - b[0]});
    }
    for (const auto &axis : axes) {
        auto span = [&axis](const std::vector<std::array<double, 2>> &points) {
            double low = 1e18, high = -1e18;
            for (const auto &p : points) {
                const double v = p[0] * axis[0] + p[1] * axis[1];
                low = std::min(low, v);
                high = std::max(high, v);
            }
            return std::pair{low, high};
        };
        const auto [aLow, aHigh] = span(polygon);
        const auto [bLow, bHigh] = span(box);
        if (aHigh <= bLow + 1e-6 || bHigh <= aLow + 1e-6)
            return false;
    }
    return true;
}

// The triangles of the shown arrowheads of a line: the tip on the line's
// end, the base its box length back along the end segment, its box width wide.
inline std::vector<std::vector<std::array<double, 2>>> ArrowheadTriangles(const CONNECTION_LINE &line)
{
    std::vector<std::vector<std::array<double, 2>>> triangles;
    POINT start, afterStart, end, beforeEnd;
    if (!line.attrs.IsVisible() || !line.ArrowheadEnds(start, afterStart, end, beforeEnd))
        return triangles;
    const SIZE box = CONNECTION_LINE::ArrowheadBox(line.attrs.ArrowSize());
    auto add = [&](POINT tip, POINT from) {
        const double dx = tip.x - from.x, dy = tip.y - from.y, length = std::hypot(dx, dy);
        if (length == 0)
            return;
        const double ux = dx / length, uy = dy / length, half = box.cy / 2.0;
        const double bx = tip.x - ux * box.cx, by = tip.y - uy * box.cx;
        triangles.push_back({{double(tip.x), double(tip.y)}, {bx - uy * half, by + ux * half}, {bx + uy * half, by - ux * half}});
    };
    if (line.attrs.StartArrow() != 0)
        add(start, afterStart);
    if (line.attrs.EndArrow() != 0)
        add(end, beforeEnd);
    return triangles;
}

// What of the shown lines a label is too near: an arrowhead closer than the
// gap of 4, or a flow line's segment under its text (a text put on its line
// excepted); without `foreignLines` only the segments of the lines from its
// line's box count.
inline std::string LabelOverLines(DrawnChart &f, const DrawnChart::SHOWN_LABEL &label, bool foreignLines)
{
    RECT nearArrow = label.rect;
    InflateRect(&nearArrow, 4, 4);
    const bool onLine = label.line->attrs.TextPosition() == 1;
    for (const CONNECTION_LIST *list : {&f.model.flowConnections, &f.model.gotoConnections})
        for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*list)) {
            if (!line->attrs.IsVisible())
                continue;
            for (const auto &triangle : ArrowheadTriangles(*line))
                if (PolygonMeetsRect(triangle, nearArrow))
                    return "\"" + label.text + "\" of " + LineName(*label.line) + " against the arrowhead of " +
                           LineName(*line) + Route(*line);
            // A goto line may cross a gap too narrow for a text beside its own
            // line: only the flow lines always leave room.
            if (onLine || line->attrs.LineType() != LINE_RIGHT_ANGLED || line->IsGotoLine() ||
                (!foreignLines && line->GetFromBox() != label.line->GetFromBox()))
                continue;
            const std::vector<POINT> &p = line->points;
            for (size_t i = 0; i + 1 < p.size(); ++i) {
                const RECT pixels{std::min(p[i].x, p[i + 1].x), std::min(p[i].y, p[i + 1].y),
                                  std::max(p[i].x, p[i + 1].x) + 1, std::max(p[i].y, p[i + 1].y) + 1};
                RECT common;
                if (IntersectRect(&common, &label.rect, &pixels))
                    return "\"" + label.text + "\" of " + LineName(*label.line) + " over the line " +
                           LineName(*line) + Route(*line);
            }
        }
    return {};
}

// The first label that stands away from its line or covers a shown box or
// another label, as text; empty when every label stands where it should.
inline std::string MisplacedLabel(DrawnChart &f, bool foreignLines = true)
{
    const std::vector<DrawnChart::SHOWN_LABEL> labels = f.Labels();
    RECT common;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!BesideItsLine(labels[i]))
            return "\"" + labels[i].text + "\" at " + std::to_string(labels[i].rect.left) + "," +
                   std::to_string(labels[i].rect.top) + " away from its line" + Route(*labels[i].line);
        if (labels[i].rect.left < 0 || labels[i].rect.top < 0)
            return "\"" + labels[i].text + "\" cut off at the diagram's edge";
        for (const BOX *box : f.model.Boxes()) {
            const RECT r = box->GetRect();
            if (box->attributes.IsVisible() && IntersectRect(&common, &labels[i].rect, &r))
                return "\"" + labels[i].text + "\" of " + LineName(*labels[i].line) + " over the box \"" +
                       box->GetText() + "\"";
        }
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (IntersectRect(&common, &labels[i].rect, &labels[j].rect))
                return "\"" + labels[i].text + "\" over \"" + labels[j].text + "\"";
        // The texts of goto lines find room where they can (see LabelOverLines).
        if (std::string over = labels[i].line->IsGotoLine() ? "" : LabelOverLines(f, labels[i], foreignLines); !over.empty())
            return over;
    }
    return {};
}

// The first shown right-angled line with a slanted segment, or whose
// arrowhead has no segment ARROW_ROOM long that points into its box.
inline std::string MisdrawnLine(DrawnChart &f)
{
    for (const CONNECTION_LIST *list : {&f.model.flowConnections, &f.model.gotoConnections})
        for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*list)) {
            if (!line->attrs.IsVisible() || line->attrs.LineType() != LINE_RIGHT_ANGLED)
                continue;
            const std::vector<POINT> &p = line->points;
            for (size_t i = 0; i + 1 < p.size(); ++i)
                if (p[i].x != p[i + 1].x && p[i].y != p[i + 1].y)
                    return LineName(*line) + " slanted at point " + std::to_string(i) + Route(*line);
            if (line->attrs.EndArrow() == 0 || p.size() < 2 || !line->GetToBox() ||
                line->GetToBox() == line->GetFromBox())
                continue;
            const POINT end = p.back(), before = p[p.size() - 2];
            const int length = std::abs(end.x - before.x) + std::abs(end.y - before.y);
            if (length < ARROW_ROOM)
                return LineName(*line) + " ends in a segment " + std::to_string(length) + " long" + Route(*line);
            // Two units on from the end lie inside the box it enters.
            const POINT on{end.x + 2 * ((end.x > before.x) - (end.x < before.x)),
                           end.y + 2 * ((end.y > before.y) - (end.y < before.y))};
            RECT inside = line->GetToBox()->GetRect();
            if (!PtInRect(&inside, on) || PtInRect(&inside, before))
                return LineName(*line) + " ends along its box" + Route(*line);
        }
    return {};
}

inline std::string ChartFault(DrawnChart &f, bool foreignLines = true)
{
    const std::string line = MisdrawnLine(f);
    return line.empty() ? MisplacedLabel(f, foreignLines) : line;
}

} // namespace kvtest
