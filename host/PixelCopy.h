// The pixel copies the presenters run: the frame buffer's view stretched
// onto a window's back buffer or doubled onto the full screen, and where the
// view lies there, which maps pointer positions back to frame-buffer pixels.
#pragma once

#include "engine/Types.h"

constexpr int kFrameBufferWidth = 304;
constexpr int kFrameBufferHeight = 336;
constexpr int kViewWidth = 288;
constexpr int kViewHeight = 320;
constexpr int kViewOffset = 8;  // the view starts 8 pixels in, on both axes
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Where the view lies on a window or screen: its top-left corner there and
// the size of one view pixel.
struct SViewPlacement
{
    i32 left = 0;
    i32 top = 0;
    i32 scale = 1;

    // The frame-buffer pixel under (x, y); false (and nothing stored) outside the view.
    bool ToFrameBuffer(i32 x, i32 y, i32* fx, i32* fy) const;
    // The same, with a point outside the view taken to its nearest edge pixel.
    void ToFrameBufferClamped(i32 x, i32 y, i32* fx, i32* fy) const;
};

// A window of 320 x zoom pixels square: the view 16 x zoom pixels from the left.
SViewPlacement WindowedPlacement(u32 zoom);
// The view doubled and centred on the full screen: (224, 64) on 1024 x 768.
SViewPlacement FullScreenPlacement(int surfaceWidth, int surfaceHeight, int width, int height);

struct SPixelRect
{
    int x = 0, y = 0, width = 0, height = 0;
};

// What the windowed stretch copies where.
struct SWindowedCopy
{
    const u16* pixels = nullptr;  // the picture, dibWidth x dibHeight, its rows back to back
    int dibWidth = 0, dibHeight = 0;
    SPixelRect source;  // the part of the picture taken
    SPixelRect dest;    // where it goes, in pixels before the zoom
    u32 zoom = 1;
    u16* target = nullptr;  // targetWidth x targetHeight, targetPitch pixels from row to row
    int targetWidth = 0, targetHeight = 0, targetPitch = 0;
};

// Stretches the source rectangle of the picture to the rectangle
// ((dest.x + 16) x zoom, dest.y x zoom, dest.width x zoom, dest.height x zoom)
// of the target (nearest pixel), clipped to the target.
void PresentWindowed(const SWindowedCopy& copy);

// Doubles the 288 x 320 view of the frame buffer onto the surface, centred by
// width and height (left = surfaceWidth / 2 - width, top = surfaceHeight / 2
// - height, at least 0). The rest of the surface is left as it is.
void ComposeFullScreen(const u16* frameBuffer, int width, int height, u16* surface, int surfaceWidth,
                       int surfaceHeight, int surfacePitch);
