// The shown lines as the texts of lines must keep clear of them: the
// segments of every shown line (a text may not lie over one) and the
// arrowheads at their ends (a text keeps its gap from one, as from its
// line). Kept in grid cells so that a text looks only at what is near it.
#pragma once
#include "cell_chains.h"
#include "model/line_label.h"

class BOX;
class CONNECTION_LINE;

namespace layout {

class LABEL_LINE_ROOM {
public:
    // Takes the line's segments (the point array of a right-angled line,
    // the straight way of a slanted one; a curve only by its arrowheads).
    void TakeLine(const CONNECTION_LINE &line);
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
    void Take(const PIECE &piece);
    CELL_CHAINS<PIECE> pieces;
};

} // namespace layout
