// The display on SDL. Where the window has a surface of its own (the X11
// shared-memory picture, the dummy driver's memory) the display draws into it
// directly: each frame only the rows that changed are converted to the
// window's pixel format, scaled and handed on. Elsewhere it falls back to a
// renderer and one streaming RGB565 texture.
#pragma once

#include <vector>

#include "platform/Display.h"
#include "platform/SdlHandles.h"

struct SDL_Surface;
struct SDL_PixelFormat;
struct SDL_WindowEvent;

// Where a picture of the logical size lies on a window, as a renderer's
// logical size places it: the largest scale that fits (not only whole
// numbers), centred, with bars on the two sides that are left over.
struct SDisplayViewport
{
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 1.0f;  // window pixels per logical pixel
};
SDisplayViewport FitLogicalSize(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);

// The logical pixel under a window point, as a renderer's logical size tells
// the pointer: (point - viewport origin) / scale, truncated toward zero, not
// clamped. A point in a bar lies outside the logical size (negative, or past
// its end), except within one logical pixel of the picture on the left or top,
// which truncates to 0.
void MapWindowToLogical(const SDisplayViewport& view, int* x, int* y);

// The source pixel a nearest-pixel scale takes for output pixel i, with
// `step` output pixels to a source pixel: the one under the output pixel's
// centre, floor((i + 0.5) / step), within 0 .. count - 1. A centre exactly on
// the edge between two source pixels takes the right-hand (lower) one.
int SourceIndex(int i, double step, int count);

// RGB565 value -> the pixel value of that colour in `format`, each channel
// widened to 8 bits as the GL software rasteriser does it.
std::vector<u32> MakeColourTable(const SDL_PixelFormat& format);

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
    void Invalidate() override { m_redrawAll = true; }

    // True while frames go to the window's own surface rather than a renderer.
    bool DrawsToWindowSurface() const { return m_renderer == nullptr && m_window != nullptr; }
    SDL_Window* Window() const { return m_window.get(); }

private:
    bool MakeRenderer();
    void DestroyRenderer();  // the texture with it
    bool UseWindowSurface();
    bool Prepare(SDL_Surface* screen);
    void BuildColours(SDL_Surface* screen);
    template <typename TPixel> void DrawChangedRows(SDL_Surface* screen);
    void FlipRenderer();
    void FlipWindowSurface();
    SDisplayViewport ViewFor(int width, int height) const;
    void PointerViewFromWindow();
    void OnWindowEvent(const SDL_WindowEvent& event);
    void MapPointer(int* x, int* y) const;
    static int WatchEvents(void* self, union SDL_Event* event);

    // Declared in this order so that they go texture first, window last.
    SdlWindowHandle m_window;
    u32 m_windowId = 0;  // events of other windows are left alone
    SdlRendererHandle m_renderer;
    SdlTextureHandle m_texture;
    int m_width = 0, m_height = 0;
    int m_surfaceWidth = 0, m_surfaceHeight = 0;
    bool m_fullScreen = false;
    bool m_lost = false;
    bool m_watching = false;

    // The window-surface way.
    std::vector<u16> m_surface;  // what Lock hands out
    std::vector<u16> m_shown;    // the surface as last drawn to the window
    std::vector<u32> m_colours;  // RGB565 value -> the window's pixel value
    u32 m_coloursFormat = 0;
    bool m_xrgb = false;  // 32-bit red, green, blue in bits 16, 8, 0: worked out, not looked up
    u32 m_xrgbAlpha = 0;
    std::vector<int> m_columns;  // window column in the viewport -> surface column
    std::vector<int> m_rows;     // window row in the viewport -> surface row
    std::vector<u8> m_changed;   // per surface row, during a flip
    SDL_Surface* m_screen = nullptr;
    int m_screenWidth = 0, m_screenHeight = 0;
    SDisplayViewport m_viewport;  // the whole window when windowed
    // The viewport in window coordinates, kept current from the window's size
    // (not the surface's, known only at a flip) for the pointer.
    SDisplayViewport m_pointerView;
    bool m_redrawAll = true;
};
