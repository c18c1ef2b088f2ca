#include "engine/CHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace
{

constexpr u32 kNone = CHeap::kNone;
// 1,672,864 / 16 = 104,554 units; 104,553 after the header; map (104,553 + 3)
// / 4 = 26,139 bytes = 1,634 units; 104,553 - 1,634 = 102,919 data units.
constexpr u32 kDataUnits = 102919;
constexpr u32 kDataBytes = kDataUnits * 16;  // 1,646,704

struct Stats
{
    u32 freeBytes = 0, largestBytes = 0, blocks = 0;
};

Stats StatsOf(const CHeap& heap)
{
    Stats s;
    heap.GetStats(&s.freeBytes, &s.largestBytes, &s.blocks);
    return s;
}

u32 UnitOf(const CHeap& heap, const void* p)
{
    return static_cast<u32>((static_cast<const u8*>(p) - heap.FirstDataUnit()) / 16);
}

// Checks the map against the free tree:
// - every tree node is a free block whose map pairs are 00 and whose size is
//   in its first unit's size word and in the last word of its last unit;
// - tree blocks do not overlap and no two free blocks are neighbours;
// - the tree is ordered by size (smaller left, equal or larger right) and
//   every parent link points back;
// - every unit outside the tree is allocated: runs of 01 ending in 11;
// - free + allocated units = data units, and GetStats agrees.
// `blocks` (first unit -> units), when given, must equal the allocated runs.
::testing::AssertionResult HeapIsSound(const CHeap& heap, const std::map<u32, u32>* blocks = nullptr)
{
    const u32 n = heap.DataUnitCount();
    if (n != kDataUnits)
        return ::testing::AssertionFailure() << "data unit count " << n;
    std::vector<u8> inTree(n, 0);
    struct Pending
    {
        u32 node, parent;
        u64 low, high;  // the node's size lies in [low, high)
    };
    std::vector<Pending> stack;
    if (heap.TreeRoot() != kNone)
        stack.push_back({heap.TreeRoot(), kNone, 0, ~u64{0}});
    u32 nodes = 0, freeUnits = 0, largest = 0;
    while (!stack.empty())
    {
        const Pending p = stack.back();
        stack.pop_back();
        if (p.node >= n || ++nodes > n)
            return ::testing::AssertionFailure() << "bad node " << p.node;
        const u32 size = heap.NodeWord(p.node, 3);
        if (size == 0 || size > n - p.node)
            return ::testing::AssertionFailure() << "node " << p.node << " size " << size;
        if (heap.NodeWord(p.node, 2) != p.parent)
            return ::testing::AssertionFailure() << "node " << p.node << " parent link";
        if (size < p.low || size >= p.high)
            return ::testing::AssertionFailure() << "node " << p.node << " out of order";
        if (heap.NodeWord(p.node + size - 1, 3) != size)
            return ::testing::AssertionFailure() << "node " << p.node << " end size word";
        for (u32 k = p.node; k < p.node + size; ++k)
        {
            if (inTree[k] || heap.MapPair(k) != 0)
                return ::testing::AssertionFailure() << "free unit " << k << " overlaps or is mapped";
            inTree[k] = 1;
        }
        if (p.node > 0 && heap.MapPair(p.node - 1) == 0)
            return ::testing::AssertionFailure() << "free block " << p.node << " has a free left neighbour";
        if (p.node + size < n && heap.MapPair(p.node + size) == 0)
            return ::testing::AssertionFailure() << "free block " << p.node << " has a free right neighbour";
        freeUnits += size;
        largest = std::max(largest, size);
        const u32 left = heap.NodeWord(p.node, 0), right = heap.NodeWord(p.node, 1);
        if (left != kNone)
            stack.push_back({left, p.node, p.low, size});
        if (right != kNone)
            stack.push_back({right, p.node, size, p.high});
    }

    std::map<u32, u32> runs;
    u32 usedUnits = 0;
    for (u32 k = 0; k < n;)
    {
        if (inTree[k])
        {
            ++k;
            continue;
        }
        const u32 start = k;
        for (;;)
        {
            const u32 pair = heap.MapPair(k);
            if (pair == 0 || pair == 2 || inTree[k])
                return ::testing::AssertionFailure()
                       << "unit " << k << " neither free in the tree nor allocated";
            ++k;
            if (pair == 3)
                break;
            if (k == n)
                return ::testing::AssertionFailure() << "allocated run from " << start << " has no last unit";
        }
        runs[start] = k - start;
        usedUnits += k - start;
    }
    if (freeUnits + usedUnits != n)
        return ::testing::AssertionFailure() << "free " << freeUnits << " + used " << usedUnits;
    if (blocks != nullptr && runs != *blocks)
        return ::testing::AssertionFailure() << "allocated runs differ from the live blocks";
    const Stats s = StatsOf(heap);
    if (s.freeBytes != freeUnits * 16 || s.largestBytes != largest * 16 || s.blocks != nodes)
        return ::testing::AssertionFailure() << "GetStats disagrees with the tree";
    return ::testing::AssertionSuccess();
}

// First unit -> size in units of every block in the free tree.
std::map<u32, u32> FreeBlocks(const CHeap& heap)
{
    std::map<u32, u32> blocks;
    std::vector<u32> stack;
    if (heap.TreeRoot() != kNone)
        stack.push_back(heap.TreeRoot());
    while (!stack.empty() && blocks.size() <= kDataUnits)
    {
        const u32 node = stack.back();
        stack.pop_back();
        blocks[node] = heap.NodeWord(node, 3);
        for (int side = 0; side < 2; ++side)
        {
            if (heap.NodeWord(node, side) != kNone)
                stack.push_back(heap.NodeWord(node, side));
        }
    }
    return blocks;
}

}  // namespace

