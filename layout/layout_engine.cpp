// The layout's phases: preparation, the run with its size reduction, the
// orientation in and out, kept top-level positions, normalising, centring
// and manually routed lines.
#include "layout_engine.h"
#include "deep_stack.h"
#include "layout_nodes.h"
#include "line_prefetch.h"
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include "model/prefetched_walk.h"
#include "model/deploy_table.h"
#include "model/diagram_title.h"
#include "model/line_label.h"
#include "model/outline_item.h"
#include "platform/win_math.h"
#include <algorithm>
#include <climits>

using namespace layout;

namespace {

// Spacings from a damaged settings record cannot push the layout past its
// coordinate space.
int Spacing(int32_t value)
{
    return std::clamp<int32_t>(value, 0, 1000000);
}

// The stack one level of tree nesting may take in the recursive phases
// (cluster placement with a subtree shift running inside it): some 300
// bytes in an optimised build, with room for builds that check more.
constexpr size_t STACK_PER_LEVEL = 2048;
constexpr size_t STACK_BASE = 1u << 20;

// Bit 11 of a box's state word: pushed off a page break by the last layout.
constexpr uint16_t PUSHED_MARK = 0x0800;

} // namespace

LAYOUT_ENGINE::LAYOUT_ENGINE(DIAGRAM_MODEL *diagram, int keep) : model(diagram)
{
    if (!model)
        return;
    hs = Spacing(model->settings.boxDistanceX);
    vs = Spacing(model->settings.boxDistanceY);
    hl = Spacing(model->settings.lineDistanceX);
    vl = Spacing(model->settings.lineDistanceY);
    keepRoots = keep;
    sizesReduced = 0;
    state = 0;
}

LAYOUT_ENGINE::~LAYOUT_ENGINE() = default;

void LAYOUT_ENGINE::FillCallbackTables()
{
    for (int k = 0; k < KIND_COUNT; ++k) {
        levelTable[k] = &LAYOUT_ENGINE::LevelTreeRow;
        placeTable[k] = &LAYOUT_ENGINE::PlaceTreeRow;
        routeTable[k] = &LAYOUT_ENGINE::RouteTreeBus;
    }
    levelTable[1] = &LAYOUT_ENGINE::LevelStaggered;
    placeTable[1] = &LAYOUT_ENGINE::PlaceStaggered;
    for (int k : {2, 3}) {
        levelTable[k] = &LAYOUT_ENGINE::LevelPairs;
        placeTable[k] = &LAYOUT_ENGINE::PlacePairs;
    }
    for (int k : {4, 5, 7, 8}) {
        levelTable[k] = &LAYOUT_ENGINE::LevelVerticalList;
        placeTable[k] = &LAYOUT_ENGINE::PlaceVerticalList;
    }
    levelTable[6] = &LAYOUT_ENGINE::LevelLeafGroups;
    placeTable[6] = &LAYOUT_ENGINE::PlaceLeafGroups;
    for (int k : {9, 10, 17, 18, 19, 20})
        levelTable[k] = &LAYOUT_ENGINE::LevelIfBelow;
    for (int k : {11, 12})
        levelTable[k] = &LAYOUT_ENGINE::LevelIfBeside;
    for (int k : {13, 14})
        levelTable[k] = &LAYOUT_ENGINE::LevelIfSecondBeside;
    for (int k : {15, 16})
        levelTable[k] = &LAYOUT_ENGINE::LevelIfFirstBeside;
    for (int k = 21; k <= 26; ++k)
        levelTable[k] = &LAYOUT_ENGINE::LevelCase;
    for (int k = 27; k <= 32; ++k)
        levelTable[k] = &LAYOUT_ENGINE::LevelCaseStairs;
    const NODE_CALLBACK ifPlacements[] = {&LAYOUT_ENGINE::PlaceIfBothBelow,   &LAYOUT_ENGINE::PlaceIfBothBeside,
                                          &LAYOUT_ENGINE::PlaceIfSecondBeside, &LAYOUT_ENGINE::PlaceIfFirstBeside,
                                          &LAYOUT_ENGINE::PlaceIfOverFirst,    &LAYOUT_ENGINE::PlaceIfOverSecond};
    for (int k = 9; k <= 20; ++k)
        placeTable[k] = ifPlacements[(k - 9) / 2];
    for (int k = 21; k <= 32; ++k)
        placeTable[k] = k <= 23   ? &LAYOUT_ENGINE::PlaceCaseOverChoice
                        : k <= 26 ? &LAYOUT_ENGINE::PlaceCaseOnBus
                                  : &LAYOUT_ENGINE::PlaceCaseStairs;
    FillRoutingTable();
    state = 0;
}

