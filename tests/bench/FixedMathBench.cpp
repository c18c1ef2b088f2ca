// The per-frame lookups: aim angles, distances and formatted texts.
#include "engine/FixedMath.h"
#include "engine/StrPrintf.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_FixAtan2(benchmark::State& state)
{
    i32 y = -3000, x = -4000;
    for ([[maybe_unused]] auto _ : state)
    {
        benchmark::DoNotOptimize(FixAtan2(y, x));
        // y walks by 7 across -3000..3000 and x by 13 across -4000..4000, each wrapping to its low
        // end, so the pairs keep changing quadrant and ratio.
        y = y >= 3000 ? -3000 : y + 7;
        x = x >= 4000 ? -4000 : x + 13;
    }
}
BENCHMARK(BM_FixAtan2);

void BM_FixSqrt(benchmark::State& state)
{
    u32 v = 1;
    for ([[maybe_unused]] auto _ : state)
    {
        // Masking the top bit keeps the argument non-negative.
        benchmark::DoNotOptimize(FixSqrt(static_cast<i32>(v & 0x7FFFFFFF)));
        v = v * 1664525u + 1013904223u;
    }
}
BENCHMARK(BM_FixSqrt);

void BM_StrPrintfFileName(benchmark::State& state)
{
    char buffer[64];
    int level = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        benchmark::DoNotOptimize(StrPrintf(buffer, sizeof buffer, "%s.lvl%03d.dat", "level", level));
        // The & 127 wraps level to 0..127, at most three digits for %03d.
        level = (level + 1) & 127;
    }
}
BENCHMARK(BM_StrPrintfFileName);
}  // namespace
