// The layout engine: turns the box tree of a diagram into a placed diagram.
// It gives every box a level (a row), a vertical position per level and a
// horizontal position per cluster, creates the flow connections the tree
// implies, routes them and maps the result into the diagram's orientation.
// It is made for one layout and destroyed right after.
//
// The engine is table driven: three tables of 33 callbacks, indexed by the
// CLUSTER_KIND of a cluster's head box, level, place and route each
// cluster. The engine itself keeps the order of the phases, the
// orientation, the size reduction, the centring, the kept top-level
// positions and the manually routed lines.
//
// Sources: layout_engine.cpp (phases, orientation, normalising, centring,
// kept positions, manual routes), layout_levels.cpp (level callbacks and
// vertical placement), layout_tree_place.cpp (placement primitives and the
// tree kinds 0 to 8), layout_if_place.cpp and layout_case_place.cpp (the If
// and Case kinds 9 to 32), layout_connections.cpp (flow connections from the
// tree), layout_routing.cpp and layout_route_branches.cpp (routing
// callbacks), layout_routing_pass.cpp (the routing pass), layout_text_room.cpp
// and layout_labels.cpp (room for the line texts and their placing),
// deep_stack.cpp.
#pragma once
#include "flow_line_index.h"
#include "model/bucket_grid.h"
#include "level_extent_list.h"
#include "outline_line_table.h"
#include "platform/win_types.h"
#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class BOX;
class BOX_NODE;
class CONNECTION_LINE;
class CONNECTION_LIST;
class DIAGRAM_MODEL;
class OUTLINE_ITEM;
class ROUTE_POINTS;

class LAYOUT_ENGINE {
public:
    using NODE_CALLBACK = void (LAYOUT_ENGINE::*)(BOX_NODE *node);
    using LINE_CALLBACK = void (LAYOUT_ENGINE::*)(CONNECTION_LINE *line);
    static constexpr int KIND_COUNT = 33;
    // The largest canvas coordinate a layout may produce; a box placed
    // beyond it does not fit. Sums of a few such values stay in an int.
    static constexpr int64_t COORD_LIMIT = 1 << 29;

    // Binds the model (none leaves the engine unusable) and reads the box
    // spacings.
    LAYOUT_ENGINE(DIAGRAM_MODEL *model, int keepRoots);
    ~LAYOUT_ENGINE();
    LAYOUT_ENGINE(const LAYOUT_ENGINE &) = delete;
    LAYOUT_ENGINE &operator=(const LAYOUT_ENGINE &) = delete;

    // Saves the manual routes and the top-level positions, assigns the
    // levels and creates the flow connections.
    void Prepare();
    // The layout; nothing unless the state is 0.
    void Run();
    // The flow connections the tree implies, the others pruned; the
    // older-format import calls it on its own.
    void CreateConnections();

    // The dispatchers through which every callback recurses into a child
    // cluster.
    void AssignLevels(BOX_NODE *node);
    void PlaceCluster(BOX_NODE *node);

    // The two branches of an If head as its kind orders them; also marks
    // the first branch's box.
    static void GetIfBranches(BOX_NODE *head, BOX_NODE *&first, BOX_NODE *&second);

