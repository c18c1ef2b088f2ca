#include <gtest/gtest.h>

#include <filesystem>

#include "host/CEngineGame.h"
#include "host/CZarnixApp.h"
#include "platform/Profile.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demo/DemoLoadingPicture.h"
#include "tools/demo/PreviewScene.h"
#include "tools/writers/PicWriter.h"

namespace fs = std::filesystem;

// The real engine object in the frame loop on our own package: the loading
// picture is in the window, and the end saves "game.cfg".
TEST(EngineGameTest, LoopRunsTheEngineAndShowsTheLoadingPicture)
{
    CTempDataFolder folder;
    std::vector<DemoEntry> entries = MakeDemoMenuScene();
    entries.emplace_back("loading.pic", WritePic(MakeLoadingPicture()));
    ASSERT_TRUE(folder.WritePackage(entries, 2));

    CClockSpy clock(5000);
    CFakeDesktop desktop;
    CMessageQueue queue;
    CProfile profile("");
    CDisplaySpy display;
    CAudioSpy audio;
    CEngineGame game(&clock, &audio);
    // The first thing shown is the loading picture, presented by the engine
    // while it starts, before any frame runs.
    u16 firstShown = 0, firstShownCorner = 0;
    display.onFlip = [&]
    {
        if (display.flips == 1)
        {
            firstShown = display.At(200, 280);
            firstShownCorner = display.At(16 + 287, 319);
        }
    };
    {
        CZarnixApp app({clock, desktop, queue, profile, display}, game);
        app.SetFrameLimit(3);
        ASSERT_TRUE(app.InitInstance(1));
        app.Run();
        EXPECT_GE(app.FramesRun(), 1u);
    }
    EXPECT_FALSE(game.Exists());
    // The sound went where the program said, and the device closed with the game.
    EXPECT_FALSE(audio.writes.empty());
    EXPECT_FALSE(audio.IsOpen());
    // Its frame at frame-buffer (192, 288) is window (200, 280); it ends at the view's corner.
    EXPECT_EQ(firstShown, MakeLoadingPicture().palette[3]);
    EXPECT_EQ(firstShownCorner, MakeLoadingPicture().palette[3]);
    EXPECT_TRUE(fs::exists(folder.Path("game.cfg")));
}
