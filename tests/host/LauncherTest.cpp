// The launcher driven through the fake window: keys and the mouse pick each
// mode, Escape and closing end the program before anything is made, the
// remembered mode is preselected and our splash picture is shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "graphics/JpegDecoder.h"
#include "host/CLauncherDlg.h"
#include "host/SplashPicture.h"
#include "tests/host/HostTestSupport.h"
#include "tools/writers/JpegWriter.h"

namespace
{
// The dialog's face colour as 0xRRGGBB; it shows wherever no splash is drawn.
constexpr u32 kFace = 0xC0C0C0;
// The fill colour of the selected list row.
constexpr u32 kHighlight = 0x000080;

struct SLauncherRig
{
    // By default the first mode is remembered and the built-in splash is shown. Tests pass another
    // mode or other bytes to check preselection and damaged pictures. The launcher uses this rig's
    // own window and the host rig's clock.
    SLauncherRig(u32 remembered = 0, const u8* splash = kSplashJpeg, u32 size = kSplashJpegSize)
        : launcher(window, rig.clock, splash, size, remembered)
    {
    }
    // The middle of list entry i, in window pixels.
    static void ClickEntry(CFakeLauncherWindow& window, u32 i)
    {
        // Clicking the centre of the rectangle keeps the click inside entry i whatever its exact
        // size.
        const CLauncherDlg::SRect r = CLauncherDlg::EntryRect(i);
        window.Click(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Start is 80 by 24 and sits 8 in from the right and bottom of the 470 by 370 window. 470 - 8
    // - 40 = 422 and 370 - 8 - 12 = 350, the point later tests call the middle of Start.
    void ClickStart() { window.Click(470 - 8 - 40, 370 - 8 - 12); }

    SHostRig rig;
    CFakeLauncherWindow window;
    CLauncherDlg launcher;
};
}  // namespace

TEST(LauncherTest, LayoutPlacesTheListAndStartBelowTheSplash)
{
    SLauncherRig r;
    r.window.CloseButton();
    // Closing before anything is chosen still lays out the window, so its sizes can be read after
    // DoModal returns kClosed.
    EXPECT_EQ(r.launcher.DoModal(), CLauncherDlg::Result::kClosed);
    EXPECT_EQ(r.window.title, "Zarnix");
    EXPECT_EQ(r.window.width, 470);
    EXPECT_EQ(r.window.height, 370);  // 282 + 8 + 4 rows of 18 + 8
    const CLauncherDlg::SRect start = r.launcher.StartRect();
    EXPECT_EQ(start.x, 382);  // 8 from the right edge
    EXPECT_EQ(start.y, 338);  // 8 from the bottom edge
    const CLauncherDlg::SRect list = r.launcher.ListRect();
    EXPECT_EQ(list.x, 8);
    EXPECT_EQ(list.y, 290);
    EXPECT_EQ(list.y + list.h, start.y + start.h);  // one baseline
    // Entries are 18 pixels apart from the list's top: 290 + 2 * 18 = 326.
    EXPECT_EQ(CLauncherDlg::EntryRect(2).y, 326);
    EXPECT_STREQ(CLauncherDlg::kEntries[0].text, "Full Screen");
    EXPECT_STREQ(CLauncherDlg::kEntries[2].text, "Windowed (Zoom x 2)");
    // Each entry's data is its own index, which is the mode the launcher reports and the profile
    // stores.
    for (u32 i = 0; i < CLauncherDlg::kEntryCount; ++i)
    {
        EXPECT_EQ(CLauncherDlg::kEntries[i].data, i);
    }
    EXPECT_FALSE(r.window.open);
}

TEST(LauncherTest, RememberedModeIsPreselectedAndOneOutsideTheTableGivesTheFirst)
{
    const struct
    {
        u32 remembered;
        int selection;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {99, 0}, {0xFFFFFFFFu, 0}};
    for (const auto& c : cases)
    {
        SLauncherRig r(c.remembered);
        r.window.Key(LauncherKey::kEnter);
        EXPECT_EQ(r.launcher.DoModal(), CLauncherDlg::Result::kStart) << c.remembered;
        EXPECT_EQ(r.launcher.Selection(), c.selection) << c.remembered;
        EXPECT_EQ(r.launcher.mode, static_cast<u32>(c.selection)) << c.remembered;
        // ranDry being false means Enter ended the loop before the scripted events ran out.
        EXPECT_FALSE(r.window.ranDry);
    }
}

TEST(LauncherTest, KeysMoveTheSelectionAndEnterStarts)
{
    using K = LauncherKey;
    const struct
    {
        u32 remembered;
        std::vector<K> keys;
        u32 mode;
    } cases[] = {
        {0, {K::kEnter}, 0},
        {0, {K::kDown, K::kEnter}, 1},
        {1, {K::kDown, K::kEnter}, 2},
        {0, {K::kDown, K::kDown, K::kDown, K::kDown, K::kDown, K::kEnter}, 3},  // stops at the last
        {3, {K::kUp, K::kUp, K::kUp, K::kUp, K::kEnter}, 0},                    // stops at the first
        {2, {K::kHome, K::kEnter}, 0},
        {0, {K::kEnd, K::kEnter}, 3},
        {3, {K::kNone, K::kUp, K::kEnter}, 2},
    };
    for (const auto& c : cases)
    {
        // A fresh rig for each case, so the selection starts only from that case's remembered
        // mode.
        SLauncherRig r(c.remembered);
        for (K key : c.keys)
        {
            r.window.Key(key);
        }
        EXPECT_EQ(r.launcher.DoModal(), CLauncherDlg::Result::kStart);
        EXPECT_EQ(r.launcher.mode, c.mode);
        EXPECT_FALSE(r.window.ranDry);
        // The selected row is drawn highlighted.
        const CLauncherDlg::SRect row = CLauncherDlg::EntryRect(c.mode);
        // One pixel in from the row's top-left corner lies inside the row's fill.
        EXPECT_EQ(r.window.At(row.x + 1, row.y + 1), kHighlight);
    }
}

TEST(LauncherTest, TheMousePicksEachEntryAndStartStarts)
{
    for (u32 i = 0; i < CLauncherDlg::kEntryCount; ++i)
    {
        // Remembering 3 - i never preselects row i, so only the click on the entry can produce
        // mode i.
        SLauncherRig r(3 - i);
        r.window.Click(2, 2);      // the splash: nothing
        r.window.Click(400, 300);  // beside the list: nothing
        SLauncherRig::ClickEntry(r.window, i);
        r.ClickStart();
        EXPECT_EQ(r.launcher.DoModal(), CLauncherDlg::Result::kStart);
        EXPECT_EQ(r.launcher.mode, i);
        EXPECT_FALSE(r.window.ranDry);
    }
}

// Start acts on the release of what pushed it, so that the game's window
// opens with nothing held: a key still down would reach the game's menu
// (and start a game there), a button still down would let go in the game.
TEST(LauncherTest, StartActsOnceTheKeyOrButtonThatPushedItIsLetGo)
{
    using T = SLauncherEvent::Type;
    constexpr int kOnX = 422, kOnY = 350;    // the middle of Start
    constexpr int kOffX = 300, kOffY = 350;  // beside it
    struct SStep
    {
        T type;
        bool repeat;
        int x, y;
    };
    // Every step carries the Enter key. Its type makes it a press, a repeat, a release, a loss of
    // focus or a mouse event, and x and y matter only for mouse steps.
    const SStep enterDown{T::kKey, false, 0, 0}, enterRepeat{T::kKey, true, 0, 0};
    const SStep enterUp{T::kKeyUp, false, 0, 0}, focusLost{T::kFocusLost, false, 0, 0};
    const SStep pressOn{T::kMouseDown, false, kOnX, kOnY}, pressOff{T::kMouseDown, false, kOffX, kOffY};
    const SStep moveOn{T::kMouseMove, false, kOnX, kOnY}, moveOff{T::kMouseMove, false, kOffX, kOffY};
    const SStep releaseOn{T::kMouseUp, false, kOnX, kOnY}, releaseOff{T::kMouseUp, false, kOffX, kOffY};
    const struct
    {
        const char* what;
        std::vector<SStep> steps;
        bool starts;  // on the last step
    } cases[] = {
        {"Return pressed, not let go", {enterDown}, false},
        {"Return held and repeating", {enterDown, enterRepeat, enterRepeat}, false},
        {"Return held, repeating, let go", {enterDown, enterRepeat, enterRepeat, enterUp}, true},
        {"a release whose press came before the launcher", {enterUp}, false},
        {"two confirming keys, one let go", {enterDown, enterDown, enterUp}, false},
        {"two confirming keys, both let go", {enterDown, enterDown, enterUp, enterUp}, true},
        {"the window lost the keyboard while Return was held", {enterDown, focusLost, enterUp}, false},
        {"Start pressed, not let go", {pressOn}, false},
        {"Start clicked", {pressOn, releaseOn}, true},
        {"Start pressed, let go beside it", {pressOn, moveOff, releaseOff}, false},
        {"Start pressed, moved off and back, let go on it", {pressOn, moveOff, moveOn, releaseOn}, true},
        {"pressed beside Start, let go on it", {pressOff, moveOn, releaseOn}, false},
        {"a release on Start whose press came before the launcher", {releaseOn}, false},
        {"Start clicked while Return is held", {enterDown, pressOn, releaseOn}, false},
        {"Start clicked while Return is held, then Return let go",
         {enterDown, pressOn, releaseOn, enterUp},
         true},
        {"Return let go while the button is held on Start", {pressOn, enterDown, enterUp}, false},
        {"... and the button let go on Start", {pressOn, enterDown, enterUp, releaseOn}, true},
        {"the window lost the keyboard while Start was pressed", {pressOn, focusLost, releaseOn}, false},
    };
    for (const auto& c : cases)
    {
        // Mode 2 is remembered, so every case that starts must report mode 2.
        SLauncherRig r(2);
        for (const SStep& step : c.steps)
        {
            // Events are queued on the fake window directly, so each step can set its own repeat
            // flag and pointer position.
            CFakeLauncherWindow::SStep event;
            event.event.type = step.type;
            event.event.key = LauncherKey::kEnter;
            event.event.repeat = step.repeat;
            event.event.x = step.x;
            event.event.y = step.y;
            r.window.events.push_back(event);
        }
        const CLauncherDlg::Result result = r.launcher.DoModal();
        if (c.starts)
        {
            EXPECT_EQ(result, CLauncherDlg::Result::kStart) << c.what;
            EXPECT_EQ(r.launcher.mode, 2u) << c.what;
            EXPECT_FALSE(r.window.ranDry) << c.what;
        }
        else
        {
            // The script ran out and the window was closed: nothing started.
            EXPECT_EQ(result, CLauncherDlg::Result::kClosed) << c.what;
            EXPECT_TRUE(r.window.ranDry) << c.what;
        }
        // In both outcomes the whole script was read: a start, when it comes, comes only on the
        // last step.
        EXPECT_TRUE(r.window.events.empty()) << c.what;
        EXPECT_FALSE(r.window.open) << c.what;
    }
}

// Pushed, Start looks pushed in: its edge is sunken until the key is let go
// or the pointer leaves it.
TEST(LauncherTest, StartLooksPushedInWhileHeld)
{
    // When raised, Start's top-left edge is light and its bottom-right edge is shadow; when pushed
    // in, the two swap.
    constexpr u32 kLight = 0xFFFFFF;
    constexpr u32 kShadow = 0x808080;
    const struct
    {
        const char* what;
        std::function<void(CFakeLauncherWindow&)> script;
        bool pushed;
    } cases[] = {
        {"nothing held", [](CFakeLauncherWindow&) {}, false},
        {"Space held", [](CFakeLauncherWindow& w) { w.KeyDown(LauncherKey::kEnter); }, true},
        {"Down held", [](CFakeLauncherWindow& w) { w.KeyDown(LauncherKey::kDown); }, false},
        {"the button held on Start",
         [](CFakeLauncherWindow& w) { w.Mouse(SLauncherEvent::Type::kMouseDown, 422, 350); }, true},
        {"the button held on Start, the pointer moved off",
         [](CFakeLauncherWindow& w)
         {
             w.Mouse(SLauncherEvent::Type::kMouseDown, 422, 350);
             w.Mouse(SLauncherEvent::Type::kMouseMove, 300, 350);
         },
         false},
        {"Space held, the window lost the keyboard",
         [](CFakeLauncherWindow& w)
         {
             w.KeyDown(LauncherKey::kEnter);
             w.FocusLost();
         },
         false},
    };
    for (const auto& c : cases)
    {
        SLauncherRig r;
        c.script(r.window);
        // The close button ends DoModal once the script has run, so StartPushed and the drawn
        // edges show the state the script left behind.
        r.window.CloseButton();
        r.launcher.DoModal();
        const CLauncherDlg::SRect start = r.launcher.StartRect();
        EXPECT_EQ(r.launcher.StartPushed(), c.pushed) << c.what;
        EXPECT_EQ(r.window.At(start.x, start.y), c.pushed ? kShadow : kLight) << c.what;
        EXPECT_EQ(r.window.At(start.x + start.w - 1, start.y + start.h - 1), c.pushed ? kLight : kShadow)
            << c.what;
    }
}

TEST(LauncherTest, EscapeAndClosingEndTheProgramWithNothingMade)
{
    // Pass 0 ends with Escape and pass 1 with the close button. Both come after a Down, so a
    // changed selection is thrown away too.
    for (int way = 0; way < 2; ++way)
    {
        SLauncherRig r(2);
        r.window.Key(LauncherKey::kDown);
        if (way == 0)
        {
            r.window.Key(LauncherKey::kEscape);
        }
        else
        {
            r.window.CloseButton();
        }
        // A closed launcher makes InitInstance return false. The log, the cursor calls and the
        // profile stay untouched, so no game, display or setting was made.
        EXPECT_FALSE(r.rig.app.InitInstance(r.launcher, 1));
        EXPECT_EQ(r.launcher.LastResult(), CLauncherDlg::Result::kClosed);
        EXPECT_FALSE(r.window.ranDry);
        EXPECT_EQ(r.rig.app.MainWindow(), nullptr);
        EXPECT_FALSE(r.rig.display.IsOpen());
        EXPECT_FALSE(r.rig.game.Exists());
        EXPECT_TRUE(r.rig.log.empty());
        EXPECT_TRUE(r.rig.desktop.cursorCalls.empty());
        EXPECT_EQ(r.rig.profile.GetProfileInt("settings", "zoom", 7), 7u);  // nothing remembered
        // The splash timer must be stopped when the launcher is left this way.
        EXPECT_EQ(r.launcher.timerRunning, 0u);
    }
}

TEST(LauncherTest, StartMakesTheChosenModesWindowAndTheProfileRemembersIt)
{
    {
        // From mode 0, two Downs reach entry 2, Windowed (Zoom x 2). That gives fullScreen 0, zoom
        // 2, a window 320 * 2 = 640 wide, and 2 stored under settings/zoom.
        SLauncherRig r(0);
        r.window.Key(LauncherKey::kDown);
        r.window.Key(LauncherKey::kDown);
        r.window.Key(LauncherKey::kEnter);
        ASSERT_TRUE(r.rig.app.InitInstance(r.launcher, 1));
        EXPECT_EQ(r.rig.app.fullScreen, 0u);
        EXPECT_EQ(r.rig.app.zoom, 2u);
        EXPECT_NE(r.rig.app.MainWindow(), nullptr);
        EXPECT_EQ(r.rig.display.WindowWidth(), 640);
        EXPECT_TRUE(r.rig.desktop.cursorCalls.empty());  // the cursor stays
        EXPECT_FALSE(r.rig.game.Exists());               // the frame loop makes the engine
        EXPECT_EQ(r.rig.profile.GetProfileInt("settings", "zoom", 7), 2u);
    }
    {
        // From mode 3, Home reaches entry 0, full screen. That sets fullScreen, drops the cursor
        // count below zero and stores 0 under settings/zoom.
        SLauncherRig r(3);
        r.window.Key(LauncherKey::kHome);
        r.window.Key(LauncherKey::kEnter);
        ASSERT_TRUE(r.rig.app.InitInstance(r.launcher, 1));
        EXPECT_EQ(r.rig.app.fullScreen, 1u);
        EXPECT_TRUE(r.rig.display.IsFullScreen());
        EXPECT_LT(r.rig.desktop.cursorCount, 0);  // hidden
        EXPECT_EQ(r.rig.profile.GetProfileInt("settings", "zoom", 7), 0u);
    }
}

// Before any start the launcher offers full screen, the first entry; after
// one, the mode started with.
TEST(LauncherTest, FirstRunPreselectsFullScreenThenTheModeStartedWith)
{
    SHostRig rig;
    // A new profile has no zoom entry, so RememberedMode gives 0; once 2 is written it returns 2.
    EXPECT_EQ(CZarnixApp::RememberedMode(rig.profile), 0u);
    {
        SLauncherRig r(CZarnixApp::RememberedMode(rig.profile));
        r.window.Key(LauncherKey::kEnter);
        EXPECT_EQ(r.launcher.DoModal(), CLauncherDlg::Result::kStart);
        EXPECT_EQ(r.launcher.Selection(), 0);
    }
    ASSERT_TRUE(rig.profile.WriteProfileInt("settings", "zoom", 2));
    EXPECT_EQ(CZarnixApp::RememberedMode(rig.profile), 2u);
}

TEST(LauncherTest, NoLauncherWindowGoesOnInTheFallbackMode)
{
    SLauncherRig r(0);
    r.window.failOpen = true;
    // When the launcher window cannot open, InitInstance still succeeds in the mode given as its
    // second argument, here windowed at zoom 3, and never waits for an event.
    ASSERT_TRUE(r.rig.app.InitInstance(r.launcher, 3));
    EXPECT_EQ(r.launcher.LastResult(), CLauncherDlg::Result::kNoWindow);
    EXPECT_EQ(r.rig.app.fullScreen, 0u);
    EXPECT_EQ(r.rig.app.zoom, 3u);
    EXPECT_TRUE(r.window.waits.empty());
}

TEST(LauncherTest, TheSplashIsOurPictureDecodedAndShownAtTheTop)
{
    // The program carries the very bytes our writer makes.
    const std::vector<u8> made = MakeSplashPicture();
    ASSERT_EQ(made.size(), kSplashJpegSize);
    EXPECT_TRUE(std::equal(made.begin(), made.end(), kSplashJpeg));

    SLauncherRig r;
    r.window.Key(LauncherKey::kEnter);
    r.launcher.DoModal();
    ASSERT_TRUE(r.launcher.HasSplash());
    // The splash is 470 by 282 pixels, the full width of the dialog.
    ASSERT_EQ(r.launcher.SplashPixels().size(), 470u * 282u);

    // Each shown pixel is its palette colour, each 4-bit level times 17.
    std::vector<u8> indices(470 * 282);
    u16 palette[256];
    SJpegInfo info;
    ASSERT_TRUE(DecodeJpeg(kSplashJpeg, kSplashJpegSize, indices.data(), 470 * 282, palette, 256, &info));
    const std::vector<u8> source = SplashPixels();
    long error = 0;
    // Every 7th row and every 5th column are sampled: rows 0 to 280 give 41 rows and 470 / 5 gives
    // 94 columns, the 41 * 94 used below.
    for (int y = 0; y < 282; y += 7)
    {
        for (int x = 0; x < 470; x += 5)
        {
            const u16 c = palette[indices[static_cast<size_t>(y) * 470 + x]];
            // A palette entry holds three 4-bit levels, with red in bits 8 to 11. Multiplying by
            // 0x11 spreads each level to 8 bits, so 0xA becomes 0xAA.
            const u32 want =
                ((c >> 8 & 0xFu) * 0x11u) << 16 | ((c >> 4 & 0xFu) * 0x11u) << 8 | (c & 0xFu) * 0x11u;
            ASSERT_EQ(r.window.At(x, y), want) << x << "," << y;
            const size_t at = (static_cast<size_t>(y) * 470 + x) * 3;
            // source holds three bytes per pixel in red, green, blue order, so the error adds the
            // absolute difference of each channel.
            error += std::abs(static_cast<int>(want >> 16) - source[at]) +
                     std::abs(static_cast<int>(want >> 8 & 0xFF) - source[at + 1]) +
                     std::abs(static_cast<int>(want & 0xFF) - source[at + 2]);
        }
    }
    // Close to the picture the writer drew (JPEG and 4-bit colours lose a little).
    const long samples = 41 * 94 * 3;
    // The mean error per channel must stay below 24 out of 255.
    EXPECT_LT(error / samples, 24);
    EXPECT_EQ(r.window.At(0, 282), kFace);  // the dialog below it
}

TEST(LauncherTest, AMissingOrDamagedSplashLeavesTheDialogWithoutIt)
{
    std::vector<u8> truncated(kSplashJpeg, kSplashJpeg + kSplashJpegSize / 2);
    std::vector<u8> garbage(4000, 0x5A);
    std::vector<u8> flipped(kSplashJpeg, kSplashJpeg + kSplashJpegSize);
    for (size_t i = 0; i < 64; ++i)
    {
        flipped[i] ^= 0xFF;  // the header is gone
    }
    // A picture one pixel wider than the 470-pixel splash area.
    std::vector<u8> tooLarge(471 * 10 * 3, 0x80);
    tooLarge = WriteJpeg(tooLarge.data(), 471, 10, 3);  // fits the buffer, not the place
    const struct
    {
        const u8* data;
        u32 size;
    } cases[] = {{nullptr, 0},
                 {kSplashJpeg, 0},
                 {truncated.data(), static_cast<u32>(truncated.size())},
                 {garbage.data(), static_cast<u32>(garbage.size())},
                 {flipped.data(), static_cast<u32>(flipped.size())},
                 {tooLarge.data(), static_cast<u32>(tooLarge.size())}};
    for (const auto& c : cases)
    {
        // Remembered 2 plus one Down gives mode 3, so the dialog still works. The face colour at
        // both corners of the splash area shows that nothing was drawn there.
        SLauncherRig r(2, c.data, c.size);
        r.window.Key(LauncherKey::kDown);
        r.window.Key(LauncherKey::kEnter);
        EXPECT_EQ(r.launcher.DoModal(), CLauncherDlg::Result::kStart);
        EXPECT_FALSE(r.launcher.HasSplash());
        EXPECT_EQ(r.launcher.mode, 3u);
        EXPECT_EQ(r.window.At(0, 0), kFace);
        EXPECT_EQ(r.window.At(469, 281), kFace);
    }
}

TEST(LauncherTest, TheTimerRunsThreeSecondsThenTheSplashStays)
{
    SLauncherRig r;
    r.rig.clock.Set(5000);
    // A time-out comes first, then Down and Enter. The first wait asks for 3000 ms, and once it
    // has fired each later wait is kForever.
    r.window.Timeout();
    r.window.Key(LauncherKey::kDown);
    r.window.Key(LauncherKey::kEnter);
    r.launcher.DoModal();
    ASSERT_EQ(r.window.waits.size(), 5u);  // the time-out, then each key's press and release
    EXPECT_EQ(r.window.waits[0], 3000u);
    for (size_t i = 1; i < r.window.waits.size(); ++i)
    {
        EXPECT_EQ(r.window.waits[i], CLauncherWindow::kForever) << i;  // stopped
    }
    EXPECT_EQ(r.launcher.timerRunning, 0u);
    EXPECT_TRUE(r.launcher.HasSplash());
    EXPECT_EQ(r.window.At(0, 0), r.launcher.SplashPixels()[0]);

    // Set up again, the view is made anew and the timer starts over.
    r.rig.clock.Set(9000);
    // InitView makes the view anew and restarts the timer, so timerRunning is 1 again and the
    // splash is shown again.
    r.launcher.InitView();
    EXPECT_EQ(r.launcher.timerRunning, 1u);
    EXPECT_TRUE(r.launcher.HasSplash());
}
