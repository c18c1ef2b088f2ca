// Allocation churn on the arena heap: every allocation also walks the free
// tree for the statistics, so the cost follows the number of free blocks.
#include "engine/CDynArray.h"
#include "engine/CHeap.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

// Alloc/Free pairs of one size on an otherwise empty heap (tree of 1-2 nodes).
void BM_HeapAllocFreeEmpty(benchmark::State& state)
{
    CHeap heap(nullptr);
    const u32 size = static_cast<u32>(state.range(0));
    for ([[maybe_unused]] auto _ : state)
    {
        void* p = heap.Alloc(size);
        benchmark::DoNotOptimize(p);
        heap.Free(p);
    }
}
BENCHMARK(BM_HeapAllocFreeEmpty)->Arg(16)->Arg(1024)->Arg(65536);

// Random churn with `range(0)` live blocks of 16 bytes to 4 KB: the tree
// holds many fragments, as it does in a level full of actors.
void BM_HeapChurn(benchmark::State& state)
{
    CHeap heap(nullptr);
    std::mt19937 rng(12345);
    std::vector<void*> live;
    const size_t target = static_cast<size_t>(state.range(0));
    while (live.size() < target)
    {
        void* p = heap.Alloc(16 + rng() % 4096);
        if (p == nullptr)
            break;
        live.push_back(p);
    }
    for ([[maybe_unused]] auto _ : state)
    {
        const size_t i = rng() % live.size();
        heap.Free(live[i]);
        live[i] = heap.Alloc(16 + rng() % 4096);
        if (live[i] == nullptr)
            live[i] = heap.Alloc(16);
        benchmark::DoNotOptimize(live[i]);
    }
    u32 freeBytes = 0, largest = 0, blocks = 0;
    heap.GetStats(&freeBytes, &largest, &blocks);
    state.counters["free_blocks"] = blocks;
}
BENCHMARK(BM_HeapChurn)->Arg(64)->Arg(512);

void BM_DynArrayAppend(benchmark::State& state)
{
    const i32 n = static_cast<i32>(state.range(0));
    for ([[maybe_unused]] auto _ : state)
    {
        CDynArray a;
        for (i32 i = 0; i < n; ++i)
            a.Append(i);
        benchmark::DoNotOptimize(a.GetData());
    }
}
BENCHMARK(BM_DynArrayAppend)->Arg(100)->Arg(10000);

}  // namespace