void LAYOUT_ENGINE::OnDeepStack(const std::function<void()> &work)
{
    // Work started from work already on the deep stack stays there.
    static thread_local bool deep = false;
    if (deep) {
        work();
        return;
    }
    struct DEEP_SCOPE {
        DEEP_SCOPE() { deep = true; }
        ~DEEP_SCOPE() { deep = false; }
    };
    const size_t height = size_t(std::min(treeHeight, 1 << 20));
    RunOnDeepStack(STACK_BASE + height * STACK_PER_LEVEL, [&] {
        DEEP_SCOPE scope;
        work();
    });
}

// ---- preparation -------------------------------------------------------

void LAYOUT_ENGINE::Prepare()
{
    if (!model)
        return;
    SaveManualRoutes(model->flowConnections);
    SaveManualRoutes(model->gotoConnections);
    model->boxesDragged = 0;
    state = -1;
    FillCallbackTables();
    SaveRootPositions();
    AssignAllLevels();
    ConnectFromTree(); // on the table of lines the level assignment built
}

int LAYOUT_ENGINE::NeedKeepRoots()
{
    if (!keepRoots && model->treeRoot.AnyChildHasBranchOffset())
        keepRoots = 1;
    return keepRoots;
}

void LAYOUT_ENGINE::SaveRootPositions()
{
    savedRootPositions.clear();
    savedRootOffsets.clear();
    rootCount = model->treeRoot.GetChildCount();
    const int previous = model->settings.lastOrientation;
    NeedKeepRoots();
    const SIZE extent = model->BOX_LIST::GetExtent();
    savedRootPositions.resize(size_t(rootCount));
    savedRootOffsets.resize(size_t(rootCount));
    int i = 0;
    for (BOX_NODE *node = model->treeRoot.firstChild; node && i < rootCount; node = node->nextSibling, ++i) {
        const BOX *box = node->box;
        if (!box)
            continue;
        // A childless box heading the table keeps no offset: the table
        // places it.
        const DEPLOY_TABLE *table = model->deployTables.First();
        const bool heading = !node->firstChild && table && table->headingBox == box;
        savedRootOffsets[size_t(i)] = heading ? SIZE{} : box->branchOffset;
        POINT at{box->x, box->y};
        if (box->attributes.stateWord & PUSHED_MARK)
            at = model->pageBreaks.RemoveGaps(at.x, at.y);
        savedRootPositions[size_t(i)] = at;
    }
    if (keepRoots) {
        // Back from the last layout's orientation into the laid-out frame.
        for (POINT &at : savedRootPositions) {
            if (at.x == 0 && at.y == 0)
                continue;
            if (previous == 2)
                at.y = extent.cy - at.y;
            if (previous == 1)
                at.x = extent.cx - at.x;
            if (previous == 1 || previous == 3)
                std::swap(at.x, at.y);
        }
    }
    model->settings.lastOrientation = int16_t(model->settings.orientation);
}

void LAYOUT_ENGINE::AssignAllLevels()
{
    BOX_NODE &root = model->treeRoot;
    if (!root.firstChild)
        return;
    // The walks of the level callbacks and then of the connections read
    // the lines through this table; neither changes the outline.
    outlineLines.Build(model->outline, model->Boxes());
    // One walk gives every node its depth below the root (at -1) and its
    // roles, and finds the nesting height, as SetDepth and NestingHeight
    // would one after the other. Its nodes stand mostly in outline order:
    // each, with its box, is asked for from the table a few nodes ahead of
    // its turn.
    root.depth = -1;
    int height = 0;
    OUTLINE_LINE_TABLE::NODES_AHEAD ahead(outlineLines);
    for (BOX_NODE *node = root.NextInSubtree(&root); node; node = root.NextInSubtree(node)) {
        ahead.Step();
        node->depth = node->parent->depth + 1;
        TakeRoles(*node);
        height = std::max(height, node->depth + 1);
    }
    treeHeight = height;
    // Passes are numbered across engines: a node keeps the number of the
    // last layout that assigned it.
    static uint32_t passes = 0;
    levelPass = ++passes;
    // The callbacks meet the nodes about in outline order, each about once,
    // and read their boxes: both are asked for a few nodes ahead.
    OUTLINE_LINE_TABLE::NODES_AHEAD callbacksAhead(outlineLines);
    levelAhead = &callbacksAhead;
    OnDeepStack([this, &root] {
        for (BOX_NODE *node = root.firstChild; node; node = node->nextSibling)
            AssignLevels(node);
    });
    levelAhead = nullptr;
}

