#include "pointer_index.h"
#include <cstdint>

size_t POINTER_INDEX::SlotOf(const void *key) const
{
    const size_t mask = table.size() - 1;
    // Fibonacci hashing of the address; the low bits of an allocation are
    // the same for every object.
    size_t slot = size_t((uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (table[slot].count != 0 && table[slot].key != key)
        slot = (slot + 1) & mask;
    return slot;
}

void POINTER_INDEX::Clear()
{
    table.clear();
    positions.clear();
    nullStart = nullCount = 0;
}

// Counts each key's positions, sets each key's start past the end of its
// run, then fills the runs from the last position back, so that every
// start comes down to where its run begins. Each key's slot is looked up
// once and kept for the filling.
void POINTER_INDEX::Build(std::span<const void *const> keys)
{
    Clear();
    size_t size = 16;
    while (size < keys.size() * 2)
        size *= 2;
    table.assign(size, SLOT{});
    constexpr uint32_t NULL_KEY = UINT32_MAX;
    std::vector<uint32_t> slotOfKey(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i]) {
            ++nullCount;
            slotOfKey[i] = NULL_KEY;
            continue;
        }
        const size_t at = SlotOf(keys[i]);
        table[at].key = keys[i];
        ++table[at].count;
        slotOfKey[i] = uint32_t(at);
    }
    int end = nullCount;
    nullStart = nullCount;
    for (SLOT &slot : table) {
        end += slot.count;
        slot.start = end;
    }
    positions.assign(keys.size(), 0);
    for (size_t i = keys.size(); i-- > 0;) {
        int &start = slotOfKey[i] == NULL_KEY ? nullStart : table[slotOfKey[i]].start;
        positions[size_t(--start)] = int(i);
    }
}

std::span<const int> POINTER_INDEX::Of(const void *key) const
{
    if (!key)
        return {positions.data() + nullStart, size_t(nullCount)};
    if (table.empty())
        return {};
    const SLOT &slot = table[SlotOf(key)];
    if (slot.count == 0)
        return {};
    return {positions.data() + slot.start, size_t(slot.count)};
}
