// Drawing the frame buffer's view onto a window's back buffer or the full
// screen, and mapping pointer positions back to frame-buffer pixels.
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

// Stretches the source rectangle of a dibWidth x dibHeight picture to the
// rectangle ((dstX + 16) x zoom, dstY x zoom, dstWidth x zoom, dstHeight x zoom)
// of the target (nearest pixel), clipped to the target.
void PresentWindowed(const u16* pixels, int dibWidth, int dibHeight, int srcX, int srcY, int srcWidth,
                     int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight, u32 zoom, u16* target,
                     int targetWidth, int targetHeight, int targetPitch);

// Doubles the 288 x 320 view of the frame buffer onto the surface, centred by
// width and height (left = surfaceWidth / 2 - width, top = surfaceHeight / 2
// - height, at least 0). The rest of the surface is left as it is.
void ComposeFullScreen(const u16* frameBuffer, int width, int height, u16* surface, int surfaceWidth,
                       int surfaceHeight, int surfacePitch);