void LAYOUT_ENGINE::TakeAllRoles()
{
    BOX_NODE &root = model->treeRoot;
    for (BOX_NODE *node = root.NextInSubtree(&root); node; node = root.NextInSubtree(node))
        TakeRoles(*node);
}

// ---- the run -----------------------------------------------------------

static int OrientationOf(const DIAGRAM_MODEL &model)
{
    const int o = model.settings.orientation;
    return o >= 0 && o <= 3 ? o : 0;
}

void LAYOUT_ENGINE::Run()
{
    if (state != 0 || !model)
        return;
    const int orientation = OrientationOf(*model);
    if (!treeHeight)
        treeHeight = NestingHeight(model->treeRoot);
    // One pass over the boxes starts them (layout_levels.cpp); unless
    // turning the diagram swaps their sides first, it takes their saved
    // sizes and, those being final, measures the levels.
    const bool turned = orientation == 1 || orientation == 3;
    StartBoxes(!turned, !turned);
    OrientIn(orientation);
    if (turned && anyFixedSize)
        model->SwapSavedSizes();
    MeasureBranchTexts(orientation);
    OnDeepStack([this] {
        // A diagram that cannot fit ends when halving changes nothing more.
        for (;;) {
            if (!PlaceLevels() || !ShrinkAndRelevel())
                break;
        }
        for (;;) {
            PlaceRoots();
            if (!AnyBoxBeyond(false) || !ShrinkAndRelevel())
                break;
            PlaceLevels();
        }
    });
    MakeGotoRoom(orientation);
    ResetSubtreeMarks();
    ResetMoveMarks();
    RouteAllFlowLines();
    if (model->IsCenteringOn())
        Centre();
    if (keepRoots)
        KeepRootPositions();
    RoutingPass();
    if (keepRoots)
        RestoreRootOffsets();
    // Without a fixed-size box there are no sizes to trade back.
    if (anyFixedSize)
        model->SwapSavedSizes();
    OrientOut(orientation);
    // Sizes traded back, a turned or mirrored diagram: the kept grid no
    // longer shows the boxes.
    keptGrid.valid = keptGrid.valid && !anyFixedSize && orientation == 0;
    RestoreManualRoutes(model->flowConnections);
    RestoreManualRoutes(model->gotoConnections);
    // The page-break step starts by clearing the boxes' pushed marks: the
    // normalising bounds clear them on their way over the boxes.
    clearPushMarks = !sizesReduced;
    Normalise(1);
    clearPushMarks = false;
    KeepTitleRoom(orientation);
    // The table and the page breaks may move boxes: the boxes' reach is
    // then taken again at the end.
    if (DEPLOY_TABLE *table = model->deployTables.First()) {
        table->Recalc();
        boxReach.known = false;
        keptGrid.valid = false;
    }
    if (!sizesReduced) {
        model->AvoidPageBreaks(true);
        if (model->settings.avoidPageBreaks != 0) {
            boxReach.known = false;
            keptGrid.valid = false;
        }
    }
    // The routes join the box centres: their ends go to the outlines of the
    // boxes' shapes, where the arrowheads show.
    model->flowConnections.FitAllLineEnds();
    model->gotoConnections.FitAllLineEnds();
    const POINT lineReach = PlaceLineLabels();
    model->glueLinks.FollowBoxes();
    TakeResultExtent(lineReach);
}

