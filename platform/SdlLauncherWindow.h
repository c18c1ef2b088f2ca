// The launcher's window on SDL: a window, a renderer and one streaming
// texture the picture is copied into.
#pragma once

#include <SDL2/SDL_events.h>

#include "platform/LauncherWindow.h"
#include "platform/SdlHandles.h"

// The launcher event an SDL event stands for; false when it stands for none.
// hasKeyboard: whether the launcher's window holds the keyboard focus as the
// event is read; a key-up without it is SDL letting the keys go as the focus
// left, and stands for kFocusLost.
bool TranslateLauncherEvent(const SDL_Event& sdl, bool hasKeyboard, SLauncherEvent* event);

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
    // Declared in this order so that they go texture first, window last.
    SdlWindowHandle m_window;
    SdlRendererHandle m_renderer;
    SdlTextureHandle m_texture;
    int m_width = 0, m_height = 0;
};
