// Blocks of one size for the objects of one class, handed out from slabs:
// objects made one after another lie one after another in memory, so that
// a pass over them in that order is read ahead by the processor, and making
// and dropping one costs a few instructions.
//
// Each thread keeps a list of free blocks and takes and gives back without
// a lock; a thread that ends hands its free blocks to a shared list, where
// the next thread that runs dry takes them (the layout runs part of its
// work on a thread of its own, made for each rebuild). Blocks stay with the
// process and are used again for the next objects of the class.
//
// Under the address sanitizer every object is its own allocation, so that
// a use after free is still found.
#pragma once
#include "slab_source.h"
#include <cstddef>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KV_FIXED_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_FIXED_POOLS 0
#endif
#endif
#ifndef KV_FIXED_POOLS
#define KV_FIXED_POOLS 1
#endif

template <class T>
class FIXED_POOL {
public:
    // For T's own operator new and delete; other sizes (a derived class)
    // go to the global heap.
    static void *Take(size_t size)
    {
        if (!KV_FIXED_POOLS || size != sizeof(T))
            return ::operator new(size);
        if (!threadFree)
            threadFree = Refill();
        FREE_BLOCK *block = threadFree;
        threadFree = block->next;
        return block;
    }
    static void Give(void *block, size_t size)
    {
        if (!block)
            return;
        if (!KV_FIXED_POOLS || size != sizeof(T)) {
            ::operator delete(block);
            return;
        }
        threadFree = new (block) FREE_BLOCK{threadFree};
    }

private:
    struct FREE_BLOCK {
        FREE_BLOCK *next;
    };
    static constexpr size_t ALIGN = alignof(std::max_align_t);
    static constexpr size_t BLOCK_SIZE = (sizeof(T) + ALIGN - 1) / ALIGN * ALIGN;
    static constexpr size_t SLAB_BLOCKS = 256;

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

    // The shared blocks, or a new slab when there are none.
    static FREE_BLOCK *Refill()
    {
        (void)&threadReturn; // registers the hand-back for this thread
        {
            const std::lock_guard<std::mutex> hold(sharedLock);
            if (FREE_BLOCK *taken = sharedFree) {
                sharedFree = nullptr;
                return taken;
            }
        }
        auto *slab = static_cast<unsigned char *>(SLAB_SOURCE::Take(BLOCK_SIZE * SLAB_BLOCKS));
        FREE_BLOCK *first = nullptr;
        for (size_t i = SLAB_BLOCKS; i-- > 0;)
            first = new (slab + i * BLOCK_SIZE) FREE_BLOCK{first};
        return first;
    }

    static inline std::mutex sharedLock;
    static inline FREE_BLOCK *sharedFree = nullptr; // guarded by sharedLock
    // A plain pointer, so that it outlives the thread's destructors.
    static inline thread_local FREE_BLOCK *threadFree = nullptr;
    static inline thread_local THREAD_RETURN threadReturn;
};