TEST(Heap, FreshHeapIsOneFreeBlock)
{
    CHeap heap(nullptr);
    ASSERT_TRUE(heap.HasArena());
    const Stats s = StatsOf(heap);
    EXPECT_EQ(s.freeBytes, 1646704u);
    EXPECT_EQ(s.largestBytes, 1646704u);
    EXPECT_EQ(s.blocks, 1u);
    EXPECT_EQ(heap.TreeRoot(), 0u);
    EXPECT_EQ(heap.FreeBlockSize(0), kDataUnits);
    EXPECT_EQ(heap.NodeWord(kDataUnits - 1, 3), kDataUnits);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(heap.FirstDataUnit()) % 16, 0u);
    EXPECT_TRUE(HeapIsSound(heap));
    EXPECT_EQ(g_heapCounters.lowWater, CHeap::kLowWaterStart);
}

// 1 and 16 bytes take one unit each, 17 bytes two (01 then 11 in the map).
TEST(Heap, SizesRoundUpToUnits)
{
    CHeap heap(nullptr);
    u8* a = static_cast<u8*>(heap.Alloc(1));
    u8* b = static_cast<u8*>(heap.Alloc(16));
    u8* c = static_cast<u8*>(heap.Alloc(17));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a, heap.FirstDataUnit());
    EXPECT_EQ(b, a + 16);
    EXPECT_EQ(c, a + 32);
    const u32 expectedPairs[] = {3, 3, 1, 3, 0};
    for (u32 k = 0; k < 5; ++k)
        EXPECT_EQ(heap.MapPair(k), expectedPairs[k]) << "unit " << k;
    // 102,919 - 4 = 102,915 units = 1,646,640 bytes left, in one block at unit 4.
    EXPECT_EQ(StatsOf(heap).freeBytes, 1646640u);
    EXPECT_EQ(heap.TreeRoot(), 4u);
    EXPECT_EQ(g_heapCounters.freeBytes, 1646640u);
    EXPECT_EQ(g_heapCounters.largestBytes, 1646640u);
    EXPECT_EQ(g_heapCounters.lowWater, 1646640u);
    EXPECT_TRUE(HeapIsSound(heap));
    heap.Free(b);
    EXPECT_EQ(g_heapCounters.lowWater, 1646640u);  // only allocations refresh it
}

// In use counts whole units of live blocks: 1 byte takes 16, 17 bytes 32, 100
// bytes 112; freeing gives them back, merged or not, and without an arena
// nothing is in use.
TEST(Heap, UsedBytesCountsWholeUnitsOfLiveBlocks)
{
    CHeap heap(nullptr);
    EXPECT_EQ(heap.UsedBytes(), 0u);
    void* a = heap.Alloc(1);
    void* b = heap.Alloc(17);
    void* c = heap.Alloc(100);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(heap.UsedBytes(), 16u + 32u + 112u);
    heap.Free(b);  // a hole between two live blocks
    EXPECT_EQ(heap.UsedBytes(), 16u + 112u);
    EXPECT_EQ(heap.UsedBytes() + StatsOf(heap).freeBytes, kDataBytes);
    heap.Free(a);
    heap.Free(c);
    EXPECT_EQ(heap.UsedBytes(), 0u);
    heap.Alloc(48);
    heap.FreeArena();
    EXPECT_EQ(heap.UsedBytes(), 0u);
}