// The largest right and bottom over the visible boxes, the lines and the
// other items, as DIAGRAM_MODEL::GetExtent finds them; the glued objects
// have followed their boxes.
void LAYOUT_ENGINE::TakeResultExtent(POINT lineReach)
{
    int width = 0, height = 0;
    model->GetObjectExtent(width, height);
    if (!boxReach.known)
        GetLayoutBounds(0, nullptr, false);
    if (boxReach.any) {
        width = std::max(width, boxReach.right);
        height = std::max(height, boxReach.bottom);
    }
    resultExtent = {std::max<LONG>(width, lineReach.x), std::max<LONG>(height, lineReach.y)};
}

void LAYOUT_ENGINE::BOX_REACH::Shift(int dx, int dy)
{
    if (!any)
        return;
    right += dx;
    bottom += dy;
}

bool LAYOUT_ENGINE::ShrinkAndRelevel()
{
    const auto boxes = model->Boxes();
    if (std::none_of(boxes.begin(), boxes.end(), [](const BOX *box) { return box->width != 0 || box->height != 0; }))
        return false;
    model->HalveSizes();
    AssignAllLevels();
    StartBoxes(false, true);
    sizesReduced = 1;
    return true;
}

bool LAYOUT_ENGINE::AnyBoxBeyond(bool vertical) const
{
    for (const BOX *box : model->Boxes()) {
        const int v = vertical ? box->y : box->x;
        if (v < 0 || v > COORD_LIMIT)
            return true;
    }
    return false;
}

void LAYOUT_ENGINE::PlaceRoots()
{
    int i = 0;
    for (BOX_NODE *node = model->treeRoot.firstChild; node; node = node->nextSibling, ++i) {
        if (keepRoots)
            levels.SaveExtents();
        PlaceCluster(node);
        if (!keepRoots || !node->box || i >= rootCount || savedRootOffsets[size_t(i)] == SIZE{})
            continue;
        const BOX *box = node->box;
        const POINT saved = savedRootPositions[size_t(i)];
        const POINT e{box->x + box->ownOffset.cx, box->y + box->ownOffset.cy};
        if (e.x != saved.x || e.y != saved.y)
            levels.ShiftExtents(saved.x - e.x, saved.y - e.y);
    }
}

void LAYOUT_ENGINE::OrientIn(int orientation)
{
    if (orientation == 1 || orientation == 3)
        model->SwapWidthHeight();
    TransposeTable(orientation);
}

// Left to right, the lanes of the first deployment table are laid out as
// they are for top to bottom.
void LAYOUT_ENGINE::TransposeTable(int orientation)
{
    if (orientation != 3 || !model->deployTables.First())
        return;
    model->deployTables.First()->Transpose();
    model->SwapLayoutCells();
}

void LAYOUT_ENGINE::OrientOut(int orientation)
{
    TransposeTable(orientation);
    if (orientation == 1 || orientation == 3) {
        model->flowConnections.TransposeAll();
        model->gotoConnections.TransposeAll();
        model->SwapXY();
        model->SwapWidthHeight();
    }
    if (orientation == 1)
        model->treeRoot.MirrorChildSubtrees(0);
    else if (orientation == 2)
        model->treeRoot.MirrorChildSubtrees(1);
}

void LAYOUT_ENGINE::KeepRootPositions()
{
    int i = 0;
    for (BOX_NODE *node = model->treeRoot.firstChild; node && i < rootCount; node = node->nextSibling, ++i) {
        const POINT saved = savedRootPositions[size_t(i)];
        BOX *box = node->box;
        if (!box || (saved.x == 0 && saved.y == 0))
            continue;
        box->SetManualOffset(saved.x - box->ownOffset.cx - box->branchOffset.cx - box->x, 0, 2);
    }
}

void LAYOUT_ENGINE::RestoreRootOffsets()
{
    int i = 0;
    for (BOX_NODE *node = model->treeRoot.firstChild; node && i < rootCount; node = node->nextSibling, ++i) {
        const SIZE offset = savedRootOffsets[size_t(i)];
        if (node->box && offset != SIZE{})
            node->box->SetManualOffset(offset.cx, offset.cy, 3);
    }
}

// ---- bounds, normalising, centring ----------------------------------------

