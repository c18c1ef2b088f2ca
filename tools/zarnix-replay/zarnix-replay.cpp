// Runs the game without a window, sound or pacing, and prints a hash of the
// last frame: zarnix-replay --data DIR --seed N --frames N [--keys FILE]
// [--capture-every N --out DIR]
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/CGameApp.h"
#include "host/CFrameCapture.h"
#include "host/CFrameDriver.h"
#include "host/CWindowedPresenter.h"
#include "host/CommandLine.h"
#include "platform/CSystemClock.h"
#include "platform/Fakes.h"

namespace
{
constexpr const char* kUsage =
    "usage: zarnix-replay --data DIR --seed N --frames N [--keys FILE] [--capture-every N --out DIR]\n";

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
}  // namespace

int main(int argc, char** argv)
{
    SReplayOptions options;
    std::string error;
    if (!ParseReplayOptions(argc, argv, &options, &error))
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
    while (frames < options.frames)
    {
        const bool more = driver.StepFrame();  // false after the frame that set a quit code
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
            break;
        }
    }
    const double ms = static_cast<double>(CSystemClock::NowUs() - startUs) / 1000.0;
    const u16* frameBuffer = driver.Game()->frameBuffer;
    const u64 hash = frameBuffer != nullptr ? HashFrameBuffer(frameBuffer, 304 * 336) : 0;
    std::printf("frames=%u hash=%016" PRIx64 " ms_per_frame=%.3f\n", frames, hash,
                frames != 0 ? ms / frames : 0.0);
    return 0;
}
