/*
 * The launcher window on SDL. Open makes a window, a renderer (software if it can get one) and a
 * streaming RGB888 texture of the window's size. Show uploads a whole 32-bit picture and presents
 * it. WaitEvent blocks on SDL's queue until TranslateLauncherEvent accepts an event. Close frees
 * the texture, then the renderer, then the window. Open calls Close first, so opening again
 * replaces the old window, and any failure in Open leaves nothing open.
 */
#include "platform/SdlLauncherWindow.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace
{
LauncherKey KeyOf(SDL_Keycode key)
{
    // Home and PageUp both jump to the start, End and PageDown to the end, and Return, keypad
    // Enter and Space all choose. Any other key is kNone and gets dropped.
    switch (key)
    {
    case SDLK_UP:
        return LauncherKey::kUp;
    case SDLK_DOWN:
        return LauncherKey::kDown;
    case SDLK_HOME:
    case SDLK_PAGEUP:
        return LauncherKey::kHome;
    case SDLK_END:
    case SDLK_PAGEDOWN:
        return LauncherKey::kEnd;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
        return LauncherKey::kEnter;
    case SDLK_ESCAPE:
        return LauncherKey::kEscape;
    default:
        return LauncherKey::kNone;
    }
}
}  // namespace

bool TranslateLauncherEvent(const SDL_Event& sdl, bool hasKeyboard, SLauncherEvent* event)
{
    *event = SLauncherEvent{};
    switch (sdl.type)
    {
    case SDL_QUIT:
        event->type = SLauncherEvent::Type::kClose;
        return true;
    case SDL_WINDOWEVENT:
        switch (sdl.window.event)
        {
        // Closing this window counts as closing even when SDL does not also send a quit request.
        case SDL_WINDOWEVENT_CLOSE:
            event->type = SLauncherEvent::Type::kClose;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            event->type = SLauncherEvent::Type::kRepaint;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event->type = SLauncherEvent::Type::kFocusLost;
            return true;
        default:
            return false;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event->key = KeyOf(sdl.key.keysym.sym);
        if (event->key == LauncherKey::kNone)
        {
            return false;
        }
        if (sdl.type == SDL_KEYDOWN)
        {
            event->type = SLauncherEvent::Type::kKey;
            // The repeat flag lets a held arrow key be told apart from a fresh press.
            event->repeat = sdl.key.repeat != 0;
        }
        else
        {
            // When the window loses the keyboard SDL lets every held key go
            // with a key-up of its own making, ahead of the focus event: no
            // key was released in the window then.
            event->type = hasKeyboard ? SLauncherEvent::Type::kKeyUp : SLauncherEvent::Type::kFocusLost;
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (sdl.button.button != SDL_BUTTON_LEFT)
        {
            return false;
        }
        event->type = sdl.type == SDL_MOUSEBUTTONDOWN ? SLauncherEvent::Type::kMouseDown
                                                      : SLauncherEvent::Type::kMouseUp;
        event->x = sdl.button.x;
        event->y = sdl.button.y;
        return true;
    case SDL_MOUSEMOTION:
        // Motion counts only while the left button is held: drags are reported, hovering is not.
        if ((sdl.motion.state & SDL_BUTTON_LMASK) == 0)
        {
            return false;
        }
        event->type = SLauncherEvent::Type::kMouseMove;
        event->x = sdl.motion.x;
        event->y = sdl.motion.y;
        return true;
    default:
        return false;
    }
}

CSdlLauncherWindow::~CSdlLauncherWindow()
{
    Close();
}

bool CSdlLauncherWindow::Open(const char* title, int width, int height)
{
    Close();
    // Without the video subsystem no window can be made, so Open fails before creating anything.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
    {
        return false;
    }
    // Flag 0 gives a plain window of a fixed size, centred on the screen.
    m_window.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0));
    if (m_window != nullptr)
    {
        // The picture goes onto the window pixel for pixel: SDL's software
        // renderer copies it straight onto the window surface, and the
        // launcher shows without waiting for OpenGL to start.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
        if (m_renderer == nullptr)
        {
            // If there is no software renderer, any renderer SDL offers is taken.
            m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, 0));
        }
    }
    if (m_renderer != nullptr)
    {
        // RGB888 matches the u32 pixels Show takes. The size is fixed here, which is why Show
        // refuses any other size.
        m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height));
    }
    // This also catches a failed window or renderer, because the texture is made only after both
    // exist. Close frees whatever part was made.
    if (m_texture == nullptr)
    {
        Close();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void CSdlLauncherWindow::Show(const u32* pixels, int width, int height)
{
    // A picture of any other size is ignored, not scaled.
    if (m_texture == nullptr || width != m_width || height != m_height)
    {
        return;
    }
    // Rows are packed with no padding: a picture 640 wide has a pitch of 2560 bytes.
    SDL_UpdateTexture(m_texture.get(), nullptr, pixels, width * static_cast<int>(sizeof(u32)));
    SDL_RenderClear(m_renderer.get());
    SDL_RenderCopy(m_renderer.get(), m_texture.get(), nullptr, nullptr);
    SDL_RenderPresent(m_renderer.get());
}

bool CSdlLauncherWindow::WaitEvent(u32 timeoutMs, SLauncherEvent* event)
{
    // The timeout runs from entry, so dropped events do not restart it. With a 100 ms timeout and
    // 30 ms already spent on dropped events, the next wait is 70 ms.
    const u32 start = SDL_GetTicks();
    for (;;)
    {
        SDL_Event sdl;
        int got = 0;
        if (timeoutMs == kForever)
        {
            got = SDL_WaitEvent(&sdl);
        }
        else
        {
            // Unsigned subtraction gives the elapsed milliseconds even if the tick count wraps
            // between the two readings.
            const u32 spent = SDL_GetTicks() - start;
            if (spent >= timeoutMs)
            {
                return false;
            }
            got = SDL_WaitEventTimeout(&sdl, static_cast<int>(timeoutMs - spent));
        }
        if (got == 0)
        {
            // With a timeout, 0 from the wait means no accepted event arrived in time.
            if (timeoutMs != kForever)
            {
                return false;
            }
            // SDL_WaitEvent failed: a window with no events to give is closed.
            event->type = SLauncherEvent::Type::kClose;
            return true;
        }
        // Focus is read for each event as it comes, so the key-ups SDL makes on losing focus
        // become kFocusLost.
        const bool hasKeyboard = m_window != nullptr && SDL_GetKeyboardFocus() == m_window.get();
        if (TranslateLauncherEvent(sdl, hasKeyboard, event))
        {
            return true;
        }
    }
}

void CSdlLauncherWindow::Close()
{
    // Texture before renderer before window, because each is made on the one after it.
    m_texture.reset();
    m_renderer.reset();
    m_window.reset();
}
