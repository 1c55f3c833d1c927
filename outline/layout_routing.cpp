// Routing after placement: each flow line by the routing callback of its
// from-box's cluster kind, then the routing pass after the manual offsets
// have moved boxes.
// FIXME: the routing callbacks of the other kinds, the rerouting around the
// boxes in the way and the spreading of shared tracks come with the
// connection routing; until then every kind routes as a bus, and a line
// whose boxes an offset moved is routed again by its callback.
#include "layout_engine.h"
#include "layout_nodes.h"
#include "document/diagram_model.h"
#include "model/connection_line.h"
#include "model/deploy_table.h"
#include "model/point_list.h"

using namespace layout;

int LAYOUT_ENGINE::BusOf(int level)
{
    return levels.At(level)->bottom + vs / 2;
}

int LAYOUT_ENGINE::AboveOf(int level)
{
    return levels.At(level)->top - vs / 2;
}

bool LAYOUT_ENGINE::HasAssistants(const BOX_NODE *head)
{
    const auto [known, added] = assistantHeads.try_emplace(head, false);
    if (added)
        known->second = head->HasAssistantChild();
    return known->second;
}

void LAYOUT_ENGINE::RouteAllFlowLines()
{
    assistantHeads.clear();
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(model->flowConnections))
        RouteLine(line);
}

void LAYOUT_ENGINE::RouteLine(CONNECTION_LINE *line)
{
    if (!line->attrs.IsManualRoute()) {
        const BOX *from = line->GetFromBox();
        const int kind = from ? from->attributes.GetLayoutClusterKind() : 0;
        (this->*routeTable[kind])(line);
    }
    line->SetDefaultCurve();
    line->TakeTextFromBranchBox();
}

// A bus below the head's level joins the head to its children.
void LAYOUT_ENGINE::RouteTreeBus(CONNECTION_LINE *line)
{
    BOX *p = line->GetFromBox(), *q = line->GetToBox();
    if (!p || !q || !p->treeNode || !q->treeNode)
        return;
    if (q->treeNode->IsAssistant()) {
        RouteToAssistant(line);
        return;
    }
    if (q->TestParentKind()) {
        RouteToContinuation(line);
        return;
    }
    line->ResetRoute();
    const int dp = p->treeNode->depth, dq = q->treeNode->depth;
    POINT_LIST route;
    route.AddPoint(p->x, p->y);
    int b = BusOf(dp);
    route.AddPoint(p->x, b);
    if (dq - dp > 1) {
        line->attrs.SetStartFitted(true);
        line->bendA = {p->x, b};
        if (HasAssistants(p->treeNode)) {
            b = BusOf(p->treeNode->MaxAssistantDepth());
            route.AddPoint(p->x, b);
        }
        line->bendB = {p->x, b};
        route.AddPoint(q->x, b);
        b = AboveOf(dq);
        route.AddPoint(q->x, b);
    } else if (p->x != q->x) {
        route.AddPoint(q->x, b);
    }
    route.AddPoint(q->x, b);
    route.AddPoint(q->x, q->y);
    route.RemoveDuplicates(false);
    line->SetPoints(route, LINE_RIGHT_ANGLED);
}

// Down from the head beside the assistant, into it from the side.
void LAYOUT_ENGINE::RouteToAssistant(CONNECTION_LINE *line)
{
    BOX *p = line->GetFromBox(), *q = line->GetToBox();
    if (!p || !q || !p->treeNode)
        return;
    line->ResetRoute();
    line->attrs.SetStartFitted(true);
    const int b = BusOf(p->treeNode->depth);
    POINT_LIST route;
    route.AddPoint(p->x, p->y);
    route.AddPoint(p->x, b);
    line->bendA = {p->x, b};
    route.AddPoint(p->x, q->y);
    line->bendB = {p->x, q->y};
    route.AddPoint(q->x, q->y);
    line->SetPoints(route, LINE_RIGHT_ANGLED);
}

// Into the box after an If or Case construct, from above its level.
void LAYOUT_ENGINE::RouteToContinuation(CONNECTION_LINE *line)
{
    BOX *p = line->GetFromBox(), *q = line->GetToBox();
    if (!p || !q || !p->treeNode || !q->treeNode)
        return;
    line->ResetRoute();
    const int dp = p->treeNode->depth, dq = q->treeNode->depth;
    POINT_LIST route;
    route.AddPoint(p->x, p->y);
    if (dq - dp > 1)
        route.AddPoint(p->x, BusOf(dp));
    route.AddPoint(p->x, AboveOf(dq));
    route.AddPoint(q->x, AboveOf(dq));
    route.AddPoint(q->x, q->y);
    line->SetPoints(route, LINE_RIGHT_ANGLED);
}

void LAYOUT_ENGINE::RoutingPass()
{
    CONNECTION_LIST &flow = model->flowConnections;
    flow.SetPassMarkAll(false);
    // The placement left no subtree mark set.
    for (BOX *box : model->Boxes())
        ApplyManualOffset(box, true);
    const int orientation = model->settings.orientation;
    if (orientation == 0 || orientation == 3) {
        const RECT bounds = model->BOX_LIST::GetBoundingRect(); // of the boxes alone
        const int dy = orientation == 0 && bounds.top < 0 ? -bounds.top + 1 : 0;
        const int dx = orientation == 3 && bounds.left < 0 ? -bounds.left + 1 : 0;
        if (dx || dy) {
            // The top-level clusters move by the amount alone; it is kept in
            // their branch offsets.
            model->ResetBit2All();
            for (BOX_NODE *node = model->treeRoot.firstChild; node; node = node->nextSibling)
                if (node->box)
                    node->box->MoveBranchInClearedList(dx, dy);
        }
    }
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(model->deployTables))
        table->LayoutHierarchy();
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(flow))
        if (line->attrs.HasPassMark() && !line->attrs.IsManualRoute() && line->GetPointCount() > 0)
            RouteLine(line);
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(flow))
        line->SetDefaultCurve();
    flow.SetPassMarkAll(false);
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(model->gotoConnections))
        line->RouteGoto();
}
