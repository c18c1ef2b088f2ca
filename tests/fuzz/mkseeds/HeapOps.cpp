// The heap target's seeds: heap operations, one or two bytes each (see
// tests/fuzz/HeapOps.cpp). The long churn is the one long input among them,
// so that the target's fuzzing starts at full length.
#include "tests/fuzz/mkseeds/SeedWriters.h"

namespace
{
// A churn of allocations of many sizes, frees and stray frees, 8 KiB long.
Bytes LongHeapChurn()
{
    Bytes ops;
    u32 state = 12345;
    while (ops.size() < 8190)
    {
        state = state * 1103515245u + 12345u;
        const u32 r = state >> 16;
        switch (r % 8)
        {
        case 0:
        case 1:
        case 2:  // a small block
            ops.push_back(static_cast<u8>(r >> 3 & 0x01));
            ops.push_back(static_cast<u8>(r >> 5));
            break;
        case 3:  // a large block (scaled by 64)
            ops.push_back(static_cast<u8>(0x40 | (r >> 3 & 0x0F)));
            ops.push_back(static_cast<u8>(r >> 7));
            break;
        case 4:  // a stray free
            ops.push_back(static_cast<u8>(0x80 | (r >> 3 & 0x3F)));
            break;
        default:  // a free
            ops.push_back(static_cast<u8>(0xC0 | (r >> 3 & 0x3F)));
            break;
        }
    }
    return ops;
}

// Large blocks (scaled by 64) allocated and freed in turn, and a mix of
// every operation.
Bytes HeapOpsLarge()
{
    Bytes ops;
    for (u8 i = 0; i < 24; ++i)
    {
        ops.push_back(static_cast<u8>(0x40 | (i & 0x0F)));
        ops.push_back(static_cast<u8>(i * 11));
        if (i % 3 == 2)
            ops.push_back(static_cast<u8>(0xC0 | i));
    }
    return ops;
}

Bytes HeapOpsMixed()
{
    return {0x00, 0x10, 0x01, 0xFF, 0x40, 0x03, 0x00, 0x01, 0x81, 0xC1, 0x00, 0x20, 0x85,
            0x41, 0x02, 0xC0, 0xC0, 0x8F, 0x00, 0x07, 0xC2, 0x01, 0x80, 0xC0, 0xC0};
}
}  // namespace

void HeapOpsSeeds(CSeedFolder& out)
{
    out.Put("long-churn", LongHeapChurn());
    out.Put("large", HeapOpsLarge());
    out.Put("mixed", HeapOpsMixed());
}
