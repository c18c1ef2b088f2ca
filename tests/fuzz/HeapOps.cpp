// Arbitrary sequences of arena allocations and frees (including stray
// frees): live blocks must keep their contents and the free bytes
// reported must equal the data area less the live blocks' units.
#include "engine/CHeap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

constexpr u32 kDataBytes = 102919 * 16;

struct Live
{
    u8* p;
    u32 size;
    u8 fill;
};

// The checks are not steered by coverage: they are the same for every input
// and, traced, cost more than the heap itself.
__attribute__((no_sanitize("coverage"))) void VerifyStats(const CHeap& heap, const std::vector<Live>& live)
{
    u32 used = 0;
    for (const Live& l : live)
        used += (l.size + 15) / 16 * 16;
    u32 freeBytes = 0, largest = 0, blocks = 0;
    heap.GetStats(&freeBytes, &largest, &blocks);
    if (freeBytes + used != kDataBytes || largest > freeBytes || (freeBytes != 0) != (blocks != 0))
        std::abort();
}

// Every live block still holds its fill (every 7th byte, and the last).
__attribute__((no_sanitize("coverage"))) void VerifyContents(const std::vector<Live>& live)
{
    for (const Live& l : live)
    {
        for (u32 i = 0; i < l.size; i += 7)
        {
            if (l.p[i] != l.fill)
                std::abort();
        }
        if (l.p[l.size - 1] != l.fill)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CHeap heap(nullptr);
    heap.Init();
    std::vector<Live> live;
    size_t i = 0;
    while (i < size)
    {
        const u8 op = data[i++];
        if ((op & 0xC0) == 0xC0 && !live.empty())
        {
            // Free the block chosen by the low bits.
            const size_t k = (op & 0x3F) % live.size();
            heap.Free(live[k].p);
            live[k] = live.back();
            live.pop_back();
        }
        else if ((op & 0xC0) == 0x80 && !live.empty())
        {
            // Stray frees, which must change nothing: an inner unit of a
            // block, or an address off the unit grid.
            const Live& l = live[(op & 0x3F) % live.size()];
            const u32 units = (l.size + 15) / 16;
            if (units > 1)
                heap.Free(l.p + 16 * (1 + op % (units - 1)));
            heap.Free(l.p + 1 + op % 15);
        }
        else
        {
            u32 request = op & 0x7F;
            if (i < size)
                request = request << 8 | data[i++];
            if (op & 0x40)
                request <<= 6;  // up to a few megabytes
            u8* p = static_cast<u8*>(heap.Alloc(request));
            if (p != nullptr)
            {
                std::memset(p, op, request);
                live.push_back({p, request, op});
            }
        }
        VerifyStats(heap, live);
        // The contents every few operations and at the end: checked after
        // each one, long inputs of large blocks would take quadratic time.
        if (i % 16 < 2 || i >= size)
            VerifyContents(live);
    }
    return 0;
}
