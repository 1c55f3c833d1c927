// The shown lines as the texts of lines must keep clear of them: the
// segments of every shown line (a text may not lie over one) and the
// arrowheads at their ends (a text keeps its gap from one, as from its
// line). Kept in the cells of a grid over all of them, so that a text looks
// only at what is near it.
#pragma once
#include "platform/win_types.h"
#include <cstdint>
#include <vector>

class BOX;
class CONNECTION_LINE;
class LINE_LABEL;

namespace layout {

class LABEL_LINE_ROOM {
public:
    // Takes the line's segments (the point array of a right-angled line,
    // the straight way of a slanted one; a curve only by its arrowheads).
    void TakeLine(const CONNECTION_LINE &line);
    // Files what was taken into the cells; before the first Meets.
    void Build();
    // Whether an arrowhead or a segment that `care` names (as
    // LABEL_OBSTACLES::LineBlocker) lies too near the label's block at
    // `text`, and the area in the way (widened by the gap it asks).
    bool Meets(const LINE_LABEL &label, const RECT &text, int care, RECT &met) const;

private:
    struct PIECE {
        RECT area; // the segment's pixels, or the arrowhead's box
        POINT a, b;
        const BOX *from; // the box the line leaves
        bool arrowhead, diagonal;
    };
    // The cells a rectangle covers, clamped to the grid.
    bool CellRange(const RECT &r, int &column0, int &row0, int &column1, int &row1) const;

    std::vector<PIECE> pieces;
    RECT bounds{};        // of all pieces' reach
    int cell = 256;       // the cells' side
    int columns = 0, rows = 0;
    std::vector<uint32_t> heads; // per cell: the last link filed there
    struct LINK {
        uint32_t piece, before;
    };
    std::vector<LINK> links;
};

} // namespace layout
