/*
 * Tests the platform layer under the game: the clocks, the mapping from SDL keys to desktop-style
 * key codes, and the translation of SDL events into messages and into launcher events. It also
 * covers the message queue's order and quit handling, the desktop's fallback to standard error and
 * the profile file. Profile writes go to a temporary file that the installed file commit flushes
 * and then puts in place of the old file, so a failed write leaves the old values. Some tests
 * change process-wide state (environment variables, the installed commit) and restore it before
 * they end.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "engine/CFileCommit.h"
#include "platform/CSystemClock.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/SdlEvents.h"
#include "platform/SdlLauncherWindow.h"
#include "platform/VirtualKeys.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace
{
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// Zero-initialises the event so that fields not set here, such as the window id, hold no leftover
// values.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = 0, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}
}  // namespace

TEST(ClockTest, SleepsAtLeastTheTimeAsked)
{
    // The fake starts at 1000 ms and is driven through the CClock base, so the calls go through
    // its virtual interface.
    CClockSpy clock(1000);
    CClock& c = clock;
    u32 before = c.TimeGetTime();
    c.Sleep(5);
    EXPECT_GE(c.TimeGetTime() - before, 5u);
    before = c.TimeGetTime();
    c.SleepUntil(before + 4);
    EXPECT_GE(c.TimeGetTime() - before, 4u);
    // A deadline already passed (also across the 32-bit wrap) returns at once.
    before = c.TimeGetTime();
    // Deadlines are compared by 32-bit difference, so before - 1 and before - 0x40000000 count as
    // already passed and add no sleep; only the two real waits, 5 and 4, are recorded.
    c.SleepUntil(before - 1);
    c.SleepUntil(before - 0x40000000u);
    EXPECT_EQ(c.TimeGetTime(), before);
    EXPECT_EQ(clock.sleeps, (std::vector<u32>{5, 4}));
}

// The system clock without waiting: deadlines already passed return at once.
TEST(ClockTest, SystemClockReturnsAtOnceForPassedDeadlines)
{
    CSystemClock clock;
    const u32 before = clock.TimeGetTime();
    clock.SleepUntil(before - 1);
    clock.SleepUntil(before - 0x40000000u);
    clock.SleepUntil(before);
    clock.Sleep(0);
    // Under unsigned wrap, a clock that went backwards would give a difference of 0x80000000 or
    // more.
    EXPECT_LT(clock.TimeGetTime() - before, 0x80000000u);  // never backwards
    // NowUs is static and, like TimeGetTime, must not go backwards.
    const u64 us = CSystemClock::NowUs();
    EXPECT_GE(CSystemClock::NowUs(), us);
}

TEST(ClockTest, FakeClockSleepsUntilADeadlineAcrossTheWrap)
{
    CClockSpy clock(0xFFFFFFF0u);
    // 0x10 - 0xFFFFFFF0 wraps to 0x20, so the fake sleeps 32 ms and lands on 0x10.
    clock.SleepUntil(0x10);  // 32 ms ahead, past the wrap
    EXPECT_EQ(clock.TimeGetTime(), 0x10u);
    // 0x08 - 0x10 is negative as a signed difference, so no sleep is recorded.
    clock.SleepUntil(0x08);  // already passed
    EXPECT_EQ(clock.sleeps, (std::vector<u32>{32}));
}

TEST(VirtualKeyTest, TranslationTable)
{
    struct SCase
    {
        SDL_Keycode key;
        u32 code;
    };
    // Letters and digits map to their ASCII codes; left and right Shift or Ctrl share one code;
    // keys with no mapping give 0.
    const SCase cases[] = {
        {SDLK_a, 0x41},         {SDLK_z, 0x5A},         {SDLK_0, 0x30},        {SDLK_9, 0x39},
        {SDLK_RETURN, 0x0D},    {SDLK_KP_ENTER, 0x0D},  {SDLK_ESCAPE, 0x1B},   {SDLK_BACKSPACE, 0x08},
        {SDLK_SPACE, 0x20},     {SDLK_LEFT, 0x25},      {SDLK_UP, 0x26},       {SDLK_RIGHT, 0x27},
        {SDLK_DOWN, 0x28},      {SDLK_F1, 0x70},        {SDLK_F12, 0x7B},      {SDLK_KP_0, 0x60},
        {SDLK_KP_9, 0x69},      {SDLK_KP_PLUS, 0x6B},   {SDLK_KP_MINUS, 0x6D}, {SDLK_KP_MULTIPLY, 0x6A},
        {SDLK_KP_DIVIDE, 0x6F}, {SDLK_KP_PERIOD, 0x6E}, {SDLK_LSHIFT, 0x10},   {SDLK_RSHIFT, 0x10},
        {SDLK_LCTRL, 0x11},     {SDLK_RCTRL, 0x11},     {SDLK_LALT, 0x12},     {SDLK_TAB, 0x09},
        {SDLK_PAGEUP, 0x21},    {SDLK_DELETE, 0x2E},    {SDLK_COMMA, 0xBC},    {SDLK_PERIOD, 0xBE},
        {SDLK_CAPSLOCK, 0},     {SDLK_F13, 0},          {SDLK_UNKNOWN, 0},
    };
    for (const SCase& c : cases)
    {
        // SDL_GetKeyName names the key in any failure.
        EXPECT_EQ(VirtualKeyOf(c.key), c.code) << SDL_GetKeyName(c.key);
    }
}

TEST(SdlEventTest, EventsBecomeMessages)
{
    SMessage m;
    ASSERT_TRUE(TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_LEFT), &m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.wParam, VK_LEFT);
    // A held key repeats key-down, as on the desktop.
    ASSERT_TRUE(TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_LEFT, 0, 1), &m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    ASSERT_TRUE(TranslateSdlEvent(KeyEvent(SDL_KEYUP, SDLK_x), &m));
    EXPECT_EQ(m.message, WM_KEYUP);
    EXPECT_EQ(m.wParam, 0x58u);
    // Alt and F10 are system keys that the game windows do not take.
    ASSERT_TRUE(TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_F10), &m));
    EXPECT_EQ(m.message, WM_SYSKEYDOWN);
    ASSERT_TRUE(TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_x, KMOD_LALT), &m));
    EXPECT_EQ(m.message, WM_SYSKEYDOWN);
    // Caps Lock maps to 0 in the table, so no message is produced.
    EXPECT_FALSE(TranslateSdlEvent(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK), &m));

    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = 40;
    button.button.y = 50;
    ASSERT_TRUE(TranslateSdlEvent(button, &m));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_EQ(m.x, 40);
    EXPECT_EQ(m.y, 50);
    button.type = SDL_MOUSEBUTTONUP;
    ASSERT_TRUE(TranslateSdlEvent(button, &m));
    EXPECT_EQ(m.message, WM_LBUTTONUP);
    button.button.button = SDL_BUTTON_RIGHT;
    // Only the left button becomes a message.
    EXPECT_FALSE(TranslateSdlEvent(button, &m));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 7;
    motion.motion.y = 9;
    ASSERT_TRUE(TranslateSdlEvent(motion, &m));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    // wParam follows the motion's button state: 0 with no button, MK_LBUTTON with the left button
    // held.
    EXPECT_EQ(m.wParam, 0u);
    motion.motion.state = SDL_BUTTON_LMASK;
    ASSERT_TRUE(TranslateSdlEvent(motion, &m));
    EXPECT_EQ(m.wParam, MK_LBUTTON);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Closing the application window arrives as WM_CLOSE, and focus changes as WM_ACTIVATEAPP with
    // 0 or 1.
    ASSERT_TRUE(TranslateSdlEvent(quit, &m));
    EXPECT_EQ(m.message, WM_CLOSE);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_TRUE(TranslateSdlEvent(focus, &m));
    EXPECT_EQ(m.message, WM_ACTIVATEAPP);
    EXPECT_EQ(m.wParam, 0u);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    ASSERT_TRUE(TranslateSdlEvent(focus, &m));
    EXPECT_EQ(m.wParam, 1u);
}

// The launcher sees both halves of a key and of a click, so that Start can act
// on the release; a key-up read once the window has lost the keyboard is SDL
// letting the key go as the focus left, not a release.
TEST(SdlEventTest, LauncherEventsCarryPressesAndReleases)
{
    using T = SLauncherEvent::Type;
    // The release point may lie outside the window (y = -5) and is passed on unchanged.
    SDL_Event button{};
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = 422;
    button.button.y = -5;  // let go above the window
    SDL_Event pressed = button, released = button;
    pressed.type = SDL_MOUSEBUTTONDOWN;
    released.type = SDL_MOUSEBUTTONUP;
    SDL_Event right = released;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 300;
    motion.motion.y = 350;
    SDL_Event dragged = motion;
    dragged.motion.state = SDL_BUTTON_LMASK;
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const struct
    {
        const char* what;
        SDL_Event sdl;
        bool hasKeyboard;
        bool stands;
        T type;
        LauncherKey key;
        bool repeat;
        int x, y;
    } cases[] = {
        {"Return down", KeyEvent(SDL_KEYDOWN, SDLK_RETURN), true, true, T::kKey, LauncherKey::kEnter, false,
         0, 0},
        {"Return repeats", KeyEvent(SDL_KEYDOWN, SDLK_RETURN, 0, 1), true, true, T::kKey, LauncherKey::kEnter,
         true, 0, 0},
        {"Return up", KeyEvent(SDL_KEYUP, SDLK_RETURN), true, true, T::kKeyUp, LauncherKey::kEnter, false, 0,
         0},
        {"keypad Enter up", KeyEvent(SDL_KEYUP, SDLK_KP_ENTER), true, true, T::kKeyUp, LauncherKey::kEnter,
         false, 0, 0},
        {"Space up", KeyEvent(SDL_KEYUP, SDLK_SPACE), true, true, T::kKeyUp, LauncherKey::kEnter, false, 0,
         0},
        {"Down up", KeyEvent(SDL_KEYUP, SDLK_DOWN), true, true, T::kKeyUp, LauncherKey::kDown, false, 0, 0},
        {"Return up as the focus left", KeyEvent(SDL_KEYUP, SDLK_RETURN), false, true, T::kFocusLost,
         LauncherKey::kEnter, false, 0, 0},
        {"a key the launcher does not use", KeyEvent(SDL_KEYUP, SDLK_x), true, false, T::kClose,
         LauncherKey::kNone, false, 0, 0},
        {"the button down", pressed, true, true, T::kMouseDown, LauncherKey::kNone, false, 422, -5},
        {"the button up", released, true, true, T::kMouseUp, LauncherKey::kNone, false, 422, -5},
        {"the right button up", right, true, false, T::kClose, LauncherKey::kNone, false, 0, 0},
        {"a move without the button", motion, true, false, T::kClose, LauncherKey::kNone, false, 0, 0},
        {"a move with the button held", dragged, true, true, T::kMouseMove, LauncherKey::kNone, false, 300,
         350},
        {"the focus lost", focusLost, false, true, T::kFocusLost, LauncherKey::kNone, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SLauncherEvent event;
        // The returned flag says whether the SDL event means anything to the launcher; the fields
        // are checked only when it does.
        ASSERT_EQ(TranslateLauncherEvent(c.sdl, c.hasKeyboard, &event), c.stands) << c.what;
        if (!c.stands)
        {
            continue;
        }
        EXPECT_EQ(event.type, c.type) << c.what;
        EXPECT_EQ(event.key, c.key) << c.what;
        EXPECT_EQ(event.repeat, c.repeat) << c.what;
        EXPECT_EQ(event.x, c.x) << c.what;
        EXPECT_EQ(event.y, c.y) << c.what;
    }
}

namespace
{
class CRecorder : public CMessageTarget
{
public:
    // Records only the message ids, in the order they reach the target.
    void OnMessage(const SMessage& message) override { seen.push_back(message.message); }
    std::vector<u32> seen;
};
}  // namespace

TEST(MessageQueueTest, PeekKeepsMessagesAndQuitComesLast)
{
    CMessageQueue queue;
    CRecorder target;
    queue.SetTarget(&target);
    EXPECT_FALSE(queue.PeekMessage());
    // Peeking reports that a message is waiting but delivers nothing to the target.
    queue.PostMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_TRUE(queue.PeekMessage());
    EXPECT_TRUE(queue.PeekMessage());  // peeking removes nothing
    // The quit is posted before the key-up, yet the key-up is delivered first, because quit always
    // comes last.
    queue.PostQuitMessage(3);
    queue.PostMessage(WM_KEYUP, VK_SPACE);
    EXPECT_TRUE(queue.PumpMessage());
    EXPECT_TRUE(queue.PumpMessage());
    EXPECT_TRUE(queue.PeekMessage());
    // PumpMessage returns false for the quit, after which ExitCode holds the value given to
    // PostQuitMessage.
    EXPECT_FALSE(queue.PumpMessage());  // the quit message
    EXPECT_EQ(queue.ExitCode(), 3);
    EXPECT_FALSE(queue.PeekMessage());
    EXPECT_EQ(target.seen, (std::vector<u32>{WM_KEYDOWN, WM_KEYUP}));
}

TEST(DesktopTest, MessageBoxWithoutDisplayGoesToStandardError)
{
    // With SDL video not initialised there is no display for a box, so the text goes to standard
    // error prefixed "Zarnix: ".
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    CSdlDesktop desktop;
    testing::internal::CaptureStderr();
    desktop.MessageBox("Game files are corrupted.\nPlease reinstall the game.", MB_ICONEXCLAMATION);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Zarnix: Game files are corrupted.\nPlease reinstall the game.\n");
    // The cursor count is kept as the desktop keeps it.
    EXPECT_EQ(desktop.ShowCursor(false), -1);
    EXPECT_EQ(desktop.ShowCursor(false), -2);
    EXPECT_EQ(desktop.ShowCursor(true), -1);
}

TEST(ProfileTest, DefaultPathFollowsXdgConfigHome)
{
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldXdg != nullptr ? oldXdg : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    // The path is XDG_CONFIG_HOME/zarnix/zarnix.ini, or HOME/.config/zarnix/zarnix.ini when the
    // variable is unset.
    EXPECT_EQ(CProfile::DefaultPath(), "/tmp/cfg/zarnix/zarnix.ini");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(CProfile::DefaultPath(), "/home/p/.config/zarnix/zarnix.ini");
    // XDG_CONFIG_HOME is put back only when it was set before the test.
    if (oldXdg != nullptr)
    {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    }
}

TEST(ProfileTest, ValuesAreWrittenAndReadBack)
{
    const CTempFolder scratch;
    const fs::path folder = scratch.Dir();
    ASSERT_FALSE(folder.empty());
    const fs::path path = folder / "deep" / "zarnix" / "zarnix.ini";
    CProfile profile(path.string());
    // With no file yet, every read returns the default it was given.
    EXPECT_EQ(profile.GetProfileInt("settings", "zoom", 1), 1u);  // no file: the default
    // The first write creates the missing folders.
    ASSERT_TRUE(profile.WriteProfileInt("settings", "zoom", 3));  // folders are made
    ASSERT_TRUE(profile.WriteProfileInt("settings", "hide_rant", 0));
    ASSERT_TRUE(profile.WriteProfileInt("settings", "zoom", 2));
    // Writing an existing key again changes its line in place, so zoom stays first even though
    // hide_rant was written after it.
    EXPECT_EQ(ReadFile(path), "[settings]\nzoom=2\nhide_rant=0\n");
    EXPECT_EQ(profile.GetProfileInt("settings", "zoom", 1), 2u);
    EXPECT_EQ(profile.GetProfileInt("settings", "hide_rant", 1), 0u);
    EXPECT_EQ(profile.GetProfileInt("other", "zoom", 7), 7u);
    // No temporary file is left behind after a successful write.
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}

TEST(ProfileTest, OtherLinesAndSectionsAreKept)
{
    const CTempFolder scratch;
    const fs::path folder = scratch.Dir();
    ASSERT_FALSE(folder.empty());
    const fs::path path = folder / "zarnix.ini";
    WriteFile(path, "; note\n[window]\nzoom=9\n\n[Settings]\n hide_rant = 1 \n\n[last]\nx=abc\ny=-4\n");
    CProfile profile(path.string());
    // "[Settings]" matches "settings", and " hide_rant = 1 " is read with the spaces around name
    // and value dropped.
    EXPECT_EQ(profile.GetProfileInt("settings", "hide_rant", 5), 1u);  // names ignore case and spaces
    // A value that is not a number, or is negative, reads as 0 rather than as the default.
    EXPECT_EQ(profile.GetProfileInt("last", "x", 5), 0u);              // not a number
    EXPECT_EQ(profile.GetProfileInt("last", "y", 5), 0u);              // negative
    ASSERT_TRUE(profile.WriteProfileInt("settings", "zoom", 2));
    // The new key goes at the end of its section, before the blank line, and every other line
    // (comment, spacing, other sections) is written back as it was.
    EXPECT_EQ(ReadFile(path),
              "; note\n[window]\nzoom=9\n\n[Settings]\n hide_rant = 1 \nzoom=2\n\n[last]\nx=abc\ny=-4\n");
    EXPECT_EQ(profile.GetProfileInt("window", "zoom", 1), 9u);
}

TEST(ProfileTest, WriteGoesThroughATemporaryFileAndARename)
{
    const CTempFolder scratch;
    const fs::path folder = scratch.Dir();
    ASSERT_FALSE(folder.empty());
    const fs::path path = folder / "zarnix.ini";
    WriteFile(path, "[settings]\nzoom=1\n");
    struct stat before
    {
    };
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // Keep the old file open so its inode cannot be reused by the new one.
    std::ifstream hold(path);
    CProfile profile(path.string());
    ASSERT_TRUE(profile.WriteProfileInt("settings", "zoom", 3));
    struct stat after
    {
    };
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A different inode shows that the old file was replaced by a new one under the same name, not
    // rewritten in place.
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file took the old one's name

    // A temporary that cannot be made fails the write and keeps the old values.
    fs::create_directory(path.string() + ".tmp");
    EXPECT_FALSE(profile.WriteProfileInt("settings", "zoom", 1));
    EXPECT_EQ(ReadFile(path), "[settings]\nzoom=3\n");
    // No place to keep a profile: reads give defaults, writes fail.
    CProfile nowhere("");
    EXPECT_EQ(nowhere.GetProfileInt("settings", "zoom", 2), 2u);
    EXPECT_FALSE(nowhere.WriteProfileInt("settings", "zoom", 2));
}

// The profile is saved as the game's files are: the program's commit decides
// when the new file may replace the old one.
TEST(ProfileTest, WriteGoesThroughTheInstalledCommit)
{
    // Counts each flush and always refuses the replace, so the new file must never take the old
    // one's place.
    struct CRefusingCommit : CFileCommit
    {
        int flushes = 0;
        bool Flush(std::FILE* f) override
        {
            ++flushes;
            return CFileCommit::Flush(f);
        }
        bool Replace(const char*, const char*) override { return false; }
    } commit;
    const CTempFolder scratch;
    const fs::path folder = scratch.Dir();
    ASSERT_FALSE(folder.empty());
    const fs::path path = folder / "zarnix.ini";
    WriteFile(path, "[settings]\nzoom=1\n");
    CProfile profile(path.string());
    // The commit is installed for the whole program, so it is removed straight after the write,
    // before any assertion can end the test early.
    SetFileCommit(&commit);
    const bool written = profile.WriteProfileInt("settings", "zoom", 3);
    SetFileCommit(nullptr);
    EXPECT_FALSE(written);
    // The temporary file was written and flushed exactly once; the refused replace left the old
    // content, and the temporary file was removed.
    EXPECT_EQ(commit.flushes, 1);
    EXPECT_EQ(ReadFile(path), "[settings]\nzoom=1\n");
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}
