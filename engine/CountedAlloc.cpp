// System-heap allocations whose byte total is kept, and the two small memory
// operations used where engine code copies or fills raw buffers.
#include "engine/CHeap.h"

#include <cstdlib>
#include <cstring>

SHeapCounters g_heapCounters = {};

namespace
{
size_t UncountedSize(void*)
{
    return 0;
}

BlockSizer g_blockSizer = &UncountedSize;
}  // namespace

void SetBlockSizer(BlockSizer sizer)
{
    g_blockSizer = sizer ? sizer : &UncountedSize;
}

// The total adds and subtracts the block's size as the sizer reports it on
// both sides, so a matched alloc/free pair leaves it unchanged.
void* CountedAlloc(size_t size)
{
    void* p = std::malloc(size);
    if (p != nullptr)
        g_heapCounters.systemBytes += g_blockSizer(p);
    return p;
}

void CountedFree(void* p)
{
    if (p == nullptr)
        return;
    g_heapCounters.systemBytes -= g_blockSizer(p);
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