TEST(Heap, RefusedRequests)
{
    CHeap heap(nullptr);
    // 0xFFFFFFF1 + 15 wraps to 0 units in 32 bits: refused before rounding.
    for (u32 size : {0u, 0xFFFFFFF1u, 0xFFFFFFFFu, CHeap::kArenaSize + 1, kDataBytes + 1})
        EXPECT_EQ(heap.Alloc(size), nullptr) << size;
    EXPECT_TRUE(HeapIsSound(heap));
    EXPECT_EQ(StatsOf(heap).freeBytes, kDataBytes);

    // The whole data area in one block, then nothing (empty tree).
    void* all = heap.Alloc(kDataBytes);
    ASSERT_EQ(all, heap.FirstDataUnit());
    EXPECT_EQ(heap.TreeRoot(), kNone);
    EXPECT_EQ(heap.Alloc(1), nullptr);
    EXPECT_EQ(StatsOf(heap).blocks, 0u);
    EXPECT_TRUE(HeapIsSound(heap));
    heap.Free(all);
    EXPECT_EQ(StatsOf(heap).largestBytes, kDataBytes);
    EXPECT_TRUE(HeapIsSound(heap));
}

// Units: A 0..4 (5), g1 5, C 6..8 (3), g2 9, rest 10.. . Freeing A then C
// builds rest -> left A(5) -> left C(3). A 48-byte request (3 units) meets
// rest and A first (both larger), then takes C whole.
TEST(Heap, ExactFitTakenWithoutSplitAfterLargerCandidates)
{
    CHeap heap(nullptr);
    u8* a = static_cast<u8*>(heap.Alloc(5 * 16));
    heap.Alloc(16);
    u8* c = static_cast<u8*>(heap.Alloc(3 * 16));
    heap.Alloc(16);
    heap.Free(a);
    heap.Free(c);
    ASSERT_EQ(heap.TreeRoot(), 10u);
    ASSERT_EQ(heap.NodeWord(10, 0), 0u);
    ASSERT_EQ(heap.NodeWord(0, 0), 6u);

    EXPECT_EQ(heap.Alloc(33), c);          // 33 bytes -> 3 units
    EXPECT_EQ(heap.FreeBlockSize(0), 5u);  // A not split
    EXPECT_EQ(StatsOf(heap).blocks, 2u);
    EXPECT_TRUE(HeapIsSound(heap));

    // 4 units: rest and A are candidates, A is the smaller; it splits into
    // 4 taken + 1 free at unit 4.
    EXPECT_EQ(heap.Alloc(64), a);
    EXPECT_EQ(heap.FreeBlockSize(4), 1u);
    EXPECT_EQ(heap.NodeWord(4, 3), 1u);
    EXPECT_TRUE(HeapIsSound(heap));
}

// Units: A 0..1, g 2, B 3..4, g 5, rest 6.. . A goes left of rest; B (equal
// to A) goes to A's right.
TEST(Heap, EqualSizesGoRight)
{
    CHeap heap(nullptr);
    void* a = heap.Alloc(32);
    heap.Alloc(16);
    void* b = heap.Alloc(32);
    heap.Alloc(16);
    heap.Free(a);
    heap.Free(b);
    EXPECT_EQ(heap.TreeRoot(), 6u);
    EXPECT_EQ(heap.NodeWord(6, 0), 0u);
    EXPECT_EQ(heap.NodeWord(0, 0), kNone);
    EXPECT_EQ(heap.NodeWord(0, 1), 3u);
    EXPECT_EQ(heap.NodeWord(3, 2), 0u);
    EXPECT_TRUE(HeapIsSound(heap));
}

