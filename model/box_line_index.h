// An index of a list's lines by one of their boxes (the from-box or the
// to-box). Each box's lines are kept together, so that an answer names the
// lines without going through the list's array. A box whose number
// (BOX::index) names it in its diagram's box array when the index is built
// is found by that number, in a table in box order that a pass in box or
// outline order reads nearly in sequence; any other box, and a box whose
// number changed since, by a probe of the pointer index.
#pragma once
#include "pointer_index.h"
#include <cstdint>
#include <span>
#include <vector>

class BOX;
class CONNECTION_LINE;

class BOX_LINE_INDEX {
public:
    // A box's lines in list order, and their positions in the list.
    struct RUN {
        std::span<const int> positions;
        std::span<CONNECTION_LINE *const> lines;
    };

    // keys[i] is the box of lines[i]; numbered are the diagram's boxes in
    // list order (a box's number is its place there), empty for none.
    void Build(std::span<CONNECTION_LINE *const> lines, std::span<const void *const> keys,
               std::span<BOX *const> numbered);
    void Clear();
    RUN Of(const BOX *box) const;

private:
    struct ENTRY {
        const BOX *box = nullptr; // the box that had this number at the build
        uint32_t start = 0;
        uint32_t count = 0;
    };
    RUN RunAt(size_t start, size_t count) const;
    void NumberKeys(std::span<BOX *const> numbered);

    POINTER_INDEX byPointer;
    std::vector<CONNECTION_LINE *> grouped; // grouped[k] is the line at byPointer.Grouped()[k]
    std::vector<ENTRY> byNumber;
};
