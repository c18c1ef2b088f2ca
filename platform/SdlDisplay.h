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

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0, m_height = 0;
    int m_surfaceWidth = 0, m_surfaceHeight = 0;
    bool m_fullScreen = false;
    bool m_lost = false;
    bool m_watching = false;
};
