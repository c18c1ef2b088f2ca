// The whole game on mkdemo's data, headless (no window, no sound device, no
// pacing): the frames of the demo's three levels (shaft, town, sea) played
// from a fixed seed and key script, the start-up to the first menu frame,
// and a level's load from the menu's start action to the level's first frame.
//
// A frame is what the host runs each 30 ms apart from presenting: the tick
// (update, layers, sprites, model and effects drawn into the frame buffer),
// the end of the key frame and the sound update. A frame is timed by the
// core time of its thread, and a replay is the same work on every run, so
// each frame's time is the fastest of its runs: what the frame costs on one
// core, without the moments the shared machine took the core away.
// busiest_us is the dearest frame of the level by that measure, mean_us
// the mean of every frame of the level.
#include "frontend/CGameApp.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/CWeapon.h"
#include "game/GameWorld.h"
#include "game/GroundRules.h"
#include "headless/CFrameDriver.h"
#include "headless/CLevelRoad.h"
#include "headless/CNullAudioBackend.h"
#include "headless/ReplayCommandLine.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/ReplayKit.h"
#include "tests/support/TempDataFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The time this thread has run on a core, in microseconds: a frame's cost
// without the time the shared machine gave the core to others.
double ThreadMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// mkdemo's data in a scratch folder, made once for every benchmark here;
// the settings and scores the game saves go to the same folder.
const std::string& DemoData()
{
    static CTempFolder folder;
    static const std::string dir = []
    {
        if (folder.Dir().empty())
            return std::string();
        const std::string data = folder.Path("data");
        std::string output;
        if (!replaykit::MakeDemoData(data, &output))
            return std::string();
        setenv("XDG_CONFIG_HOME", folder.Path("config").c_str(), 1);
        return data;
    }();
    return dir;
}

enum GameKey : u32
{
    kKeySpecial = 11,
    kKeyLeft = 14,
    kKeyRight = 15,
    kKeyUp = 16,
};

// How each level is played: the first as the shaft's replay test plays it
// (sway, climb, the special held), the second as the town's (a quicker sway,
// the twin lasers at their top level, the ship steered under what is ahead
// of it so the fortress falls and the level ends), the third as the second
// (so the battleship sinks). The ship cannot be hurt,
// so every run plays the same level to its end.
struct SLevelPlay
{
    int level;
    u32 seed;
    u32 maxFrames;  // a level that has not ended by then is cut there
    std::vector<SScriptedKey> keys;
    bool steer;
};

SLevelPlay ShaftPlay()
{
    SLevelPlay play{0, 7, 3000, {}, false};
    auto add = [&](u32 frame, bool down, u32 code) { play.keys.push_back({frame, down, false, code}); };
    for (u32 f = 40; f < play.maxFrames; f += 120)
    {
        add(f, true, kKeyLeft);
        add(f + 30, false, kKeyLeft);
        add(f + 60, true, kKeyRight);
        add(f + 90, false, kKeyRight);
    }
    for (u32 f = 100; f < play.maxFrames; f += 200)
    {
        add(f, true, kKeyUp);
        add(f + 25, false, kKeyUp);
    }
    add(30, true, kKeySpecial);
    return play;
}

SLevelPlay TownPlay()
{
    SLevelPlay play{1, 11, 3000, {}, true};
    replaykit::AddSway(&play.keys, play.maxFrames);
    return play;
}

SLevelPlay SeaPlay()
{
    SLevelPlay play{2, 13, 4000, {}, true};
    replaykit::AddSway(&play.keys, play.maxFrames);
    return play;
}

constexpr int kTwinLasers = 1;
constexpr int kTopLevel = 4;

// Two pixels a frame toward the goal, between frames (not timed).
void Steer(CGameApp* game)
{
    CPlayerShip* ship = PlayerShipOf(game);
    CObjectList* list = game->GetObjectList();
    if (!ship || !list)
        return;
    replaykit::SteerToward(ship, replaykit::StandingGoal(list, ship, ViewTop(game)));
}

// Plays one level from the menu; times[i] is the time of the level's frame i,
// from the first frame after the one that built it up to the frame in which
// the level asked for its end. False when the level was never entered.
bool PlayLevel(const SLevelPlay& play, std::vector<double>* times)
{
    times->clear();
    CFrameDriver driver;
    if (!driver.Start(DemoData(), play.seed, play.seed))
        return false;
    driver.AddKeys(play.keys);
    CGameApp* game = driver.Game();
    CLevelRoad road(play.level);
    bool armed = false;
    for (u32 frame = 0; frame < play.maxFrames; ++frame)
    {
        road.BeforeFrame(game);
        const double start = ThreadMicros();
        const bool more = driver.StepFrame();
        const double us = ThreadMicros() - start;
        int failed = 0;
        if (!more || !road.AfterFrame(game, &failed))
            break;
        if (!road.Entered())
            continue;
        if (!armed)
        {
            // The frame that built the level is its load, not one of its frames.
            armed = true;
            game->play.invulnerable = 1;
            CPlayerShip* ship = PlayerShipOf(game);
            if (play.level >= 1 && ship && ship->weapons[kTwinLasers])
                ship->weapons[kTwinLasers]->SetLevel(kTopLevel);
            continue;
        }
        times->push_back(us);
        const CGameScreen* screen = GameScreenOf(game);
        if (!screen || screen->endCode != 0)
            break;
        if (play.steer)
            Steer(game);
    }
    return armed;
}

