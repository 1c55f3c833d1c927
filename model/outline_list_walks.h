// What the tree build knows of the box-line array, so that every walk over
// the lines after a head jumps over what it would only pass over: the next
// line that is not deeper, and the next line without a parent (with or
// without the branch flag), kept as the walks give lines their parents.
#pragma once
#include "outline_list.h"
#include <cstdint>
#include <utility>
#include <vector>

// The smallest member at or after a position of a set that only shrinks
// (path-compressed), the array's count when there is none.
class NEXT_IN_SET {
public:
    void Reset(size_t count) { next.assign(count + 1, -1); }
    void Add(int i) { next[size_t(i)] = i; }
    void Remove(int i) { next[size_t(i)] = i + 1; }
    // Positions that were never added count as removed.
    int Find(int from);

private:
    std::vector<int> next;
};

// A node whose walk of AttachFromOutline waits while it goes on with a
// node it took.
struct OUTLINE_LIST::ATTACH_FRAME {
    BOX_NODE *node;
    bool started = false;
    int position = 0;          // Tree head: the line it took last
    BOX_NODE *child = nullptr; // If or Case head: the child it went on with last
};

struct OUTLINE_LIST::TREE_WALKS {
    // What the walks ask of a box line's box, read once with its node.
    enum : uint8_t { IF_OR_CASE = 1, TREE = 2, ASSISTANT = 4, BRANCH = 8, IF = 16 };

    // Each box line's node, level and box kind, read once: the walks come
    // back to them many times, and through the line and its box each is
    // three loads apart in memory.
    std::vector<BOX_NODE *> nodes;
    std::vector<int> levels;
    std::vector<uint8_t> kinds;
    std::vector<int> nextNotDeeper; // first later line at the same or a smaller level
    std::vector<int> nextAtMostOne; // first later line at level 1 or less
    NEXT_IN_SET orphans;            // lines whose node has no parent
    NEXT_IN_SET branchOrphans;      // those whose box has the branch flag
    // While set, every link the walks make takes the line out of the sets.
    bool orphansReady = false;
    // While the tree is built from scratch, lines only ever hang under
    // lines above them, so no walk can close a loop.
    bool building = false;
    // Found by the build's sweep while the old tree still stands: the
    // nodes without a box under the taken nodes of the diagram's boxes,
    // and how many of its boxes were taken.
    std::vector<BOX_NODE *> boxless;
    size_t diagramBoxesTaken = 0;
    // While the tree is built from scratch: each line's children with the
    // branch flag, counted as the walks link them (every link of the build
    // goes through LinkLine), so that an If head's count needs no walk over
    // its children's boxes.
    std::vector<int> branchChildren;
    // While AttachBranches runs: a line shallower than the head whose walk
    // it ends, with that head, waiting for the heads around it; the
    // outermost head whose walk ends there takes it (see AttachBranches).
    bool deferShallowEnds = false;
    std::vector<std::pair<BOX_NODE *, int>> shallowEnds;

    static uint8_t KindOf(const BOX &box);
    bool Is(int i, uint8_t kind) const { return kinds[size_t(i)] & kind; }
};
