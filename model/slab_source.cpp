#include "slab_source.h"
#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace {

constexpr size_t HUGE_PAGE = size_t(2) << 20;
constexpr size_t REGION = 2 * HUGE_PAGE;
constexpr size_t ALIGN = alignof(std::max_align_t);

std::mutex g_lock;
unsigned char *g_next = nullptr; // the free part of the current region
size_t g_left = 0;

// A region aligned to a huge page, so that the system can back all of it
// with huge pages; null when the system gives none.
unsigned char *NewRegion()
{
    void *mapped = mmap(nullptr, REGION + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto *start = static_cast<unsigned char *>(mapped);
    const uintptr_t at = reinterpret_cast<uintptr_t>(start);
    const size_t head = (HUGE_PAGE - at % HUGE_PAGE) % HUGE_PAGE;
    if (head)
        munmap(start, head);
    if (HUGE_PAGE - head)
        munmap(start + head + REGION, HUGE_PAGE - head);
    madvise(start + head, REGION, MADV_HUGEPAGE); // a hint; refused is fine
    return start + head;
}

} // namespace

void *SLAB_SOURCE::Take(size_t bytes)
{
    bytes = (bytes + ALIGN - 1) / ALIGN * ALIGN;
    if (bytes > REGION / 4)
        return ::operator new(bytes);
    const std::lock_guard<std::mutex> hold(g_lock);
    if (g_left < bytes) {
        unsigned char *region = NewRegion();
        if (!region)
            return ::operator new(bytes);
        // The rest of the old region is too small for this slab and is left.
        g_next = region;
        g_left = REGION;
    }
    void *slab = g_next;
    g_next += bytes;
    g_left -= bytes;
    return slab;
}
