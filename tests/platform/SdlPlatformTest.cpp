#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "platform/SdlDisplay.h"
#include "platform/SdlEvents.h"
#include "platform/SdlSession.h"

namespace
{
// SDL with the dummy video driver (CTest sets SDL_VIDEODRIVER=dummy).
class SdlPlatformTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

u32 ScreenPixel(SDL_Surface* screen, int x, int y)
{
    const auto* row = static_cast<const u8*>(screen->pixels) + static_cast<size_t>(y) * screen->pitch;
    if (screen->format->BytesPerPixel == 2)
    {
        return reinterpret_cast<const u16*>(row)[x];
    }
    return reinterpret_cast<const u32*>(row)[x];
}

// The pixel value a colour has in `format`, by the widening rule: red and
// blue v * 255 / 31, green 4 g + g / 24, rounded down.
u32 Widened(const SDL_PixelFormat* format, u32 rgb565)
{
    const u32 r = rgb565 >> 11, g = (rgb565 >> 5) & 63, b = rgb565 & 31;
    return SDL_MapRGB(format, static_cast<u8>(r * 255 / 31), static_cast<u8>(4 * g + g / 24),
                      static_cast<u8>(b * 255 / 31));
}

// Pushes an event through the queue (and so past the display's watch) and
// takes it back as the watch left it.
SDL_Event Pushed(SDL_Event event)
{
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(SDL_PushEvent(&event), 1);
    SDL_Event back{};
    EXPECT_EQ(SDL_PollEvent(&back), 1);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return back;
}

SDL_Event WindowEvent(Uint32 windowId, Uint8 what, int data1 = 0, int data2 = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

SDL_Event Motion(Uint32 windowId, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}
}  // namespace

// The program's SDL: video and events while the session lives, nothing after.
TEST(SdlSessionTest, StartsAndEndsSdl)
{
    {
        CSdlSession sdl;
        ASSERT_TRUE(sdl.Started()) << sdl.Error();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS),
                  static_cast<Uint32>(SDL_INIT_VIDEO | SDL_INIT_EVENTS));
        CSdlDisplay display;
        EXPECT_TRUE(display.Open("Zarnix", 320, 320, false)) << SDL_GetError();
        display.Close();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

TEST_F(SdlPlatformTest, WindowSurfaceLocksAndShows)
{
    CSdlDisplay display;
    ASSERT_TRUE(display.Open("Zarnix", 320, 320, false)) << SDL_GetError();
    ASSERT_TRUE(display.CreateSurface(320, 320)) << SDL_GetError();
    u16* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(display.Lock(&pixels, &pitch), LockResult::kOk);
    EXPECT_GE(pitch, 320);
    pixels[0] = 0xFFFF;
    pixels[319 * pitch + 319] = 0x07E0;
    display.Unlock();
    display.Flip();
    // A new zoom makes the surface again at the new size.
    ASSERT_TRUE(display.Resize(640, 640));
    ASSERT_EQ(display.Lock(&pixels, &pitch), LockResult::kOk);
    EXPECT_GE(pitch, 640);
    pixels[639 * pitch + 639] = 1;
    display.Unlock();
    display.Flip();
    display.Close();
    EXPECT_EQ(display.Lock(&pixels, &pitch), LockResult::kFailed);
}

// The display's window goes when the display closes, opens another or ends,
// and a second Close finds nothing left to release.
TEST_F(SdlPlatformTest, EachWindowGoesWithItsDisplay)
{
    Uint32 ended = 0;
    {
        CSdlDisplay display;
        ASSERT_TRUE(display.Open("Zarnix", 320, 320, false)) << SDL_GetError();
        const Uint32 first = SDL_GetWindowID(display.Window());
        ASSERT_TRUE(display.Open("Zarnix", 640, 640, false)) << SDL_GetError();
        const Uint32 second = SDL_GetWindowID(display.Window());
        EXPECT_EQ(SDL_GetWindowFromID(first), nullptr);
        ASSERT_NE(SDL_GetWindowFromID(second), nullptr);
        display.Close();
        EXPECT_EQ(display.Window(), nullptr);
        EXPECT_EQ(SDL_GetWindowFromID(second), nullptr);
        display.Close();
        ASSERT_TRUE(display.Open("Zarnix", 320, 320, false)) << SDL_GetError();
        ended = SDL_GetWindowID(display.Window());
        ASSERT_NE(SDL_GetWindowFromID(ended), nullptr);
    }
    EXPECT_EQ(SDL_GetWindowFromID(ended), nullptr);
}

// Each channel widened to 8 bits as the GL software rasteriser does it: red
// and blue v * 255 / 31, green 4 g + g / 24, rounded down; and a flip after a
// change shows the change.
TEST_F(SdlPlatformTest, WindowSurfaceShowsTheRenderersColours)
{
    struct SCase
    {
        u16 rgb565;
        u8 r, g, b;
    };
    const SCase cases[] = {
        {0x0000, 0, 0, 0},   {0xF800, 255, 0, 0},     {0x07E0, 0, 254, 0},
        {0x001F, 0, 0, 255}, {0x0821, 8, 4, 8},       {0x0300, 0, 97, 0},
        {0x02A0, 0, 84, 0},  {0xAD55, 172, 169, 172}, {0x2A65, 41, 76, 41},
    };
    CSdlDisplay display;
    ASSERT_TRUE(display.Open("Zarnix", 320, 320, false)) << SDL_GetError();
    ASSERT_TRUE(display.CreateSurface(320, 320));
    ASSERT_TRUE(display.DrawsToWindowSurface());
    u16* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(display.Lock(&pixels, &pitch), LockResult::kOk);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        pixels[static_cast<size_t>(pitch) * 7 + i] = cases[i].rgb565;
    }
    display.Unlock();
    display.Flip();
    SDL_Surface* screen = SDL_GetWindowSurface(display.Window());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->w, 320);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        u8 r = 0, g = 0, b = 0;
        SDL_GetRGB(ScreenPixel(screen, static_cast<int>(i), 7), screen->format, &r, &g, &b);
        EXPECT_EQ(r, cases[i].r) << std::hex << cases[i].rgb565;
        EXPECT_EQ(g, cases[i].g) << std::hex << cases[i].rgb565;
        EXPECT_EQ(b, cases[i].b) << std::hex << cases[i].rgb565;
    }
    ASSERT_EQ(display.Lock(&pixels, &pitch), LockResult::kOk);
    pixels[static_cast<size_t>(pitch) * 319 + 319] = 0xFFFF;
    display.Unlock();
    display.Flip();
    EXPECT_EQ(ScreenPixel(screen, 319, 319), SDL_MapRGB(screen->format, 255, 254, 255));
    EXPECT_EQ(ScreenPixel(screen, 0, 7), SDL_MapRGB(screen->format, 0, 0, 0));
}

