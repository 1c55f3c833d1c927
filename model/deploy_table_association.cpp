// A deployment table's association with a hierarchy of the diagram: the
// heading box it takes, the letting go, and the refit that keeps the
// hierarchy inside the lanes.
#include "box.h"
#include "box_node.h"
#include "canvas_link.h"
#include "deploy_table.h"
#include "diagram_model.h"
#include "platform/win_math.h"

BOX_NODE *DEPLOY_TABLE::FindTopNodeInside()
{
    if (!owner)
        return nullptr;
    const RECT area = GetLaneArea();
    for (BOX_NODE *node = owner->treeRoot.firstChild; node; node = node->nextSibling) {
        if (!node->box)
            continue;
        const RECT r = node->box->GetRect();
        RECT common{};
        if (IntersectRect(&common, &r, &area))
            return node;
    }
    return nullptr;
}

// The next layout places the members by the labels they stand under.
void DEPLOY_TABLE::Associate(BOX *heading)
{
    if (!heading || !owner)
        return;
    members.clear();
    rowOffsets.clear();
    columnOffsets.clear();
    headingBox = heading;
}

// The members keep where the lanes put them: the lane offsets become their
// manual offsets before the lanes let go.
void DEPLOY_TABLE::Dissociate()
{
    if (!headingBox)
        return;
    ApplyLaneOffsets();
    if (owner)
        owner->ResetLayoutCells();
    headingBox = nullptr;
    members.clear();
    rowOffsets.clear();
    columnOffsets.clear();
}

int DEPLOY_TABLE::ToggleAssociation(const std::function<bool(bool several)> &ready)
{
    if (headingBox) {
        if (!ready(false))
            return 0;
        Dissociate();
        return 1;
    }
    BOX_NODE *top = FindTopNodeInside();
    if (!top || !ready(owner->treeRoot.GetChildCount() > 1))
        return 0;
    Associate(top->box);
    RefitAttachedTable(owner, this);
    RebuildDiagram();
    return 1;
}

int RefitAttachedTable(DIAGRAM_MODEL *diagram, DEPLOY_TABLE *table)
{
    if (!table || !table->headingBox || !table->headingBox->treeNode)
        return 0;
    if (!table->GrowToFitHierarchy())
        return 0;
    if (diagram && diagram->canvas) {
        diagram->canvas->InvalidateRect(nullptr, TRUE);
        diagram->canvas->UpdateWindow();
    }
    return 1;
}
