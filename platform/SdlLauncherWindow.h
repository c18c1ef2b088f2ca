// The launcher's window on SDL: a window, a renderer and one streaming
// texture the picture is copied into.
#pragma once

#include "platform/LauncherWindow.h"
#include "platform/SdlHandles.h"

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
