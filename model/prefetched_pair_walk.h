// Prefetched walks whose visit reads, besides each object, objects it
// points to (see prefetched_walk.h).
#pragma once
#include "prefetched_walk.h"

template <class T, class FETCH, class VISIT>
void PrefetchedPairWalk(std::span<T *const> items, FETCH &&fetchSecond, VISIT &&visit)
{
    auto none = [](const T *) {};
    StagedPrefetchedWalk<12, 6, 0>(items, fetchSecond, none, visit);
}

// The same with a third fetch, of what the second objects point to (a
// box's tree node), half as far ahead as the second objects.
template <class T, class FETCH2, class FETCH3, class VISIT>
void PrefetchedChainWalk(std::span<T *const> items, FETCH2 &&fetchSecond, FETCH3 &&fetchThird, VISIT &&visit)
{
    StagedPrefetchedWalk<16, 8, 4>(items, fetchSecond, fetchThird, visit);
}
