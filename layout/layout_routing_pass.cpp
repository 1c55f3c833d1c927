// The routing pass after placement: the manual offsets move boxes and
// subtrees, the deployment tables lay out their lanes, and every line whose
// boxes moved, or that runs through a box it does not join, is routed again
// around the boxes now in its way; lines that share a track at a box are
// spread apart, and the goto connections are routed from scratch. Obstacle
// tests go through the box list's bucket grid, built once for the pass.
#include "layout_engine.h"
#include "layout_nodes.h"
#include "line_prefetch.h"
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include "model/prefetched_walk.h"
#include "model/deploy_table.h"
#include "model/line_router.h"
#include "model/point_list.h"
#include "platform/win_math.h"
#include <algorithm>
#include <array>

using namespace layout;

namespace {

// A line's route and the bits its rerouting changes, to put back.
struct KEPT_ROUTE {
    std::vector<POINT> points;
    LINE_ATTRS attrs;
    POINT bendA, bendB;
    uint8_t flags;

    void Restore(CONNECTION_LINE &line) const
    {
        line.points = points;
        line.attrs = attrs;
        line.bendA = bendA;
        line.bendB = bendB;
        // The other bits tell of the label, which keeps its state.
        line.flags = static_cast<uint8_t>((line.flags & ~CONNECTION_LINE::STARTS_IN_TO) |
                                          (flags & CONNECTION_LINE::STARTS_IN_TO));
        line.DropLabelLines();
    }
};

// A line may still run through a box it does not join: the branch
// compaction measures the boxes only over the levels both branches share,
// and a box moved right after a line's levels were evened out leaves them
// open.
bool RunsThroughBox(DIAGRAM_MODEL &model, const CONNECTION_LINE &line)
{
    return line.attrs.IsVisible() && !line.attrs.IsManualRoute() && line.points.size() >= 2 && line.GetToBox() &&
           model.PolylineHitsBoxes(line);
}

// What GotoSidesIn of the flow list answers for each goto line, read for
// all of them before any is routed (routing a goto line changes no flow
// line): first the flow lines at each goto line's boxes, one look-up after
// another so that their waits for memory overlap, then their end segments
// in a walk that fetches each line and its points ahead, where a look-up
// inside each route would wait for each in turn.
std::vector<uint8_t> FlowSidesAt(CONNECTION_LIST &flow, std::span<CONNECTION_LINE *const> gotoLines)
{
    // Each line found, with the bit its side goes to: 0 for the to-box, 4
    // for the from-box, plus 1 where the line ends at the box.
    std::vector<CONNECTION_LINE *> found;
    std::vector<uint8_t> how;
    std::vector<size_t> ends(gotoLines.size());
    // The goto lines' boxes lie anywhere: each box, then its place in the
    // flow lines' index, is fetched some lines ahead.
    auto fetchBoxes = [](const CONNECTION_LINE *line) {
        FetchBox(line->GetFromBox());
        FetchBox(line->GetToBox());
    };
    auto fetchIndex = [&flow](const CONNECTION_LINE *line) {
        flow.PrefetchLinesAt(line->GetToBox(), line->GetFromBox());
        flow.PrefetchLinesAt(line->GetFromBox(), line->GetToBox());
    };
    size_t i = 0;
    StagedPrefetchedWalk<16, 8, 4>(gotoLines, fetchBoxes, fetchIndex, [&](const CONNECTION_LINE *line) {
        const BOX *from = line->GetFromBox(), *to = line->GetToBox();
        if (from && to) // RouteGoto leaves a line without both boxes
            for (const auto &[box, shift] : {std::pair{to, 0}, std::pair{from, 4}}) {
                for (CONNECTION_LINE *starting : flow.LinesStartingAt(box)) {
                    found.push_back(starting);
                    how.push_back(uint8_t(shift));
                }
                for (CONNECTION_LINE *ending : flow.LinesEndingAt(box)) {
                    found.push_back(ending);
                    how.push_back(uint8_t(shift + 1));
                }
            }
        ends[i++] = found.size();
    });
    std::vector<uint8_t> side(found.size());
    size_t k = 0;
    PrefetchedPairWalk(std::span<CONNECTION_LINE *const>(found), FetchPoints, [&](const CONNECTION_LINE *line) {
        side[k] = uint8_t((how[k] & 1 ? line->LastSegmentSide() : line->FirstSegmentSide()) << (how[k] & 4));
        ++k;
    });
    std::vector<uint8_t> sides(gotoLines.size());
    for (size_t i = 0, j = 0; i < gotoLines.size(); ++i)
        for (; j < ends[i]; ++j)
            sides[i] |= side[j];
    return sides;
}

// Fetches ahead of the separation walk over the goto lines what it reads
// of the flow lines at a goto line's boxes (those that end at its to-box
// and start at its from-box): their look-up AHEAD * 2 lines ahead, which
// also asks for the lines found, and their points AHEAD lines ahead, once
// the lines are in the cache. The flow lines do not change in the walk.
class SEPARATION_FETCH {
public:
    SEPARATION_FETCH(CONNECTION_LIST &flowLines, std::span<CONNECTION_LINE *const> gotoLines)
        : flow(flowLines), lines(gotoLines)
    {
    }
    // Before goto line i is visited.
    void Before(size_t i)
    {
        if (i == 0)
            for (size_t k = 0; k < 2 * AHEAD; ++k)
                Find(k);
        Find(i + 2 * AHEAD);
        if (i + AHEAD < lines.size())
            for (const CONNECTION_LINE *line : found[(i + AHEAD) % RING])
                PrefetchAt(line->points.data());
    }

private:
    static constexpr size_t AHEAD = 3;
    static constexpr size_t RING = 2 * AHEAD + 1;

