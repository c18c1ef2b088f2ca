// System-heap allocations whose byte total is kept, and the two small memory
// operations used where engine code copies or fills raw buffers.
#include "engine/CHeap.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

SHeapCounters g_heapCounters = {};

// The total adds and subtracts the block's usable size as the system allocator
// reports it on both sides, so a matched alloc/free pair leaves it unchanged.
void* CountedAlloc(size_t size)
{
    void* p = std::malloc(size);
    if (p != nullptr)
        g_heapCounters.systemBytes += malloc_usable_size(p);
    return p;
}

void CountedFree(void* p)
{
    if (p == nullptr)
        return;
    g_heapCounters.systemBytes -= malloc_usable_size(p);
    std::free(p);
}

void MemCopy(void* dst, u32 offset, const void* src, u32 n)
{
    if (n == 0)
        return;
    std::memmove(static_cast<u8*>(dst) + offset, src, n);
}

void MemFill(void* dst, u32 offset, u8 value, u32 n)
{
    if (n == 0)
        return;
    std::memset(static_cast<u8*>(dst) + offset, value, n);
}