// Units: A 0..1 (2), B 2..4 (3), C 5..8 (4), guard 9, rest 10.. . Free A,
// then C (no merge: B and the guard are allocated), then B: B takes C
// (3 + 4 = 7) and A (m = 2 from unit 1's last word): one block of 9 at 0.
TEST(Heap, LeftRightMiddleMergeIntoOneNode)
{
    CHeap heap(nullptr);
    void* a = heap.Alloc(2 * 16);
    void* b = heap.Alloc(3 * 16);
    void* c = heap.Alloc(4 * 16);
    heap.Alloc(16);
    heap.Free(a);
    heap.Free(c);
    EXPECT_EQ(StatsOf(heap).blocks, 3u);
    heap.Free(b);
    EXPECT_EQ(heap.FreeBlockSize(0), 9u);
    EXPECT_EQ(heap.NodeWord(8, 3), 9u);
    EXPECT_EQ(heap.TreeRoot(), 10u);
    EXPECT_EQ(heap.NodeWord(10, 0), 0u);
    EXPECT_EQ(heap.NodeWord(0, 0), kNone);
    EXPECT_EQ(heap.NodeWord(0, 1), kNone);
    EXPECT_EQ(heap.MapPair(9), 3u);
    const Stats s = StatsOf(heap);
    EXPECT_EQ(s.blocks, 2u);
    EXPECT_EQ(s.freeBytes, (kDataUnits - 1) * 16);  // only the guard is held
    EXPECT_TRUE(HeapIsSound(heap));
}

// A at unit 0, B from unit 1 to the last data unit. Freeing B must not look
// past the end; freeing A must not look left of unit 0.
TEST(Heap, BlocksAtBothEndsOfTheData)
{
    CHeap heap(nullptr);
    void* a = heap.Alloc(16);
    void* b = heap.Alloc((kDataUnits - 1) * 16);
    ASSERT_EQ(UnitOf(heap, b), 1u);
    EXPECT_EQ(heap.MapPair(kDataUnits - 1), 3u);
    heap.Free(b);
    EXPECT_EQ(heap.TreeRoot(), 1u);
    EXPECT_EQ(heap.FreeBlockSize(1), kDataUnits - 1);
    EXPECT_TRUE(HeapIsSound(heap));
    heap.Free(a);
    EXPECT_EQ(heap.TreeRoot(), 0u);
    EXPECT_EQ(heap.FreeBlockSize(0), kDataUnits);
    EXPECT_TRUE(HeapIsSound(heap));

    // The same with the block at unit 0 freed first.
    a = heap.Alloc(16);
    b = heap.Alloc((kDataUnits - 1) * 16);
    heap.Free(a);
    EXPECT_EQ(heap.FreeBlockSize(0), 1u);
    EXPECT_TRUE(HeapIsSound(heap));
    heap.Free(b);
    EXPECT_EQ(heap.FreeBlockSize(0), kDataUnits);
    EXPECT_TRUE(HeapIsSound(heap));
}

// Frees of anything but the start of a live block leave the heap unchanged.
TEST(Heap, StrayFreesAreIgnored)
{
    CHeap heap(nullptr);
    u8* a = static_cast<u8*>(heap.Alloc(64));
    u8* b = static_cast<u8*>(heap.Alloc(16));
    heap.Alloc(16);
    heap.Free(b);
    int local = 0;
    const Stats before = StatsOf(heap);
    heap.Free(&local);  // not in the arena
    heap.Free(a + 16);  // inside a block
    heap.Free(a + 1);   // not on a unit
    heap.Free(b);       // already free
    heap.Free(nullptr);
    const Stats after = StatsOf(heap);
    EXPECT_EQ(after.freeBytes, before.freeBytes);
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_EQ(heap.MapPair(0), 1u);
    EXPECT_TRUE(HeapIsSound(heap));

    EXPECT_TRUE(heap.Contains(a));
    EXPECT_FALSE(heap.Contains(a + 8));
    EXPECT_FALSE(heap.Contains(&local));
    EXPECT_TRUE(heap.Contains(heap.FirstDataUnit() + (kDataUnits - 1) * 16));
    EXPECT_FALSE(heap.Contains(heap.FirstDataUnit() + kDataUnits * 16));
    EXPECT_FALSE(heap.Contains(heap.FirstDataUnit() - 16));
}

