// Runs the game without a window, sound or pacing, and prints a hash of the
// last frame: zarnix-replay --data DIR --seed N --frames N [--keys FILE |
// --random-keys N] [--write-keys FILE] [--capture-every N --out DIR] [--level N]
//
// --random-keys N plays with a restless random player seeded with N (the
// game's own seed stays --seed); --write-keys FILE saves the keys played as a
// key script, which --keys FILE with the same --seed replays exactly. Each
// return to the menu prints one line with the engine heap at that point.
//
// --level N starts a game as the menu's start action does and plays level N:
// level 0 is the first level of a new game; a later level is entered from
// that new game as a retry of level N, so the game's own tick builds it with
// the new game's ship.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/CSoundManager.h"
#include "frontend/CGameApp.h"
#include "frontend/GameFlow.h"
#include "headless/CFrameDriver.h"
#include "headless/CLevelRoad.h"
#include "headless/CMemoryDisplay.h"
#include "headless/CMenuReturnLog.h"
#include "headless/CRandomPlayer.h"
#include "headless/ReplayCommandLine.h"
#include "host/CFrameCapture.h"
#include "host/CWindowedPresenter.h"
#include "host/CommandLine.h"
#include "platform/CSystemClock.h"

namespace
{
constexpr const char* kUsage =
    "usage: zarnix-replay --data DIR --seed N --frames N [--keys FILE | --random-keys N] [--write-keys FILE] "
    "[--capture-every N --out DIR] [--level N]\n"
    "       zarnix-replay --help\n";

// The last level of a game's tier (levels 0..7).
constexpr int kLastLevel = kLevelsPerTier - 1;

bool ReadText(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
}

// Takes "--level N" out of the arguments (the rest go to the common parser).
// -1 when it is not given; false on a missing or bad value.
bool TakeLevelOption(std::vector<char*>* args, int* level, std::string* error)
{
    *level = -1;
    for (size_t i = 1; i < args->size(); ++i)
    {
        if (std::string((*args)[i]) != "--level")
            continue;
        if (i + 1 >= args->size())
        {
            *error = "--level needs a value";
            return false;
        }
        char* end = nullptr;
        const long value = std::strtol((*args)[i + 1], &end, 10);
        if (end == (*args)[i + 1] || *end != '\0' || value < 0 || value > kLastLevel)
        {
            *error = "--level takes a level from 0 to 7";
            return false;
        }
        *level = static_cast<int>(value);
        args->erase(args->begin() + static_cast<std::ptrdiff_t>(i),
                    args->begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (AnswerHelp(argc, argv, kUsage))
    {
        return 0;
    }
    SReplayOptions options;
    std::string error;
    std::vector<char*> args(argv, argv + argc);
    int level = -1;
    if (!TakeLevelOption(&args, &level, &error) ||
        !ParseReplayOptions(static_cast<int>(args.size()), args.data(), &options, &error))
    {
        std::fprintf(stderr, "zarnix-replay: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    std::vector<SScriptedKey> keys;
    if (!options.keysFile.empty())
    {
        std::string text;
        if (!ReadText(options.keysFile, &text))
        {
            std::fprintf(stderr, "zarnix-replay: cannot read %s\n", options.keysFile.c_str());
            return 1;
        }
        if (!ParseKeyScript(text, &keys, &error))
        {
            std::fprintf(stderr, "zarnix-replay: %s: %s\n", options.keysFile.c_str(), error.c_str());
            return 2;
        }
    }

    CFrameDriver driver;
    if (!driver.Start(options.dataDir, options.seed, options.seed))
    {
        std::fprintf(stderr, "zarnix-replay: the game did not start (quit code %u)\n",
                     static_cast<unsigned>(driver.QuitCode()));
        return 1;
    }
    driver.AddKeys(keys);

    // The windowed presenter at zoom 1 into memory: the frames go the road
    // they go on screen, with no window.
    CMemoryDisplay display;
    display.Open("Zarnix", 320, 320, false);
    display.CreateSurface(320, 320);
    CWindowedPresenter presenter(display, 1);
    driver.Game()->presenter = &presenter;

    const u64 startUs = CSystemClock::NowUs();
    u32 frames = 0;
    u32 captureNumber = 0;
    CLevelRoad road(level);
    CRandomPlayer player(options.randomSeed);
    player.keepKeys = !options.writeKeysFile.empty();
    CMenuReturnLog menuReturns;
    while (frames < options.frames)
    {
        road.BeforeFrame(driver.Game());
        if (options.randomKeys)
            player.BeforeFrame(&driver);
        const bool more = driver.StepFrame();  // false after the frame that set a quit code
        if (menuReturns.AfterFrame(driver.Game(), frames))
            std::printf("%s\n", DescribeMenuReturn(menuReturns.Returns().back()).c_str());
        int failedLevel = 0;
        if (!road.AfterFrame(driver.Game(), &failedLevel))
        {
            std::fprintf(stderr,
                         "zarnix-replay: level %d could not be read from %s (its scene files are missing or "
                         "damaged); the game went back to the menu\n",
                         failedLevel, options.dataDir.c_str());
            return 1;
        }
        const u16* frameBuffer = driver.Game()->frameBuffer;
        presenter.Present(frameBuffer);
        if (options.captureEvery != 0 && frames % options.captureEvery == 0 && frameBuffer != nullptr)
        {
            char name[32];
            std::snprintf(name, sizeof name, "/screen%04u.bmp", captureNumber++);
            WriteScreenBmp(frameBuffer, (options.outDir + name).c_str());
        }
        ++frames;
        if (!more)
        {
            std::fprintf(stderr, "zarnix-replay: the game stopped with quit code %u after frame %u\n",
                         static_cast<unsigned>(driver.QuitCode()), frames - 1);
            break;
        }
    }
    const double ms = static_cast<double>(CSystemClock::NowUs() - startUs) / 1000.0;
    if (!options.writeKeysFile.empty() &&
        !WriteText(options.writeKeysFile, FormatKeyScript(options.randomKeys ? player.Keys() : keys)))
    {
        std::fprintf(stderr, "zarnix-replay: cannot write %s\n", options.writeKeysFile.c_str());
        return 1;
    }
    const u16* frameBuffer = driver.Game()->frameBuffer;
    const u64 hash = frameBuffer != nullptr ? HashFrameBuffer(frameBuffer, 304 * 336) : 0;
    std::printf("frames=%u hash=%016" PRIx64 " ms_per_frame=%.3f\n", frames, hash,
                frames != 0 ? ms / frames : 0.0);
    return 0;
}
