/*
 * Shows an RGB565 picture in an SDL window by one of two paths chosen at Open. The window-surface
 * path keeps the picture in memory, then converts, scales and sends only changed rows on the
 * processor. The renderer path uses a streaming RGB565 texture that SDL scales. An event watch,
 * added in Open and removed in Close, flags full redraws, notes device resets for Lock, and maps
 * pointer positions to logical pixels in full screen. Each frame the caller locks, draws, unlocks
 * and flips, and calls Restore when Lock answers kLost.
 */
#include "platform/SdlDisplay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// The 8-bit channels made from RGB565 are those the GL software rasteriser
// (Mesa's llvmpipe) gives, taken value by value: red and blue v * 255 / 31,
// green 4 g + g / 24, each rounded down. A window looks the same whether it
// is drawn here or through the renderer.
u8 Widen5(u32 v)
{
    // For example, 16 gives 4080 / 31 = 131, and 31 gives 255.
    return static_cast<u8>(v * 255 / 31);
}

u8 Widen6(u32 g)
{
    // For example, 63 gives 252 + 2 = 254, the top green level.
    return static_cast<u8>(4 * g + g / 24);
}

// A row of RGB565 pixels as 32-bit pixels with red, green and blue in bits
// 16, 8 and 0 (and `alpha` or-ed in): the channels widened as above, worked
// out rather than looked up (red and blue (v * 1053) >> 7, green the high
// half of (g << 5) * 8278, the same values), eight pixels at a time where the
// processor has SSE2.
void WidenRowToXrgb(const u16* in, int count, u32 alpha, u32* out)
{
    // Both loops share x: the vector loop takes whole groups of eight, and the plain loop finishes
    // the rest.
    int x = 0;
#if defined(__SSE2__)
    const __m128i k1053 = _mm_set1_epi16(1053);
    const __m128i k8278 = _mm_set1_epi16(8278);
    const __m128i greenBits = _mm_set1_epi16(0x07E0);
    const __m128i blueBits = _mm_set1_epi16(0x001F);
    // Only alpha's upper half is needed here, because the caller passes 0 or 0xFF000000.
    const __m128i alphaHigh = _mm_set1_epi16(static_cast<short>(alpha >> 16));
    for (; x + 8 <= count; x += 8)
    {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        // Red is the top five bits; 31 * 1053 = 32643 still fits a 16-bit lane, and shifting right
        // by 7 gives 255.
        const __m128i r = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(p, 11), k1053), 7);
        // Green stays in place as g << 5, and the product's high half is the shift by 16: 2016 *
        // 8278 >> 16 = 254.
        const __m128i g = _mm_mulhi_epu16(_mm_and_si128(p, greenBits), k8278);
        const __m128i b = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(p, blueBits), k1053), 7);
        // Each 32-bit pixel is made of two halves, green and blue low and red and alpha high.
        // Interleaving the halves, low first, yields four pixels per store.
        const __m128i low = _mm_or_si128(_mm_slli_epi16(g, 8), b);
        const __m128i high = _mm_or_si128(r, alphaHigh);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi16(low, high));
    }
#endif
    for (; x < count; ++x)
    {
        const u32 p = in[x];
        const u32 r = ((p >> 11) * 1053) >> 7;
        const u32 g = ((p & 0x07E0) * 8278) >> 16;
        const u32 b = ((p & 0x001F) * 1053) >> 7;
        out[x] = alpha | r << 16 | g << 8 | b;
    }
}

}  // namespace

// In full screen this finds the largest rectangle of the logical shape that fits, centred. For
// example, a 1920x1080 window with logical 640x480 is wider, so the scale is 1080 / 480 = 2.25,
// the width is 1440, and x is 240.
SDisplayViewport FitLogicalSize(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight)
{
    SDisplayViewport view{0, 0, windowWidth, windowHeight, 1.0f};
    // Any size of zero or less gives the whole window at scale 1.
    if (windowWidth <= 0 || windowHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0)
    {
        return view;
    }
    const float want = static_cast<float>(logicalWidth) / static_cast<float>(logicalHeight);
    const float real = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    if (std::fabs(want - real) < 0.0001f)
    {
        view.scale = static_cast<float>(windowWidth) / static_cast<float>(logicalWidth);
    }
    else if (want > real)
    {
        view.scale = static_cast<float>(windowWidth) / static_cast<float>(logicalWidth);
        view.height = static_cast<int>(std::floor(static_cast<float>(logicalHeight) * view.scale));
        view.y = (windowHeight - view.height) / 2;
    }
    else
    {
        view.scale = static_cast<float>(windowHeight) / static_cast<float>(logicalHeight);
        view.width = static_cast<int>(std::floor(static_cast<float>(logicalWidth) * view.scale));
        view.x = (windowWidth - view.width) / 2;
    }
    return view;
}