    int state = -1;             // -1 unusable, 0 ready to run
    SIZE resultExtent{};        // the diagram's extent after the run
    int sizesReduced = 0;       // 1 when the run had to halve all box sizes
    LEVEL_EXTENT_LIST levels;

private:
    // ---- phases (layout_engine.cpp)
    void FillCallbackTables();
    void SaveRootPositions();
    int NeedKeepRoots();
    // Finds the tree's nesting height and gives every node its level: its
    // depth in the laid-out diagram (layout_levels.cpp holds the callbacks).
    // Its walk also gives every node its roles (layout_nodes.h).
    void AssignAllLevels();
    // The roles of every node, for a caller that creates the connections
    // without assigning the levels first.
    void TakeAllRoles();
    void PlaceRoots();
    // Halves every box and lays the levels out again; false when no box
    // had a size left to halve.
    bool ShrinkAndRelevel();
    bool AnyBoxBeyond(bool vertical) const;
    void OrientIn(int orientation);
    void OrientOut(int orientation);
    void TransposeTable(int orientation);
    void KeepRootPositions();
    void RestoreRootOffsets();
    // The union of the visible boxes and lines (the boxes alone when
    // withLines is false); any tells whether one was found. Takes the
    // boxes' reach on the way.
    RECT GetLayoutBounds(int includeManual, bool *any = nullptr, bool withLines = true);
    // Moves the diagram off negative coordinates; answers the bounds taken
    // before the move, and whether it moved anything.
    RECT Normalise(int recordOffsets, bool *moved = nullptr);
    void Centre();
    void KeepTitleRoom(int orientation);
    void SaveManualRoutes(CONNECTION_LIST &list);
    void RestoreManualRoutes(CONNECTION_LIST &list);
    // Places the labels of the flow and goto lines; answers the largest
    // right and bottom of the lines the extent takes in, met on the way.
    POINT PlaceLineLabels();
    // Moves the boxes and the lines with their placed labels, recording
    // the move in the top-level boxes' branch offsets.
    void ShiftWithLabels(int dx, int dy);
    bool clearPushMarks = false; // the next bounds taken clear every box's bit 11
    // The extent the run reports, from the parts the closing passes found:
    // the lines' reach, the boxes' while it is known, and the other items.
    void TakeResultExtent(POINT lineReach);
    // Where the visible boxes reach (largest right and bottom), as the
    // last bounds taken found it and the moves since kept it; the closing
    // steps that may move boxes in other ways forget it.
    struct BOX_REACH {
        bool known = false;
        bool any = false; // a visible box was met
        int right = 0, bottom = 0;
        void Shift(int dx, int dy);
    } boxReach;
    // Scratch marks of the boxes are cleared once per run, in the pass that
    // numbers the boxes (and, when asked, takes their saved sizes);
    // afterwards only the boxes the engine marked are cleared again. The
    // same pass starts the levels (layout_levels.cpp) and, when the sizes
    // are final, measures them; it also sees whether any box has a fixed
    // size: without one the passes that trade the saved sizes are left out.
    void StartBoxes(bool swapSavedSizes, bool sizesFinal);
    void ResetSubtreeMarks();
    void ResetMoveMarks();
    void MarkSubtree(BOX_NODE *node);
    void MarkLinesBetween(BOX_NODE *head, BOX_NODE *child);

    // ---- levels (layout_levels.cpp)
    void BuildLevelList(int deepest); // deepest: the largest node depth, 0 at least
    // What the level placement reads of the boxes, gathered in a pass of
    // their own unless the pass that started them could (the sizes were
    // final then): the tallest half height per level, -1 for a level
    // without boxes.
    void MeasureLevels();
    static void TakeLevelHeight(std::vector<int64_t> &tallest, const BOX *box);
    // Places every level below the one above; true when a box ended up
    // beyond the coordinate space vertically.
    bool PlaceLevels();
    // Depth changes during the level assignment: see layout_levels.cpp.
    int DepthOf(const BOX_NODE *node) const;
    void SetNodeDepth(BOX_NODE *node, int depth);
    void FixSubtreeDepths(BOX_NODE *node);
    struct DEEPEST_WALK;
    int DeepestLineBefore(BOX_NODE *head, BOX_NODE *child, int start, DEEPEST_WALK *walk = nullptr);
    void AssistantsFirst(BOX_NODE *head);
    void NumberLeafGroups(BOX_NODE *head, int minRun);
    void LevelTreeRow(BOX_NODE *head);
    void LevelStaggered(BOX_NODE *head);
    void LevelPairs(BOX_NODE *head);
    void LevelVerticalList(BOX_NODE *head);
    void LevelLeafGroups(BOX_NODE *head);
    void LevelIfBelow(BOX_NODE *head);
    void LevelIfBeside(BOX_NODE *head);
    void LevelIfSecondBeside(BOX_NODE *head);
    void LevelIfFirstBeside(BOX_NODE *head);
    void LevelCase(BOX_NODE *head);
    void LevelCaseStairs(BOX_NODE *head);
    void LevelBelowHead(BOX_NODE *head);
    void LevelBelowBranches(BOX_NODE *head);
    void LevelIfNoBranches(BOX_NODE *head);
    // The common entry of the If callbacks; false when it handled the head.
    bool LevelIfEntry(BOX_NODE *head, BOX_NODE *&first, BOX_NODE *&second);

