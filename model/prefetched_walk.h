// Passes over an array of pointers to objects that lie anywhere in memory:
// each object is fetched into the cache some places ahead of its turn, so
// that a pass over tens of thousands of them waits for memory once, not
// once for each. Where the visit also reads objects an object points to (a
// line's point array, its boxes, a box's tree node), such a read depends on
// the first, so the object is fetched twice as far ahead as its second
// objects, which a fetch function asks for (with PrefetchAt) before their
// turn, and the same again for third objects.
#pragma once
#include <cstddef>
#include <span>

// Asks for the cache line at the address; an address of nothing (null, an
// empty array's data) is asked for harmlessly.
inline void PrefetchAt(const void *address)
{
    __builtin_prefetch(address);
}

// Fetches every object FIRST places ahead (two cache lines of it), hands the
// object SECOND places ahead to fetchSecond and the one THIRD places ahead
// to fetchThird (a distance of 0: never), then visits.
template <size_t FIRST, size_t SECOND, size_t THIRD, class T, class FETCH2, class FETCH3, class VISIT>
void StagedPrefetchedWalk(std::span<T *const> items, FETCH2 &&fetchSecond, FETCH3 &&fetchThird, VISIT &&visit)
{
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + FIRST < n) {
            const char *ahead = reinterpret_cast<const char *>(items[i + FIRST]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        if (SECOND != 0 && i + SECOND < n)
            fetchSecond(items[i + SECOND]);
        if (THIRD != 0 && i + THIRD < n)
            fetchThird(items[i + THIRD]);
        visit(items[i]);
    }
}

template <class T, class VISIT>
void PrefetchedWalk(std::span<T *const> items, VISIT &&visit)
{
    auto none = [](const T *) {};
    StagedPrefetchedWalk<6, 0, 0>(items, none, none, visit);
}
