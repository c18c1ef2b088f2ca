// The display on SDL: a window, a renderer and one streaming RGB565 texture.
#pragma once

#include "platform/Display.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class CSdlDisplay : public CDisplay
{
public:
    CSdlDisplay() = default;
    ~CSdlDisplay() override;
    CSdlDisplay(const CSdlDisplay&) = delete;
    CSdlDisplay& operator=(const CSdlDisplay&) = delete;

    bool Open(const char* title, int width, int height, bool fullScreen) override;
    bool CreateSurface(int width, int height) override;
    bool Resize(int width, int height) override;
    void Close() override;
    LockResult Lock(u16** pixels, int* pitch) override;
    bool Restore() override;
    void Unlock() override;
    void Flip() override;

private:
    bool MakeRenderer();
    void DestroyRenderer();  // the texture with it
    static int WatchResets(void* self, union SDL_Event* event);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    bool fullScreen_ = false;
    bool lost_ = false;
    bool watching_ = false;
};
