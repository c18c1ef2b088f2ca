/*
 * Drives the host's window code inside SHostRig, with a fake display, desktop, profile and game,
 * by posting messages to its queue and pumping them. Together the tests cover window size per
 * zoom, how mouse and keys turn into the game's logged entries, the menu commands and the
 * full-screen failure messages. They also check how activation changes the desktop's cursor count.
 * The commands change g_frameCapture, a global that outlives each rig, so the command test puts it
 * back to its defaults at the end.
 */
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "host/CFrameCapture.h"
#include "host/CWindowedWnd.h"
#include "platform/VirtualKeys.h"

using Log = std::vector<std::string>;

namespace
{
// Clears the log, posts every message and pumps until the queue is empty. The returned log drops
// each "present" entry, so tests compare only pointer and key entries.
Log Pump(SHostRig& rig, const std::vector<SMessage>& messages)
{
    // Without clearing, entries from earlier pumps, such as those written during start-up, would
    // mix into the result.
    rig.log.clear();
    for (const SMessage& m : messages)
    {
        rig.queue.PostMessage(m);
    }
    while (rig.queue.Waiting() > 0)
    {
        rig.queue.PumpMessage();
    }
    Log keys;
    for (const std::string& entry : rig.log)
    {
        if (entry != "present")
        {
            keys.push_back(entry);
        }
    }
    return keys;
}

// A press carries MK_LBUTTON, which the drag messages also carry; release and plain moves carry 0.
SMessage Down(i32 x, i32 y)
{
    return SMessage{WM_LBUTTONDOWN, MK_LBUTTON, x, y};
}
SMessage Up(i32 x, i32 y)
{
    return SMessage{WM_LBUTTONUP, 0, x, y};
}
SMessage Drag(i32 x, i32 y)
{
    return SMessage{WM_MOUSEMOVE, MK_LBUTTON, x, y};
}
SMessage Move(i32 x, i32 y)
{
    return SMessage{WM_MOUSEMOVE, 0, x, y};
}
}  // namespace

TEST(WindowTest, WindowIs320TimesZoomSquareTitledZarnix)
{
    // Zooms 1 to 3 give a square window of 320 times the zoom.
    for (u32 zoom = 1; zoom <= 3; ++zoom)
    {
        SHostRig rig;
        ASSERT_TRUE(rig.app.InitInstance(zoom));
        EXPECT_EQ(rig.display.title, "Zarnix");
        EXPECT_FALSE(rig.display.IsFullScreen());
        EXPECT_EQ(rig.display.WindowWidth(), 320 * static_cast<int>(zoom));
        EXPECT_EQ(rig.display.WindowHeight(), 320 * static_cast<int>(zoom));
        EXPECT_EQ(rig.app.fullScreen, 0u);
        EXPECT_TRUE(rig.desktop.cursorCalls.empty());  // the cursor stays visible in a window
    }
    // Mode 0 opens a 1024 x 768 full screen instead of a window.
    SHostRig full;
    ASSERT_TRUE(full.app.InitInstance(0));
    EXPECT_TRUE(full.display.IsFullScreen());
    EXPECT_EQ(full.display.WindowWidth(), 1024);
    EXPECT_EQ(full.display.WindowHeight(), 768);
}

TEST(WindowTest, MouseSequencesBecomeGameKeys)
{
    struct SCase
    {
        const char* name;
        u32 mode;
        std::vector<SMessage> messages;
        Log keys;
    };
    // The view starts 16 window pixels (times the zoom) in from the left; pointer = (window - view
    // origin) / zoom + 8. Zoom 2, Down(32, 0): (32/2 - 16 + 8, 0/2 + 8) = (8, 8); Up(35, 3) gives
    // (9, 9). A press logs its pointer and "down 21"; each later move or release logs its pointer,
    // then "down 22" or "up 22"; the release ends with "up 21". At zoom 1, Drag(5, 400) is held to
    // the edge, (8, 327). In full screen the doubled view starts at (224, 64): Up(799, 703) gives
    // ((799-224)/2 + 8, (703-64)/2 + 8) = (295, 327).
    const SCase cases[] = {
        {"press and release, zoom 2",
         2,
         {Down(32, 0), Up(35, 3)},
         {"pointer 8,8", "down 21", "pointer 9,9", "up 22", "up 21"}},
        {"drag",
         2,
         {Down(100, 100), Drag(102, 100), Drag(110, 120), Up(110, 120)},
         {"pointer 42,58", "down 21", "pointer 43,58", "down 22", "pointer 47,68", "down 22", "pointer 47,68",
          "up 22", "up 21"}},
        {"move without a button sends nothing", 1, {Move(100, 100), Move(120, 100)}, {}},
        {"press in the margin beside the view is ignored", 3, {Down(47, 10), Drag(60, 10), Up(60, 10)}, {}},
        {"a drag leaving the view stays on its edge",
         1,
         {Down(20, 20), Drag(5, 400), Up(-3, 500)},
         {"pointer 12,28", "down 21", "pointer 8,327", "down 22", "pointer 8,327", "up 22", "up 21"}},
        {"full screen: doubled at (224, 64)",
         0,
         {Down(224, 64), Up(799, 703)},
         {"pointer 8,8", "down 21", "pointer 295,327", "up 22", "up 21"}},
        {"full screen: outside the picture", 0, {Down(100, 64), Up(300, 100)}, {}},
    };
    for (const SCase& c : cases)
    {
        SHostRig rig;
        ASSERT_TRUE(rig.app.InitInstance(c.mode));
        // Mouse entries reach the log only once an engine exists.
        rig.game.Create(nullptr);
        EXPECT_EQ(Pump(rig, c.messages), c.keys) << c.name;
    }
}

