// The layout's per-level records: each level's vertical band and, while
// clusters are placed left to right, its right contour. Beside the records
// the list keeps three edge arrays of its length (saved extents, left edges,
// right edges) that the compaction steps of the placement fill.
#pragma once
#include "platform/linked_list.h"
#include <cstddef>
#include <cstdint>
#include <vector>

class BOX;
class BOX_NODE;
class DIAGRAM_MODEL;

struct LEVEL_EXTENT : LIST_LINK {
    explicit LEVEL_EXTENT(int n) : level(n) {}

    int32_t level;      // equal to the record's index
    int32_t top = 0;    // y of the level's top edge
    int32_t bottom = 0; // y of its bottom edge
    // Before horizontal placement 1 when a box stands on the level; during
    // it the right contour: the largest right edge placed so far.
    int32_t extent = 0;
    int32_t spare = 0;
};

class LEVEL_EXTENT_LIST : public LINKED_LIST {
public:
    LEVEL_EXTENT_LIST() = default;
    ~LEVEL_EXTENT_LIST() override;

    // Frees the records and the edge arrays.
    void DeleteAll();
    // Appends records up to level n.
    void Grow(int n);
    int Count() const { return int(records.size()); }
    // The record of level n, appending the missing records when n is beyond
    // the list; a negative n gives the first record.
    LEVEL_EXTENT *At(int n);
    // The record of level n when it exists, else null; never appends.
    LEVEL_EXTENT *Find(int n) const { return n >= 0 && n < Count() ? records[size_t(n)] : nullptr; }
    // The edge arrays for the current length: saved extents 0, edges -1.
    void MakeEdgeArrays();

    // Both extents become the larger of the two, when both records exist.
    void Equalize(int a, int b);
    // extent += d for the levels from min(a, b) up to max(a, b), excluded.
    void AddToRange(int a, int b, int d);
    // Every level of [a, b) (b limited to the count) takes the largest
    // extent among them; returns the level that had it (the first on a tie).
    int EqualizeRange(int a, int b);
    // For the levels from the node's depth up to the other's, excluded:
    // extent = max(extent, right edge of the other's box).
    void RaiseRange(const BOX_NODE *node, const BOX_NODE *other);
    // The node's level: extent = max(extent, x + half width).
    void IncludeNodeAt(const BOX_NODE *node);
    void SaveExtents();
    // The contours after a kept top-level cluster that will move by
    // (dx, dy): each level takes the largest of its saved extent and the
    // moved extents of the levels whose moved bands overlap its band.
    void ShiftExtents(int dx, int dy);

    // Compaction edges, over the given boxes (in the order given).
    void ComputeRightEdges(DIAGRAM_MODEL &model, const std::vector<BOX *> &moveMarked);
    void ComputeLeftEdges(const std::vector<BOX *> &subtreeMarked);
    // The smallest left - right over the run of levels from a (past levels
    // without a right edge) on which both edges are known; 0 for none.
    int MinGap(int a) const;
    // The extents from level a on, those of 1 or less as -1.
    std::vector<int32_t> ExtentsFrom(int a) const;
    // Right edges from a snapshot taken with ExtentsFrom(a); the others -1.
    void SetRightEdges(int a, const std::vector<int32_t> &extents);
    int32_t LeftEdge(int n) const { return n >= 0 && n < Count() ? leftEdges[size_t(n)] : -1; }
    int32_t RightEdge(int n) const { return n >= 0 && n < Count() ? rightEdges[size_t(n)] : -1; }
    void SetLeftEdge(int n, int32_t value);
    void SetRightEdge(int n, int32_t value);
    // All left (right) edges back to -1.
    void ResetLeftEdges();
    void ResetRightEdges();

private:
    std::vector<LEVEL_EXTENT *> records; // the cached array, kept with every append
    std::vector<int32_t> savedExtents;
    std::vector<int32_t> leftEdges;
    std::vector<int32_t> rightEdges;
    // The edges set since the last reset, so that a reset costs what was set.
    std::vector<int> touchedLeft;
    std::vector<int> touchedRight;
    int deepestRight = -1; // the deepest level with a right edge
};