    // ---- tree placement (layout_tree_place.cpp)
    void ShiftSubtree(BOX_NODE *node, int dx);
    void ShiftChildren(BOX_NODE *node, int dx);
    int ChildrenCentre(BOX_NODE *node);
    void EqualizeToTarget(BOX_NODE *node, BOX_NODE *target);
    void PlaceHead(BOX_NODE *node);
    void PlaceAssistants(BOX_NODE *node);
    void PlaceAsLeaf(BOX_NODE *node);
    void PlaceChild(BOX_NODE *node);
    // Compaction: the earlier siblings of a child of a row's head slide
    // right as far as the narrowest gap on a shared level allows. The row
    // keeps the right edges of the boxes it took in, so that each
    // compaction takes in only the lines since the last one.
    struct ROW_GAPS;
    void CloseGap(BOX_NODE *head, BOX_NODE *child, bool lowerRow, ROW_GAPS &row);
    void TakeInRightEdge(ROW_GAPS &row, BOX *box);
    void ShiftMarked(int dx);
    void PlaceTreeRow(BOX_NODE *head);
    void PlaceStaggered(BOX_NODE *head);
    void PlaceStaggeredChild(BOX_NODE *child);
    void PlacePairs(BOX_NODE *head);
    void PlaceVerticalList(BOX_NODE *head);
    bool ColumnEntry(BOX_NODE *head, std::vector<BOX_NODE *> &children, BOX_NODE *&lastVisible);
    void PlaceLeafGroups(BOX_NODE *head);
    BOX_NODE *PlaceGroupStep(BOX_NODE *child);
    BOX_NODE *AlignGroup(BOX_NODE *child);

    // ---- If and Case placement (layout_if_place.cpp, layout_case_place.cpp)
    struct BRANCH_PULL;
    bool PlaceIfEntry(BOX_NODE *head, BOX_NODE *&first, BOX_NODE *&second);
    void PlaceConstructCollapsed(BOX_NODE *head);
    void PlaceContinuation(BOX_NODE *head);
    void ShiftBranchHead(BOX_NODE *head, int dx);
    void ShiftBranches(BOX_NODE *head, int dx);
    int BranchCentre(BOX_NODE *head);
    void PlaceBranchHead(BOX_NODE *head);
    void PlaceHeadAt(BOX_NODE *head, int x);
    int PushUnderHead(BOX_NODE *head, BOX_NODE *branch, int contour);
    std::vector<int32_t> BranchSnapshot(int level, const BOX_NODE *second) const;
    void PullFirstBranch(const BRANCH_PULL &pull);
    void MarkSubtreeOnly(BOX_NODE *node);
    void PlaceIfBothBelow(BOX_NODE *head);
    void PlaceIfBothBeside(BOX_NODE *head);
    void PlaceIfSecondBeside(BOX_NODE *head);
    void PlaceIfFirstBeside(BOX_NODE *head);
    void PlaceIfOverFirst(BOX_NODE *head);
    void PlaceIfOverSecond(BOX_NODE *head);
    bool PlaceCaseEntry(BOX_NODE *head);
    void PlaceChoice(BOX_NODE *head, BOX_NODE *child, const BOX_NODE *chosen);
    void PlaceCaseOverChoice(BOX_NODE *head);
    void PlaceCaseOnBus(BOX_NODE *head);
    void PlaceCaseStairs(BOX_NODE *head);

    // ---- flow connections (layout_connections.cpp)
    // CreateConnections on the table of lines already built.
    void ConnectFromTree();
    void ConnectSubtree(BOX_NODE *node);
    void ConnectConstruct(BOX_NODE *head);
    void ConnectBranchEnds(BOX_NODE *head, BOX_NODE *continuation);
    void Connect(BOX_NODE *from, BOX_NODE *to);
    CONNECTION_LINE *CreateLine(BOX_NODE *from, BOX_NODE *to);

    // ---- routing (layout_routing.cpp: the standard routes of the cluster
    // kinds; layout_routing_pass.cpp: the pass after the manual offsets)
    void FillRoutingTable();
    void RouteAllFlowLines();
    void RouteLine(CONNECTION_LINE *line);
    void RouteTreeBus(CONNECTION_LINE *line);
    void RouteToAssistant(CONNECTION_LINE *line);
    void EnterFromSide(CONNECTION_LINE *line, ROUTE_POINTS &route, POINT bend, const BOX *q);
    bool TrunkEnds(CONNECTION_LINE *line, BOX *&p, BOX *&q, bool assistantFirst);
    void RouteToContinuation(CONNECTION_LINE *line);
    void RoutePairsLeft(CONNECTION_LINE *line);
    void RoutePairsRight(CONNECTION_LINE *line);
    void RouteVerticalList(CONNECTION_LINE *line);
    void RouteLeafGroups(CONNECTION_LINE *line);
    void RouteBranches(CONNECTION_LINE *line);
    // The start of a bus route: down from the head to its bus, below the
    // deepest assistant when it has some; answers the bus's y.
    int StartBus(ROUTE_POINTS &route, const BOX *head);
    // The depth of the head's deepest assistant child, -1 without one;
    // found once per head.
    int DeepestAssistant(const BOX_NODE *head);
    void RoutingPass();
    // boxesMoved: whether a box may have moved since the lines were routed.
    void RerouteFlowLines(bool boxesMoved);
    void RerouteContinuationLines();
    void RerouteMovedLines(std::vector<CONNECTION_LINE *> &crossing);
    void RerouteGotoLines();
    int BusOf(int level);   // the y of the bus below a level
    int AboveOf(int level); // the y above a level

