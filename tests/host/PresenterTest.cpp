/*
 * Checks how the windowed and full-screen presenters put the engine's 304 by 336 frame buffer on
 * the display. The frame buffer's 288 by 320 view, inside an 8-pixel margin, is stretched by the
 * zoom in a window and placed 16 times the zoom from the left, or doubled and centred on a full
 * screen. Each frame-buffer pixel holds a mark made from its own position, so every display pixel
 * can be checked against the one it should come from. The same marks check the pointer mapping
 * back to the frame buffer, retries of failed locks, and redrawing after changed rows or a new
 * zoom.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/CFullScreenPresenter.h"
#include "host/CWindowedPresenter.h"
#include "tests/support/Fakes.h"

namespace
{
// A frame buffer whose every pixel tells where it is: (x + 7 y) & 0xFFFF, with
// the 8-pixel margin around the view set to 0xDEAD so a misplaced copy shows.
std::vector<u16> MarkedFrameBuffer()
{
    std::vector<u16> fb(304 * 336);
    for (int y = 0; y < 336; ++y)
    {
        for (int x = 0; x < 304; ++x)
        {
            const bool inView = x >= 8 && x < 296 && y >= 8 && y < 328;
            // For x 8 to 295 and y 8 to 327 the mark is x + 7y, for example 65 for (9, 8). The
            // largest mark is 295 + 7 * 327 = 2584, so no mark can ever equal the margin's 0xDEAD.
            fb[static_cast<size_t>(y) * 304 + static_cast<size_t>(x)] =
                inView ? static_cast<u16>(x + 7 * y) : 0xDEAD;
        }
    }
    return fb;
}

// Takes frame-buffer coordinates with the margin included, so the view's top-left pixel is Mark(8,
// 8).
u16 Mark(int fx, int fy)
{
    return static_cast<u16>(fx + 7 * fy);
}
}  // namespace

TEST(PresenterTest, WindowedViewIsStretchedByTheZoom16ZoomFromTheLeft)
{
    const std::vector<u16> fb = MarkedFrameBuffer();
    for (u32 zoom = 1; zoom <= 3; ++zoom)
    {
        CDisplaySpy display;
        const int side = 320 * static_cast<int>(zoom);
        ASSERT_TRUE(display.Open("Zarnix", side, side, false));
        ASSERT_TRUE(display.CreateSurface(side, side));
        CWindowedPresenter presenter(display, zoom);
        ASSERT_TRUE(presenter.Present(fb.data()));
        EXPECT_EQ(display.flips, 1);
        const int z = static_cast<int>(zoom);
        for (int y = 0; y < side; ++y)
        {
            for (int x = 0; x < side; ++x)
            {
                // The source column is the display x minus the 16 * z border, divided by z, plus
                // the 8-pixel margin. For example, at zoom 2 x 35 gives (35 - 32) / 2 + 8 = 9.
                const int left = 16 * z;
                const bool inView = x >= left && x < left + 288 * z;
                const u16 expected = inView ? Mark((x - left) / z + 8, y / z + 8) : 0;
                ASSERT_EQ(display.At(x, y), expected) << "zoom " << zoom << " at " << x << "," << y;
            }
        }
    }
}

TEST(PresenterTest, WindowedZoom3FillsTheDocumentedRectangle)
{
    const std::vector<u16> fb = MarkedFrameBuffer();
    CDisplaySpy display;
    display.Open("Zarnix", 960, 960, false);
    display.CreateSurface(960, 960);
    CWindowedPresenter presenter(display, 3);
    presenter.Present(fb.data());
    // The view fills (48, 0)..(911, 959).
    EXPECT_EQ(display.At(47, 0), 0);
    // At zoom 3 the view ends at column 48 + 288 * 3 - 1 = 911. Pixel (51, 3) is the first display
    // pixel of the second source pixel in both directions.
    EXPECT_EQ(display.At(48, 0), Mark(8, 8));
    EXPECT_EQ(display.At(50, 2), Mark(8, 8));
    EXPECT_EQ(display.At(51, 3), Mark(9, 9));
    EXPECT_EQ(display.At(911, 959), Mark(295, 327));
    EXPECT_EQ(display.At(912, 959), 0);
}

TEST(PresenterTest, FullScreenViewIsDoubledAndCentred)
{
    const std::vector<u16> fb = MarkedFrameBuffer();
    CDisplaySpy display;
    display.Open("Zarnix", 1024, 768, true);
    display.CreateSurface(1024, 768);
    CFullScreenPresenter presenter(display);
    ASSERT_TRUE(PresentFullScreen(presenter, fb.data()));
    for (int y = 0; y < 768; ++y)
    {
        for (int x = 0; x < 1024; ++x)
        {
            // The doubled view is 576 by 640, centred: (1024 - 576) / 2 = 224 and (768 - 640) / 2
            // = 64.
            const bool inView = x >= 224 && x < 224 + 576 && y >= 64 && y < 64 + 640;
            const u16 expected = inView ? Mark((x - 224) / 2 + 8, (y - 64) / 2 + 8) : 0;
            ASSERT_EQ(display.At(x, y), expected) << x << "," << y;
        }
    }
    // View (0, 0) lands on screen pixels (224..225, 64..65).
    EXPECT_EQ(display.At(225, 65), Mark(8, 8));
    EXPECT_EQ(display.At(226, 65), Mark(9, 8));
}

TEST(PresenterTest, PointerMappingFollowsThePresentersPlacement)
{
    struct SCase
    {
        SViewPlacement place;
        i32 x, y;
        bool inside;
        i32 fx, fy;
    };
    const SCase cases[] = {
        // Window, zoom 1: the view starts 16 pixels in.
        {WindowedPlacement(1), 16, 0, true, 8, 8},
        {WindowedPlacement(1), 15, 0, false, 0, 0},
        {WindowedPlacement(1), 303, 319, true, 295, 327},
        {WindowedPlacement(1), 304, 100, false, 0, 0},
        // Zoom 2 and 3: every zoom x zoom square is one frame-buffer pixel.
        {WindowedPlacement(2), 32, 0, true, 8, 8},
        {WindowedPlacement(2), 33, 1, true, 8, 8},
        {WindowedPlacement(2), 34, 2, true, 9, 9},
        {WindowedPlacement(2), 31, 10, false, 0, 0},
        {WindowedPlacement(3), 48, 0, true, 8, 8},
        {WindowedPlacement(3), 911, 959, true, 295, 327},
        {WindowedPlacement(3), 912, 959, false, 0, 0},
        {WindowedPlacement(3), 100, 960, false, 0, 0},
        // Full screen: doubled at (224, 64).
        {FullScreenPlacement(1024, 768, 288, 320), 224, 64, true, 8, 8},
        {FullScreenPlacement(1024, 768, 288, 320), 225, 65, true, 8, 8},
        {FullScreenPlacement(1024, 768, 288, 320), 799, 703, true, 295, 327},
        {FullScreenPlacement(1024, 768, 288, 320), 223, 64, false, 0, 0},
        {FullScreenPlacement(1024, 768, 288, 320), 500, 704, false, 0, 0},
        {FullScreenPlacement(1024, 768, 288, 320), 0, 0, false, 0, 0},
    };
    for (const SCase& c : cases)
    {
        // Points outside the view are expected to leave fx and fy at 0, which is checked as the
        // case's 0, 0.
        i32 fx = 0, fy = 0;
        EXPECT_EQ(c.place.ToFrameBuffer(c.x, c.y, &fx, &fy), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(fx, c.fx) << c.x << "," << c.y;
        EXPECT_EQ(fy, c.fy) << c.x << "," << c.y;
    }
    i32 fx = 0, fy = 0;
    // The clamped mapping pulls a point off the view onto its nearest edge pixel: x -5 gives
    // column 8 and y 2000 gives row 327. On the full screen, x 1000 clamps to 295 and y 0 clamps
    // to 8.
    WindowedPlacement(2).ToFrameBufferClamped(-5, 2000, &fx, &fy);
    EXPECT_EQ(fx, 8);
    EXPECT_EQ(fy, 327);
    FullScreenPlacement(1024, 768, 288, 320).ToFrameBufferClamped(1000, 0, &fx, &fy);
    EXPECT_EQ(fx, 295);
    EXPECT_EQ(fy, 8);
}

TEST(PresenterTest, LockFailuresAreRetriedABoundedNumberOfTimes)
{
    const std::vector<u16> fb = MarkedFrameBuffer();
    CDisplaySpy display;
    display.Open("Zarnix", 1024, 768, true);
    display.CreateSurface(1024, 768);
    CFullScreenPresenter presenter(display);

    // A lost surface is restored and the frame still shown.
    display.lockResults = {LockResult::kLost, LockResult::kOk};
    EXPECT_TRUE(presenter.Present(fb.data()));
    EXPECT_EQ(display.restores, 1);
    EXPECT_EQ(display.flips, 1);

    // A lock that keeps failing skips the frame instead of hanging.
    display.locks = 0;
    display.lockResults.assign(100, LockResult::kFailed);
    EXPECT_FALSE(presenter.Present(fb.data()));
    EXPECT_EQ(display.locks, CHostPresenter::kLockTries);
    EXPECT_EQ(display.flips, 1);
    // And a surface lost for good: restored on every try, then skipped.
    display.locks = 0;
    display.lockResults.assign(100, LockResult::kLost);
    EXPECT_FALSE(presenter.Present(fb.data()));
    EXPECT_EQ(display.locks, CHostPresenter::kLockTries);
    // restores is already 1 from the first part, and each of the kLockTries lost locks adds one
    // more restore.
    EXPECT_EQ(display.restores, 1 + CHostPresenter::kLockTries);
}

TEST(PresenterTest, ZoomChangeMakesTheBackBufferAgain)
{
    const std::vector<u16> fb = MarkedFrameBuffer();
    CDisplaySpy display;
    display.Open("Zarnix", 320, 320, false);
    // The surface is already 640 square, so SetZoom(2) only remakes the back buffer at 640 wide.
    // The view then starts at x 32, and the last column, 639, lies in the right border and stays
    // 0.
    display.CreateSurface(640, 640);
    CWindowedPresenter presenter(display, 1);
    presenter.SetZoom(2);
    EXPECT_EQ(presenter.BackWidth(), 640);
    ASSERT_TRUE(presenter.Present(fb.data()));
    EXPECT_EQ(display.At(32, 0), Mark(8, 8));
    EXPECT_EQ(display.At(639, 639), 0);
}

TEST(PresenterTest, WindowedFramesAfterTheFirstShowEveryChangedRow)
{
    std::vector<u16> fb = MarkedFrameBuffer();
    CDisplaySpy display;
    display.Open("Zarnix", 640, 640, false);
    display.CreateSurface(640, 640);
    CWindowedPresenter presenter(display, 2);
    ASSERT_TRUE(presenter.Present(fb.data()));
    // View rows 0, 100 and 319 change; the rest stays.
    fb[8 * 304 + 8] = 0x1234;
    fb[108 * 304 + 150] = 0xBEEF;
    fb[327 * 304 + 295] = 0x4321;
    ASSERT_TRUE(presenter.Present(fb.data()));
    EXPECT_EQ(display.flips, 2);
    EXPECT_EQ(display.At(32, 0), 0x1234);
    EXPECT_EQ(display.At(33, 1), 0x1234);
    EXPECT_EQ(display.At(34, 0), Mark(9, 8));
    // Column 150 is view column 142, which starts at display x 32 + 284 at zoom 2. Row 108 is view
    // row 100, which is display row 200.
    EXPECT_EQ(display.At(32 + 2 * 142, 200), 0xBEEF);
    EXPECT_EQ(display.At(32 + 2 * 142 + 1, 201), 0xBEEF);
    EXPECT_EQ(display.At(32 + 2 * 141, 200), Mark(149, 108));
    EXPECT_EQ(display.At(32 + 2 * 142, 202), Mark(150, 109));
    EXPECT_EQ(display.At(607, 639), 0x4321);
    // An untouched pixel still holds the first frame's mark: (300 - 32) / 2 + 8 = 142 and 300 / 2
    // + 8 = 158.
    EXPECT_EQ(display.At(300, 300), Mark(142, 158));
    // A new zoom stretches the whole view again.
    display.CreateSurface(960, 960);
    // After the surface is made 960 square, zoom 3 must redraw the whole view, so the rows changed
    // earlier appear at their zoom-3 places as well.
    presenter.SetZoom(3);
    ASSERT_TRUE(presenter.Present(fb.data()));
    EXPECT_EQ(display.At(48, 0), 0x1234);
    EXPECT_EQ(display.At(48 + 3 * 142, 300), 0xBEEF);
    EXPECT_EQ(display.At(450, 450), Mark((450 - 48) / 3 + 8, 450 / 3 + 8));
}