// Every RGB565 value, by the rule the table above pins.
TEST_F(SdlPlatformTest, WindowSurfaceWidensEveryColourByTheSameRule)
{
    CSdlDisplay display;
    ASSERT_TRUE(display.Open("Zarnix", 256, 256, false)) << SDL_GetError();
    ASSERT_TRUE(display.CreateSurface(256, 256));
    ASSERT_TRUE(display.DrawsToWindowSurface());
    u16* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(display.Lock(&pixels, &pitch), LockResult::kOk);
    for (u32 c = 0; c < 65536; ++c)
    {
        pixels[static_cast<size_t>(pitch) * (c / 256) + c % 256] = static_cast<u16>(c);
    }
    display.Unlock();
    display.Flip();
    SDL_Surface* screen = SDL_GetWindowSurface(display.Window());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->w, 256);
    int wrong = 0;
    for (u32 c = 0; c < 65536; ++c)
    {
        const u32 r = c >> 11, g = (c >> 5) & 63, b = c & 31;
        const u32 expected = SDL_MapRGB(screen->format, static_cast<u8>(r * 255 / 31),
                                        static_cast<u8>(4 * g + g / 24), static_cast<u8>(b * 255 / 31));
        wrong +=
            ScreenPixel(screen, static_cast<int>(c % 256), static_cast<int>(c / 256)) != expected ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(SdlDisplayTest, LogicalSizeFitsTheWindowWithBars)
{
    struct SCase
    {
        int windowWidth, windowHeight;
        SDisplayViewport view;
    };
    const SCase cases[] = {
        {1024, 768, {0, 0, 1024, 768, 1.0f}},    {2048, 1536, {0, 0, 2048, 1536, 2.0f}},
        {1280, 1024, {0, 32, 1280, 960, 1.25f}}, {1920, 1080, {240, 0, 1440, 1080, 1.40625f}},
        {1366, 768, {171, 0, 1024, 768, 1.0f}},  {800, 800, {0, 100, 800, 600, 0.78125f}},
    };
    for (const SCase& c : cases)
    {
        const SDisplayViewport view = FitLogicalSize(c.windowWidth, c.windowHeight, 1024, 768);
        EXPECT_EQ(view.x, c.view.x) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(view.y, c.view.y) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(view.width, c.view.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(view.height, c.view.height) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_FLOAT_EQ(view.scale, c.view.scale) << c.windowWidth << "x" << c.windowHeight;
    }
}

// A row of odd width: the widening worked out eight pixels at a time, then
// the three left over one by one, every colour by the same rule.
TEST_F(SdlPlatformTest, AnOddWidthRowIsWidenedToItsEnd)
{
    constexpr int kWidth = 259, kHeight = 254;  // 65786 pixels: every colour once, some twice
    CSdlDisplay display;
    ASSERT_TRUE(display.Open("Zarnix", kWidth, kHeight, false)) << SDL_GetError();
    ASSERT_TRUE(display.CreateSurface(kWidth, kHeight));
    ASSERT_TRUE(display.DrawsToWindowSurface());
    u16* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(display.Lock(&pixels, &pitch), LockResult::kOk);
    for (int i = 0; i < kWidth * kHeight; ++i)
    {
        pixels[static_cast<size_t>(pitch) * (i / kWidth) + i % kWidth] = static_cast<u16>(i);
    }
    display.Unlock();
    display.Flip();
    SDL_Surface* screen = SDL_GetWindowSurface(display.Window());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->w, kWidth);
    // The 32-bit format whose channels are worked out rather than looked up.
    ASSERT_EQ(screen->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888));
    int wrong = 0;
    for (int i = 0; i < kWidth * kHeight; ++i)
    {
        const u32 shown = ScreenPixel(screen, i % kWidth, i / kWidth);
        wrong += shown != Widened(screen->format, static_cast<u16>(i)) ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
}

// The looked-up colours, for the window formats other than the one worked
// out: every RGB565 value by the same rule.
TEST(SdlDisplayTest, ColourTablesWidenEveryColourByTheSameRule)
{
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGB565,   SDL_PIXELFORMAT_BGR565,   SDL_PIXELFORMAT_RGB555,
                              SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888,
                              SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_BGR888,   SDL_PIXELFORMAT_RGB888};
    for (const Uint32 id : formats)
    {
        SDL_PixelFormat* format = SDL_AllocFormat(id);
        ASSERT_NE(format, nullptr) << SDL_GetPixelFormatName(id);
        const std::vector<u32> table = MakeColourTable(*format);
        ASSERT_EQ(table.size(), 65536u);
        int wrong = 0;
        for (u32 c = 0; c < 65536; ++c)
        {
            wrong += table[c] != Widened(format, c) ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << SDL_GetPixelFormatName(id);
        SDL_FreeFormat(format);
    }
}

// A 1024-pixel row over 1280 window columns (scale 1.25): the column under
// each window pixel's centre, (i + 0.5) / 1.25. Every fifth centre lies
// exactly on the edge of two source pixels and takes the right-hand one. At
// a whole scale no centre lies on an edge.
TEST(SdlDisplayTest, SourceIndexTakesThePixelUnderTheCentre)
{
    struct SCase
    {
        int i;
        double step;
        int count;
        int source;
    };
    const SCase cases[] = {
        {0, 1.25, 1024, 0},       {1, 1.25, 1024, 1},       {2, 1.25, 1024, 2},  // 2.0: between 1 and 2
        {3, 1.25, 1024, 2},       {4, 1.25, 1024, 3},       {5, 1.25, 1024, 4},       {6, 1.25, 1024, 5},
        {7, 1.25, 1024, 6},                                                            // 6.0: between 5 and 6
        {8, 1.25, 1024, 6},       {9, 1.25, 1024, 7},       {1277, 1.25, 1024, 1022},  // 1022.0
        {1278, 1.25, 1024, 1022}, {1279, 1.25, 1024, 1023}, {1280, 1.25, 1024, 1023},  // past the end
        {0, 2.0, 512, 0},         {1, 2.0, 512, 0},         {2, 2.0, 512, 1},         {1023, 2.0, 512, 511},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(SourceIndex(c.i, c.step, c.count), c.source) << c.i << " at " << c.step;
    }
}

// The pointer in logical pixels: (point - origin) / scale, truncated toward
// zero and not clamped, as a renderer's logical size tells it. A point in a
// bar lies outside the picture, but for the one logical pixel's width next to
// it on the left or top, which truncates to 0.
TEST(SdlDisplayTest, WindowPointsMapToLogicalPixels)
{
    struct SCase
    {
        SDisplayViewport view;
        int x, y;
        int logicalX, logicalY;
    };
    const SDisplayViewport bars = {0, 32, 1280, 960, 1.25f};        // 1280 x 1024: bars above and below
    const SDisplayViewport sides = {240, 0, 1440, 1080, 1.40625f};  // 1920 x 1080: bars left and right
    const SCase cases[] = {
        {bars, 0, 0, 0, -25},          {bars, 1, 10, 0, -17},         {bars, 2, 31, 1, 0},
        {bars, 3, 32, 2, 0},           {bars, 5, 34, 4, 1},           {bars, 1278, 991, 1022, 767},
        {bars, 1277, 992, 1021, 768},  {bars, 640, 1023, 512, 792},   {sides, 0, 540, -170, 384},
        {sides, 238, 540, -1, 384},    {sides, 239, 540, 0, 384},     {sides, 242, 540, 1, 384},
        {sides, 1679, 540, 1023, 384}, {sides, 1680, 540, 1024, 384}, {sides, 1919, 1079, 1193, 767},
    };
    for (const SCase& c : cases)
    {
        int x = c.x, y = c.y;
        MapWindowToLogical(c.view, &x, &y);
        EXPECT_EQ(x, c.logicalX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.logicalY) << c.x << "," << c.y;
    }
}

// Full screen, this window's pointer is in logical pixels from the start (no
// flip needed) and follows the window's size at once; another window's is
// left alone.
TEST_F(SdlPlatformTest, FullScreenPointerFollowsTheWindowsSize)
{
    CSdlDisplay display;
    ASSERT_TRUE(display.Open("Zarnix", 512, 384, true)) << SDL_GetError();
    ASSERT_TRUE(display.DrawsToWindowSurface());
    int width = 0, height = 0;
    SDL_GetWindowSize(display.Window(), &width, &height);
    ASSERT_EQ(width, 1024);  // the dummy driver's desktop: scale 2, no bars
    ASSERT_EQ(height, 768);
    const Uint32 id = SDL_GetWindowID(display.Window());
    SDL_Event event = Pushed(Motion(id, 101, 51));
    EXPECT_EQ(event.motion.x, 50);
    EXPECT_EQ(event.motion.y, 25);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = id;
    press.button.x = 1023;
    press.button.y = 3;
    event = Pushed(press);
    EXPECT_EQ(event.button.x, 511);
    EXPECT_EQ(event.button.y, 1);
    event = Pushed(Motion(id + 1, 101, 51));
    EXPECT_EQ(event.motion.x, 101);
    EXPECT_EQ(event.motion.y, 51);
    // 1280 x 1024: scale 2.5, bars of 32 rows above and below.
    Pushed(WindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 1024));
    event = Pushed(Motion(id, 1277, 992));
    EXPECT_EQ(event.motion.x, 510);
    EXPECT_EQ(event.motion.y, 384);
    event = Pushed(Motion(id, 0, 0));
    EXPECT_EQ(event.motion.x, 0);
    EXPECT_EQ(event.motion.y, -12);
    // Another window's size is not this one's.
    Pushed(WindowEvent(id + 1, SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768));
    event = Pushed(Motion(id, 1277, 992));
    EXPECT_EQ(event.motion.x, 510);
}