    void Find(size_t i)
    {
        if (i >= lines.size())
            return;
        std::vector<CONNECTION_LINE *> &at = found[i % RING];
        at.clear();
        if (const BOX *to = lines[i]->GetToBox())
            for (CONNECTION_LINE *line : flow.LinesEndingAt(to))
                at.push_back(line);
        if (const BOX *from = lines[i]->GetFromBox())
            for (CONNECTION_LINE *line : flow.LinesStartingAt(from))
                at.push_back(line);
        for (const CONNECTION_LINE *line : at)
            PrefetchAt(line);
    }

    CONNECTION_LIST &flow;
    std::span<CONNECTION_LINE *const> lines;
    std::vector<CONNECTION_LINE *> found[RING];
};

// Such a line is routed again around the boxes in its way, as a line whose
// box moved is; a line that finds no free way keeps its route. No box moves.
void RerouteAroundBoxes(DIAGRAM_MODEL &model, CONNECTION_LINE &line)
{
    const KEPT_ROUTE kept{line.points, line.attrs, line.bendA, line.bendB, line.flags};
    if (line.GetToBox()->TestParentKind() && line.GetList() == &model.flowConnections)
        line.RerouteToContinuation(0, 0);
    else
        line.RerouteAround(0, 0);
    if (model.PolylineHitsBoxes(line))
        kept.Restore(line);
    line.SetDefaultCurve();
}

// The arrowhead at a line's end needs a last segment at least this long.
constexpr int ARROW_ROOM = 8;

// A route that turns into its to-box closer to it than the arrowhead's
// room (its lane found beside another box's edge) has that lane moved off
// the box, with the bend before it, so that the last segment is long
// enough; unless the move would take it through a box.
void KeepArrowRoom(DIAGRAM_MODEL &model, CONNECTION_LINE &line)
{
    std::vector<POINT> &p = line.points;
    const size_t n = p.size();
    if (n < 3 || !line.GetToBox() || line.attrs.IsManualRoute())
        return;
    const RECT r = line.GetToBox()->GetBoundingRect();
    const POINT bend = p[n - 2], end = p[n - 1];
    const bool vertical = bend.x == end.x;
    if (!vertical && bend.y != end.y)
        return;
    const int along = vertical ? bend.y : bend.x;
    const int low = vertical ? r.top : r.left, high = vertical ? r.bottom : r.right;
    const int room = along < low ? low - along : along >= high ? along - high + 1 : ARROW_ROOM;
    if (room >= ARROW_ROOM)
        return;
    const int move = (along < low ? -1 : 1) * (ARROW_ROOM - room);
    // The lane before the bend runs across the last segment: it moves whole.
    const POINT before = p[n - 3];
    if (vertical ? before.y != bend.y : before.x != bend.x)
        return;
    const std::vector<POINT> kept = p;
    for (size_t i : {n - 3, n - 2})
        (vertical ? p[i].y : p[i].x) += move;
    const BOX *from = line.GetFromBox();
    const RECT start = from ? from->GetBoundingRect() : RECT{};
    if ((n == 3 && from && !PtInRect(&start, p[0])) || model.PolylineHitsBoxes(line))
        p = kept;
    else
        line.DropLabelLines();
}

// Whether a right-angled route turns back on itself somewhere.
bool TurnsBack(const std::vector<POINT> &route)
{
    for (size_t i = 0; i + 2 < route.size(); ++i) {
        const POINT u = route[i], v = route[i + 1], w = route[i + 2];
        if (int64_t(v.x - u.x) * (w.x - v.x) + int64_t(v.y - u.y) * (w.y - v.y) < 0)
            return true;
    }
    return false;
}

// The ways a goto line may take by free sides of its boxes: first the one
// RouteGoto planned (`planned`: its centre, the point beyond the side, the
// same at the to-box, its centre) with one bend between, then from the
// point beyond each free side of the from-box (or from its centre) around
// the boxes to the point beyond each free side of the to-box (or to its
// centre). `taken` as GotoSidesIn answers.
std::vector<std::vector<POINT>> FreeSideWays(DIAGRAM_MODEL &model, CONNECTION_LINE &line,
                                             const std::array<POINT, 4> &planned, unsigned taken)
{
    std::vector<std::vector<POINT>> ways;
    auto add = [&ways](std::initializer_list<POINT> points) {
        ways.emplace_back();
        for (const POINT q : points)
            if (ways.back().empty() || q != ways.back().back())
                ways.back().push_back(q);
    };
    const POINT f = planned[0], a = planned[1], b = planned[2], t = planned[3];
    if ((a.x == f.x || a.y == f.y) && (b.x == t.x || b.y == t.y))
        for (const POINT bend : {POINT{a.x, b.y}, POINT{b.x, a.y}})
            add({f, a, bend, b, t});
    const LINE_ROUTER router(line);
    const int d1 = model.settings.boxDistanceX, d2 = model.settings.boxDistanceY;
    auto beyond = [d1, d2](POINT c, int side, const BOX &box) {
        const POINT by = CONNECTION_LINE::SideOffset(side, box, d1, d2);
        return POINT{c.x + by.x, c.y + by.y};
    };
    // Side 4 stands for the centre.
    for (int out = 0; out <= 4; ++out)
        for (int in = 0; in <= 4; ++in) {
            if ((out < 4 && (taken >> 4 & (1u << out))) || (in < 4 && (taken & (1u << in))) || (out == 4 && in == 4))
                continue;
            const POINT from = out < 4 ? beyond(f, out, *line.GetFromBox()) : f;
            const POINT to = in < 4 ? beyond(t, in, *line.GetToBox()) : t;
            POINT_LIST around;
            router.RouteAroundTo(around, from, to);
            add({f});
            for (auto *q = static_cast<ROUTE_POINT *>(around.GetHead()); q; q = static_cast<ROUTE_POINT *>(q->GetNext()))
                if (POINT{q->x, q->y} != ways.back().back())
                    ways.back().push_back({q->x, q->y});
            if (ways.back().back() != t)
                ways.back().push_back(t);
        }
    return ways;
}

// A goto line whose route leaves its from-box (or enters its to-box) by a
// side another line takes there would run back along that line: it takes
// the first of its free-side ways that leaves and enters by free sides,
// is right-angled and clear of boxes. `taken` holds the sides the other
// lines take, as GotoSidesIn answers.
void LeaveByFreeSide(DIAGRAM_MODEL &model, CONNECTION_LINE &line, const std::array<POINT, 4> &planned, unsigned taken)
{
    const std::vector<POINT> &p = line.points;
    auto onFreeSides = [&line, taken] {
        return !(line.FirstSegmentSide() & (taken >> 4)) && !(line.LastSegmentSide() & taken & 0xF);
    };
    if (p.size() < 2 || line.attrs.IsManualRoute() || !line.GetFromBox() || !line.GetToBox() ||
        line.GetFromBox() == line.GetToBox() ||
        onFreeSides())
        return;
    const std::vector<POINT> kept = p;
    const RECT fromRect = line.GetFromBox()->GetBoundingRect(), toRect = line.GetToBox()->GetBoundingRect();
    // The ends as the separation left them.
    const std::array<POINT, 4> ends{p.front(), planned[1], planned[2], p.back()};
    for (std::vector<POINT> &way : FreeSideWays(model, line, ends, taken)) {
        bool slanted = false;
        for (size_t i = 0; i + 1 < way.size(); ++i)
            slanted = slanted || (way[i].x != way[i + 1].x && way[i].y != way[i + 1].y);
        if (slanted || way.size() < 3 || TurnsBack(way) || way.back() != kept.back() ||
            PtInRect(&fromRect, way[1]) || PtInRect(&toRect, way[way.size() - 2]) ||
            std::abs(way.back().x - way[way.size() - 2].x) + std::abs(way.back().y - way[way.size() - 2].y) < ARROW_ROOM)
            continue;
        line.points = std::move(way);
        if (onFreeSides() && !model.PolylineHitsBoxes(line)) {
            line.SetDefaultCurve();
            line.DropLabelLines();
            return;
        }
    }
    line.points = kept;
}

// From top to bottom (left to right) the boxes start below (right of) the
// edge: the top-level clusters move by the amount alone, which is kept in
// their branch offsets. True when they moved.
bool MoveOffTheEdge(DIAGRAM_MODEL &model, const RECT &bounds)
{
    const int orientation = model.settings.orientation;
    const int dy = orientation == 0 && bounds.top < 0 ? -bounds.top + 1 : 0;
    const int dx = orientation == 3 && bounds.left < 0 ? -bounds.left + 1 : 0;
    if (!dx && !dy)
        return false;
    model.ResetBit2All();
    for (BOX_NODE *node = model.treeRoot.firstChild; node; node = node->nextSibling)
        if (node->box)
            node->box->MoveBranchInClearedList(dx, dy);
    return true;
}

} // namespace