// Undoes the viewport: the offset comes off and the rest is divided by the scale, truncated. For
// example, 1000 with x 240 and scale 2.25 gives 337.
void MapWindowToLogical(const SDisplayViewport& view, int* x, int* y)
{
    if (view.scale <= 0.0f)
    {
        return;
    }
    *x = static_cast<int>(static_cast<float>(*x - view.x) / view.scale);
    *y = static_cast<int>(static_cast<float>(*y - view.y) / view.scale);
}

// Picks the source pixel whose span holds output pixel i's centre, clamped so the far edge can't
// read past the row. For example, step 2.25 and i 4 give 4.5 / 2.25 = 2.
int SourceIndex(int i, double step, int count)
{
    const int index = static_cast<int>(std::floor((i + 0.5) / step));
    return std::clamp(index, 0, count - 1);
}

// Maps every RGB565 value to the screen's pixel as the OR of its channels mapped alone, which
// takes 128 SDL calls instead of 65536.
std::vector<u32> MakeColourTable(const SDL_PixelFormat& format)
{
    u32 reds[32], greens[64], blues[32];
    for (u32 v = 0; v < 32; ++v)
    {
        reds[v] = SDL_MapRGB(&format, Widen5(v), 0, 0);
        blues[v] = SDL_MapRGB(&format, 0, 0, Widen5(v));
    }
    for (u32 g = 0; g < 64; ++g)
    {
        greens[g] = SDL_MapRGB(&format, 0, Widen6(g), 0);
    }
    std::vector<u32> colours(65536);
    for (u32 c = 0; c < 65536; ++c)
    {
        colours[c] = reds[c >> 11] | greens[(c >> 5) & 63] | blues[c & 31];
    }
    return colours;
}

CSdlDisplay::~CSdlDisplay()
{
    Close();
}

// A second Open starts by closing, so it replaces the first window.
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
    m_window.reset(
        SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags));
    // The window's own surface is preferred; a renderer is made only when that surface is missing
    // or has pixels other than 2 or 4 bytes.
    if (m_window == nullptr || (!UseWindowSurface() && !MakeRenderer()))
    {
        Close();
        return false;
    }
    m_windowId = SDL_GetWindowID(m_window.get());
    PointerViewFromWindow();
    // The watch holds this pointer, so Close must remove it before the object goes; the destructor
    // calls Close.
    SDL_AddEventWatch(&CSdlDisplay::WatchEvents, this);
    m_watching = true;
    return true;
}

// Windowed, the picture fills the window at scale 1; full screen, it is fitted to m_width x
// m_height.
SDisplayViewport CSdlDisplay::ViewFor(int width, int height) const
{
    if (m_fullScreen)
    {
        return FitLogicalSize(width, height, m_width, m_height);
    }
    return SDisplayViewport{0, 0, width, height, 1.0f};
}

void CSdlDisplay::PointerViewFromWindow()
{
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window.get(), &width, &height);
    m_pointerView = ViewFor(width, height);
}

bool CSdlDisplay::UseWindowSurface()
{
    // The window's own surface, not one SDL would keep in a GL texture: with
    // no graphics card (a software GL) that texture costs more than the
    // shared-memory picture, and with one a picture this small costs little.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The hint must be in place before this first request makes the surface.
    SDL_Surface* screen = SDL_GetWindowSurface(m_window.get());
    if (screen == nullptr)
    {
        return false;
    }
    const int bytes = screen->format->BytesPerPixel;
    return bytes == 2 || bytes == 4;
}

void CSdlDisplay::DestroyRenderer()
{
    m_texture.reset();
    m_renderer.reset();
}

