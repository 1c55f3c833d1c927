/*
 * Keeps, for each level of the diagram, the right contour that placement pushes new boxes against,
 * and works out how far a block of boxes can move. The contours grow as boxes are included and are
 * levelled over ranges for lines that cross several levels. For closing gaps there are separate
 * left and right edges by level, with -1 for none: MakeEdgeArrays must have run, then the right
 * edges are set, then the left ones, and MinGap compares them. To move a placed block, SaveExtents
 * runs before the block is placed and ShiftExtents merges both states afterwards.
 */
#include "level_extent_list.h"
#include "layout_nodes.h"
#include "model/diagram_model.h"
#include "model/connection_line.h"
#include <algorithm>

using namespace layout;

LEVEL_EXTENT_LIST::~LEVEL_EXTENT_LIST()
{
    DeleteAll();
}

void LEVEL_EXTENT_LIST::DeleteAll()
{
    // The records belong to this list, so pointers obtained from At are invalid from here on.
    for (LEVEL_EXTENT *record : records)
        delete record;
    records.clear();
    savedExtents.clear();
    leftEdges.clear();
    rightEdges.clear();
    touchedLeft.clear();
    touchedRight.clear();
    deepestRight = -1;
}

void LEVEL_EXTENT_LIST::Grow(int n)
{
    // Records are appended in order of level, so that the index in the vector is the level number.
    // Each is allocated by itself, and pointers from At stay valid while the list grows.
    while (Count() <= n) {
        auto *record = new LEVEL_EXTENT(Count());
        AddTail(record);
        records.push_back(record);
        // Records appended on demand have edges too, so that no edge of a
        // level that exists is ever out of reach.
        if (!leftEdges.empty() || !rightEdges.empty()) {
            savedExtents.push_back(0);
            leftEdges.push_back(-1);
            rightEdges.push_back(-1);
        }
    }
}

LEVEL_EXTENT *LEVEL_EXTENT_LIST::At(int n)
{
    // A negative level is treated as level 0, and a level past the end is created, so the caller
    // gets a record in every case. Find, as used in Equalize, can come back empty instead.
    n = std::max(n, 0);
    if (n >= Count())
        Grow(n);
    return records[size_t(n)];
}

// Sizes the edge arrays to the present number of levels. Until this has run they are empty, and
// the two edge setters ignore what they are given.
void LEVEL_EXTENT_LIST::MakeEdgeArrays()
{
    savedExtents.assign(records.size(), 0);
    leftEdges.assign(records.size(), -1);
    rightEdges.assign(records.size(), -1);
    touchedLeft.clear();
    touchedRight.clear();
    deepestRight = -1;
}

void LEVEL_EXTENT_LIST::Equalize(int a, int b)
{
    LEVEL_EXTENT *ra = Find(a), *rb = Find(b);
    if (!ra || !rb)
        return;
    ra->extent = rb->extent = std::max(ra->extent, rb->extent);
}

void LEVEL_EXTENT_LIST::AddToRange(int a, int b, int d)
{
    // The two levels may come in either order; the higher number is excluded, and levels without a
    // record are skipped, not created.
    const int end = std::min(std::max(a, b), Count());
    for (int n = std::max(std::min(a, b), 0); n < end; ++n)
        records[size_t(n)]->extent += d;
}

// Gives all levels from a up to but not including b the largest extent among them, and returns the
// level it came from, the first one on a tie. Extents 100, 180 and 140 on levels 2 to 4 all become
// 180 for the call (2, 5), which returns 3.
int LEVEL_EXTENT_LIST::EqualizeRange(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    a = std::max(a, 0);
    b = std::min(b, Count());
    // Equal levels, or a range outside the list, leave everything unchanged.
    if (a >= b)
        return a;
    int widest = a;
    for (int n = a + 1; n < b; ++n)
        if (records[size_t(n)]->extent > records[size_t(widest)]->extent)
            widest = n;
    const int32_t extent = records[size_t(widest)]->extent;
    for (int n = a; n < b; ++n)
        records[size_t(n)]->extent = extent;
    return widest;
}

// Keeps the levels from the node down to just above the other node clear as far as the other's
// right edge. Contours that already reach further are not reduced.
void LEVEL_EXTENT_LIST::RaiseRange(const BOX_NODE *node, const BOX_NODE *other)
{
    if (!node || !other || !other->box)
        return;
    const int32_t right = other->box->GetRect().right;
    const int end = std::min(other->depth, Count());
    for (int n = std::max(node->depth, 0); n < end; ++n)
        records[size_t(n)]->extent = std::max(records[size_t(n)]->extent, right);
}