void LAYOUT_ENGINE::RoutingPass()
{
    // No flow line is marked: RouteLine cleared each line's mark.
    // One walk over the boxes applies their manual offsets (the placement
    // left no subtree mark set) and takes each box into the obstacle grid;
    // when a box moved, the grid is built again after the last move.
    BUCKET_GRID &grid = model->grid;
    grid.Start(*model);
    bool moved = false;
    for (BOX *box : model->Boxes()) {
        moved = ApplyManualOffset(box, true) || moved;
        grid.Take(*box);
    }
    const int orientation = model->settings.orientation;
    if (orientation == 0 || orientation == 3) {
        // The bounds of the boxes alone.
        const RECT bounds = moved ? model->BOX_LIST::GetBoundingRect() : grid.TakenBounds();
        moved = MoveOffTheEdge(*model, bounds) || moved;
    }
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(model->deployTables)) {
        table->LayoutHierarchy();
        moved = true;
    }
    if (moved)
        grid.Build(*model);
    else
        grid.Finish();
    // The rerouting leaves no flow line marked. The centring, between the
    // routing of the lines and this pass, may have moved every box.
    RerouteFlowLines(moved || model->IsCenteringOn());
    RerouteGotoLines();
    // The boxes may move on before the labels are placed: the grid leaves
    // the box list, which answers obstacle tests without it from now on.
    keptGrid.grid = std::move(grid);
    grid.FreeCells();
    keptGrid.valid = true;
    keptGrid.by = {0, 0};
    continuationLines.clear();
}