RECT LAYOUT_ENGINE::GetLayoutBounds(int includeManual, bool *any, bool withLines)
{
    RECT bounds{32000, 32000, -32000, -32000};
    if (any)
        *any = false;
    auto take = [&bounds, any](const RECT &r) {
        if (any)
            *any = true;
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    };
    BOX_REACH reach{true, false, INT_MIN, INT_MIN};
    for (BOX *box : model->Boxes()) {
        if (clearPushMarks && (box->attributes.stateWord & PUSHED_MARK))
            box->attributes.stateWord &= uint16_t(~PUSHED_MARK);
        if (!box->attributes.IsVisible())
            continue;
        const RECT r = box->GetRect();
        take(r);
        reach.any = true;
        reach.right = std::max(reach.right, int(r.right));
        reach.bottom = std::max(reach.bottom, int(r.bottom));
    }
    boxReach = reach;
    if (withLines)
        PrefetchedPairWalk(model->flowConnections.Lines(), FetchPoints, [&](const CONNECTION_LINE *line) {
            if (line->attrs.IsVisible() && (includeManual == 1 || !line->attrs.IsManualRoute()) &&
                line->GetPointCount() > 0)
                take(GetConnectionBounds(*line));
        });
    NormalizeRect(&bounds);
    return bounds;
}

RECT LAYOUT_ENGINE::Normalise(int recordOffsets, bool *moved)
{
    bool any = false;
    const RECT bounds = GetLayoutBounds(recordOffsets, &any);
    if (moved)
        *moved = false;
    // Bounds that took in nothing ask for no move.
    if (!any || (bounds.left >= 0 && bounds.top >= 0))
        return bounds;
    if (moved)
        *moved = true;
    const int dx = bounds.left < 0 ? -bounds.left : 0;
    const int dy = bounds.top < 0 ? -bounds.top : 0;
    boxReach.Shift(dx, dy);
    keptGrid.Shift(dx, dy);
    for (BOX *box : model->Boxes()) {
        if (!box->attributes.IsVisible())
            continue;
        box->OffsetBy(dx, dy);
        if (recordOffsets == 1 && box->treeNode && box->treeNode->IsTopLevel())
            box->SetManualOffset(dx, dy, 2);
    }
    model->flowConnections.OffsetAll(dx, dy);
    model->gotoConnections.OffsetAll(dx, dy);
    return bounds;
}

void LAYOUT_ENGINE::Centre()
{
    bool moved = false;
    RECT bounds = Normalise(0, &moved);
    if (keepRoots)
        return;
    // Unmoved, the diagram has the bounds the normalising took.
    if (moved)
        bounds = GetLayoutBounds(0);
    const int width = bounds.right - bounds.left;
    const int pageWidth = model->pageBreaks.pageWidth;
    if (width > pageWidth)
        return;
    const int dx = (pageWidth - width) / 2 - bounds.left;
    boxReach.Shift(dx, 0);
    model->OffsetAll({dx, 0});
    model->flowConnections.OffsetAll(dx, 0);
    model->gotoConnections.OffsetAll(dx, 0);
}

// From top to bottom the first level starts below an automatic title; the
// other orientations turn that room to a side or to the bottom, so the
// chart moves down until its top stands where the first level would.
void LAYOUT_ENGINE::KeepTitleRoom(int orientation)
{
    const DIAGRAM_TITLE *title = model->titles.First();
    if (orientation == 0 || keepRoots || !title || title->attributes.GetPlacementMode() != 0)
        return;
    bool any = false;
    const RECT bounds = GetLayoutBounds(1, &any);
    const int room = model->settings.firstLevelTop;
    if (!any || bounds.top >= room)
        return;
    const int dy = room - bounds.top;
    boxReach.Shift(0, dy);
    keptGrid.Shift(0, dy);
    model->OffsetAll({0, dy});
    model->flowConnections.OffsetAll(0, dy);
    model->gotoConnections.OffsetAll(0, dy);
}

// ---- manually routed lines -------------------------------------------------

static POINT CentreOf(const BOX *box)
{
    return box ? POINT{box->x, box->y} : POINT{};
}