void LEVEL_EXTENT_LIST::IncludeNodeAt(const BOX_NODE *node)
{
    if (!node || !node->box)
        return;
    LEVEL_EXTENT *record = At(node->depth);
    record->extent = std::max(record->extent, node->box->x + node->box->width);
}

void LEVEL_EXTENT_LIST::SaveExtents()
{
    savedExtents.resize(records.size());
    for (size_t n = 0; n < records.size(); ++n)
        savedExtents[n] = records[n]->extent;
}

// Two bands overlap as 100-unit wide rectangles do: an empty band (an
// unused level) overlaps nothing.
static bool BandsOverlap(int top1, int bottom1, int top2, int bottom2)
{
    return top1 < bottom1 && top2 < bottom2 && std::max(top1, top2) < std::min(bottom1, bottom2);
}

// Merges the contours of a block placed on its own into the saved ones, as if it were moved by dx
// and dy. Levels are matched by their vertical bands, because after a move by dy a level of the
// block may lie over another level, or over several.
void LEVEL_EXTENT_LIST::ShiftExtents(int dx, int dy)
{
    const int n = Count();
    // The saved extents must cover exactly the present levels; without a matching save nothing is
    // changed.
    if (n == 0 || int(savedExtents.size()) != n)
        return;
    std::vector<int32_t> placed(static_cast<size_t>(n));
    // A copy is needed because the loop below overwrites extents that later bands still have to
    // read.
    for (int i = 0; i < n; ++i)
        placed[size_t(i)] = records[size_t(i)]->extent;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const LEVEL_EXTENT &band = *records[size_t(i)];
        int32_t extent = savedExtents[size_t(i)];
        int lastOverlap = -1;
        for (int j = start; j < n; ++j) {
            const LEVEL_EXTENT &moved = *records[size_t(j)];
            if (BandsOverlap(band.top, band.bottom, moved.top + dy, moved.bottom + dy)) {
                // With 100 saved, 60 placed and dx 70 the band gets 130. A band that the block
                // does not touch goes back to its saved extent.
                extent = std::max(extent, dx + placed[size_t(j)]);
                lastOverlap = j;
            } else if (moved.top < moved.bottom && moved.top + dy >= band.bottom) {
                break; // the used levels below start lower still
            }
        }
        // The next band can still meet the last one that overlapped, but none before it, so the
        // search resumes there instead of at the top.
        if (lastOverlap >= 0)
            start = lastOverlap;
        records[size_t(i)]->extent = extent;
    }
}

void LEVEL_EXTENT_LIST::SetLeftEdge(int n, int32_t value)
{
    if (n < 0 || n >= int(leftEdges.size()))
        return;
    // Each level is noted when its edge is first set, so that a reset clears just these entries
    // and not the whole array.
    if (leftEdges[size_t(n)] == -1)
        touchedLeft.push_back(n);
    leftEdges[size_t(n)] = value;
}

void LEVEL_EXTENT_LIST::SetRightEdge(int n, int32_t value)
{
    if (n < 0 || n >= int(rightEdges.size()))
        return;
    if (rightEdges[size_t(n)] == -1)
        touchedRight.push_back(n);
    rightEdges[size_t(n)] = value;
    // This limits how far down MinGap has to search for a first right edge.
    deepestRight = std::max(deepestRight, n);
}

void LEVEL_EXTENT_LIST::ResetLeftEdges()
{
    for (int n : touchedLeft)
        if (n < int(leftEdges.size()))
            leftEdges[size_t(n)] = -1;
    touchedLeft.clear();
}

void LEVEL_EXTENT_LIST::ResetRightEdges()
{
    for (int n : touchedRight)
        if (n < int(rightEdges.size()))
            rightEdges[size_t(n)] = -1;
    touchedRight.clear();
    deepestRight = -1;
}

// The x of each branch child of an If or Case head that stands deeper than
// the head's level.
template <class F>
static void ForDeeperBranches(const BOX_NODE *node, F take)
{
    if (!IsIfOrCaseHead(node))
        return;
    for (const BOX_NODE *child = FirstChildOfBranch(node, 1); child; child = NextSiblingOfBranch(child, 1))
        if (child->depth > node->depth && child->box)
            take(child->box->x);
}