// The lines that run through a box are routed around it last, once every
// other step has given each line its route; a line's steps change only its
// own points. When no box moved since the lines were routed, no line is
// marked and every curve stands: only the lines into the box after a
// construct are rerouted, and the walk over all lines reads no box.
void LAYOUT_ENGINE::RerouteFlowLines(bool boxesMoved)
{
    std::vector<CONNECTION_LINE *> crossing;
    if (!boxesMoved) {
        CONNECTION_LIST &flow = model->flowConnections;
        RerouteContinuationLines();
        PrefetchedPairWalk(flow.Lines(), FetchPoints, [this, &crossing](CONNECTION_LINE *line) {
            if (RunsThroughBox(*model, *line))
                crossing.push_back(line);
        });
    } else {
        RerouteMovedLines(crossing);
    }
    for (CONNECTION_LINE *line : crossing)
        RerouteAroundBoxes(*model, *line);
}

// Without a move, Reroute of a line into the box after a construct only
// asks whether it runs through a box and then routes it to the
// continuation. What Reroute tests first (no pass mark; an If or Case
// from-box; a to-box that is its non-branch child) RouteLine found true
// when it took the line in this run, and nothing between changes the tree,
// the box kinds or a line's boxes, nor marks a line without moving a box:
// the tests are not repeated, which spares a visit of the to-box's node
// and its parent for each line.
void LAYOUT_ENGINE::RerouteContinuationLines()
{
    PrefetchedPairWalk(
        std::span<CONNECTION_LINE *const>(continuationLines), FetchPoints,
        [this](CONNECTION_LINE *line) {
            if (model->PolylineHitsBoxes(*line))
                line->RerouteToContinuation(0, 0);
        });
}

