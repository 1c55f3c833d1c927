// The standard routes of the cluster kinds, drawn from the level bands once
// the boxes are placed: a bus below the head for the tree rows, a trunk for
// the pairs, lists and leaf groups, and the lines into the branches and the
// continuation of If and Case constructs. Each route runs from the from-box's
// centre to the to-box's centre; the line clips it at its boxes.
#include "layout_engine.h"
#include "layout_nodes.h"
#include "line_prefetch.h"
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include "model/prefetched_walk.h"
#include "route_points.h"

using namespace layout;

namespace {

// The line's two boxes with their tree nodes, or false when one is missing.
bool Ends(const CONNECTION_LINE *line, BOX *&p, BOX *&q)
{
    p = line->GetFromBox();
    q = line->GetToBox();
    return p && q && p->treeNode && q->treeNode;
}

bool IsConstructHead(const BOX &box)
{
    return box.attributes.constructType == BOX_IF || box.attributes.constructType == BOX_CASE;
}

void Finish(CONNECTION_LINE *line, ROUTE_POINTS &route)
{
    route.StoreIn(*line);
}

// Starts a route that records its bends.
void BeginFitted(CONNECTION_LINE *line, ROUTE_POINTS &route, POINT start)
{
    line->ResetRoute();
    line->attrs.SetStartFitted(true);
    route.Add(start.x, start.y);
}

} // namespace

void LAYOUT_ENGINE::FillRoutingTable()
{
    for (int k = 0; k < KIND_COUNT; ++k)
        routeTable[k] = &LAYOUT_ENGINE::RouteTreeBus;
    routeTable[2] = &LAYOUT_ENGINE::RoutePairsLeft;
    routeTable[3] = &LAYOUT_ENGINE::RoutePairsRight;
    for (int k : {4, 5, 7, 8})
        routeTable[k] = &LAYOUT_ENGINE::RouteVerticalList;
    routeTable[6] = &LAYOUT_ENGINE::RouteLeafGroups;
    for (int k = 9; k <= 32; ++k)
        if (k < 24 || k > 26)
            routeTable[k] = &LAYOUT_ENGINE::RouteBranches;
}

int LAYOUT_ENGINE::BusOf(int level)
{
    return levels.At(level)->bottom + vs / 2;
}

int LAYOUT_ENGINE::AboveOf(int level)
{
    return levels.At(level)->top - vs / 2;
}

int LAYOUT_ENGINE::DeepestAssistant(const BOX_NODE *head)
{
    const auto [known, added] = assistantDepths.try_emplace(head, -1);
    if (added && HasAssistantChild(head))
        known->second = MaxAssistantDepth(head);
    return known->second;
}

int LAYOUT_ENGINE::StartBus(ROUTE_POINTS &route, const BOX *head)
{
    int b = BusOf(head->treeNode->depth);
    route.Add(head->x, b);
    const int deepest = DeepestAssistant(head->treeNode);
    if (deepest >= 0) {
        b = BusOf(deepest);
        route.Add(head->x, b);
    }
    return b;
}

void LAYOUT_ENGINE::RouteAllFlowLines()
{
    assistantDepths.clear();
    continuationLines.clear();
    PrefetchedChainWalk(model->flowConnections.Lines(), FetchBoxesAndPoints, FetchNodes,
                        [this](CONNECTION_LINE *line) { RouteLine(line); });
    assistantDepths.clear();
}

void LAYOUT_ENGINE::RouteLine(CONNECTION_LINE *line)
{
    const BOX *from = line->GetFromBox(), *to = line->GetToBox();
    if (!line->attrs.IsManualRoute()) {
        const int kind = from ? from->attributes.GetLayoutClusterKind() : 0;
        (this->*routeTable[kind])(line);
    }
    line->SetDefaultCurve();
    line->TakeTextFromBranchBox();
    if (from && to && IsConstructHead(*from) && to->TestParentKind())
        continuationLines.push_back(line);
    // The routing pass starts with no flow line marked; nothing between
    // this walk and the pass marks a line, so the walk clears the marks
    // where the pass would walk every line again for them.
    line->attrs.SetPassMark(false);
}

// Down from the head to the bus below its level, along the bus, and down
// into the child; a child further down records the bends at the bus.
void LAYOUT_ENGINE::RouteTreeBus(CONNECTION_LINE *line)
{
    BOX *p, *q;
    if (!Ends(line, p, q))
        return;
    if (IsAssistant(q->treeNode)) {
        RouteToAssistant(line);
        return;
    }
    if (q->TestParentKind()) {
        RouteToContinuation(line);
        return;
    }
    line->ResetRoute();
    const int dp = p->treeNode->depth, dq = q->treeNode->depth;
    ROUTE_POINTS route;
    route.Add(p->x, p->y);
    int b = BusOf(dp);
    route.Add(p->x, b);
    if (dq - dp > 1) {
        line->attrs.SetStartFitted(true);
        line->bendA = {p->x, b};
        const int deepest = DeepestAssistant(p->treeNode);
        if (deepest >= 0) {
            b = BusOf(deepest);
            route.Add(p->x, b);
        }
        line->bendB = {p->x, b};
        route.Add(q->x, b);
        b = AboveOf(dq);
        route.Add(q->x, b);
    } else if (p->x != q->x) {
        route.Add(q->x, b);
    }
    route.Add(q->x, b);
    route.Add(q->x, q->y);
    route.StoreIn(*line, true);
}

