// A deployment (swim-lane) table laid over a diagram: rows and columns with
// a label cell for every row on the left and right side and for every
// column on the top and bottom side, grid lines between the lanes (item
// kinds 21 and 22, in the table's own lists) and a border. A table
// associated with a hierarchy (its heading box) keeps the boxes of that
// hierarchy in their lanes: every layout moves them there.
//
// The table keeps its top-left corner and full size (item kind 16). Both
// sides of a direction always hold the same number of labels (hidden ones
// included); a table has at least one row and one column.
//
// Sources: deploy_table.cpp (structure), deploy_table_geometry.cpp (sizes,
// areas, grid lines, hit tests, edge moves), deploy_table_drag.cpp (drags
// and resizing), deploy_table_lanes.cpp (inserting, deleting, equalising
// and growing lanes), deploy_table_layout.cpp (lane layout of the hierarchy,
// transposing, moves), deploy_table_association.cpp (taking and letting go
// of the hierarchy), deploy_table_labels.cpp (label texts, styles, lane
// selection, text fitting), deploy_table_draw.cpp, deploy_table_file.cpp.
#pragma once
#include "connection_list.h"
#include "deploy_table_settings.h"
#include "lane_label.h"
#include "sized_item.h"
#include <functional>
#include <vector>

class BOX;
class BOX_NODE;

// The grid part of a table: geometry, labels, lines, styles and drag state.
// Never made on its own.
class DEPLOY_GRID : public SIZED_ITEM {
public:
    // The label lists by LABEL_SIDE.
    LANE_LABEL_LIST &LabelList(int side);

    std::vector<int32_t> rowOffsets;    // per row: what the last lane layout moved its members by
    std::vector<int32_t> columnOffsets; // per column, horizontally
    // Drag state: which border is dragged, the label being tracked, the
    // label whose border was hit, the tracked label's rectangle at the start.
    mutable int32_t rowBorder = 0;
    mutable int32_t columnBorder = 0;
    mutable LANE_LABEL *trackedLabel = nullptr;
    mutable LANE_LABEL *hitLabel = nullptr;
    RECT trackStartRect{};
    int32_t severalLanesSelected = 0;
    LANE_LABEL_LIST leftLabels{ITEM_ROW_LABEL_LEFT};
    LANE_LABEL_LIST rightLabels{ITEM_ROW_LABEL_RIGHT};
    LANE_LABEL_LIST topLabels{ITEM_COLUMN_LABEL_TOP};
    LANE_LABEL_LIST bottomLabels{ITEM_COLUMN_LABEL_BOTTOM};
    CONNECTION_LIST rowLines;    // horizontal grid lines, kind 21: rows + 1
    CONNECTION_LIST columnLines; // vertical grid lines, kind 22: columns + 1
    uint8_t selectedLaneKind = 0; // 0 none, 1 rows, 2 columns
    RECT corners[4]{};            // top-left, top-right, bottom-left, bottom-right corner cells
    // Per style slot in the settings' order (rows, columns, selection,
    // border): the fields the last style edit changed.
    LABEL_ATTRIBUTES changeMasks[4];
    // Width and height of the left, right, top and bottom labels, kept while
    // a side is shown so that showing it again restores its size.
    int32_t rememberedSizes[8]{};
    RECT lastBounds{};    // the outer rectangle at the last load, insert or delete of lanes
    RECT selectionBand{}; // between the two labels of the selected lanes
    // The table's item lists in hit-test order: vertical lines, horizontal
    // lines, left, right, top, bottom labels.
    std::vector<OBJ_LIST *> layers;
    DEPLOY_TABLE_SETTINGS settings;
    DIAGRAM_MODEL *owner = nullptr;

protected:
    DEPLOY_GRID(const RECT &rect, const DEPLOY_TABLE_SETTINGS &tableSettings);
    ~DEPLOY_GRID() override = default;
};

class DEPLOY_TABLE : public DEPLOY_GRID {
public:
    // Rectangle 0, 0, 200, 200 with the default settings, for the reader.
    DEPLOY_TABLE();
    // A table at the point with the size and settings; its labels and lines
    // come from FitSizesToRect and BuildLabelsAndLines. Settings without a
    // row or a column throw std::invalid_argument.
    DEPLOY_TABLE(POINT topLeft, SIZE size, const DEPLOY_TABLE_SETTINGS &tableSettings);
    // Settings, rectangle and copies of every label and line; not the
    // members or the heading box. The copy's labels know the copy.
    DEPLOY_TABLE(const DEPLOY_TABLE &other);
    DEPLOY_TABLE &operator=(const DEPLOY_TABLE &) = delete;
    ~DEPLOY_TABLE() override;

