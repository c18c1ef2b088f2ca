#include <gtest/gtest.h>

#include <cstring>

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "host/CWindowedPresenter.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/PicWriter.h"

// A picture shown by the engine while it loads reaches the window at once,
// through the presenter the host installed, placed as every frame is.
TEST(ShowPictureTest, PictureReachesTheWindowThroughTheHostsPresenter)
{
    CTempDataFolder folder;
    SPicture picture;
    picture.width = 2;
    picture.height = 1;
    picture.palette[5] = 0xF800;
    picture.palette[6] = 0x001F;
    picture.pixels = {5, 6};
    ASSERT_TRUE(folder.WritePackage({{"loading.pic", WritePic(picture)}}));

    CDisplaySpy display;
    display.Open("Zarnix", 640, 640, false);
    display.CreateSurface(640, 640);
    CWindowedPresenter presenter(display, 2);
    {
        CApplication app;
        app.Init();
        ASSERT_EQ(app.quitCode, 0);
        app.frameBuffer = static_cast<u16*>(CountedAlloc(CApplication::kFrameBufferBytes));
        ASSERT_NE(app.frameBuffer, nullptr);
        std::memset(app.frameBuffer, 0xFF, CApplication::kFrameBufferBytes);
        app.presenter = &presenter;
        app.ShowPicture("loading.pic", 192, 288);
        EXPECT_EQ(display.flips, 1);
        // Frame-buffer (192, 288) is view (184, 280): window (2 x (16 + 184), 2 x 280) at zoom 2.
        EXPECT_EQ(display.At(400, 560), 0xF800);
        EXPECT_EQ(display.At(401, 561), 0xF800);
        EXPECT_EQ(display.At(402, 560), 0x001F);
        EXPECT_EQ(display.At(404, 560), 0xFFFF);
        app.ShowPicture("missing.pic", 0, 0);
        EXPECT_EQ(display.flips, 1);  // nothing drawn, nothing presented
    }
}