// A repaint, or this window's picture lost (exposed, shown, restored, resized)
// or the focus back, draws the unchanged frame whole again at the next flip;
// another window's events do not.
TEST_F(SdlPlatformTest, ARepaintDrawsTheSameFrameAgain)
{
    CSdlDisplay display;
    ASSERT_TRUE(display.Open("Zarnix", 64, 64, false)) << SDL_GetError();
    ASSERT_TRUE(display.CreateSurface(64, 64));
    ASSERT_TRUE(display.DrawsToWindowSurface());
    u16* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(display.Lock(&pixels, &pitch), LockResult::kOk);
    pixels[0] = 0xF800;
    pixels[static_cast<size_t>(pitch) * 63 + 63] = 0x001F;
    display.Unlock();
    display.Flip();
    SDL_Surface* screen = SDL_GetWindowSurface(display.Window());
    ASSERT_NE(screen, nullptr);
    const u32 red = SDL_MapRGB(screen->format, 255, 0, 0);
    const u32 blue = SDL_MapRGB(screen->format, 0, 0, 255);
    const u32 black = SDL_MapRGB(screen->format, 0, 0, 0);
    const u32 scribble = SDL_MapRGB(screen->format, 0, 255, 0);
    ASSERT_EQ(ScreenPixel(screen, 0, 0), red);
    const Uint32 id = SDL_GetWindowID(display.Window());
    struct SCase
    {
        const char* what;
        Uint32 windowId;  // 0: the display's Invalidate
        Uint8 event;
        bool drawn;
    };
    const SCase cases[] = {
        {"a repaint", 0, 0, true},
        {"the focus back", id, SDL_WINDOWEVENT_FOCUS_GAINED, true},
        {"exposed", id, SDL_WINDOWEVENT_EXPOSED, true},
        {"shown", id, SDL_WINDOWEVENT_SHOWN, true},
        {"restored", id, SDL_WINDOWEVENT_RESTORED, true},
        {"resized", id, SDL_WINDOWEVENT_SIZE_CHANGED, true},
        {"nothing", id, SDL_WINDOWEVENT_MOVED, false},
        {"another window exposed", id + 1, SDL_WINDOWEVENT_EXPOSED, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(SDL_FillRect(screen, nullptr, scribble), 0);
        if (c.windowId == 0)
        {
            display.Invalidate();
        }
        else
        {
            Pushed(WindowEvent(c.windowId, c.event, 64, 64));
        }
        ASSERT_EQ(display.Lock(&pixels, &pitch), LockResult::kOk);
        display.Unlock();
        display.Flip();
        EXPECT_EQ(ScreenPixel(screen, 0, 0), c.drawn ? red : scribble);
        EXPECT_EQ(ScreenPixel(screen, 63, 63), c.drawn ? blue : scribble);
        EXPECT_EQ(ScreenPixel(screen, 1, 0), c.drawn ? black : scribble);
    }
}

TEST_F(SdlPlatformTest, FullScreenHasTheLogicalSize)
{
    CSdlDisplay display;
    ASSERT_TRUE(display.Open("Zarnix", 1024, 768, true)) << SDL_GetError();
    ASSERT_TRUE(display.CreateSurface(1024, 768));
    u16* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(display.Lock(&pixels, &pitch), LockResult::kOk);
    EXPECT_GE(pitch, 1024);
    display.Unlock();
    display.Flip();
    SDL_Renderer* renderer = SDL_GetRenderer(display.Window());
    if (renderer != nullptr)
    {
        int w = 0, h = 0;
        SDL_RenderGetLogicalSize(renderer, &w, &h);
        EXPECT_EQ(w, 1024);
        EXPECT_EQ(h, 768);
    }
    else
    {
        // Drawn into the window's surface: a logical pixel lands where the
        // logical size's viewport puts it.
        ASSERT_TRUE(display.DrawsToWindowSurface());
        ASSERT_EQ(display.Lock(&pixels, &pitch), LockResult::kOk);
        pixels[64 * pitch + 224] = 0xF800;
        display.Unlock();
        display.Flip();
        SDL_Surface* screen = SDL_GetWindowSurface(display.Window());
        ASSERT_NE(screen, nullptr);
        const SDisplayViewport view = FitLogicalSize(screen->w, screen->h, 1024, 768);
        EXPECT_EQ(ScreenPixel(screen, view.x + static_cast<int>(224.5f * view.scale),
                              view.y + static_cast<int>(64.5f * view.scale)),
                  SDL_MapRGB(screen->format, 255, 0, 0));
        EXPECT_EQ(ScreenPixel(screen, view.x + static_cast<int>(223.5f * view.scale),
                              view.y + static_cast<int>(64.5f * view.scale)),
                  SDL_MapRGB(screen->format, 0, 0, 0));
    }
    EXPECT_TRUE(display.Restore());
    ASSERT_EQ(display.Lock(&pixels, &pitch), LockResult::kOk);
    display.Unlock();
}

TEST_F(SdlPlatformTest, QueuedEventsArriveAsMessages)
{
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);

    CMessageQueue queue;
    CSdlMessageSource source;
    queue.SetSource(&source);
    struct SRecorder : CMessageTarget
    {
        void OnMessage(const SMessage& m) override { seen.push_back(m); }
        std::vector<SMessage> seen;
    } target;
    queue.SetTarget(&target);
    ASSERT_TRUE(queue.PeekMessage());
    while (queue.Waiting() > 0)
    {
        queue.PumpMessage();
    }
    ASSERT_EQ(target.seen.size(), 2u);
    EXPECT_EQ(target.seen[0].message, WM_KEYDOWN);
    EXPECT_EQ(target.seen[0].wParam, 0x0Du);
    EXPECT_EQ(target.seen[1].message, WM_CLOSE);
}

TEST_F(SdlPlatformTest, DummyDisplayIsNoPlaceForAMessageBox)
{
    EXPECT_FALSE(HasVisibleDisplay());
    CSdlDesktop desktop;
    testing::internal::CaptureStderr();
    desktop.MessageBox("Zażółć", 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zarnix: Zażółć\n");
    EXPECT_EQ(desktop.ShowCursor(false), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(desktop.ShowCursor(true), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}
