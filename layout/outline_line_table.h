// The outline's lines as the level and connection walks read them: for
// each line in outline order its box, the box's tree node, its visibility
// and line type, in one dense array, and for each box of the list (by its
// number) the position of its line. A walk from a box back to its
// construct's head then steps through neighbouring entries instead of going
// line -> box -> node, and finding a node's line reads the node and box in
// hand and two dense arrays. A box line also says whether a goto line
// under it sends its flow elsewhere.
//
// Built by one pass over the lines at the start of the level assignment;
// the layout changes neither the outline nor the box links while it runs,
// so the entries stay true until the next build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class BOX;
class BOX_NODE;
class OUTLINE_LIST;

class OUTLINE_LINE_TABLE {
public:
    struct ENTRY {
        BOX *box;        // the line's box, null for a line of another kind
        BOX_NODE *node;  // the box's tree node, or null
        uint8_t visible;
        uint8_t lineType;
        // 1 when a goto line after this box's line (before the next box
        // line) is linked to a goto connection leaving the box: the flow
        // goes on where the goto says.
        uint8_t leavesByGoto;
    };

    // The boxes are the diagram's, in list order; when their numbers are
    // not their positions they are numbered again, as BOX_LIST::Renumber
    // does (the layout numbers them so at its start anyway).
    void Build(OUTLINE_LIST &outline, std::span<BOX *const> boxes);
    // The position of the line standing for the node's box, or -1 when the
    // box has no line in the outline (as the box's own link to its line
    // would say, since a box's line is the one line linked to it).
    int PositionOf(const BOX_NODE *node) const;
    const ENTRY &At(int position) const { return entries[size_t(position)]; }
    int Count() const { return int(entries.size()); }

private:
    // The lines' nodes alone, in order, with the fields the walks read
    // of their boxes, for NODES_AHEAD.
    struct NODE_AHEAD {
        const void *node;
        const void *boxFields;
    };

public:
    // For a walk over the tree whose nodes come mostly in outline order:
    // each step asks for the node a fixed number of nodes further on in
    // the table, so that it is in the cache by the time the walk gets
    // there. Where the walk's order differs, a fetch is wasted, no more.
    class NODES_AHEAD {
    public:
        // Starts at the table's first node; the table outlives the walk.
        // The node's box is asked for as well.
        explicit NODES_AHEAD(const OUTLINE_LINE_TABLE &table);
        void Step()
        {
            if (next >= nodes.size())
                return;
            const NODE_AHEAD &ahead = nodes[next++];
            __builtin_prefetch(ahead.node);
            __builtin_prefetch(ahead.boxFields);
        }

    private:
        static constexpr size_t DISTANCE = 12;
        const std::vector<NODE_AHEAD> &nodes;
        size_t next = 0;
    };

private:
    // Numbers the boxes by their positions and files every line's
    // position again.
    void FileAgain();

    std::span<BOX *const> boxes;
    std::vector<ENTRY> entries;
    std::vector<NODE_AHEAD> nodesAhead;
    std::vector<int32_t> lineOfBox; // by box number; -1 for no line
    // The lines of boxes that are not in the list.
    std::unordered_map<const BOX *, int32_t> others;
};