void LEVEL_EXTENT_LIST::ComputeRightEdges(DIAGRAM_MODEL &model, const std::vector<BOX *> &moveMarked)
{
    ResetRightEdges();
    for (BOX *box : moveMarked) {
        const BOX_NODE *node = box->treeNode;
        // Only levels that have a record get an edge.
        if (!node || node->depth < 0 || node->depth >= Count())
            continue;
        const int d = node->depth;
        // The empty mark -1 loses against any real edge here, so no separate test is needed,
        // unlike for the left edges.
        SetRightEdge(d, std::max(RightEdge(d), int32_t(box->GetBoundingRect().right)));
        ForDeeperBranches(node, [&](int x) { SetRightEdge(d, std::max(RightEdge(d), x)); });
        if (node->firstChild)
            continue;
        // A leaf keeps the levels down to its line's target clear.
        const CONNECTION_LINE *line = model.flowConnections.FindFirstFrom(box);
        const BOX *to = line ? line->GetToBox() : nullptr;
        if (!to || !to->treeNode)
            continue;
        const int end = std::min(to->treeNode->depth, Count());
        // The edge passed down is the level's largest so far, not just this leaf's own, so the
        // result depends on the order of the boxes.
        for (int n = d + 1; n < end; ++n)
            SetRightEdge(n, std::max(RightEdge(n), RightEdge(d)));
    }
}

void LEVEL_EXTENT_LIST::ComputeLeftEdges(const std::vector<BOX *> &subtreeMarked)
{
    ResetLeftEdges();
    int deepest = -1;
    for (BOX *box : subtreeMarked) {
        const BOX_NODE *node = box->treeNode;
        if (!node || node->depth < 0 || node->depth >= Count())
            continue;
        const int d = node->depth;
        const int32_t left = box->GetBoundingRect().left;
        // The empty mark has to be tested for, as -1 would win every minimum.
        SetLeftEdge(d, LeftEdge(d) == -1 ? left : std::min(LeftEdge(d), left));
        ForDeeperBranches(node, [&](int x) { SetLeftEdge(d, std::min(LeftEdge(d), x)); });
        deepest = std::max(deepest, d);
    }
    if (deepest < 0)
        return;
    const int32_t left = LeftEdge(deepest);
    // Where the earlier boxes reach deeper than the subtree, its lowest left edge is continued
    // downwards, so that they cannot slide in below it. If the subtree ends on level 3 at 240 and
    // right edges go down to level 5, levels 4 and 5 get 240. The right edges must therefore be
    // set beforehand.
    for (int n = deepest + 1; n < Count() && RightEdge(n) != -1; ++n)
        SetLeftEdge(n, left);
}

// Returns the smallest distance between right and left edges over the unbroken run of levels that
// have both, starting at the first level from a with a right edge. Rights 200 and 210 against
// lefts 300 and 260 leave 100 and 50, so the result is 50. Overlapping edges give a negative
// result, and no common level gives 0.
int LEVEL_EXTENT_LIST::MinGap(int a) const
{
    // No level past the deepest right edge has one.
    int n = std::max(a, 0);
    while (n <= deepestRight && RightEdge(n) < 0)
        ++n;
    if (n > deepestRight || LeftEdge(n) == -1)
        return 0;
    int gap = 32000;
    for (; n < Count() && LeftEdge(n) != -1 && RightEdge(n) != -1; ++n)
        gap = std::min(gap, LeftEdge(n) - RightEdge(n));
    return gap == 32000 ? 0 : gap;
}

std::vector<int32_t> LEVEL_EXTENT_LIST::ExtentsFrom(int a) const
{
    std::vector<int32_t> extents;
    // An extent of 1 or less counts as an unused level and is passed on as -1, the mark for no
    // edge.
    for (int n = std::max(a, 0); n < Count(); ++n)
        extents.push_back(records[size_t(n)]->extent > 1 ? records[size_t(n)]->extent : -1);
    return extents;
}

void LEVEL_EXTENT_LIST::SetRightEdges(int a, const std::vector<int32_t> &extents)
{
    ResetRightEdges();
    // Entry k belongs to level a + k, so a list from ExtentsFrom must come back with the same
    // starting level. Entries past the edge arrays are dropped.
    for (size_t k = 0; k < extents.size(); ++k)
        SetRightEdge(a + int(k), extents[k]);
}
