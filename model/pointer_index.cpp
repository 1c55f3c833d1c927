#include "pointer_index.h"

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
// start comes down to where its run begins.
void POINTER_INDEX::Build(std::span<const void *const> keys)
{
    Clear();
    size_t size = 16;
    while (size < keys.size() * 2)
        size *= 2;
    table.assign(size, SLOT{});
    for (const void *key : keys) {
        if (!key) {
            ++nullCount;
            continue;
        }
        SLOT &slot = table[SlotOf(key)];
        slot.key = key;
        ++slot.count;
    }
    int end = nullCount;
    nullStart = nullCount;
    for (SLOT &slot : table) {
        end += slot.count;
        slot.start = end;
    }
    positions.assign(keys.size(), 0);
    for (size_t i = keys.size(); i-- > 0;) {
        int &start = keys[i] ? table[SlotOf(keys[i])].start : nullStart;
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
