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

// What is wrong with how a shown right-angled line is drawn, or empty.
inline std::string MisdrawnLineFault(DrawnChart &f, const CONNECTION_LINE &l)
{
    const CONNECTION_LINE *line = &l;
    if (!line->attrs.IsVisible() || line->attrs.LineType() != LINE_RIGHT_ANGLED)
        return {};
    const std::vector<POINT> &p = line->points;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (p[i].x != p[i + 1].x && p[i].y != p[i + 1].y)
            return LineName(*line) + " slanted at point " + std::to_string(i) + Route(*line);
    if (!line->attrs.IsManualRoute() && p.size() >= 2 && line->GetToBox() && f.model.PolylineHitsBoxes(*line))
        return LineName(*line) + " runs through a box" + Route(*line);
    if (line->attrs.EndArrow() == 0 || p.size() < 2 || !line->GetToBox() || line->GetToBox() == line->GetFromBox())
        return {};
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
    return {};
}

// The shown right-angled lines with a slanted segment, or whose arrowhead
// has no segment ARROW_ROOM long that points into its box, or that run
// through a box they do not join.
inline std::vector<std::string> MisdrawnLines(DrawnChart &f)
{
    std::vector<std::string> found;
    for (const CONNECTION_LIST *list : {&f.model.flowConnections, &f.model.gotoConnections})
        for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*list))
            if (std::string fault = MisdrawnLineFault(f, *line); !fault.empty())
                found.push_back(fault);
    return found;
}

// The first misdrawn line (see MisdrawnLines).
inline std::string MisdrawnLine(DrawnChart &f)
{
    const std::vector<std::string> found = MisdrawnLines(f);
    return found.empty() ? std::string() : found.front();
}

inline int Signum(int v) { return (v > 0) - (v < 0); }

// ---- every line: crossed texts, texts by another line, opposite tracks ----

// An axis-aligned piece of a line, from a to b.
struct LINE_PIECE {
    POINT a, b;
    const CONNECTION_LINE *line;
};

// The segments of the shown right-angled lines.
inline std::vector<LINE_PIECE> ShownPieces(DrawnChart &f)
{
    std::vector<LINE_PIECE> pieces;
    for (const CONNECTION_LIST *list : {&f.model.flowConnections, &f.model.gotoConnections})
        for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*list)) {
            if (!line->attrs.IsVisible() || line->attrs.LineType() != LINE_RIGHT_ANGLED)
                continue;
            const std::vector<POINT> &p = line->points;
            for (size_t i = 0; i + 1 < p.size(); ++i)
                if (p[i].x != p[i + 1].x || p[i].y != p[i + 1].y)
                    pieces.push_back({p[i], p[i + 1], line});
        }
    return pieces;
}

// The common stretch of two segments on one track, as its length; 0 when
// they do not lie on one track or only touch.
inline int CommonStretch(const LINE_PIECE &s, const LINE_PIECE &t)
{
    const bool sv = s.a.x == s.b.x, tv = t.a.x == t.b.x;
    if (sv != tv || (sv ? s.a.x != t.a.x : s.a.y != t.a.y))
        return 0;
    auto along = [sv](POINT p) { return sv ? p.y : p.x; };
    const int low = std::max(std::min(along(s.a), along(s.b)), std::min(along(t.a), along(t.b)));
    const int high = std::min(std::max(along(s.a), along(s.b)), std::max(along(t.a), along(t.b)));
    return std::max(0, high - low);
}

inline bool SameWay(const LINE_PIECE &s, const LINE_PIECE &t)
{
    return Signum(s.b.x - s.a.x) == Signum(t.b.x - t.a.x) && Signum(s.b.y - s.a.y) == Signum(t.b.y - t.a.y);
}

// The goto lines that run on one track with another line in the opposite
// direction, one text for each.
inline std::vector<std::string> OppositeTracks(DrawnChart &f)
{
    std::vector<std::string> found;
    const std::vector<LINE_PIECE> pieces = ShownPieces(f);
    const CONNECTION_LINE *last = nullptr;
    for (const LINE_PIECE &s : pieces) {
        if (!s.line->IsGotoLine() || s.line == last)
            continue;
        for (const LINE_PIECE &t : pieces)
            if (t.line != s.line && CommonStretch(s, t) > 0 && !SameWay(s, t)) {
                found.push_back(LineName(*s.line) + " back along " + LineName(*t.line) + Route(*s.line) + Route(*t.line));
                last = s.line;
                break;
            }
    }
    return found;
}