    // --- Structure (deploy_table.cpp)
    // Sets the diagram into the table and its six lists, builds the layer
    // list and takes the remembered strip sizes from the settings.
    void Bind(DIAGRAM_MODEL *diagram);
    // Tells every label its table and side.
    void TellLabels();
    // The row labels (left, or right when it holds more) and the column
    // labels (top, or bottom when it holds more).
    LANE_LABEL_LIST &RowLabels();
    LANE_LABEL_LIST &ColumnLabels();
    LANE_LABEL_LIST &PartnerList(const LANE_LABEL_LIST &list);
    // The label list of a label, null when it is in none of the table's.
    LANE_LABEL_LIST *ListOf(const LANE_LABEL *label);
    int LabelIndex(LANE_LABEL *label);              // 1-based, -1 when absent
    LANE_LABEL *OppositeLabel(LANE_LABEL *label);   // at the same position of the other side
    int RowCount() { return RowLabels().GetCount(); }
    int ColumnCount() { return ColumnLabels().GetCount(); }
    // Calls the function for every label of the four lists.
    template <class F> void ForEachLabel(F &&f);

    // --- DIAGRAM_ITEM operations
    void Recalc() override; // corners, label texts, grid lines
    void Draw(DeviceContext &dc) override;
    // 10000 to move, a size grip 0 to 7, 15 a row border, 16 a column
    // border, -1; remembers the label whose border was hit.
    int HitTestGrip(POINT pt) const override;
    void BeginTrack() override;
    bool Touches(const DIAGRAM_ITEM *other) const override;
    // Within 5 units of the table and inside a corner cell.
    bool HitTest(POINT pt) const override;
    void Invalidate() override;
    void SetRect(const RECT &rect) override;
    void TrackTo(int left, int top, int right, int bottom) override;
    RECT GetBoundingRect() const override { return OuterRect(); }
    // The outer rectangle; while a border is dragged, the tracked label's
    // extent across it.
    RECT GetRect() const override;

    // --- Geometry (deploy_table_geometry.cpp)
    RECT OuterRect() const { return {x, y, x + width, y + height}; }
    RECT GetLaneArea();
    RECT GetVisibleArea();
    // Whether the labels of a side are shown (its first label is visible).
    bool IsSideShown(int side);
    // Divides the rectangle among the strips and lanes of the settings;
    // false (nothing changed) without a row or a column.
    bool FitSizesToRect(const RECT &rect);
    // The labels of every lane and the grid lines, placed by the settings'
    // sizes; false (nothing built) without a row or a column.
    bool BuildLabelsAndLines();
    void RebuildGridLines();
    void UpdateCorners();
    // The first label hit, searching left, right, top, bottom.
    LANE_LABEL *HitTestLabel(POINT pt);
    // Moves the table, its labels and lines.
    void OffsetAll(int dx, int dy);
    // An edge move of the space tools: code 1 and 3 rows, 2 and 4 columns.
    void MoveEdge(int code, int oldX, int oldY, int newX, int newY);
    // The settings' strip sizes and the remembered sizes of the shown sides
    // from the first label of each side.
    void RetakeStripSizes();

    // --- Drags (deploy_table_drag.cpp)
    void ResizeTo(const RECT &rect);
    // Labels follow a change of the outer rectangle from the old one.
    void FollowRect(const RECT &old);
    void ResetDragState() const;
    // The remembered sizes of the shown sides from their first labels.
    void RememberShownSizes();

    // --- Lanes (deploy_table_lanes.cpp)
    void InsertRows() { InsertLanes(true); }
    void InsertColumns() { InsertLanes(false); }
    void DeleteMarkedRows() { DeleteMarked(true); }
    void DeleteMarkedColumns() { DeleteMarked(false); }
    void DeleteMarkedLanes();
    void ShiftRowLanes(int from, int delta) { ShiftLanes(true, from, delta); }
    void ShiftColumnLanes(int from, int delta) { ShiftLanes(false, from, delta); }
    void EqualizeColumns() { Equalize(false); }
    void EqualizeRows() { Equalize(true); }
    void GrowRowsToMembers() { GrowToMembers(true); }
    void GrowColumnsToMembers() { GrowToMembers(false); }

    // --- Lane layout (deploy_table_layout.cpp)
    // Puts the visible boxes of the heading box's hierarchy into their lanes.
    void LayoutHierarchy();
    void CollectMemberBoxes();
    void ClampAndAssignLanes();
    void AssignLanesByLabels();
    void PlaceColumns() { PlaceLanes(false); }
    void PlaceRows() { PlaceLanes(true); }
    // Moves the members of a lane (-1: any) and records the move.
    void OffsetLane(int column, int row, int dx, int dy);
    // The lane offsets become the members' manual offsets (mode 1).
    void ApplyLaneOffsets();
    // Exchanges rows and columns, for a left-to-right layout; twice gives
    // the table back.
    void Transpose();
    // Grows or moves the table until its lane area covers the hierarchy;
    // 1 when anything changed.
    int GrowToFitHierarchy();
    void OffsetWithHierarchy(int dx, int dy);
    // After the user moved a member box: its subtree is placed by the labels.
    void ReassignSubtree(BOX *box);

