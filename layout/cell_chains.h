// Entries kept by the grid cells their rectangles cover, for finding what
// lies near a rectangle without a walk over all of them: each cell names
// the last entry taken into it, and each taking the one before.
#pragma once
#include "platform/win_types.h"
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace layout {

template <class ENTRY>
class CELL_CHAINS {
public:
    void Take(const RECT &r, const ENTRY &entry)
    {
        ForCells(r, [this, &entry](uint64_t key) {
            uint32_t &last = cells.try_emplace(key, NONE).first->second;
            links.push_back({entry, last});
            last = uint32_t(links.size() - 1);
            return false;
        });
    }
    // The first entry in the cells of r for which meets(entry) holds, or null.
    template <class MEETS>
    const ENTRY *Find(const RECT &r, MEETS meets) const
    {
        const ENTRY *found = nullptr;
        ForCells(r, [this, &meets, &found](uint64_t key) {
            const auto cell = cells.find(key);
            for (uint32_t k = cell == cells.end() ? NONE : cell->second; k != NONE; k = links[k].before)
                if (meets(links[k].entry)) {
                    found = &links[k].entry;
                    return true;
                }
            return false;
        });
        return found;
    }
    bool Empty() const { return links.empty(); }

private:
    static constexpr int CELL = 128;
    static constexpr uint32_t NONE = UINT32_MAX;
    template <class VISIT>
    static bool ForCells(const RECT &r, VISIT visit)
    {
        auto cell = [](LONG v) { return int64_t(v >= 0 ? v / CELL : (v + 1) / CELL - 1); };
        for (int64_t row = cell(r.top); row <= cell(r.bottom); ++row)
            for (int64_t column = cell(r.left); column <= cell(r.right); ++column)
                if (visit(uint64_t(row) << 32 ^ uint64_t(uint32_t(column))))
                    return true;
        return false;
    }
    struct LINK {
        ENTRY entry;
        uint32_t before;
    };
    std::unordered_map<uint64_t, uint32_t> cells;
    std::vector<LINK> links;
};

} // namespace layout
