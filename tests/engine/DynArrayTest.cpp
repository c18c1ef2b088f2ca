/*
 * Checks CDynArray, a growable array of pointer-sized entries, and CListenerList. The array tests
 * fix the capacity growth rule and which of SetCount, RemoveAll, FreeExtra and Reset keep or drop
 * storage. They also fix how out-of-range indices are clamped or ignored, what inserting an array
 * into itself gives, and that full 64-bit values and the heap counter round-trip. The listener
 * test checks that a sixth Add is refused and that a broadcast reaches the non-null slots in the
 * order they were added.
 */
#include "engine/CDynArray.h"
#include "engine/CListenerList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// Copies only the first GetCount entries, so stale values left in storage past the count do not
// show.
std::vector<intptr_t> Entries(const CDynArray& a)
{
    return std::vector<intptr_t>(a.GetData(), a.GetData() + a.GetCount());
}

}  // namespace

// Automatic growth: the first block is exact (1), then step = count / 8
// clamped to 4..1024: 1+4=5, 9, 13, ..., 41 (count 41: 41/8=5) 46,
// 46/8=5 -> 51, 51/8=6 -> 57, 57/8=7 -> 64, 8 -> 72, 9 -> 81, 10 -> 91,
// 91/8=11 -> 102.
TEST(DynArray, GrowthSequenceOfHundredAppends)
{
    CDynArray a;
    std::vector<i32> capacities;
    for (i32 i = 0; i < 100; ++i)
    {
        // Append returns the new entry's index, which is the count before the call.
        ASSERT_EQ(a.Append(i * 3), i);
        // Records a capacity only when it changes, giving the distinct capacities in growth order.
        if (capacities.empty() || capacities.back() != a.GetCapacity())
            capacities.push_back(a.GetCapacity());
    }
    const std::vector<i32> expected = {1,  5,  9,  13, 17, 21, 25, 29, 33, 37,
                                       41, 46, 51, 57, 64, 72, 81, 91, 102};
    EXPECT_EQ(capacities, expected);
    EXPECT_EQ(a.GetCount(), 100);
    EXPECT_EQ(a.GetUpperBound(), 99);
    for (i32 i = 0; i < 100; ++i)
        ASSERT_EQ(a.GetAt(i), i * 3);
}

TEST(DynArray, FixedStepAndLargerRequests)
{
    CDynArray a;
    ASSERT_TRUE(a.SetCount(3, 10));  // exact first block, step kept
    EXPECT_EQ(a.GetCapacity(), 3);
    EXPECT_EQ(a.GetStep(), 10);
    a.Append(1);  // 3 + 10
    EXPECT_EQ(a.GetCapacity(), 13);
    ASSERT_TRUE(a.SetCount(40));  // 13 + 10 < 40: exactly 40
    EXPECT_EQ(a.GetCapacity(), 40);
    ASSERT_TRUE(a.SetCount(2));  // shrinking keeps the storage
    EXPECT_EQ(a.GetCapacity(), 40);
    a.FreeExtra();
    EXPECT_EQ(a.GetCapacity(), 2);
    EXPECT_FALSE(a.SetCount(-1));
    EXPECT_EQ(a.GetCount(), 2);
}