bool CSdlDisplay::MakeRenderer()
{
    // No vertical sync: the frame loop keeps its own 30 ms pace.
    // Whole pixels only: every frame-buffer pixel becomes a sharp square.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Index -1 with no flags lets SDL pick a driver; the software renderer is the fallback.
    m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, 0));
    if (m_renderer == nullptr)
    {
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (m_renderer == nullptr)
    {
        return false;
    }
    if (m_fullScreen)
    {
        // With a logical size, SDL itself draws the bars and reports the mouse in logical pixels.
        SDL_RenderSetLogicalSize(m_renderer.get(), m_width, m_height);
    }
    return true;
}

bool CSdlDisplay::CreateSurface(int width, int height)
{
    if (m_window == nullptr || width <= 0 || height <= 0)
    {
        return false;
    }
    m_surfaceWidth = width;
    m_surfaceHeight = height;
    // A new surface, which Restore also makes, ends a device loss.
    m_lost = false;
    // On the window-surface path the picture lives in m_surface, and m_shown holds what the window
    // last received, compared row by row at each flip.
    if (m_renderer == nullptr)
    {
        const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
        m_surface.assign(pixels, 0);
        m_shown.assign(pixels, 0);
        m_screen = nullptr;  // the scaling is worked out again
        m_redrawAll = true;
        return true;
    }
    m_texture.reset();  // the old one goes before the new one is made
    m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                      width, height));
    return m_texture != nullptr;
}

bool CSdlDisplay::Resize(int width, int height)
{
    if (m_window == nullptr)
    {
        return false;
    }
    // In full screen m_width x m_height is also the logical size.
    m_width = width;
    m_height = height;
    SDL_SetWindowSize(m_window.get(), width, height);
    PointerViewFromWindow();
    return CreateSurface(width, height);
}

void CSdlDisplay::Close()
{
    if (m_watching)
    {
        // The watch goes first, so no event reaches a half-closed display.
        SDL_DelEventWatch(&CSdlDisplay::WatchEvents, this);
        m_watching = false;
    }
    DestroyRenderer();
    m_window.reset();
    m_surface.clear();
    m_shown.clear();
    m_screen = nullptr;
}

// Runs for each SDL event; events of other windows pass untouched.
int CSdlDisplay::WatchEvents(void* self, SDL_Event* event)
{
    auto* display = static_cast<CSdlDisplay*>(self);
    switch (event->type)
    {
    case SDL_RENDER_DEVICE_RESET:
        display->m_lost = true;
        break;
    case SDL_WINDOWEVENT:
        if (event->window.windowID == display->m_windowId)
        {
            display->OnWindowEvent(event->window);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event->motion.windowID == display->m_windowId)
        {
            // The coordinates are rewritten in the event itself, so later readers get them already
            // mapped.
            display->MapPointer(&event->motion.x, &event->motion.y);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event->button.windowID == display->m_windowId)
        {
            display->MapPointer(&event->button.x, &event->button.y);
        }
        break;
    default:
        break;
    }
    return 0;
}

void CSdlDisplay::OnWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event)
    {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // data1 and data2 are the new width and height.
        m_pointerView = ViewFor(event.data1, event.data2);
        m_redrawAll = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The window's picture was lost, or may have been: the next flip
        // draws it whole.
        m_redrawAll = true;
        break;
    default:
        break;
    }
}

void CSdlDisplay::MapPointer(int* x, int* y) const
{
    // Full screen, the pointer is told in logical pixels, as the renderer's
    // logical size would tell it (a renderer does it itself).
    if (m_fullScreen && DrawsToWindowSurface())
    {
        MapWindowToLogical(m_pointerView, x, y);
    }
}

LockResult CSdlDisplay::Lock(u16** pixels, int* pitch)
{
    // A reset reports kLost before anything else until CreateSurface clears it.
    if (m_lost)
    {
        return LockResult::kLost;
    }
    // The caller draws straight into m_surface; its pitch is its width, and nothing needs locking.
    if (DrawsToWindowSurface())
    {
        if (m_surface.empty())
        {
            return LockResult::kFailed;
        }
        *pixels = m_surface.data();
        *pitch = m_surfaceWidth;
        return LockResult::kOk;
    }
    if (m_texture == nullptr)
    {
        return LockResult::kFailed;
    }
    void* data = nullptr;
    int bytes = 0;
    // SDL gives the pitch in bytes, so half of it is pixels, possibly more than the width.
    if (SDL_LockTexture(m_texture.get(), nullptr, &data, &bytes) != 0)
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
    if (DrawsToWindowSurface())
    {
        // The window surface itself survives, so a whole redraw is enough.
        m_redrawAll = true;
        return true;
    }
    // A reset device takes its textures with it: build the renderer again.
    DestroyRenderer();
    return MakeRenderer() && CreateSurface(m_surfaceWidth, m_surfaceHeight);
}