void LevelFrames(benchmark::State& state, const SLevelPlay& play)
{
    if (DemoData().empty())
    {
        state.SkipWithError("mkdemo's data could not be made");
        return;
    }
    std::vector<double> fastest;  // per frame, over the runs
    std::vector<double> times;
    for ([[maybe_unused]] auto _ : state)
    {
        if (!PlayLevel(play, &times))
        {
            state.SkipWithError("the level was not entered");
            return;
        }
        if (fastest.empty())
            fastest = times;
        // A replay is the same on every run; should it ever not be, the
        // frames both runs had are compared.
        fastest.resize(std::min(fastest.size(), times.size()));
        double total = 0;
        for (size_t i = 0; i < fastest.size(); ++i)
        {
            fastest[i] = std::min(fastest[i], times[i]);
            total += times[i];
        }
        state.SetIterationTime(total / 1e6);
    }
    if (fastest.empty())
        return;
    const auto busiest = std::max_element(fastest.begin(), fastest.end());
    double sum = 0;
    for (double t : fastest)
        sum += t;
    state.counters["frames"] = static_cast<double>(fastest.size());
    state.counters["busiest_us"] = *busiest;
    state.counters["busiest_frame"] = static_cast<double>(busiest - fastest.begin());
    state.counters["mean_us"] = sum / static_cast<double>(fastest.size());
}

void BM_Level0Frames(benchmark::State& state)
{
    LevelFrames(state, ShaftPlay());
}
BENCHMARK(BM_Level0Frames)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_Level1Frames(benchmark::State& state)
{
    LevelFrames(state, TownPlay());
}
BENCHMARK(BM_Level1Frames)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_Level2Frames(benchmark::State& state)
{
    LevelFrames(state, SeaPlay());
}
BENCHMARK(BM_Level2Frames)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Sets the fastest and the mean of a list of times in ms as counters.
void TimeCounters(benchmark::State& state, const std::vector<double>& ms)
{
    if (ms.empty())
        return;
    double sum = 0;
    for (double t : ms)
        sum += t;
    state.counters["fastest_ms"] = *std::min_element(ms.begin(), ms.end());
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
}

// From nothing to the first menu frame drawn: the game object built and
// started on the data (package, fonts, texts, sound, the menu's screen),
// then its first frame.
void BM_StartUp(benchmark::State& state)
{
    if (DemoData().empty())
    {
        state.SkipWithError("mkdemo's data could not be made");
        return;
    }
    std::vector<double> ms;
    for ([[maybe_unused]] auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        CFrameDriver driver;
        const bool started = driver.Start(DemoData(), 1, 1) && driver.StepFrame();
        const double us = MicrosSince(start);
        if (!started)
        {
            state.SkipWithError("the game did not start");
            return;
        }
        ms.push_back(us / 1000);
        state.SetIterationTime(us / 1e6);
    }
    TimeCounters(state, ms);
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// From the menu's start action to the end of the level's first frame: the
// frames that build it (for a later level, the new game's level 0 first,
// then that level as its retry) on a game started beforehand, untimed.
void BM_LevelLoad(benchmark::State& state)
{
    if (DemoData().empty())
    {
        state.SkipWithError("mkdemo's data could not be made");
        return;
    }
    const int level = static_cast<int>(state.range(0));
    std::vector<double> ms;
    for ([[maybe_unused]] auto _ : state)
    {
        CFrameDriver driver;
        if (!driver.Start(DemoData(), 1, 1) || !driver.StepFrame())
        {
            state.SkipWithError("the game did not start");
            return;
        }
        CGameApp* game = driver.Game();
        CLevelRoad road(level);
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < 4 && !road.Entered(); ++frame)
        {
            road.BeforeFrame(game);
            int failed = 0;
            if (!driver.StepFrame() || !road.AfterFrame(game, &failed))
                break;
        }
        const double us = MicrosSince(start);
        if (!road.Entered())
        {
            state.SkipWithError("the level was not entered");
            return;
        }
        ms.push_back(us / 1000);
        state.SetIterationTime(us / 1e6);
    }
    TimeCounters(state, ms);
}
BENCHMARK(BM_LevelLoad)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