// After a move of boxes, one walk over the lines reroutes each line whose
// boxes moved and gives it its default curve (the reroute reads the box
// centres the curve last kept). The lines still marked then moved and are
// spread apart at their boxes, in list order, once every line has its new
// route; the lines into the box after an If or Case are joins and keep
// one end there, one arrow. The lines found in a box's way are added to
// crossing.
void LAYOUT_ENGINE::RerouteMovedLines(std::vector<CONNECTION_LINE *> &crossing)
{
    CONNECTION_LIST &flow = model->flowConnections;
    std::vector<CONNECTION_LINE *> moved;
    PrefetchedWalk(flow.Lines(), [this, &moved, &crossing](CONNECTION_LINE *line) {
        line->Reroute();
        line->SetDefaultCurve();
        if (line->attrs.HasPassMark())
            moved.push_back(line);
        else if (RunsThroughBox(*model, *line))
            crossing.push_back(line);
    });
    for (CONNECTION_LINE *line : moved) {
        if (!line->GetToBox() || !line->GetToBox()->TestParentKind())
            line->SeparateEnd(&flow);
        line->SeparateStart(&flow);
        line->attrs.SetPassMark(false);
        if (RunsThroughBox(*model, *line))
            crossing.push_back(line);
    }
}

void LAYOUT_ENGINE::RerouteGotoLines()
{
    CONNECTION_LIST &gotos = model->gotoConnections;
    const std::span<CONNECTION_LINE *const> lines = gotos.Lines();
    const std::vector<uint8_t> flowSides = FlowSidesAt(model->flowConnections, lines);
    std::vector<std::array<POINT, 4>> planned(lines.size());
    size_t next = 0;
    PrefetchedPairWalk(lines, FetchBoxesAndPoints, [&flowSides, &planned, &next](CONNECTION_LINE *line) {
        line->RouteGoto(flowSides[next]);
        if (line->points.size() == 4)
            std::copy(line->points.begin(), line->points.end(), planned[next].begin());
        ++next;
        line->ShiftStart(0, 0);
    });
    SEPARATION_FETCH fetch(model->flowConnections, lines);
    next = 0;
    std::vector<CONNECTION_LINE *> crossing;
    PrefetchedPairWalk(lines, FetchBoxesAndPoints, [this, &gotos, &fetch, &next, &crossing](CONNECTION_LINE *line) {
        fetch.Before(next++);
        for (CONNECTION_LIST *list : {&model->flowConnections, &gotos}) {
            line->SeparateEnd(list);
            line->SeparateStart(list);
        }
        line->SetDefaultCurve();
        if (RunsThroughBox(*model, *line))
            crossing.push_back(line);
    });
    // A goto line through a box is routed around it as a flow line is.
    for (CONNECTION_LINE *line : crossing)
        RerouteAroundBoxes(*model, *line);
    for (size_t i = 0; i < lines.size(); ++i)
        LeaveByFreeSide(*model, *lines[i], planned[i], flowSides[i] | lines[i]->GotoSidesIn(gotos));
    for (CONNECTION_LINE *line : lines)
        KeepArrowRoom(*model, *line);
}
