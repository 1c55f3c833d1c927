// The deployment table's structure: construction, copies, binding to a
// diagram and the label accessors.
#include "deploy_table.h"
#include "connection_line.h"
#include "diagram_model.h"
#include <stdexcept>

DEPLOY_GRID::DEPLOY_GRID(const RECT &rect, const DEPLOY_TABLE_SETTINGS &tableSettings)
    : SIZED_ITEM(ITEM_DEPLOY_TABLE, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
      settings(tableSettings)
{
}

// Any value other than the right, top and bottom sides yields the left list, so the result is
// always a valid reference.
LANE_LABEL_LIST &DEPLOY_GRID::LabelList(int side)
{
    switch (side) {
    case LABEL_RIGHT: return rightLabels;
    case LABEL_TOP: return topLabels;
    case LABEL_BOTTOM: return bottomLabels;
    default: return leftLabels;
    }
}

DEPLOY_TABLE::DEPLOY_TABLE() : DEPLOY_GRID({0, 0, 200, 200}, DEPLOY_TABLE_SETTINGS{}) {}

DEPLOY_TABLE::DEPLOY_TABLE(POINT topLeft, SIZE size, const DEPLOY_TABLE_SETTINGS &tableSettings)
    : DEPLOY_GRID({topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy}, tableSettings)
{
    if (!settings.HasLanes())
        throw std::invalid_argument("a deployment table needs at least one row and one column");
}

// The copy has no owner until Bind is called, and no heading box. The labels and lines must be in
// the lists before the strip sizes, label back-references and corners are taken from them. The
// const_cast is there because LabelList has no const form; the other table's lists are only read.
DEPLOY_TABLE::DEPLOY_TABLE(const DEPLOY_TABLE &other) : DEPLOY_GRID(other.OuterRect(), other.settings)
{
    layer = other.layer;
    for (int side = LABEL_LEFT; side <= LABEL_BOTTOM; ++side)
        for (LANE_LABEL *label : Elements<LANE_LABEL>(const_cast<DEPLOY_TABLE &>(other).LabelList(side)))
            LabelList(side).AddTail(new LANE_LABEL(*label));
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(other.rowLines))
        rowLines.AddTail(new CONNECTION_LINE(*line));
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(other.columnLines))
        columnLines.AddTail(new CONNECTION_LINE(*line));
    // These pointers refer to lists inside this very object, so they are built anew and not taken
    // from the other table.
    layers = {&columnLines, &rowLines, &leftLabels, &rightLabels, &topLabels, &bottomLabels};
    // Entries go in pairs by side, width then height: 0 is the left width, 2 the right width, 5
    // the top height and 7 the bottom height.
    rememberedSizes[0] = settings.leftWidth;
    rememberedSizes[2] = settings.rightWidth;
    rememberedSizes[5] = settings.topHeight;
    rememberedSizes[7] = settings.bottomHeight;
    RetakeStripSizes();
    TellLabels();
    UpdateCorners();
    lastBounds = OuterRect();
}

// The lists delete their labels and lines.
DEPLOY_TABLE::~DEPLOY_TABLE() = default;

void DEPLOY_TABLE::Bind(DIAGRAM_MODEL *diagram)
{
    owner = diagram;
    for (int side = LABEL_LEFT; side <= LABEL_BOTTOM; ++side)
        LabelList(side).diagram = diagram;
    rowLines.diagram = diagram;
    columnLines.diagram = diagram;
    layers = {&columnLines, &rowLines, &leftLabels, &rightLabels, &topLabels, &bottomLabels};
    rememberedSizes[0] = settings.leftWidth;
    rememberedSizes[2] = settings.rightWidth;
    rememberedSizes[5] = settings.topHeight;
    rememberedSizes[7] = settings.bottomHeight;
}

void DEPLOY_TABLE::TellLabels()
{
    for (int side = LABEL_LEFT; side <= LABEL_BOTTOM; ++side)
        for (LANE_LABEL *label : Elements<LANE_LABEL>(LabelList(side)))
            label->table = this;
}

LANE_LABEL_LIST &DEPLOY_TABLE::RowLabels()
{
    // Equal counts choose the left list.
    return rightLabels.GetCount() > leftLabels.GetCount() ? rightLabels : leftLabels;
}

LANE_LABEL_LIST &DEPLOY_TABLE::ColumnLabels()
{
    return bottomLabels.GetCount() > topLabels.GetCount() ? bottomLabels : topLabels;
}

LANE_LABEL_LIST &DEPLOY_TABLE::PartnerList(const LANE_LABEL_LIST &list)
{
    // Compares addresses, so the argument must be one of this table's own four lists, not a copy.
    if (&list == &leftLabels)
        return rightLabels;
    if (&list == &rightLabels)
        return leftLabels;
    if (&list == &topLabels)
        return bottomLabels;
    return topLabels;
}

LANE_LABEL_LIST *DEPLOY_TABLE::ListOf(const LANE_LABEL *label)
{
    // A label counts as present only when it names the list as its owner and is still linked; a
    // null label gives null.
    for (int side = LABEL_LEFT; side <= LABEL_BOTTOM; ++side)
        if (label && label->GetOwner() == &LabelList(side) && label->IsLinked())
            return &LabelList(side);
    return nullptr;
}

int DEPLOY_TABLE::LabelIndex(LANE_LABEL *label)
{
    LANE_LABEL_LIST *list = ListOf(label);
    if (!list)
        return -1;
    // Seeking moves the list's current position, which matters to a caller that is iterating over
    // it. The result counts from 1, so callers subtract 1 before using At.
    list->Seek(label);
    return list->GetIndex() + 1;
}

LANE_LABEL *DEPLOY_TABLE::OppositeLabel(LANE_LABEL *label)
{
    LANE_LABEL_LIST *list = ListOf(label);
    return list ? PartnerList(*list).At(LabelIndex(label) - 1) : nullptr;
}

int DEPLOY_TABLE::Orientation() const
{
    // A table not yet bound to a diagram reports orientation 0.
    return owner ? owner->settings.orientation : 0;
}

void DEPLOY_TABLE::RebuildDiagram()
{
    if (owner)
        owner->Rebuild(0);
}
