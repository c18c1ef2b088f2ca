// The desktop program: zarnix [--data DIR] [--mode N] [--frames N] [--stats] | --help
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/CHeap.h"
#include "engine/DataFolder.h"
#include "host/CEngineGame.h"
#include "host/CFrameStats.h"
#include "host/CLauncherDlg.h"
#include "host/CZarnixApp.h"
#include "host/CommandLine.h"
#include "host/SplashPicture.h"
#include "platform/CSdlAudioBackend.h"
#include "platform/CSyncFileCommit.h"
#include "platform/CSystemClock.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/SdlDisplay.h"
#include "platform/SdlEvents.h"
#include "platform/SdlLauncherWindow.h"
#include "platform/SdlSession.h"
#include "platform/SystemHeap.h"

namespace
{
constexpr const char* kUsage =
    "usage: zarnix [--data DIR] [--mode N] [--frames N] [--stats]\n"
    "       zarnix --help\n"
    "  --data DIR   the folder holding data.pak (default: the working folder)\n"
    "  --mode N     0 full screen, 1 to 3 a window at that zoom, without the launcher\n"
    "  --frames N   stop after N frames\n"
    "  --stats      at the end, print the start-up time and the frame pacing\n"
    "  --help       print this and stop\n";
}  // namespace

int main(int argc, char** argv)
{
    const u64 startUs = CSystemClock::NowUs();
    SHostOptions options;
    std::string error;
    if (!ParseHostOptions(argc, argv, &options, &error))
    {
        std::fprintf(stderr, "zarnix: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.help)
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The default folder by its full name, so that a message about a file
    // missing from it says where that is.
    SetDataFolder(options.dataDir.empty() ? WorkingFolder() : options.dataDir);
    // Made first, so it ends last: SDL goes after every window and device.
    CSdlSession sdl;
    if (!sdl.Started())
    {
        std::fprintf(stderr, "zarnix: no display: %s\n", sdl.Error().c_str());
        return 1;
    }
    // The player's files reach the disk before they replace the old ones.
    CSyncFileCommit fileCommit;
    SetFileCommit(&fileCommit);
    // The system heap is counted in the bytes its blocks really take, from
    // before the engine's first block.
    SetBlockSizer(&SystemBlockSize);

    CSystemClock clock;
    CSdlDesktop desktop;
    CMessageQueue queue;
    CSdlMessageSource source;
    queue.SetSource(&source);
    CProfile profile(CProfile::DefaultPath());
    CSdlDisplay display;
    CSdlAudioBackend audio;  // the sound card, through SDL
    CEngineGame engineGame(&clock, &audio);
    CFrameStats stats(engineGame, startUs, &CSystemClock::NowUs, &CSystemClock::ProcessCpuUs);
    CHostGame& game = options.stats ? static_cast<CHostGame&>(stats) : engineGame;

    // --mode chooses without the launcher. Where the launcher can have no
    // window (SDL's dummy driver), the zoom the player last chose (zoom 1
    // when that was full screen, or nothing yet).
    const u32 remembered = CZarnixApp::RememberedMode(profile);
    const u32 fallback = std::clamp<u32>(remembered, 1, 3);
    CSdlLauncherWindow launcherWindow;
    CLauncherDlg launcher(launcherWindow, clock, kSplashJpeg, kSplashJpegSize, remembered);
    int result = 1;
    {
        CZarnixApp app({clock, desktop, queue, profile, display}, game);
        app.SetFrameLimit(options.frames);
        bool started = false;
        if (options.mode >= 0)
        {
            started = app.InitInstance(static_cast<u32>(options.mode));
        }
        else
        {
            started = app.InitInstance(launcher, fallback);
        }
        if (started)
        {
            result = app.Run();
        }
        else if (options.mode < 0 && launcher.LastResult() == CLauncherDlg::Result::kClosed)
        {
            result = 0;  // the player closed the launcher: nothing went wrong
        }
    }
    display.Close();
    SetFileCommit(nullptr);
    if (options.stats)
    {
        std::printf("%s\n", stats.Report().c_str());
    }
    return result;
}