TEST(DynArray, SetCountZeroFreesThenAppendTakesOne)
{
    CDynArray a;
    for (int i = 0; i < 20; ++i)
        a.Append(i);
    ASSERT_TRUE(a.SetCount(0));
    // Unlike RemoveAll below, a count of 0 here releases the storage: null data, capacity 0.
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetCapacity(), 0);
    // After the release, growth starts again with an exact block of one.
    EXPECT_EQ(a.Append(7), 0);
    EXPECT_EQ(a.GetCapacity(), 1);
    EXPECT_EQ(a.GetAt(0), 7);

    a.RemoveAll();  // count 0, storage kept
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 1);
    EXPECT_NE(a.GetData(), nullptr);
    a.FreeExtra();  // a count of 0 holds no storage
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(DynArray, RemoveAt)
{
    CDynArray a;
    for (int i = 0; i < 6; ++i)
        a.Append(i);
    // RemoveAt(index, n) drops entries 1 and 2 and shifts 3, 4 and 5 down.
    a.RemoveAt(1, 2);
    EXPECT_EQ(Entries(a), (std::vector<intptr_t>{0, 3, 4, 5}));
    // Removing the tail only lowers the count: the entries stay in storage.
    a.RemoveAt(2, 2);
    EXPECT_EQ(Entries(a), (std::vector<intptr_t>{0, 3}));
    EXPECT_EQ(a.GetData()[2], 4);
    EXPECT_EQ(a.GetData()[3], 5);
    // Out-of-range requests are clamped or ignored.
    a.RemoveAt(5, 1);
    a.RemoveAt(-1, 1);
    EXPECT_EQ(a.GetCount(), 2);
    a.RemoveAt(1, 100);
    EXPECT_EQ(Entries(a), (std::vector<intptr_t>{0}));
}

TEST(DynArray, InsertAtInsideAndBeyondTheEnd)
{
    CDynArray a;
    for (int i = 0; i < 4; ++i)
        a.Append(i);
    // Writes two copies of 9 at index 1 and moves 1, 2 and 3 up.
    ASSERT_TRUE(a.InsertAt(1, 9, 2));
    EXPECT_EQ(Entries(a), (std::vector<intptr_t>{0, 9, 9, 1, 2, 3}));

    // Beyond the end: the count becomes index + n and only entries from the
    // index on are written; the gap keeps whatever the storage held.
    CDynArray b;
    ASSERT_TRUE(b.SetCount(8));
    for (int i = 0; i < 8; ++i)
        b.SetAt(i, 100 + i);
    // Storage still holds 100..107 after the count drops to 2. Inserting two at 5 sets the count
    // to 7, entries 2..4 keep 102..104, and 5 and 6 become -7.
    ASSERT_TRUE(b.SetCount(2));
    ASSERT_TRUE(b.InsertAt(5, -7, 2));
    EXPECT_EQ(Entries(b), (std::vector<intptr_t>{100, 101, 102, 103, 104, -7, -7}));
}

TEST(DynArray, ArraysIntoArrays)
{
    CDynArray a, b;
    for (int i = 0; i < 3; ++i)
        a.Append(i);
    b.Append(10);
    b.Append(11);
    ASSERT_TRUE(a.InsertArray(1, b));
    EXPECT_EQ(Entries(a), (std::vector<intptr_t>{0, 10, 11, 1, 2}));
    EXPECT_EQ(a.AppendArray(b), 5);
    EXPECT_EQ(Entries(a), (std::vector<intptr_t>{0, 10, 11, 1, 2, 10, 11}));

    CDynArray empty;
    ASSERT_TRUE(a.InsertArray(0, empty));
    EXPECT_EQ(a.GetCount(), 7);

    // An array inserted into itself.
    ASSERT_TRUE(b.InsertArray(1, b));
    EXPECT_EQ(Entries(b), (std::vector<intptr_t>{10, 10, 11, 11}));
    // AppendArray returns the index where the appended block starts, the old count (5 above, 4
    // here).
    EXPECT_EQ(b.AppendArray(b), 4);
    EXPECT_EQ(Entries(b), (std::vector<intptr_t>{10, 10, 11, 11, 10, 10, 11, 11}));

    ASSERT_TRUE(b.Copy(a));
    EXPECT_EQ(Entries(b), Entries(a));
}

