// A pass over an array of pointers whose visit reads, besides each object,
// objects it points to (a line's point array, its boxes). Such a second
// read depends on the first, so fetching the objects ahead alone still
// waits for memory once per object: here each object is fetched twice as
// far ahead as its second objects, and fetchSecond, given an object that is
// by then in the cache, asks for those (with PrefetchAt) before its turn.
#pragma once
#include <cstddef>
#include <span>

// Asks for the cache line at the address; an address of nothing (null, an
// empty array's data) is asked for harmlessly.
inline void PrefetchAt(const void *address)
{
    __builtin_prefetch(address);
}

template <class T, class FETCH, class VISIT>
void PrefetchedPairWalk(std::span<T *const> items, FETCH &&fetchSecond, VISIT &&visit)
{
    constexpr size_t SECOND_AHEAD = 6;
    constexpr size_t FIRST_AHEAD = 2 * SECOND_AHEAD;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + FIRST_AHEAD < n) {
            const char *ahead = reinterpret_cast<const char *>(items[i + FIRST_AHEAD]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        if (i + SECOND_AHEAD < n)
            fetchSecond(items[i + SECOND_AHEAD]);
        visit(items[i]);
    }
}

// The same with a third fetch, of what the second objects point to (a
// box's tree node), half as far ahead as the second objects.
template <class T, class FETCH2, class FETCH3, class VISIT>
void PrefetchedChainWalk(std::span<T *const> items, FETCH2 &&fetchSecond, FETCH3 &&fetchThird, VISIT &&visit)
{
    constexpr size_t THIRD_AHEAD = 4;
    constexpr size_t SECOND_AHEAD = 2 * THIRD_AHEAD;
    constexpr size_t FIRST_AHEAD = 2 * SECOND_AHEAD;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + FIRST_AHEAD < n) {
            const char *ahead = reinterpret_cast<const char *>(items[i + FIRST_AHEAD]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        if (i + SECOND_AHEAD < n)
            fetchSecond(items[i + SECOND_AHEAD]);
        if (i + THIRD_AHEAD < n)
            fetchThird(items[i + THIRD_AHEAD]);
        visit(items[i]);
    }
}
