#include "platform/SdlDisplay.h"

#include <SDL2/SDL.h>

CSdlDisplay::~CSdlDisplay()
{
    Close();
}

bool CSdlDisplay::Open(const char* title, int width, int height, bool fullScreen)
{
    Close();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return false;
    }
    m_fullScreen = fullScreen;
    m_width = width;
    m_height = height;
    const Uint32 flags = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    m_window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (m_window == nullptr || !MakeRenderer())
    {
        Close();
        return false;
    }
    SDL_AddEventWatch(&CSdlDisplay::WatchResets, this);
    m_watching = true;
    return true;
}

void CSdlDisplay::DestroyRenderer()
{
    if (m_texture != nullptr)
    {
        SDL_DestroyTexture(m_texture);
        m_texture = nullptr;
    }
    if (m_renderer != nullptr)
    {
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    }
}

bool CSdlDisplay::MakeRenderer()
{
    // No vertical sync: the frame loop keeps its own 30 ms pace.
    // Whole pixels only: every frame-buffer pixel becomes a sharp square.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (m_renderer == nullptr)
    {
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (m_renderer == nullptr)
    {
        return false;
    }
    if (m_fullScreen)
    {
        SDL_RenderSetLogicalSize(m_renderer, m_width, m_height);
    }
    return true;
}

bool CSdlDisplay::CreateSurface(int width, int height)
{
    if (m_renderer == nullptr)
    {
        return false;
    }
    if (m_texture != nullptr)
    {
        SDL_DestroyTexture(m_texture);
    }
    m_texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    m_surfaceWidth = width;
    m_surfaceHeight = height;
    m_lost = false;
    return m_texture != nullptr;
}

bool CSdlDisplay::Resize(int width, int height)
{
    if (m_window == nullptr)
    {
        return false;
    }
    m_width = width;
    m_height = height;
    SDL_SetWindowSize(m_window, width, height);
    return CreateSurface(width, height);
}

void CSdlDisplay::Close()
{
    if (m_watching)
    {
        SDL_DelEventWatch(&CSdlDisplay::WatchResets, this);
        m_watching = false;
    }
    DestroyRenderer();
    if (m_window != nullptr)
    {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
}

int CSdlDisplay::WatchResets(void* self, SDL_Event* event)
{
    if (event->type == SDL_RENDER_DEVICE_RESET)
    {
        static_cast<CSdlDisplay*>(self)->m_lost = true;
    }
    return 0;
}

LockResult CSdlDisplay::Lock(u16** pixels, int* pitch)
{
    if (m_lost)
    {
        return LockResult::kLost;
    }
    if (m_texture == nullptr)
    {
        return LockResult::kFailed;
    }
    void* data = nullptr;
    int bytes = 0;
    if (SDL_LockTexture(m_texture, nullptr, &data, &bytes) != 0)
    {
        return LockResult::kFailed;
    }
    *pixels = static_cast<u16*>(data);
    *pitch = bytes / 2;
    return LockResult::kOk;
}

bool CSdlDisplay::Restore()
{
    if (m_window == nullptr)
    {
        return false;
    }
    // A reset device takes its textures with it: build the renderer again.
    DestroyRenderer();
    return MakeRenderer() && CreateSurface(m_surfaceWidth, m_surfaceHeight);
}

void CSdlDisplay::Unlock()
{
    if (m_texture != nullptr)
    {
        SDL_UnlockTexture(m_texture);
    }
}

void CSdlDisplay::Flip()
{
    if (m_renderer == nullptr || m_texture == nullptr)
    {
        return;
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}
