/*
 * Runs the fixed launch sequence and per-frame sequence over the virtual steps, so every host and
 * stub goes through them in the same order.
 */
#include "host/CHostGame.h"

#include "engine/CClock.h"

namespace
{
// The carry both random streams are seeded with as the frames start.
constexpr u32 kFrameSeedCarry = 54321;
}  // namespace

CHostGame::LaunchResult CHostGame::Launch(CPresenter* presenter, CClock& clock)
{
    Create(presenter);
    Init();
    if (QuitCode() != 0)
    {
        return LaunchResult::kInitFailed;
    }
    Start();
    if (QuitCode() != 0 || !HasScreen())
    {
        return LaunchResult::kStartFailed;
    }
    // The launch seed comes from the clock's reading; SeedFrames seeds again before the first
    // frame.
    SetSeed(clock.TimeGetTime(), 0);
    EnterMenu();
    return LaunchResult::kInMenu;
}

void CHostGame::SeedFrames(u32 seedA, u32 seedB)
{
    SetSeed(seedA, 0);
    SeedRandom(seedA, seedB, kFrameSeedCarry);
}

void CHostGame::StepFrame()
{
    Tick();
    EndKeyFrame();
    UpdateSound();
}
