// The pool the route points come from. Each thread keeps a list of free
// blocks and takes and gives back without a lock; a thread that ends hands
// its free blocks to a shared list, where the next thread that runs dry
// takes them (the layout runs part of its work on a thread of its own, made
// for each rebuild). Blocks come in slabs and stay with the process: the
// most points alive at once is a few routes' worth.
//
// Under the address sanitizer every point is its own allocation, so that a
// use after free is still found.
#include "point_list.h"
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KV_POOL_ROUTE_POINTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_POOL_ROUTE_POINTS 0
#endif
#endif
#ifndef KV_POOL_ROUTE_POINTS
#define KV_POOL_ROUTE_POINTS 1
#endif

namespace {

struct FREE_BLOCK {
    FREE_BLOCK *next;
};

constexpr size_t BLOCK_SIZE = (sizeof(ROUTE_POINT) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                              alignof(std::max_align_t);
constexpr size_t SLAB_BLOCKS = 512;

std::mutex sharedLock;
FREE_BLOCK *sharedFree = nullptr; // guarded by sharedLock

// A thread's free blocks; a plain pointer, so that it outlives the thread's
// destructors.
thread_local FREE_BLOCK *threadFree = nullptr;

// Hands the thread's free blocks to the shared list when the thread ends.
struct THREAD_RETURN {
    ~THREAD_RETURN()
    {
        FREE_BLOCK *first = threadFree;
        if (!first)
            return;
        FREE_BLOCK *last = first;
        while (last->next)
            last = last->next;
        threadFree = nullptr;
        const std::lock_guard<std::mutex> hold(sharedLock);
        last->next = sharedFree;
        sharedFree = first;
    }
};
thread_local THREAD_RETURN threadReturn;

// The shared blocks, or a new slab when there are none.
FREE_BLOCK *Refill()
{
    (void)&threadReturn; // registers the hand-back of this thread
    {
        const std::lock_guard<std::mutex> hold(sharedLock);
        if (FREE_BLOCK *taken = sharedFree) {
            sharedFree = nullptr;
            return taken;
        }
    }
    auto *slab = static_cast<unsigned char *>(::operator new(BLOCK_SIZE * SLAB_BLOCKS));
    FREE_BLOCK *first = nullptr;
    for (size_t i = SLAB_BLOCKS; i-- > 0;)
        first = new (slab + i * BLOCK_SIZE) FREE_BLOCK{first};
    return first;
}

} // namespace

void *ROUTE_POINT::operator new(size_t size)
{
    if (!KV_POOL_ROUTE_POINTS || size != sizeof(ROUTE_POINT))
        return ::operator new(size);
    if (!threadFree)
        threadFree = Refill();
    FREE_BLOCK *block = threadFree;
    threadFree = block->next;
    return block;
}

void ROUTE_POINT::operator delete(void *block, size_t size)
{
    if (!block)
        return;
    if (!KV_POOL_ROUTE_POINTS || size != sizeof(ROUTE_POINT)) {
        ::operator delete(block);
        return;
    }
    threadFree = new (block) FREE_BLOCK{threadFree};
}