TEST(Heap, ArenaCanBeReturnedAndRenewed)
{
    const u64 system = g_heapCounters.systemBytes;
    {
        CHeap heap(nullptr);
        EXPECT_GE(g_heapCounters.systemBytes, system + CHeap::kSystemBlockSize);
        void* p = heap.Alloc(100);
        heap.FreeArena();
        EXPECT_FALSE(heap.HasArena());
        EXPECT_EQ(heap.Alloc(16), nullptr);
        EXPECT_FALSE(heap.Contains(p));
        heap.Free(p);  // nothing to return it to
        EXPECT_EQ(StatsOf(heap).blocks, 0u);
        heap.AllocArena();
        heap.AllocArena();  // a held arena is returned, not leaked
        EXPECT_TRUE(HeapIsSound(heap));
        EXPECT_EQ(StatsOf(heap).freeBytes, kDataBytes);
    }
    EXPECT_EQ(g_heapCounters.systemBytes, system);
}

// Many free blocks of mixed sizes (sizes repeat, so the tree has long
// chains of equal keys): the statistics walk still sees every block.
TEST(Heap, StatisticsWalkOverManyBlocks)
{
    CHeap heap(nullptr);
    std::vector<void*> blocks;
    u32 expectedFree = 0, expectedCount = 0;
    for (u32 i = 0;; ++i)
    {
        void* p = heap.Alloc(16 * (1 + i % 7));
        if (p == nullptr)
            break;
        blocks.push_back(p);
    }
    ASSERT_EQ(heap.TreeRoot() == kNone ? 0u : 1u, StatsOf(heap).blocks);
    const u32 tail = StatsOf(heap).freeBytes;
    for (size_t i = 0; i < blocks.size(); i += 2)
    {
        expectedFree += 16 * (1 + static_cast<u32>(i) % 7);
        ++expectedCount;
        heap.Free(blocks[i]);
    }
    // The last block may have merged with the free tail.
    const Stats s = StatsOf(heap);
    EXPECT_EQ(s.freeBytes, expectedFree + tail);
    EXPECT_GE(s.blocks, expectedCount);
    EXPECT_LE(s.blocks, expectedCount + 1);
    EXPECT_TRUE(HeapIsSound(heap));
}

// Seeded random sequences of allocations and frees, in random order, with a
// phase that fills the arena until allocation fails. Every block's contents
// are checked when it is freed; the invariants are checked all along.
class HeapRandom : public ::testing::TestWithParam<u32>
{
};

TEST_P(HeapRandom, InvariantsHoldThroughChurn)
{
    std::mt19937 rng(GetParam());
    CHeap heap(nullptr);
    struct Live
    {
        u8* p;
        u32 size;
        u8 fill;
    };
    std::vector<Live> live;
    std::map<u32, u32> runs;

    auto randomSize = [&rng]() -> u32
    {
        const u32 kind = rng() % 20;
        if (kind < 10)
            return 1 + rng() % 256;
        if (kind < 17)
            return 257 + rng() % 4000;
        return 4257 + rng() % 40000;
    };
    auto alloc = [&](u32 size) -> bool
    {
        const u32 units = (size + 15) / 16;
        const std::map<u32, u32> freeBefore = FreeBlocks(heap);
        u32 best = 0;  // the smallest free block that holds the request
        for (const auto& block : freeBefore)
        {
            if (block.second >= units && (best == 0 || block.second < best))
                best = block.second;
        }
        u8* p = static_cast<u8*>(heap.Alloc(size));
        if (p == nullptr)
        {
            EXPECT_EQ(best, 0u) << "null although a block of " << best << " units holds " << size;
            return false;
        }
        EXPECT_TRUE(heap.Contains(p));
        // Best fit: the block taken starts a free block of the smallest size
        // that holds the request.
        const auto taken = freeBefore.find(UnitOf(heap, p));
        EXPECT_TRUE(taken != freeBefore.end() && taken->second == best) << "not the best fit for " << size;
        const u8 fill = static_cast<u8>(rng());
        std::memset(p, fill, size);
        live.push_back({p, size, fill});
        runs[UnitOf(heap, p)] = (size + 15) / 16;
        return true;
    };
    auto freeOne = [&](size_t index)
    {
        const Live l = live[index];
        for (u32 i = 0; i < l.size; ++i)
            ASSERT_EQ(l.p[i], l.fill) << "block overwritten";
        heap.Free(l.p);
        runs.erase(UnitOf(heap, l.p));
        live[index] = live.back();
        live.pop_back();
    };

    for (int round = 0; round < 3; ++round)
    {
        for (int step = 0; step < 1500; ++step)
        {
            if (live.empty() || rng() % 100 < 60)
                alloc(randomSize());
            else
                freeOne(rng() % live.size());
            if (step % 25 == 0)
            {
                ASSERT_TRUE(HeapIsSound(heap, &runs)) << "round " << round << " step " << step;
            }
            ASSERT_FALSE(HasFailure());
        }
        ASSERT_TRUE(HeapIsSound(heap, &runs));
        // Fill until a request fails, then with small requests until even
        // one byte fails or the tree holds only crumbs.
        while (alloc(randomSize()))
        {
        }
        ASSERT_TRUE(HeapIsSound(heap, &runs));
        for (int i = 0; i < 2000 && alloc(1 + rng() % 64); ++i)
        {
        }
        ASSERT_TRUE(HeapIsSound(heap, &runs));
        // Free about half in random order.
        for (size_t n = live.size() / 2; n > 0; --n)
            freeOne(rng() % live.size());
        ASSERT_TRUE(HeapIsSound(heap, &runs));
    }
    while (!live.empty())
        freeOne(rng() % live.size());
    ASSERT_TRUE(HeapIsSound(heap, &runs));
    const Stats s = StatsOf(heap);
    EXPECT_EQ(s.blocks, 1u);
    EXPECT_EQ(s.freeBytes, kDataBytes);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HeapRandom, ::testing::Values(1u, 0x5EEDu, 20261212u));