    // --- Association (deploy_table_association.cpp)
    // The first top-level node of the box tree whose box overlaps the lane
    // area; null for none.
    BOX_NODE *FindTopNodeInside();
    // The box heads the table: the next layout puts its hierarchy into the lanes.
    void Associate(BOX *heading);
    // The members keep their places as manual offsets, every box leaves its
    // lane, and the heading box and the member and offset arrays go.
    void Dissociate();
    // Lets go of the hierarchy, or takes the first one inside the lanes,
    // grows to hold it and lays the diagram out. ready is asked just before
    // anything changes, told whether several hierarchies start in the
    // diagram; false stops. 1 when the association changed.
    int ToggleAssociation(const std::function<bool(bool several)> &ready);

    // --- Labels and styles (deploy_table_labels.cpp)
    // A new label of a side's kind over the rectangle, with the side's
    // default text for a 1-based lane number and the look of its slot.
    LANE_LABEL *MakeLabel(LANE_LABEL_LIST &list, const RECT &rect, int number);
    void FitLabelText(LANE_LABEL *label);
    void FitAllLabelTexts();
    // Widens the selection of the label to the lane range of its list.
    void SelectLane(LANE_LABEL *label);
    void ResetLaneSelection();
    void SetLabelsDrawnFlag(int value, int all);
    void SetLabelsMarkFlag(int value, int all);
    void ApplyStyleChanges(int slot, const LABEL_ATTRIBUTE_CHANGES &changes);
    void ApplyStyleToLabel(LANE_LABEL *label);
    void ApplyStyleToGridLine(CONNECTION_LINE *line);
    void ApplyStyleToAll();
    void ApplyStyleToLane(LANE_LABEL *label);
    void UpdateEdgeLines();
    void RestoreStripSizes();

    // --- Drawing (deploy_table_draw.cpp)
    void DrawContents(DeviceContext &dc);
    void DrawLabel(DeviceContext &dc, LANE_LABEL *label);
    void DrawSelectionBand(DeviceContext &dc);

    std::vector<BOX *> members; // the visible boxes of the hierarchy, collected before each use
    BOX *headingBox = nullptr;  // null while the table is not associated
    int32_t forceAlignment = 0; // 1: every lane's members go to the lane's start

private:
    int Orientation() const;
    void RebuildDiagram();
    CONNECTION_LINE *NewLine(CONNECTION_LIST &list, int at);
    void InsertLanes(bool rows);
    void DeleteMarked(bool rows);
    void DeleteLane(bool rows, int index);
    void ShiftLanes(bool rows, int from, int delta);
    void Equalize(bool rows);
    void GrowToMembers(bool rows);
    void PlaceLanes(bool rows);
    void AssignUnplaced(bool rows, int lane);
    void AlignLane(bool rows, int lane);
    void GrowLane(bool rows, int lane, int growth);
    // Moves the labels of the lanes from index on (both sides) and the far
    // strip and edge by delta along the direction: the shift of the rows
    // (ShiftRows) or columns (ShiftColumns) after a lane that changed size.
    void ShiftFollowing(bool rows, int from, int delta);
    // The partner list takes the lane geometry of the list from index on.
    void CopyLaneGeometry(LANE_LABEL_LIST &list, bool rows, int from);
    // Lays the lanes of both sides end to end over the new lane area, each
    // scaled from the old one.
    void ScaleLanes(bool rows, const RECT &oldArea, const RECT &newArea);
    void ResizeLane(bool rows, LANE_LABEL *label, int newLength);
    // A label strip takes the size (at least the minimum): the start-side
    // strips push everything after them, the end-side ones move the edge.
    void SetStripSize(int side, int size);
    void DragBorder(const RECT &newRect);
    void DragWholeTable(RECT newRect);
    RECT UnionOfLane(bool rows, int lane) const;
    // The room a member takes in its lane: a box of fixed size is laid out
    // at the size it would have had and takes its own size back after the
    // layout, so it takes the larger of the two about its centre.
    static RECT LaneRect(const BOX &box);
    int LabelFontIndex(const LABEL_ATTRIBUTES &slot);
    void ApplySlotLook(LANE_LABEL *label, const LABEL_ATTRIBUTES &slot, const LABEL_ATTRIBUTES *mask);
    const LABEL_ATTRIBUTES &SlotOfLabel(const LANE_LABEL *label);
    void StyleGridLine(CONNECTION_LINE *line, const LABEL_ATTRIBUTES &slot, const LABEL_ATTRIBUTES *mask);
};

// A table with a heading box grows or moves until its lanes hold the
// hierarchy; a change repaints the diagram's canvas. 1 when it changed.
int RefitAttachedTable(DIAGRAM_MODEL *diagram, DEPLOY_TABLE *table);

template <class F>
void DEPLOY_TABLE::ForEachLabel(F &&f)
{
    for (int side = LABEL_LEFT; side <= LABEL_BOTTOM; ++side)
        for (LANE_LABEL *label : Elements<LANE_LABEL>(LabelList(side)))
            f(label);
}