// Down from the head beside the assistant, into it from the side.
void LAYOUT_ENGINE::RouteToAssistant(CONNECTION_LINE *line)
{
    BOX *p, *q;
    if (!Ends(line, p, q))
        return;
    ROUTE_POINTS route;
    BeginFitted(line, route, {p->x, p->y});
    const int b = BusOf(p->treeNode->depth);
    route.Add(p->x, b);
    line->bendA = {p->x, b};
    route.Add(p->x, q->y);
    line->bendB = {p->x, q->y};
    route.Add(q->x, q->y);
    Finish(line, route);
}

// Into the box after an If or Case construct, from above its level.
void LAYOUT_ENGINE::RouteToContinuation(CONNECTION_LINE *line)
{
    BOX *p, *q;
    if (!Ends(line, p, q))
        return;
    line->ResetRoute();
    const int dp = p->treeNode->depth, dq = q->treeNode->depth;
    ROUTE_POINTS route;
    route.Add(p->x, p->y);
    if (dq - dp > 1)
        route.Add(p->x, BusOf(dp));
    route.Add(p->x, AboveOf(dq));
    route.Add(q->x, AboveOf(dq));
    route.Add(q->x, q->y);
    Finish(line, route);
}

// The ends of a line that runs along a trunk or a column; false when it has
// no ends or was routed otherwise: a child without a place on the trunk
// takes the tree bus, an assistant its own route. The kinds differ in which
// of the two they ask first.
bool LAYOUT_ENGINE::TrunkEnds(CONNECTION_LINE *line, BOX *&p, BOX *&q, bool assistantFirst)
{
    if (!Ends(line, p, q))
        return false;
    const bool assistant = IsAssistant(q->treeNode);
    const bool onBus = q->treeNode->layoutValue == 0;
    if (assistant && (assistantFirst || !onBus)) {
        RouteToAssistant(line);
        return false;
    }
    if (onBus) {
        RouteTreeBus(line);
        return false;
    }
    return true;
}

// Down the trunk between the pairs and into a child from its side (the
// odd last child on the trunk from above).
void LAYOUT_ENGINE::RoutePairsLeft(CONNECTION_LINE *line)
{
    BOX *p, *q;
    if (!TrunkEnds(line, p, q, false))
        return;
    const int t = q->treeNode->layoutValue;
    ROUTE_POINTS route;
    line->ResetRoute();
    route.Add(p->x, p->y);
    const int b = StartBus(route, p);
    if (p->x != t)
        route.Add(t, b);
    line->attrs.SetStartFitted(true);
    line->bendA = {t, b};
    const int f = q->x == t ? AboveOf(q->treeNode->depth) : q->y;
    route.Add(t, f);
    line->bendB = {t, f};
    route.Add(q->x, q->y);
    Finish(line, route);
}

// Down the trunk and into a child from above its level.
void LAYOUT_ENGINE::RoutePairsRight(CONNECTION_LINE *line)
{
    BOX *p, *q;
    if (!TrunkEnds(line, p, q, false))
        return;
    const int t = q->treeNode->layoutValue;
    const int dp = p->treeNode->depth, dq = q->treeNode->depth;
    ROUTE_POINTS route;
    line->ResetRoute();
    route.Add(p->x, p->y);
    const int b = StartBus(route, p);
    if (p->x != t)
        route.Add(t, b);
    line->attrs.SetStartFitted(true);
    line->bendA = {t, b};
    const int f = dq - dp > 1 ? AboveOf(dq) : b;
    route.Add(t, f);
    line->bendB = {t, f};
    if (q->x != t)
        route.Add(q->x, f);
    route.Add(q->x, q->y);
    Finish(line, route);
}

// The end of a route that comes down a line at x = bend.x from the bend and
// turns into the child's side: both bends remembered.
void LAYOUT_ENGINE::EnterFromSide(CONNECTION_LINE *line, ROUTE_POINTS &route, POINT bend, const BOX *q)
{
    line->bendA = bend;
    route.Add(bend.x, q->y);
    line->bendB = {bend.x, q->y};
    route.Add(q->x, q->y);
    Finish(line, route);
}

// Down the line beside the column and into a child from its side. Kinds 7
// and 8 stand the head over the line.
void LAYOUT_ENGINE::RouteVerticalList(CONNECTION_LINE *line)
{
    BOX *p, *q;
    if (!TrunkEnds(line, p, q, true))
        return;
    const int kind = ClusterKind(p->treeNode);
    const bool overLine = kind == 7 || kind == 8;
    const int t = q->treeNode->layoutValue;
    const int deepest = DeepestAssistant(p->treeNode);
    const int s = overLine && deepest < 0 ? t : p->x;
    ROUTE_POINTS route;
    BeginFitted(line, route, {s, p->y});
    int b = BusOf(p->treeNode->depth);
    route.Add(s, b);
    if (deepest >= 0) {
        b = BusOf(deepest);
        route.Add(s, b);
        if (overLine)
            route.Add(t, b);
    }
    if (!overLine)
        route.Add(t, b);
    EnterFromSide(line, route, {t, b}, q);
}

// Along the column of a leaf group, on the side the group is aligned to,
// and into the leaf from that side.
void LAYOUT_ENGINE::RouteLeafGroups(CONNECTION_LINE *line)
{
    BOX *p, *q;
    if (!TrunkEnds(line, p, q, true))
        return;
    ROUTE_POINTS route;
    BeginFitted(line, route, {p->x, p->y});
    const int b = StartBus(route, p);
    const bool rightAligned = q->treeNode->flags & BOX_NODE::LAYOUT_MARK;
    const int t = rightAligned ? q->x + q->width + hs / 2 : q->x - hs / 2 - q->width;
    route.Add(t, b);
    EnterFromSide(line, route, {t, b}, q);
}
