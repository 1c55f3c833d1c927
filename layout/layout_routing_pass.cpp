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
#include "platform/win_math.h"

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
// another so that their waits for memory overlap, then their first
// segments in a walk that fetches each line and its points ahead, where a
// look-up inside each route would wait for each in turn.
std::vector<uint8_t> FlowSidesAt(CONNECTION_LIST &flow, std::span<CONNECTION_LINE *const> gotoLines)
{
    std::vector<CONNECTION_LINE *> found;
    std::vector<size_t> startsEnd(gotoLines.size()), endsEnd(gotoLines.size());
    // The goto lines' boxes lie anywhere: each box, then its place in the
    // flow lines' index, is fetched some lines ahead.
    auto fetchBoxes = [](const CONNECTION_LINE *line) {
        FetchBox(line->GetFromBox());
        FetchBox(line->GetToBox());
    };
    auto fetchIndex = [&flow](const CONNECTION_LINE *line) { flow.PrefetchLinesAt(line->GetToBox(), line->GetFromBox()); };
    size_t i = 0;
    StagedPrefetchedWalk<16, 8, 4>(gotoLines, fetchBoxes, fetchIndex, [&](const CONNECTION_LINE *line) {
        const BOX *from = line->GetFromBox(), *to = line->GetToBox();
        const bool routed = from && to; // RouteGoto leaves a line without both boxes
        if (routed)
            for (CONNECTION_LINE *starting : flow.LinesStartingAt(to))
                found.push_back(starting);
        startsEnd[i] = found.size();
        if (routed)
            for (CONNECTION_LINE *ending : flow.LinesEndingAt(from))
                found.push_back(ending);
        endsEnd[i++] = found.size();
    });
    std::vector<uint8_t> side(found.size());
    size_t k = 0;
    PrefetchedPairWalk(std::span<CONNECTION_LINE *const>(found), FetchPoints,
                       [&side, &k](const CONNECTION_LINE *line) { side[k++] = line->FirstSegmentSide(); });
    std::vector<uint8_t> sides(gotoLines.size());
    for (size_t i = 0, j = 0; i < gotoLines.size(); ++i) {
        for (; j < startsEnd[i]; ++j)
            sides[i] |= side[j];
        for (; j < endsEnd[i]; ++j)
            sides[i] |= uint8_t(side[j] << 4);
    }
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
    size_t next = 0;
    PrefetchedPairWalk(lines, FetchBoxesAndPoints, [&flowSides, &next](CONNECTION_LINE *line) {
        line->RouteGoto(flowSides[next++]);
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
    for (CONNECTION_LINE *line : lines)
        KeepArrowRoom(*model, *line);
}