// The texts with a shown line's segment through them (their own line's
// too, unless the text is put on its line).
inline std::vector<std::string> CrossedLabels(DrawnChart &f)
{
    std::vector<std::string> found;
    const std::vector<LINE_PIECE> pieces = ShownPieces(f);
    for (const DrawnChart::SHOWN_LABEL &label : f.Labels()) {
        RECT inner = label.rect;
        InflateRect(&inner, -1, -1);
        const bool onLine = label.line->attrs.TextPosition() == 1;
        for (const LINE_PIECE &s : pieces)
            if (!(onLine && s.line == label.line) && RectIntersectsSegment(inner, s.a, s.b)) {
                found.push_back("\"" + label.text + "\" of " + LineName(*label.line) + " crossed by " +
                                LineName(*s.line) + Route(*s.line));
                break;
            }
    }
    return found;
}

// The gap between a rectangle and a segment.
inline double Gap(const RECT &r, POINT a, POINT b)
{
    const int dx = std::max({0, int(std::min(a.x, b.x)) - int(r.right), int(r.left) - int(std::max(a.x, b.x))});
    const int dy = std::max({0, int(std::min(a.y, b.y)) - int(r.bottom), int(r.top) - int(std::max(a.y, b.y))});
    return std::hypot(dx, dy);
}

// The parts of the line's segments that no other line shares.
inline std::vector<LINE_PIECE> OwnParts(const std::vector<LINE_PIECE> &pieces, const CONNECTION_LINE *line)
{
    std::vector<LINE_PIECE> own;
    for (const LINE_PIECE &s : pieces) {
        if (s.line != line)
            continue;
        const bool vertical = s.a.x == s.b.x;
        auto along = [vertical](POINT p) { return vertical ? p.y : p.x; };
        // The stretches of s that others share, then what lies between them.
        std::vector<std::pair<int, int>> shared;
        for (const LINE_PIECE &t : pieces)
            if (t.line != line && CommonStretch(s, t) > 0)
                shared.push_back({std::max(std::min(along(s.a), along(s.b)), std::min(along(t.a), along(t.b))),
                                  std::min(std::max(along(s.a), along(s.b)), std::max(along(t.a), along(t.b)))});
        std::sort(shared.begin(), shared.end());
        int at = std::min(along(s.a), along(s.b));
        const int end = std::max(along(s.a), along(s.b));
        auto add = [&](int from, int to) {
            if (to > from)
                own.push_back(vertical ? LINE_PIECE{{s.a.x, from}, {s.a.x, to}, line}
                                       : LINE_PIECE{{from, s.a.y}, {to, s.a.y}, line});
        };
        for (const auto &[from, to] : shared) {
            add(at, from);
            at = std::max(at, to);
        }
        add(at, end);
    }
    return own;
}

// The texts that stand nearer another line's own part than their own
// line's own part (the whole line where others share all of it).
inline std::vector<std::string> LabelsByOtherLines(DrawnChart &f)
{
    std::vector<std::string> found;
    const std::vector<LINE_PIECE> pieces = ShownPieces(f);
    std::vector<const CONNECTION_LINE *> lines;
    for (const LINE_PIECE &s : pieces)
        if (lines.empty() || lines.back() != s.line)
            lines.push_back(s.line);
    std::vector<LINE_PIECE> own;
    for (const CONNECTION_LINE *line : lines) {
        const std::vector<LINE_PIECE> parts = OwnParts(pieces, line);
        own.insert(own.end(), parts.begin(), parts.end());
    }
    for (const DrawnChart::SHOWN_LABEL &label : f.Labels()) {
        if (label.line->attrs.LineType() != LINE_RIGHT_ANGLED)
            continue;
        double mine = 1e18, other = 1e18;
        const CONNECTION_LINE *nearest = nullptr;
        for (const LINE_PIECE &s : own) {
            const double gap = Gap(label.rect, s.a, s.b);
            if (s.line == label.line)
                mine = std::min(mine, gap);
            else if (gap < other) {
                other = gap;
                nearest = s.line;
            }
        }
        if (mine == 1e18)
            for (const LINE_PIECE &s : pieces)
                if (s.line == label.line)
                    mine = std::min(mine, Gap(label.rect, s.a, s.b));
        if (nearest && other < mine)
            found.push_back("\"" + label.text + "\" of " + LineName(*label.line) + " nearer " + LineName(*nearest) +
                            Route(*nearest) + Route(*label.line));
    }
    return found;
}


inline std::string ChartFault(DrawnChart &f, bool foreignLines = true)
{
    if (const std::string line = MisdrawnLine(f); !line.empty())
        return line;
    return MisplacedLabel(f, foreignLines);
}

} // namespace kvtest
