// Where the object pools (fixed_pool.h) get their slabs: carved one after
// another out of large regions that the system may back with huge pages.
// A large diagram's boxes, nodes, lines and points then lie on a few dozen
// pages instead of some fifteen thousand, and the passes of a layout over
// them miss the address translation cache far less. Regions stay with the
// process, as the pools' blocks do.
#pragma once
#include <cstddef>

class SLAB_SOURCE {
public:
    // A slab of the given size, aligned for any object; thread-safe.
    static void *Take(size_t bytes);
};
