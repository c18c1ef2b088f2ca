// A window (or the full screen) that shows 16-bit RGB565 pixels.
#pragma once

#include "engine/Types.h"

enum class LockResult
{
    kOk,
    kLost,    // the pixels were lost (device reset): restore, then lock again
    kFailed,  // any other failure
};

class CDisplay
{
public:
    virtual ~CDisplay() = default;
    // Creates the window: width x height client pixels, or full screen with a
    // logical size of width x height (scaled to the screen, nearest pixel, bars at the sides).
    virtual bool Open(const char* title, int width, int height, bool fullScreen) = 0;
    // Creates the surface of width x height pixels that Lock gives.
    virtual bool CreateSurface(int width, int height) = 0;
    // New client size (windowed); the surface is made again at that size.
    virtual bool Resize(int width, int height) = 0;
    virtual void Close() = 0;

    virtual LockResult Lock(u16** pixels, int* pitch) = 0;  // pitch in pixels
    virtual bool Restore() = 0;
    virtual void Unlock() = 0;
    // Shows the surface on the screen.
    virtual void Flip() = 0;
    // The window's picture is to be drawn again: the next Flip shows the
    // whole surface, though it may not have changed since the last.
    virtual void Invalidate() = 0;
};
