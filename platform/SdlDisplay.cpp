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
    fullScreen_ = fullScreen;
    width_ = width;
    height_ = height;
    const Uint32 flags = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (window_ == nullptr || !MakeRenderer())
    {
        Close();
        return false;
    }
    SDL_AddEventWatch(&CSdlDisplay::WatchResets, this);
    watching_ = true;
    return true;
}

void CSdlDisplay::DestroyRenderer()
{
    if (texture_ != nullptr)
    {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr)
    {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
}

bool CSdlDisplay::MakeRenderer()
{
    // No vertical sync: the frame loop keeps its own 30 ms pace.
    // Whole pixels only: every frame-buffer pixel becomes a sharp square.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr)
    {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr)
    {
        return false;
    }
    if (fullScreen_)
    {
        SDL_RenderSetLogicalSize(renderer_, width_, height_);
    }
    return true;
}

bool CSdlDisplay::CreateSurface(int width, int height)
{
    if (renderer_ == nullptr)
    {
        return false;
    }
    if (texture_ != nullptr)
    {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    lost_ = false;
    return texture_ != nullptr;
}

bool CSdlDisplay::Resize(int width, int height)
{
    if (window_ == nullptr)
    {
        return false;
    }
    width_ = width;
    height_ = height;
    SDL_SetWindowSize(window_, width, height);
    return CreateSurface(width, height);
}

void CSdlDisplay::Close()
{
    if (watching_)
    {
        SDL_DelEventWatch(&CSdlDisplay::WatchResets, this);
        watching_ = false;
    }
    DestroyRenderer();
    if (window_ != nullptr)
    {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

int CSdlDisplay::WatchResets(void* self, SDL_Event* event)
{
    if (event->type == SDL_RENDER_DEVICE_RESET)
    {
        static_cast<CSdlDisplay*>(self)->lost_ = true;
    }
    return 0;
}

LockResult CSdlDisplay::Lock(u16** pixels, int* pitch)
{
    if (lost_)
    {
        return LockResult::kLost;
    }
    if (texture_ == nullptr)
    {
        return LockResult::kFailed;
    }
    void* data = nullptr;
    int bytes = 0;
    if (SDL_LockTexture(texture_, nullptr, &data, &bytes) != 0)
    {
        return LockResult::kFailed;
    }
    *pixels = static_cast<u16*>(data);
    *pitch = bytes / 2;
    return LockResult::kOk;
}

bool CSdlDisplay::Restore()
{
    if (window_ == nullptr)
    {
        return false;
    }
    // A reset device takes its textures with it: build the renderer again.
    DestroyRenderer();
    return MakeRenderer() && CreateSurface(surfaceWidth_, surfaceHeight_);
}

void CSdlDisplay::Unlock()
{
    if (texture_ != nullptr)
    {
        SDL_UnlockTexture(texture_);
    }
}

void CSdlDisplay::Flip()
{
    if (renderer_ == nullptr || texture_ == nullptr)
    {
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}
