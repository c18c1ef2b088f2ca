// Our method 2 encoder on 256 KB of game-like text (decoding: DecodeBench.cpp).
#include "tools/writers/LzArithEncoder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Fills 256 KiB from a linear congruential sequence: if the state's top four bits are below 11 (11
// of 16 values), the byte is the phrase's character at i % 16, otherwise bits 20..27 of the state.
std::vector<u8> Sample()
{
    std::vector<u8> out(256 * 1024);
    u32 x = 1;
    for (size_t i = 0; i < out.size(); ++i)
    {
        x = x * 1664525u + 1013904223u;
        out[i] = (x >> 28) < 11 ? static_cast<u8>("enemy wave boss "[i % 16]) : static_cast<u8>(x >> 20);
    }
    return out;
}

void BM_LzArithEncode(benchmark::State& state)
{
    const std::vector<u8> text = Sample();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(LzArithEncode(text));
    // Reports throughput over the 262144-byte sample.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LzArithEncode);
}  // namespace
