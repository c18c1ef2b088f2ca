// The launcher's window on SDL: a window, a renderer and one streaming
// texture the picture is copied into.
#pragma once

#include "platform/LauncherWindow.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class CSdlLauncherWindow : public CLauncherWindow
{
public:
    CSdlLauncherWindow() = default;
    ~CSdlLauncherWindow() override;
    CSdlLauncherWindow(const CSdlLauncherWindow&) = delete;
    CSdlLauncherWindow& operator=(const CSdlLauncherWindow&) = delete;

    // Refuses SDL's dummy and offscreen drivers: a window nobody can see would
    // wait for a choice nobody can make.
    bool Open(const char* title, int width, int height) override;
    void Show(const u32* pixels, int width, int height) override;
    bool WaitEvent(u32 timeoutMs, SLauncherEvent* event) override;
    void Close() override;

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0, m_height = 0;
};
