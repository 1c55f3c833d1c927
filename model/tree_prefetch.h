// The nodes and the boxes lie in their pools (fixed_pool.h) in the order the
// outline made them, which is the tree's pre-order. A walk in about that
// order asks, while it works on a node, for the node and the box some places
// on, so that it does not wait for memory at each: the addresses are a
// guess, which the processor only reads ahead and never faults on.
#pragma once
#include "box.h"
#include "box_node.h"
#include <cstddef>
#include <cstdint>

inline void PrefetchTreeAhead(const BOX_NODE *node)
{
    constexpr uintptr_t AHEAD = 8;
    constexpr uintptr_t ALIGN = alignof(std::max_align_t);
    constexpr uintptr_t NODE_STRIDE = (sizeof(BOX_NODE) + ALIGN - 1) / ALIGN * ALIGN;
    constexpr uintptr_t BOX_STRIDE = (sizeof(BOX) + ALIGN - 1) / ALIGN * ALIGN;
    __builtin_prefetch(reinterpret_cast<const void *>(reinterpret_cast<uintptr_t>(node) + AHEAD * NODE_STRIDE));
    // The box's line that holds the tree link and the attributes.
    if (node->box)
        __builtin_prefetch(
            reinterpret_cast<const void *>(reinterpret_cast<uintptr_t>(&node->box->attributes) + AHEAD * BOX_STRIDE));
}
