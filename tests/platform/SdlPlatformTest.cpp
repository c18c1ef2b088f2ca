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