TEST(WindowTest, KeysAndMouseReachOnlyAnEngineThatExists)
{
    SHostRig rig;
    ASSERT_TRUE(rig.app.InitInstance(1));
    // Before game.Create nothing reaches the log, whether it comes from keys or the mouse.
    EXPECT_EQ(Pump(rig, {{WM_KEYDOWN, VK_LEFT, 0, 0}, Down(20, 20), Up(20, 20)}), Log{});
    rig.game.Create(nullptr);
    // A held key repeats key-down; each repeat is passed on.
    EXPECT_EQ(Pump(rig, {{WM_KEYDOWN, VK_LEFT, 0, 0},
                         {WM_KEYDOWN, VK_LEFT, 0, 0},
                         {WM_KEYUP, VK_LEFT, 0, 0},
                         {WM_SYSKEYDOWN, VK_MENU, 0, 0}}),
              (Log{"hostDown 37", "hostDown 37", "hostUp 37"}));
}

TEST(WindowTest, CommandsZoomCaptureHideRantAndInvulnerable)
{
    SHostRig rig;
    ASSERT_TRUE(rig.app.InitInstance(1));
    auto* window = static_cast<CWindowedWnd*>(rig.app.MainWindow());
    EXPECT_EQ(g_frameCapture.hideRant, 1u);  // no profile yet: the default

    // The test expects this command to set zoom 3, resize the window and back buffer to 960, and
    // store zoom 3 in the profile.
    rig.queue.PostMessage(WM_COMMAND, 32773);
    rig.queue.PumpMessage();
    EXPECT_EQ(rig.app.zoom, 3u);
    EXPECT_EQ(rig.display.WindowWidth(), 960);
    EXPECT_EQ(window->WindowedPresenter()->BackWidth(), 960);
    EXPECT_EQ(rig.profile.GetProfileInt("settings", "zoom", 0), 3u);
    // The pointer follows the new zoom.
    rig.game.Create(nullptr);
    // At zoom 3, Down(48, 3) is (48/3 - 16 + 8, 3/3 + 8) = (8, 9).
    EXPECT_EQ(Pump(rig, {Down(48, 3), Up(48, 3)}).front(), "pointer 8,9");

    rig.queue.PostMessage(WM_COMMAND, 32796);
    rig.queue.PumpMessage();
    EXPECT_EQ(g_frameCapture.hideRant, 0u);
    EXPECT_EQ(rig.profile.GetProfileInt("settings", "hide_rant", 1), 0u);

    rig.queue.PostMessage(WM_COMMAND, 32782);
    rig.queue.PumpMessage();
    EXPECT_EQ(g_frameCapture.captureOn, 1);
    EXPECT_EQ(g_frameCapture.captureInterval, 64u);
    rig.queue.PostMessage(WM_COMMAND, 32777);
    rig.queue.PumpMessage();
    EXPECT_EQ(g_frameCapture.captureOn, 0);

    rig.queue.PostMessage(WM_COMMAND, 32780);
    rig.queue.PumpMessage();
    EXPECT_TRUE(rig.game.flag);
    EXPECT_TRUE(window->InvulnerableChecked());
    // With no engine the command changes nothing, so the flag stays as the first toggle left it.
    rig.game.exists = false;
    rig.queue.PostMessage(WM_COMMAND, 32780);
    rig.queue.PumpMessage();
    EXPECT_TRUE(rig.game.flag);  // no engine: nothing toggled

    // A new window reads hide_rant back from the profile.
    g_frameCapture.hideRant = 1;
    // The constructor reads hide_rant from the profile, overwriting the 1 set above.
    CWindowedWnd again(rig.app, rig.display);
    EXPECT_EQ(g_frameCapture.hideRant, 0u);
    // g_frameCapture is global, so it is reset here to keep this test's changes out of later
    // tests.
    g_frameCapture = CFrameCapture();
}

