// An index of a list's lines by one of their boxes (the from-box or the
// to-box), kept in the order of the boxes' numbers (BOX::index): a pass in
// box or outline order reads it nearly in sequence, and each box's lines
// stand together, so that an answer names the lines without going through
// the list's array. A box whose number named it in its diagram's box array
// when the index was built is found by that number; any other box (no
// number, or numbered otherwise since) by a pointer index over all lines,
// built at its first use.
#pragma once
#include "pointer_index.h"
#include <cstdint>
#include <span>
#include <vector>

class BOX;
class CONNECTION_LINE;

class BOX_LINE_INDEX {
public:
    // A box's lines in list order, their positions in the list and the
    // boxes at their other ends (read without visiting the lines).
    struct RUN {
        std::span<const int> positions;
        std::span<CONNECTION_LINE *const> lines;
        std::span<const BOX *const> ends;
    };

    // boxes[i] is the box of lines[i] and ends[i] the box at its other end;
    // numbered are the diagram's boxes in list order (a box's number is its
    // place there), empty for none. The lines must stay until the index is
    // built again or cleared.
    void Build(std::span<CONNECTION_LINE *const> lines, std::vector<const BOX *> boxes,
               std::span<const BOX *const> ends, std::span<BOX *const> numbered);
    void Clear();
    RUN Of(const BOX *box);
    // Asks for the cache line of the box's entry, for a walk that will ask
    // for the box's lines soon; the box itself should be in the cache.
    void Prefetch(const BOX *box) const;

private:
    struct ENTRY {
        const BOX *box = nullptr; // the box that had this number at the build
        uint32_t start = 0;       // its lines in `lines` and `positions`
        uint32_t count = 0;
    };
    size_t CountByNumber(std::span<const BOX *const> keys, std::span<BOX *const> numbered);
    RUN ByPointer(const BOX *box);

    std::vector<ENTRY> byNumber;
    std::vector<CONNECTION_LINE *> grouped; // the numbered boxes' lines, by number
    std::vector<int> positions;             // their positions, beside them
    std::vector<const BOX *> groupedEnds;   // and the boxes at their other ends

    // The fallback, over every line, made at its first use.
    std::span<CONNECTION_LINE *const> allLines;
    std::vector<const BOX *> allKeys;
    std::vector<const BOX *> allEnds;
    bool pointerIndexBuilt = false;
    POINTER_INDEX byPointer;
    std::vector<CONNECTION_LINE *> groupedByPointer; // the line at each of byPointer.Grouped()
    std::vector<const BOX *> groupedEndsByPointer;
};