void LAYOUT_ENGINE::SaveManualRoutes(CONNECTION_LIST &list)
{
    const bool dragged = model->boxesDragged != 0;
    std::erase_if(savedRoutes, [&list](const auto &saved) { return saved.first == &list; });
    PrefetchedWalk(list.Lines(), [&](CONNECTION_LINE *line) {
        if (!line->attrs.IsManualRoute())
            return;
        if (line->points.empty()) {
            line->attrs.SetManualRoute(false);
            return;
        }
        // Where the ends were when the line was last drawn, or the boxes.
        const POINT from = dragged ? line->control[0] : CentreOf(line->GetFromBox());
        const POINT to = dragged ? line->control[3] : CentreOf(line->GetToBox());
        for (size_t j = 0; j < line->points.size(); ++j) {
            const POINT ref = j + 1 == line->points.size() ? to : from;
            POINT &p = line->points[j];
            p = model->pageBreaks.RemoveGaps(p.x - ref.x, p.y - ref.y);
        }
        savedRoutes.emplace_back(&list, line);
    });
}

// The layout makes no line manual: the lines saved are all there are.
void LAYOUT_ENGINE::RestoreManualRoutes(CONNECTION_LIST &list)
{
    for (const auto &[owner, line] : savedRoutes) {
        if (owner != &list || !line->attrs.IsManualRoute() || line->points.empty())
            continue;
        const POINT from = CentreOf(line->GetFromBox()), to = CentreOf(line->GetToBox());
        for (size_t j = 0; j < line->points.size(); ++j) {
            const POINT ref = j + 1 == line->points.size() ? to : from;
            line->points[j].x += ref.x;
            line->points[j].y += ref.y;
        }
    }
}

// ---- scratch marks -----------------------------------------------------------

void LAYOUT_ENGINE::ResetSubtreeMarks()
{
    for (BOX *box : subtreeMarked)
        box->attributes.SetSubtreeMark(false);
    subtreeMarked.clear();
}

void LAYOUT_ENGINE::ResetMoveMarks()
{
    for (BOX *box : moveMarked)
        box->attributes.SetMoveMark(false);
    moveMarked.clear();
}

void LAYOUT_ENGINE::MarkSubtree(BOX_NODE *top)
{
    for (BOX_NODE *node = top; node; node = top->NextInSubtree(node)) {
        BOX *box = node->box;
        if (box && !box->attributes.HasSubtreeMark()) {
            box->attributes.SetSubtreeMark(true);
            subtreeMarked.push_back(box);
        }
    }
}

// The move mark goes to exactly the visible boxes of the outline lines
// after the head's line up to the child's line: the earlier siblings and
// their subtrees. They are kept in list order, as a walk of the list
// would meet them.
void LAYOUT_ENGINE::MarkLinesBetween(BOX_NODE *head, BOX_NODE *child)
{
    ResetMoveMarks();
    OUTLINE_ITEM *from = LineOf(head), *to = LineOf(child);
    if (!from || !to)
        return;
    for (OUTLINE_ITEM *line = from->NextLine(); line && line != to; line = line->NextLine()) {
        BOX *box = line->GetBox();
        if (!box || !box->attributes.IsVisible() || box->attributes.HasMoveMark())
            continue;
        box->attributes.SetMoveMark(true);
        moveMarked.push_back(box);
    }
    std::sort(moveMarked.begin(), moveMarked.end(), [](const BOX *a, const BOX *b) { return a->index < b->index; });
}

OUTLINE_ITEM *LAYOUT_ENGINE::LineOf(const BOX_NODE *node) const
{
    OUTLINE_ITEM *line = node && node->box ? node->box->outlineLine : nullptr;
    if (!line || line->GetOwner() != &model->outline || !line->IsLinked())
        return nullptr;
    return line;
}

namespace {

bool RunLayoutEngine(DIAGRAM_MODEL &diagram, int keepPositions, const std::function<void()> &beforeRun,
                     bool &sizesReduced)
{
    LAYOUT_ENGINE engine(&diagram, keepPositions);
    if (engine.state == -1)
        return false;
    engine.Prepare();
    if (engine.state == -1)
        return false;
    beforeRun();
    engine.Run();
    sizesReduced = engine.sizesReduced != 0;
    return true;
}

} // namespace

void InstallLayoutEngine()
{
    DIAGRAM_MODEL::SetLayoutRunner(&RunLayoutEngine);
}
