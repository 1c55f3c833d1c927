/*
 * Collects arrowheads and line segments as pieces, files them in a uniform grid, and answers
 * whether a label's text would come too near one. TakeLine gathers the pieces first, Build then
 * sizes the grid from all of them, and Meets walks the cells under the text. Each cell heads a
 * chain of links, and each link names a piece and the link filed before it, so a piece spanning
 * several cells has several links.
 */
#include "label_line_room.h"
#include "model/connection_line.h"
#include "model/line_label.h"
#include "model/sized_item.h"
#include "platform/win_math.h"
#include <algorithm>
#include <climits>

using namespace layout;

namespace {

constexpr int GAP = 4;   // between a text and a line, and an arrowhead
constexpr int CLEAR = 2; // between a text and another line passing by
constexpr uint32_t NONE = UINT32_MAX;

bool Overlap(const RECT &a, const RECT &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

void LABEL_LINE_ROOM::TakeLine(const CONNECTION_LINE &line)
{
    if (!line.attrs.IsVisible())
        return;
    const BOX *from = line.GetFromBox();
    RECT areas[2];
    for (int i = 0, n = ArrowheadAreas(line, areas); i < n; ++i)
        pieces.push_back({areas[i], {}, {}, from, true, false});
    const int type = line.attrs.LineType();
    auto segment = [this, from](POINT a, POINT b) {
        // The extra 1 gives a straight segment a width, which the strict comparisons in Overlap
        // need. A vertical line at x 50 covers 50 to 51: a text ending at 49 meets it once widened
        // by CLEAR, one ending at 48 does not.
        const RECT area{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
        pieces.push_back({area, a, b, from, false, a.x != b.x && a.y != b.y});
    };
    if (type == LINE_SLANTED) {
        segment(line.control[0], line.control[3]);
    } else if (type == LINE_RIGHT_ANGLED) {
        for (size_t i = 0; i + 1 < line.points.size(); ++i)
            segment(line.points[i], line.points[i + 1]);
    }
}

void LABEL_LINE_ROOM::Build()
{
    if (pieces.empty())
        return;
    bounds = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const PIECE &piece : pieces) {
        bounds.left = std::min(bounds.left, piece.area.left - GAP);
        bounds.top = std::min(bounds.top, piece.area.top - GAP);
        bounds.right = std::max(bounds.right, piece.area.right + GAP);
        bounds.bottom = std::max(bounds.bottom, piece.area.bottom + GAP);
    }
    // Cells no smaller than 256, and no more of them than two per piece.
    const int64_t width = int64_t(bounds.right) - bounds.left + 1, height = int64_t(bounds.bottom) - bounds.top + 1;
    // Doubling the side bounds the memory when few pieces lie far apart. With 10 pieces the limit
    // is 36 cells: for a width of 10001 and a height of 3001, side 256 gives 40 by 12, 512 gives
    // 20 by 6, and 1024 gives 10 by 3, which fits.
    const int64_t most = 2 * int64_t(pieces.size()) + 16;
    int64_t side = 256;
    while ((width / side + 1) * (height / side + 1) > most)
        side *= 2;
    cell = int(side);
    columns = int(width / side + 1);
    rows = int(height / side + 1);
    heads.assign(size_t(columns) * size_t(rows), NONE);
    links.reserve(pieces.size() * 2);
    for (uint32_t k = 0; k < pieces.size(); ++k) {
        RECT reach = pieces[k].area;
        // Filing under the widened area lets Meets look up the bare text rectangle and still reach
        // each piece within GAP of it. CLEAR must therefore not exceed GAP.
        InflateRect(&reach, GAP, GAP);
        int c0, r0, c1, r1;
        CellRange(reach, c0, r0, c1, r1);
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column) {
                uint32_t &head = heads[size_t(row) * size_t(columns) + size_t(column)];
                links.push_back({k, head});
                head = uint32_t(links.size() - 1);
            }
    }
}

bool LABEL_LINE_ROOM::CellRange(const RECT &r, int &column0, int &row0, int &column1, int &row1) const
{
    // The outputs stay unset on false. Build can ignore the result because the heads are already
    // assigned and each reach lies within the bounds.
    if (heads.empty() || r.right < bounds.left || r.left > bounds.right || r.bottom < bounds.top ||
        r.top > bounds.bottom)
        return false;
    auto at = [this](LONG v, LONG from, int count) {
        return int(std::clamp<int64_t>((int64_t(v) - from) / cell, 0, count - 1));
    };
    column0 = at(r.left, bounds.left, columns);
    column1 = at(r.right, bounds.left, columns);
    row0 = at(r.top, bounds.top, rows);
    row1 = at(r.bottom, bounds.top, rows);
    return true;
}

bool LABEL_LINE_ROOM::Meets(const LINE_LABEL &label, const RECT &text, int care, RECT &met) const
{
    int c0, r0, c1, r1;
    if (!CellRange(text, c0, r0, c1, r1))
        return false;
    // A text put on its line lies over lines by choice: only arrowheads count.
    const bool onLine = care >= LABEL_OBSTACLES::ARROWHEADS || (label.line && label.line->attrs.TextPosition() == 1);
    const BOX *from = label.line ? label.line->GetFromBox() : nullptr;
    RECT nearArrow = text, nearLine = text;
    InflateRect(&nearArrow, GAP, GAP);
    InflateRect(&nearLine, CLEAR, CLEAR);
    auto meets = [&](const PIECE &piece) {
        if (piece.arrowhead)
            return Overlap(nearArrow, piece.area);
        if (onLine || (care == LABEL_OBSTACLES::SIBLING_LINES && piece.from != from))
            return false;
        // The bounding area of a diagonal is mostly empty, so the segment itself is tested.
        return piece.diagonal ? RectIntersectsSegment(nearLine, piece.a, piece.b) : Overlap(nearLine, piece.area);
    };
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
            for (uint32_t k = heads[size_t(row) * size_t(columns) + size_t(column)]; k != NONE; k = links[k].before) {
                const PIECE &piece = pieces[links[k].piece];
                if (meets(piece)) {
                    // For a diagonal this is the box around the whole segment, not just the part
                    // near the text. The first piece found in cell order is reported, which need
                    // not be the nearest.
                    met = piece.area;
                    const int by = piece.arrowhead ? GAP : CLEAR;
                    InflateRect(&met, by, by);
                    return true;
                }
            }
    return false;
}
