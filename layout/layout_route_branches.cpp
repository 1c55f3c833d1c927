// The lines that leave an If or Case head: into a branch beside or below
// the head, and down to the continuation, passing a lone branch that stands
// in the way.
#include "layout_engine.h"
#include "layout_nodes.h"
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include "route_points.h"
#include "platform/win_math.h"
#include <algorithm>
#include <cstdlib>

using namespace layout;

namespace {

// The head's only branch child when the head has exactly one, else null.
BOX_NODE *OnlyBranch(const BOX_NODE *head)
{
    BOX_NODE *branch = FirstChildOfBranch(head, 1);
    return branch && !NextSiblingOfBranch(branch, 1) ? branch : nullptr;
}

} // namespace

void LAYOUT_ENGINE::RouteBranches(CONNECTION_LINE *line)
{
    BOX *p = line->GetFromBox(), *q = line->GetToBox();
    if (!p || !q || !p->treeNode || !q->treeNode)
        return;
    if (!p->treeNode->HasChild(q->treeNode)) {
        RouteTreeBus(line);
        return;
    }
    line->ResetRoute();
    RECT rp = p->GetRect();
    const RECT rq = q->GetRect();
    const int dp = p->treeNode->depth, dq = q->treeNode->depth;
    ROUTE_POINTS route;
    route.Add(p->x, p->y);
    if (p->x == q->x) {
        // Straight below: the continuation passes a lone branch on its way.
        int x = q->x;
        const BOX_NODE *branch = nullptr;
        if (!q->attributes.IsBranchChild() && ClusterKind(p->treeNode) > 12 && dq - dp > 1) {
            branch = OnlyBranch(p->treeNode);
            if (branch && (!branch->box || branch->box->x != p->x))
                branch = nullptr;
        }
        if (branch) {
            x = std::max(p->treeNode->GetBranchRect().right, rp.right) + hs / 2;
            route.Add(x, p->y);
            rp = branch->box->GetRect();
        }
        route.Add(x, rp.bottom + vs / 2);
        const int e = dq - dp > 1 ? rq.top - vs / 2 : rp.bottom + vs / 2;
        route.Add(x, e);
        if (branch)
            route.Add(q->x, e);
    } else if (p->y == q->y) {
        // Beside the head on its row.
        const int g = p->x < q->x ? rp.right + hs / 2 : rp.left - hs / 2;
        route.Add(g, p->y);
        const int m = g < q->x ? rq.left - hs / 2 : rq.right + hs / 2;
        route.Add(m, p->y);
    } else if (dq == dp) {
        const bool level = PtInRect(&rq, {q->x, p->y});
        if (!level && std::min(std::abs(rq.top - p->y), std::abs(p->y - rq.bottom)) < vs / 2) {
            // So short a drop onto the branch would run along its edge and
            // leave its arrowhead no room: the line turns in the gap before
            // the branch and enters it from the side, level with its centre.
            const int m = p->x < q->x ? rq.left - hs / 2 : rq.right + hs / 2;
            route.Add(m, p->y);
            route.Add(m, q->y);
        } else {
            route.Add(q->x, p->y);
            if (level) {
                route.StoreIn(*line);
                return;
            }
        }
    } else {
        // Out of the head's side and down onto the branch from above.
        const int h = p->x < q->x ? rp.right + hs / 2 : rp.left - hs / 2;
        route.Add(h, p->y);
        route.Add(q->x, p->y);
        route.Add(q->x, rq.top - vs / 2);
    }
    route.Add(q->x, q->y);
    route.StoreIn(*line);
}
