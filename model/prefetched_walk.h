// A pass over an array of pointers to objects that lie anywhere in memory:
// each object is fetched into the cache a few places ahead of its turn, so
// that a pass over tens of thousands of them waits for memory once, not
// once for each.
#pragma once
#include <cstddef>
#include <span>

template <class T, class VISIT>
void PrefetchedWalk(std::span<T *const> items, VISIT &&visit)
{
    constexpr size_t AHEAD = 6;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + AHEAD < n) {
            const char *ahead = reinterpret_cast<const char *>(items[i + AHEAD]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        visit(items[i]);
    }
}
