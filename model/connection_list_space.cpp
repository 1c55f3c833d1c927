// Shifting the lines of a box that moved because space was inserted or
// removed at a position: what lies beyond the space moves with it, and a
// line end that stayed behind gets a bend so that the line stays joined.
#include "box.h"
#include "connection_line.h"
#include "connection_list.h"

static bool HasMoveMark(const BOX *box)
{
    return box && box->attributes.HasMoveMark();
}

static void Move(POINT &p, int dx, int dy)
{
    p.x += dx;
    p.y += dy;
}

// A line between two moved boxes moves whole, manual route or not.
static void OffsetWhole(CONNECTION_LINE &line, int dx, int dy)
{
    const bool manual = line.attrs.IsManualRoute();
    line.attrs.SetManualRoute(false);
    line.OffsetBy(dx, dy);
    line.attrs.SetManualRoute(manual);
}

// The threshold beyond which the line's points move: the other box's right
// (bottom) edge when the moved corner lies before it and space grows.
static POINT Threshold(const BOX *other, int c, int b, int dx, int dy)
{
    if (!other)
        return {c, b};
    const RECT r = other->GetBoundingRect();
    return {c < r.right && dx > 0 ? r.right : c, b < r.bottom && dy > 0 ? r.bottom : b};
}

void CONNECTION_LIST::ShiftStartLine(CONNECTION_LINE &line, BOX *box, int c, int b, int dx, int dy)
{
    std::vector<POINT> &pts = line.points;
    if (HasMoveMark(box) && HasMoveMark(line.GetToBox())) {
        OffsetWhole(line, dx, dy);
    } else if (!pts.empty()) {
        const POINT threshold = Threshold(line.GetToBox(), c, b, dx, dy);
        const POINT first = pts.front();
        line.ShiftBeyond(threshold.x, threshold.y, dx, dy);
        if (pts.front() == first) {
            Move(pts.front(), dx, dy);
            if (pts.size() >= 2) {
                POINT second = pts[1];
                Move(second, dx, dy);
                const bool staysStraight = pts.size() >= 3 && ((dy == 0 && second.y == pts[2].y) ||
                                                               (dx == 0 && second.x == pts[2].x));
                if (staysStraight)
                    pts[1] = second;
                else
                    pts.insert(pts.begin() + 1, second);
            }
        }
    }
    line.attrs.SetPassMark(true);
}

void CONNECTION_LIST::ShiftEndLine(CONNECTION_LINE &line, BOX *box, int c, int b, int dx, int dy)
{
    std::vector<POINT> &pts = line.points;
    if (HasMoveMark(box) && HasMoveMark(line.GetFromBox())) {
        OffsetWhole(line, dx, dy);
    } else if (!pts.empty()) {
        const POINT threshold = Threshold(line.GetFromBox(), c, b, dx, dy);
        const POINT last = pts.back();
        line.ShiftBeyond(threshold.x, threshold.y, dx, dy);
        if (pts.back() == last) {
            POINT moved = last;
            Move(moved, dx, dy);
            pts.push_back(moved);
        }
    }
    line.attrs.SetPassMark(true);
}

void CONNECTION_LIST::ShiftForSpace(BOX *box, int x, int y, int dx, int dy)
{
    if (!box)
        return;
    const RECT r = box->GetBoundingRect();
    int c = r.left, b = r.top;
    if (dx == 0) {
        c = 0;
        b = std::min(y, b);
    }
    if (dy == 0) {
        b = 0;
        c = std::min(x, c);
    }
    for (CONNECTION_LINE *line : LinesStartingAt(box))
        if (!line->attrs.HasPassMark())
            ShiftStartLine(*line, box, c, b, dx, dy);
    for (CONNECTION_LINE *line : LinesEndingAt(box))
        if (!line->attrs.HasPassMark())
            ShiftEndLine(*line, box, c, b, dx, dy);
}