TEST(Heap, EngineEntryPointsWithoutAnEngine)
{
    ASSERT_EQ(g_engine, nullptr);
    EXPECT_EQ(EngineAlloc(16), nullptr);
    EngineFree(nullptr);
    EXPECT_EQ(EngineAllocEx(16, false), nullptr);

    struct Thing : CHeapObject
    {
        int x = 5;
    };
    EXPECT_EQ(new (static_cast<CEngine*>(nullptr)) Thing(), nullptr);
    CHeapObject::operator delete(nullptr);

    // With the system flag the counted heap serves the request.
    const u64 before = g_heapCounters.systemBytes;
    void* p = EngineAllocEx(100, true);
    ASSERT_NE(p, nullptr);
    EXPECT_GE(g_heapCounters.systemBytes, before + 100);
    EngineFreeEx(p, true);
    EXPECT_EQ(g_heapCounters.systemBytes, before);
}

TEST(Heap, MemoryOperationsUseTheOffset)
{
    u8 buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const u8 source[3] = {0xA, 0xB, 0xC};
    MemCopy(buffer, 2, source, 3);
    MemFill(buffer, 6, 0xEE, 2);
    MemCopy(buffer, 0, nullptr, 0);
    const u8 expected[8] = {1, 2, 0xA, 0xB, 0xC, 6, 0xEE, 0xEE};
    EXPECT_EQ(std::memcmp(buffer, expected, 8), 0);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_TEST_ASAN 1
#endif
#ifdef HEAP_TEST_ASAN
#include <sanitizer/asan_interface.h>

// Under the address sanitizer only the bytes asked for are usable: the rest of
// the last unit, free space and freed blocks are poisoned, so overruns of
// engine-heap buffers are reported.
TEST(Heap, SanitizerSeesOnlyTheBytesAskedFor)
{
    CHeap heap(nullptr);
    ASSERT_TRUE(heap.HasArena());
    u8* a = static_cast<u8*>(heap.Alloc(21));  // units 0-1
    u8* b = static_cast<u8*>(heap.Alloc(16));  // unit 2
    ASSERT_EQ(b, a + 32);
    EXPECT_EQ(__asan_region_is_poisoned(a, 21), nullptr);
    EXPECT_EQ(__asan_address_is_poisoned(a + 21), 1);  // byte 22 of the block
    EXPECT_EQ(__asan_address_is_poisoned(a + 31), 1);
    EXPECT_EQ(__asan_region_is_poisoned(b, 16), nullptr);
    EXPECT_EQ(__asan_address_is_poisoned(b + 16), 1);  // free space after the blocks
    heap.Free(a);
    EXPECT_EQ(__asan_address_is_poisoned(a), 1);  // a freed block
    // Taken again, its first 5 bytes only.
    u8* c = static_cast<u8*>(heap.Alloc(5));
    ASSERT_EQ(c, a);
    EXPECT_EQ(__asan_region_is_poisoned(c, 5), nullptr);
    EXPECT_EQ(__asan_address_is_poisoned(c + 5), 1);
    // A fresh Init makes everything free and poisoned again.
    heap.Init();
    EXPECT_EQ(__asan_address_is_poisoned(b), 1);
    heap.FreeArena();
}
#endif
