// Screen transitions: one full 304 x 336 frame of each transition type's
// effect in its steady state (held past its last step, so every frame does
// the whole per-pixel pass), at both depths. Type 3, the burn, is the busiest.
#include "graphics/CScreenEffect.h"
#include "graphics/CTransition.h"
#include "tools/demo/DemoMask.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
constexpr int kWidth = 304, kHeight = 336;
constexpr int kPhase = 7;

// Args: type, depth.
void BM_TransitionFrame(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const int depth = static_cast<int>(state.range(1));
    std::vector<u16> picture(kWidth * kHeight);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<u16>(i * 0x9E37u);
    std::vector<u16> frame = picture;
    const std::vector<u8> mask = DiagonalWipeMask(kWidth, kHeight);
    SEffectArgs args;
    std::unique_ptr<CScreenEffect> effect(CTransition::CreateEffect(type, 0x808080, 0, &args));
    args.mask = mask.data();
    args.maskSize = static_cast<u32>(mask.size());
    // In over 64 frames, held, run past its end: a level in the middle of
    // its way for the wipes, and the burn's heat well under way.
    if (!effect || !effect->Start(kWidth, kHeight, depth, frame.data(), CScreenEffect::kIn, 64, 0,
                                  CScreenEffect::kHoldLast, kPhase, args))
    {
        state.SkipWithError("the effect does not start");
        return;
    }
    for (int i = 0; i < 32; ++i)
        effect->Update(kPhase, frame.data());
    for ([[maybe_unused]] auto _ : state)
    {
        // The scene is drawn anew every frame; the copy is not the effect's.
        state.PauseTiming();
        std::copy(picture.begin(), picture.end(), frame.begin());
        state.ResumeTiming();
        effect->Update(kPhase, frame.data());
        benchmark::ClobberMemory();
    }
    effect->Finish();
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_TransitionFrame)->ArgsProduct({benchmark::CreateDenseRange(1, 15, 1), {16, 12}});

}  // namespace
