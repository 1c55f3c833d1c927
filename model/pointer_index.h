// A flat index from pointers to the ascending positions that hold them,
// built at once from the key of each position: one table probed in place
// and one array of positions, so that building it for tens of thousands of
// lines allocates twice and a look-up touches one or two cache lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class POINTER_INDEX {
public:
    // keys[i] is the key of position i; a null key is a key like any other.
    void Build(std::span<const void *const> keys);
    void Clear();
    // The positions whose key is `key`, ascending; none for an unknown key.
    std::span<const int> Of(const void *key) const;
    // Every position, each key's run together: Of answers runs of it.
    std::span<const int> Grouped() const { return positions; }

private:
    struct SLOT {
        const void *key = nullptr;
        int start = 0;
        int count = 0; // 0: an empty slot
    };
    size_t SlotOf(const void *key) const; // the key's slot, or the empty one where it would go

    std::vector<SLOT> table; // a power of two, at most half full
    std::vector<int> positions;
    int nullStart = 0;
    int nullCount = 0;
};