void CSdlDisplay::Unlock()
{
    if (m_texture != nullptr)
    {
        SDL_UnlockTexture(m_texture.get());
    }
}

void CSdlDisplay::Flip()
{
    if (m_renderer != nullptr)
    {
        FlipRenderer();
    }
    else if (m_window != nullptr)
    {
        FlipWindowSurface();
    }
}

void CSdlDisplay::FlipRenderer()
{
    if (m_texture == nullptr)
    {
        return;
    }
    // Clearing to black fills the bars left by a logical size.
    SDL_SetRenderDrawColor(m_renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(m_renderer.get());
    SDL_RenderCopy(m_renderer.get(), m_texture.get(), nullptr, nullptr);
    SDL_RenderPresent(m_renderer.get());
}

void CSdlDisplay::FlipWindowSurface()
{
    // The surface is fetched at every flip because SDL can replace it after a resize; Prepare
    // notices the change by pointer and size.
    SDL_Surface* screen = SDL_GetWindowSurface(m_window.get());
    if (screen == nullptr || m_surface.empty() || !Prepare(screen))
    {
        return;
    }
    // A surface that won't lock skips the frame, and m_shown is left as it was.
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0)
    {
        return;
    }
    if (screen->format->BytesPerPixel == 4)
    {
        DrawChangedRows<u32>(screen);
    }
    else
    {
        DrawChangedRows<u16>(screen);
    }
    if (SDL_MUSTLOCK(screen))
    {
        SDL_UnlockSurface(screen);
    }
}

bool CSdlDisplay::Prepare(SDL_Surface* screen)
{
    const int bytes = screen->format->BytesPerPixel;
    if (bytes != 2 && bytes != 4)
    {
        return false;
    }
    // A new format needs a new colour table and a full redraw; an empty table covers the first
    // flip.
    if (screen->format->format != m_coloursFormat || m_colours.empty())
    {
        BuildColours(screen);
        m_redrawAll = true;
    }
    if (screen == m_screen && screen->w == m_screenWidth && screen->h == m_screenHeight)
    {
        return true;
    }
    m_screen = screen;
    m_screenWidth = screen->w;
    m_screenHeight = screen->h;
    m_redrawAll = true;
    const SDisplayViewport view = ViewFor(m_screenWidth, m_screenHeight);
    m_viewport = view;
    // Windowed, the surface is stretched over the whole window; full screen,
    // over the logical size at the viewport's scale.
    const double stepX = m_fullScreen ? static_cast<double>(view.scale) * m_width / m_surfaceWidth
                                      : static_cast<double>(view.width) / m_surfaceWidth;
    const double stepY = m_fullScreen ? static_cast<double>(view.scale) * m_height / m_surfaceHeight
                                      : static_cast<double>(view.height) / m_surfaceHeight;
    // Each output column and row gets its source. For example, a 320-wide surface in a 640-wide
    // window has step 2, so column 5 takes source 2.
    m_columns.resize(static_cast<size_t>(view.width));
    for (int x = 0; x < view.width; ++x)
    {
        m_columns[static_cast<size_t>(x)] = SourceIndex(x, stepX, m_surfaceWidth);
    }
    m_rows.resize(static_cast<size_t>(view.height));
    for (int y = 0; y < view.height; ++y)
    {
        m_rows[static_cast<size_t>(y)] = SourceIndex(y, stepY, m_surfaceHeight);
    }
    return true;
}

