// What makes a drawn chart hard to read, found over all its shown lines:
// a branch, choice or goto text away from its line, cut off at the
// diagram's edge, on a shown box or on another text; a slanted segment of a right-angled line; an arrowhead
// without a segment to lie on, or lying along the edge of its box.
#pragma once
#include "drawn_chart.h"
#include "platform/win_math.h"
#include <cstdlib>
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

// The first label that stands away from its line or covers a shown box or
// another label, as text; empty when every label stands where it should.
inline std::string MisplacedLabel(DrawnChart &f)
{
    const std::vector<DrawnChart::SHOWN_LABEL> labels = f.Labels();
    RECT common;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!BesideItsLine(labels[i]))
            return "\"" + labels[i].text + "\" away from its line";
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

inline std::string ChartFault(DrawnChart &f)
{
    const std::string line = MisdrawnLine(f);
    return line.empty() ? MisplacedLabel(f) : line;
}

} // namespace kvtest