TEST(WindowTest, FullScreenCreationFailuresSayWhich)
{
    {
        SHostRig rig;
        rig.display.failOpen = true;
        // Each failure makes InitInstance return false; the first message names the step that
        // failed and later ones report the failure of the callers.
        EXPECT_FALSE(rig.app.InitInstance(0));
        EXPECT_EQ(rig.desktop.messages,
                  (std::vector<std::string>{"CNormalWnd::OnCreate():\nBłąd w DDInit().",
                                            "CZarnixApp::InitInstance():\nwnd->CreateEx() failed"}));
    }
    {
        SHostRig rig;
        rig.display.failSurface = true;
        EXPECT_FALSE(rig.app.InitInstance(0));
        ASSERT_EQ(rig.desktop.messages.size(), 2u);
        EXPECT_EQ(rig.desktop.messages[0],
                  "Aby uruchomić grę, ustaw ilość kolorów pulpitu na\nHigh Color = 65536 kolorów");
    }
    {
        SHostRig rig;
        rig.display.lockResults = {LockResult::kFailed};
        EXPECT_FALSE(rig.app.InitInstance(0));
        ASSERT_EQ(rig.desktop.messages.size(), 3u);
        EXPECT_EQ(rig.desktop.messages[0],
                  "InitScreen(): Lock Failed: 80004005\nThere is an undefined error condition.");
    }
}

TEST(WindowTest, ActivationInFullScreenShowsTheCursorAndRepaints)
{
    SHostRig rig;
    ASSERT_TRUE(rig.app.InitInstance(0));
    rig.queue.PostMessage(WM_ACTIVATEAPP, 0);
    rig.queue.PumpMessage();
    EXPECT_EQ(rig.app.active, 0);
    // Deactivation presents nothing; the following activation redraws the whole picture once.
    EXPECT_EQ(rig.display.flips, 0);
    rig.queue.PostMessage(WM_ACTIVATEAPP, 1);
    rig.queue.PumpMessage();
    EXPECT_EQ(rig.app.active, 1);
    EXPECT_EQ(rig.display.flips, 1);
    EXPECT_EQ(rig.display.invalidates, 1);  // the same picture, drawn whole
    // Start-up hid it twice (count -2): two shows make it visible (0), one hide hides it again.
    EXPECT_EQ(rig.desktop.cursorCalls, (std::vector<bool>{false, false, true, true, false}));
    // A window ignores activation: it is always active.
    SHostRig windowed;
    ASSERT_TRUE(windowed.app.InitInstance(2));
    windowed.queue.PostMessage(WM_ACTIVATEAPP, 0);
    windowed.queue.PumpMessage();
    // In a window, active stays 1 whatever flag arrives.
    EXPECT_EQ(windowed.app.active, 1);
}

TEST(WindowTest, FullScreenCursorIsVisibleExactlyWhileInactive)
{
    struct SCase
    {
        const char* name;
        std::vector<u32> flags;   // WM_ACTIVATEAPP flags in order
        std::vector<int> counts;  // the desktop's show count after each (visible at 0 and above)
    };
    // Start-up leaves the count at -2 (hidden by the mode choice and after creation).
    const SCase cases[] = {
        {"leave and come back", {0, 1, 0, 1}, {0, -1, 0, -1}},
        // The activation that arrives with the window: -3, then three shows to 0.
        {"activated at start", {1, 0, 1}, {-3, 0, -1}},
        {"the same flag twice", {0, 0, 1, 1}, {0, 1, -1, -2}},
    };
    // Deactivation shows the cursor at least once and then keeps showing it while the count is
    // below 0. Activation hides it at least once and then keeps hiding while the count is 0 or
    // above. So from -2, flag 0 gives 0 and flag 1 gives -1; from -2, flag 1 first gives -3. A
    // second 0 raises 0 to 1, and the next 1 must hide twice, to -1.
    for (const SCase& c : cases)
    {
        SHostRig rig;
        ASSERT_TRUE(rig.app.InitInstance(0));
        ASSERT_EQ(rig.desktop.cursorCount, -2);
        std::vector<int> counts;
        for (u32 flag : c.flags)
        {
            rig.queue.PostMessage(WM_ACTIVATEAPP, flag);
            rig.queue.PumpMessage();
            counts.push_back(rig.desktop.cursorCount);
            // In full screen, active follows each flag as it arrives.
            EXPECT_EQ(rig.app.active, flag) << c.name;
        }
        EXPECT_EQ(counts, c.counts) << c.name;
    }
}
