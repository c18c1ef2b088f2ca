// A display in memory: the window is a size and the surface a block of
// pixels, which the presenters draw into as into a window's. A fresh surface
// holds noise, as fresh video memory would.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Display.h"

class CMemoryDisplay : public CDisplay
{
public:
    bool Open(const char* title, int width, int height, bool fullScreen) override;
    // False until the window is open, and for a size without pixels.
    bool CreateSurface(int width, int height) override;
    bool Resize(int width, int height) override;
    void Close() override { m_open = false; }
    // Fails while there is no surface.
    LockResult Lock(u16** pixels, int* pitch) override;
    bool Restore() override { return true; }
    void Unlock() override {}
    void Flip() override {}
    void Invalidate() override {}

    bool IsOpen() const { return m_open; }
    bool IsFullScreen() const { return m_fullScreen; }
    int WindowWidth() const { return m_windowWidth; }
    int WindowHeight() const { return m_windowHeight; }
    // The surface's size and a pixel of it.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    u16 At(int x, int y) const
    {
        return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
    }

private:
    bool m_open = false;
    bool m_fullScreen = false;
    int m_windowWidth = 0, m_windowHeight = 0;
    int m_width = 0, m_height = 0;
    std::vector<u16> m_pixels;
};