void CSdlDisplay::BuildColours(SDL_Surface* screen)
{
    const SDL_PixelFormat* format = screen->format;
    m_colours = MakeColourTable(*format);
    m_coloursFormat = format->format;
    // Set only for 32-bit 0x00RRGGBB pixels with no alpha or alpha in the top byte, which is the
    // layout WidenRowToXrgb writes.
    m_xrgb = format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u &&
             format->Bmask == 0x000000FFu && (format->Amask == 0 || format->Amask == 0xFF000000u);
    m_xrgbAlpha = format->Amask;
}

template <typename TPixel> void CSdlDisplay::DrawChangedRows(SDL_Surface* screen)
{
    auto* pixels = static_cast<TPixel*>(screen->pixels);
    if (pixels == nullptr)
    {
        return;
    }
    const size_t width = static_cast<size_t>(m_surfaceWidth);
    // The first pass copies each surface row that differs from m_shown, or every row on a full
    // redraw, into m_shown and marks it.
    m_changed.assign(static_cast<size_t>(m_surfaceHeight), 0);
    bool any = false;
    for (size_t y = 0; y < m_changed.size(); ++y)
    {
        const u16* row = m_surface.data() + y * width;
        u16* shown = m_shown.data() + y * width;
        if (m_redrawAll || std::memcmp(row, shown, width * sizeof(u16)) != 0)
        {
            std::memcpy(shown, row, width * sizeof(u16));
            m_changed[y] = 1;
            any = true;
        }
    }
    if (!any)
    {
        return;  // the window already shows this picture
    }
    const size_t pitch = static_cast<size_t>(screen->pitch) / sizeof(TPixel);
    const SDisplayViewport& view = m_viewport;
    const u32* colours = m_colours.data();
    if (m_redrawAll)
    {
        // Bars (and anything outside the viewport) black.
        const auto black = static_cast<TPixel>(colours[0]);
        for (int y = 0; y < m_screenHeight; ++y)
        {
            std::fill_n(pixels + static_cast<size_t>(y) * pitch, m_screenWidth, black);
        }
    }
    // Equal widths mean one source pixel per output pixel, so the column map is skipped.
    const bool sameWidth = view.width == m_surfaceWidth;
    const size_t outBytes = static_cast<size_t>(view.width) * sizeof(TPixel);
    std::vector<SDL_Rect> bands;
    int previousSource = -1;
    const TPixel* previous = nullptr;
    for (int y = 0; y < view.height; ++y)
    {
        // Source rows rise with y, so output rows sharing a source are neighbours and the previous
        // row can be copied.
        const int source = m_rows[static_cast<size_t>(y)];
        if (m_changed[static_cast<size_t>(source)] == 0)
        {
            continue;
        }
        TPixel* out = pixels + static_cast<size_t>(view.y + y) * pitch + view.x;
        if (source == previousSource && previous != nullptr)
        {
            std::memcpy(out, previous, outBytes);  // a row the scale repeats
        }
        else
        {
            const u16* in = m_surface.data() + static_cast<size_t>(source) * width;
            if (sameWidth && m_xrgb)
            {
                // m_xrgb needs 4-byte pixels, so out really holds u32.
                WidenRowToXrgb(in, view.width, m_xrgbAlpha, reinterpret_cast<u32*>(out));
            }
            else if (sameWidth)
            {
                for (int x = 0; x < view.width; ++x)
                {
                    out[x] = static_cast<TPixel>(colours[in[x]]);
                }
            }
            else
            {
                const int* columns = m_columns.data();
                for (int x = 0; x < view.width; ++x)
                {
                    out[x] = static_cast<TPixel>(colours[in[columns[x]]]);
                }
            }
        }
        previousSource = source;
        previous = out;
        // Neighbouring drawn rows join one rectangle, so rows 10 to 12 give y 10 and height 3.
        if (!bands.empty() && bands.back().y + bands.back().h == view.y + y)
        {
            ++bands.back().h;
        }
        else
        {
            bands.push_back(SDL_Rect{view.x, view.y + y, view.width, 1});
        }
    }
    int updated = 0;
    if (m_redrawAll)
    {
        updated = SDL_UpdateWindowSurface(m_window.get());
    }
    else if (!bands.empty())
    {
        updated = SDL_UpdateWindowSurfaceRects(m_window.get(), bands.data(), static_cast<int>(bands.size()));
    }
    // m_shown already holds this frame: a picture the window did not take is
    // drawn whole at the next flip.
    m_redrawAll = updated != 0;
}