    // ---- helpers
    OUTLINE_ITEM *LineOf(const BOX_NODE *node) const;
    // Runs the work on a stack deep enough for the tree's nesting.
    void OnDeepStack(const std::function<void()> &work);

    // Room for the texts on the lines from If and Case heads into their
    // branches (layout_text_room.cpp): measured before the placement, each
    // branch box's text size along the frame's x and y, and the gap each
    // level needs below it; a branch beside its head is moved off far
    // enough for the text between them.
    void MeasureBranchTexts(int orientation);
    void MakeBesideRoom(BOX_NODE *head, BOX_NODE *first, BOX_NODE *second);
    void NeedLevelGap(int level, int need);
    void MakeGotoRoom(int orientation);
    int LevelGapBelow(int level) const
    {
        return size_t(level) < levelTextRoom.size() ? std::max(vs, levelTextRoom[size_t(level)]) : vs;
    }
    std::unordered_map<const BOX *, SIZE> branchTexts;
    std::vector<int> levelTextRoom;
    // The routing pass's obstacle grid, kept for the label pass while the
    // boxes have only moved all alike since (by `by`); the label pass
    // builds its own otherwise.
    struct KEPT_GRID {
        BUCKET_GRID grid;
        bool valid = false;
        POINT by{0, 0};
        void Shift(int dx, int dy)
        {
            by.x += dx;
            by.y += dy;
        }
    } keptGrid;

    DIAGRAM_MODEL *model = nullptr; // not owned
    NODE_CALLBACK levelTable[KIND_COUNT] = {};
    NODE_CALLBACK placeTable[KIND_COUNT] = {};
    LINE_CALLBACK routeTable[KIND_COUNT] = {};
    int hs = 23; // horizontal and vertical box spacings
    int vs = 23;
    int hl = 13; // horizontal and vertical line spacings
    int vl = 13;
    std::vector<POINT> savedRootPositions; // per top-level node, before the layout
    std::vector<SIZE> savedRootOffsets;    // their branch offsets
    int rootCount = 0;
    int levelCount = 0;
    std::vector<int64_t> levelHeights; // see MeasureLevels
    bool levelsMeasured = false;
    bool anyFixedSize = false; // a box trades sizes with its saved ones (StartBoxes)
    int keepRoots = 0;
    int treeHeight = 0; // the nesting depth of the tree, for the stack size

    // The level assignment's pass number: nodes whose depth is final in
    // this pass carry it (see layout_levels.cpp).
    uint32_t levelPass = 0;
    // The boxes the placement marked, so that clearing the marks costs what
    // was marked.
    std::vector<BOX *> subtreeMarked;
    std::vector<BOX *> moveMarked;
    // Flow lines by their two boxes while the connections are created.
    FLOW_LINE_INDEX flowIndex;
    // The outline's lines with their boxes' nodes, for the walks of the
    // level assignment and the connections (built by AssignAllLevels and
    // CreateConnections).
    OUTLINE_LINE_TABLE outlineLines;
    // Fetch the nodes ahead of the level callbacks' and the connections'
    // walks while they run.
    OUTLINE_LINE_TABLE::NODES_AHEAD *levelAhead = nullptr;
    OUTLINE_LINE_TABLE::NODES_AHEAD *connectAhead = nullptr;
    // The lines whose manual routes were saved, with their lists, so that
    // restoring visits only them; lines deleted in between are taken out
    // before they go.
    std::vector<std::pair<const CONNECTION_LIST *, CONNECTION_LINE *>> savedRoutes;
    // While the lines are routed: the depth of each head's deepest
    // assistant child, or -1 when it has none.
    std::unordered_map<const BOX_NODE *, int> assistantDepths;
    // The lines from an If or Case head into the box after the construct,
    // found while the lines are routed, for the routing pass.
    std::vector<CONNECTION_LINE *> continuationLines;
};

// Makes every diagram's rebuild run this engine; each program that lays
// diagrams out calls it once at start.
void InstallLayoutEngine();
