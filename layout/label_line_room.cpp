#include "label_line_room.h"
#include "model/connection_line.h"
#include "model/sized_item.h"
#include "platform/win_math.h"
#include <algorithm>

using namespace layout;

namespace {

constexpr int GAP = 4;   // between a text and a line, and an arrowhead
constexpr int CLEAR = 2; // between a text and another line passing by

bool Overlap(const RECT &a, const RECT &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

void LABEL_LINE_ROOM::Take(const PIECE &piece)
{
    RECT reach = piece.area;
    InflateRect(&reach, GAP, GAP);
    pieces.Take(reach, piece);
}

void LABEL_LINE_ROOM::TakeLine(const CONNECTION_LINE &line)
{
    if (!line.attrs.IsVisible())
        return;
    const BOX *from = line.GetFromBox();
    RECT areas[2];
    for (int i = 0, n = ArrowheadAreas(line, areas); i < n; ++i)
        Take({areas[i], {}, {}, from, true, false});
    const int type = line.attrs.LineType();
    auto segment = [this, from](POINT a, POINT b) {
        const RECT area{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
        Take({area, a, b, from, false, a.x != b.x && a.y != b.y});
    };
    if (type == LINE_SLANTED) {
        segment(line.control[0], line.control[3]);
    } else if (type == LINE_RIGHT_ANGLED) {
        for (size_t i = 0; i + 1 < line.points.size(); ++i)
            segment(line.points[i], line.points[i + 1]);
    }
}

bool LABEL_LINE_ROOM::Meets(const LINE_LABEL &label, const RECT &text, int care, RECT &met) const
{
    if (pieces.Empty())
        return false;
    // A text put on its line lies over lines by choice: only arrowheads count.
    const bool onLine = care >= LABEL_OBSTACLES::ARROWHEADS || (label.line && label.line->attrs.TextPosition() == 1);
    const BOX *from = label.line ? label.line->GetFromBox() : nullptr;
    RECT nearArrow = text, nearLine = text;
    InflateRect(&nearArrow, GAP, GAP);
    InflateRect(&nearLine, CLEAR, CLEAR);
    const PIECE *found = pieces.Find(text, [&](const PIECE &piece) {
        if (piece.arrowhead)
            return Overlap(nearArrow, piece.area);
        if (onLine || (care == LABEL_OBSTACLES::SIBLING_LINES && piece.from != from))
            return false;
        return piece.diagonal ? RectIntersectsSegment(nearLine, piece.a, piece.b) : Overlap(nearLine, piece.area);
    });
    if (!found)
        return false;
    met = found->area;
    const int by = found->arrowhead ? GAP : CLEAR;
    InflateRect(&met, by, by);
    return true;
}
