// The flow lines by their two boxes while the connections are created: the
// lines of each box, by the box's position in the list, in one array in
// list order, so that finding a line reads a few entries next to each
// other instead of a hash table spread over memory. A line whose from-box
// is not in the list, and a line made while the index is in use, go to a
// small table beside it. A pair of boxes with several lines finds the first
// in list order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

class BOX;
class CONNECTION_LINE;

class FLOW_LINE_INDEX {
public:
    // The boxes keep their numbers while the from-boxes of the lines stand
    // at them (the list unchanged since the boxes were numbered); at the
    // first that does not, every box is numbered by its position again, as
    // BOX_LIST::Renumber does.
    void Build(std::span<BOX *const> boxes, std::span<CONNECTION_LINE *const> lines);
    CONNECTION_LINE *Find(const BOX *from, const BOX *to) const;
    void Add(CONNECTION_LINE *line);
    void Clear();

private:
    struct ENTRY {
        const BOX *to;
        CONNECTION_LINE *line;
    };
    struct PAIR_HASH {
        size_t operator()(const std::pair<const BOX *, const BOX *> &p) const;
    };
    // The box's position, or -1 when it is not the list's box there.
    int PositionOf(const BOX *box) const;
    void Renumber(); // every box by its position

    std::span<BOX *const> boxes;
    bool renumbered = false; // the boxes were numbered in this build
    std::vector<int32_t> start; // entries of box k: start[k] .. start[k + 1]
    std::vector<ENTRY> entries;
    std::unordered_map<std::pair<const BOX *, const BOX *>, CONNECTION_LINE *, PAIR_HASH> others;
};
