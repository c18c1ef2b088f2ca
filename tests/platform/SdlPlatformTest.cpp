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
    SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(1));
    if (renderer != nullptr)
    {
        int w = 0, h = 0;
        SDL_RenderGetLogicalSize(renderer, &w, &h);
        EXPECT_EQ(w, 1024);
        EXPECT_EQ(h, 768);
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
