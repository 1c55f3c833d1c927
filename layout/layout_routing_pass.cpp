// The routing pass after placement: the manual offsets move boxes and
// subtrees, the deployment tables lay out their lanes, and every line whose
// boxes moved is routed again around the boxes now in its way; lines that
// share a track at a box are spread apart, and the goto connections are
// routed from scratch. Obstacle tests go through the box list's bucket grid,
// built once for the pass.
#include "layout_engine.h"
#include "layout_nodes.h"
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include "model/deploy_table.h"

using namespace layout;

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
    model->grid.Build(*model);
    RerouteFlowLines();
    flow.SetPassMarkAll(false);
    RerouteGotoLines();
    model->grid.FreeCells();
}

void LAYOUT_ENGINE::RerouteFlowLines()
{
    CONNECTION_LIST &flow = model->flowConnections;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(flow))
        line->Reroute();
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(flow)) {
        if (!line->attrs.HasPassMark())
            continue;
        line->SeparateEnd(&flow);
        line->SeparateStart(&flow);
    }
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(flow))
        line->SetDefaultCurve();
}

void LAYOUT_ENGINE::RerouteGotoLines()
{
    CONNECTION_LIST &gotos = model->gotoConnections;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(gotos)) {
        line->RouteGoto();
        line->ShiftStart(0, 0);
    }
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(gotos)) {
        for (CONNECTION_LIST *list : {&model->flowConnections, &gotos}) {
            line->SeparateEnd(list);
            line->SeparateStart(list);
        }
        line->SetDefaultCurve();
    }
}
