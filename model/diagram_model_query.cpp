// The model's questions over all its lists: extents, hit tests, empty
// areas, the items of the page grid, and whether gluing is possible.
#include "diagram_model.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "model/deploy_table.h"
#include "model/diagram_title.h"
#include "model/free_object.h"
#include "model/lane_label.h"
#include "model/owned_link_list.h"
#include "document_link.h"
#include "prefetched_walk.h"
#include <algorithm>

namespace {

// The walks below take a visitor of each item's rectangle; they are
// templates, so that the visit of each of many thousands of items is no
// call through a pointer.

template <class VISIT>
void VisitSized(OBJ_LIST &list, VISIT &visit)
{
    for (auto *item : Elements<SIZED_ITEM>(list))
        visit(item->GetBoundingRect());
}

// Over the list's array, each line fetched a few places ahead.
template <class VISIT>
void VisitLines(CONNECTION_LIST &list, bool visibleOnly, VISIT &visit)
{
    PrefetchedWalk(list.Lines(), [&](const CONNECTION_LINE *line) {
        if (!visibleOnly || line->attrs.IsVisible())
            visit(GetConnectionBounds(*line));
    });
}

// The items besides the boxes and the flow and goto lines.
template <class VISIT>
void VisitObjectRects(DIAGRAM_MODEL &model, VISIT &visit)
{
    VisitSized(model.freeObjects, visit);
    VisitSized(model.freeObjects2, visit);
    VisitSized(model.deployTables, visit);
    VisitSized(model.titles, visit);
    VisitLines(model.drawingLines, false, visit);
}

// Every item the extent and the bounding rectangle take in.
template <class VISIT>
void VisitDiagramRects(DIAGRAM_MODEL &model, VISIT &&visit)
{
    PrefetchedWalk(model.Boxes(), [&](const BOX *box) {
        if (box->attributes.IsVisible())
            visit(box->GetBoundingRect());
    });
    VisitObjectRects(model, visit);
    VisitLines(model.flowConnections, true, visit);
    VisitLines(model.gotoConnections, false, visit);
}

bool AnyIntersects(OBJ_LIST &list, const RECT &rect)
{
    for (DIAGRAM_ITEM *item : Elements<DIAGRAM_ITEM>(list))
        if (item->IntersectsRect(rect))
            return true;
    return false;
}

// A sized stand-in for the page-grid area, to which touching is tested.
class AREA_ITEM : public SIZED_ITEM {
public:
    AREA_ITEM(int width, int height) : SIZED_ITEM(ITEM_NONE, 0, 0, width, height) {}
};

} // namespace

void DIAGRAM_MODEL::GetExtent(int &width, int &height)
{
    width = height = 0;
    VisitDiagramRects(*this, [&](const RECT &r) {
        width = std::max(width, int(r.right));
        height = std::max(height, int(r.bottom));
    });
}

void DIAGRAM_MODEL::GetObjectExtent(int &width, int &height)
{
    width = height = 0;
    auto take = [&](const RECT &r) {
        width = std::max(width, int(r.right));
        height = std::max(height, int(r.bottom));
    };
    VisitObjectRects(*this, take);
}

// Starts from 32000 at the left and top, so an empty diagram gives an
// inverted rectangle.
RECT DIAGRAM_MODEL::GetBoundingRect()
{
    RECT bounds{32000, 32000, 0, 0};
    VisitDiagramRects(*this, [&](const RECT &r) {
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    });
    return bounds;
}

// The topmost hit over the layer list (the later list wins a tie), then a
// lane label of a deployment table, which wins unless the first hit lies
// on a higher layer than its table.
DIAGRAM_ITEM *DIAGRAM_MODEL::HitTest(POINT pt)
{
    DIAGRAM_ITEM *best = nullptr;
    for (OBJ_LIST *list : layerList)
        if (DIAGRAM_ITEM *hit = list->FindTopmostHit(pt); hit && (!best || hit->layer >= best->layer))
            best = hit;
    for (DEPLOY_TABLE *table : Elements<DEPLOY_TABLE>(deployTables)) {
        LANE_LABEL *label = table->HitTestLabel(pt);
        if (!label || label->kind == ITEM_GRID_LINE_H || label->kind == ITEM_GRID_LINE_V ||
            !label->attributes.IsVisible())
            continue;
        return best && best->layer > table->layer ? best : label;
    }
    return best;
}

int DIAGRAM_MODEL::IsAreaEmpty(const RECT &rect)
{
    if (AnyIntersects(*this, rect) || AnyIntersects(freeObjects, rect) || AnyIntersects(titles, rect) ||
        AnyIntersects(deployTables, rect) || AnyIntersects(flowConnections, rect) ||
        AnyIntersects(drawingLines, rect) || AnyIntersects(gotoConnections, rect))
        return 0;
    return 1;
}

void DIAGRAM_MODEL::CollectInPageArea(OWNED_LINK_LIST &list, DIAGRAM_ITEM *item)
{
    if (!item)
        return;
    const AREA_ITEM area(pageBreaks.pagesAcross * pageBreaks.pageWidth, pageBreaks.pagesDown * pageBreaks.pageHeight);
    for (OBJ_LIST *layer : layerList)
        layer->CollectTouching(list, &area);
}

// Every list lets go of its selection, and the document has no current
// object (which tells the views and the main frame).
void DIAGRAM_MODEL::DeselectAll()
{
    for (OBJ_LIST *list : layerList)
        list->DeselectAllItems();
    if (document)
        document->MakeCurrent(0, nullptr);
}

namespace {

// The one selected object among the free objects, the drawing-tool lines
// and the second free objects; null when none or several are selected.
DIAGRAM_ITEM *SingleGlueCandidate(DIAGRAM_MODEL &model)
{
    DIAGRAM_ITEM *found = nullptr;
    int count = 0;
    for (OBJ_LIST *list : {static_cast<OBJ_LIST *>(&model.freeObjects), static_cast<OBJ_LIST *>(&model.drawingLines),
                           static_cast<OBJ_LIST *>(&model.freeObjects2)})
        for (DIAGRAM_ITEM *item : Elements<DIAGRAM_ITEM>(*list))
            if (item->selected) {
                found = item;
                ++count;
            }
    return count == 1 ? found : nullptr;
}

} // namespace

int DIAGRAM_MODEL::CanGlue()
{
    if (GetCount() == 0)
        return 0;
    const DIAGRAM_ITEM *object = SingleGlueCandidate(*this);
    return object && object->glueRefs.value == 0 ? 1 : 0;
}

int DIAGRAM_MODEL::CanUnglue()
{
    const DIAGRAM_ITEM *object = SingleGlueCandidate(*this);
    return object && object->glueRefs.value > 0 ? 1 : 0;
}