TEST(DynArray, GetSetAndGrow)
{
    CDynArray a;
    ASSERT_TRUE(a.SetAtGrow(3, 42));
    EXPECT_EQ(a.GetCount(), 4);
    EXPECT_EQ(a.GetAt(3), 42);
    a.SetAt(0, 5);
    EXPECT_EQ(*a.ElementAt(0), 5);
    // Outside the count: reads give 0, writes are ignored.
    EXPECT_EQ(a.GetAt(4), 0);
    EXPECT_EQ(a.GetAt(-1), 0);
    a.SetAt(4, 1);
    EXPECT_EQ(a.GetCount(), 4);
    EXPECT_EQ(a.ElementAt(4), nullptr);
    // Reset drops the storage as well as the entries, unlike RemoveAll.
    a.Reset();
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
}

// Entries hold whole 64-bit pointers, not their low 32 bits.
TEST(DynArray, PointersRoundTripAtFullWidth)
{
    static_assert(sizeof(CDynArray::Entry) == sizeof(void*), "pointer-sized entries");
    int objects[3] = {};
    CDynArray a;
    for (int& o : objects)
        a.AppendPtr(&o);
    // A value with bits set above the low 32 checks that nothing is cut to 32 bits.
    a.Append(static_cast<intptr_t>(0x123456789ABCDEF0LL));
    a.Append(-1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.GetPtrAt<int>(i), &objects[i]);
    EXPECT_EQ(static_cast<u64>(a.GetAt(3)), 0x123456789ABCDEF0ull);
    EXPECT_EQ(a.GetAt(4), -1);
    a.SetPtrAt(0, &objects[2]);
    EXPECT_EQ(a.GetPtrAt<int>(0), &objects[2]);
}

TEST(DynArray, StorageIsCountedAndReturned)
{
    const u64 before = g_heapCounters.systemBytes;
    {
        CDynArray a;
        for (int i = 0; i < 1000; ++i)
            a.Append(i);
        // While the array lives, g_heapCounters counts at least 1000 entries' worth of system
        // bytes, and leaving the scope returns them exactly.
        EXPECT_GE(g_heapCounters.systemBytes, before + 1000 * sizeof(intptr_t));
    }
    EXPECT_EQ(g_heapCounters.systemBytes, before);
}

TEST(DynArray, NoEngineGivesNoObject)
{
    // With no engine, the engine-taking new yields null instead of an object.
    EXPECT_EQ(new (static_cast<CEngine*>(nullptr)) CDynArray(), nullptr);
}

namespace
{

// Logs id and the three arguments of each broadcast, so order and values can be compared.
struct Recorder : CBroadcastListener
{
    std::vector<std::vector<i32>>* log;
    i32 id;
    Recorder(std::vector<std::vector<i32>>* l, i32 i) : log(l), id(i) {}
    void OnBroadcast(i32 a, i32 b, i32 c) override { log->push_back({id, a, b, c}); }
};

}  // namespace

TEST(ListenerList, BroadcastReachesEntriesInOrderAndRefusesASixth)
{
    std::vector<std::vector<i32>> log;
    Recorder r[6] = {{&log, 0}, {&log, 1}, {&log, 2}, {&log, 3}, {&log, 4}, {&log, 5}};
    CListenerList list;
    list.Broadcast(1, 2, 3);  // empty: reaches nobody
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(list.Add(&r[0]), 0);
    EXPECT_EQ(list.Add(nullptr), 1);  // null entries are skipped
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(list.Add(&r[i]), i);
    // The null at slot 1 still takes a slot, so slots 0..4 are full, r[1] is never added and r[5]
    // is refused with -1.
    EXPECT_EQ(list.Add(&r[5]), -1);
    EXPECT_EQ(list.GetCount(), 5);

    list.Broadcast(7, -8, 9);
    // Neither id 1 nor id 5 is in the list, and the others appear in slot order.
    const std::vector<std::vector<i32>> expected = {
        {0, 7, -8, 9}, {2, 7, -8, 9}, {3, 7, -8, 9}, {4, 7, -8, 9}};
    EXPECT_EQ(log, expected);
}
