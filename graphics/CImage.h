// The engine's drawable picture: 8-bit palette indices, a palette of 16-bit
// colours, a blend mode and a hit flash.
#pragma once

#include "engine/CHeap.h"

class CPolyRenderer;

// Where images draw: the frame buffer (304 x 336, stride 304), its pixel
// depth (16 or 12) and the polygon renderer for rotated drawing.
struct SDrawTarget
{
    u16* frame = nullptr;
    u8 depth = 16;
    CPolyRenderer* renderer = nullptr;
};
// The engine's frame buffer, depth and renderer (an empty target without an engine).
SDrawTarget DrawTargetOf(const CEngine* engine);
// The current screen's view origin (the camera position), (0, 0) without one.
void ViewOriginOf(const CEngine* engine, i32* x, i32* y);

// 256 white colours for the white phases of a hit flash.
extern const u16 kWhitePalette[256];

class CImage : public CHeapObject
{
public:
    enum Flag : u8
    {
        kOwnsPalette = 1,
        kOwnsPixels = 2
    };
    enum DrawMode : u8
    {
        kDrawNormal = 0,
        kDrawShadow = 1,
        kDrawDirect = 2
    };

    explicit CImage(CEngine* engine) : engine(engine) {}
    virtual ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Uses the shared palette p unless the image owns one.
    void SetPalettePtr(const u16* p);
    // Makes an owned copy of n colours; false when the heap is full.
    bool SetPalette(u32 n, const u16* colours);
    // Adopts p (from the engine heap) as owned pixels.
    void SetPixels(u8* p);
    // Frees an owned palette and uses p in its place.
    void DropPalette(const u16* p);
    // The palette for this frame; steps the hit flash.
    const u16* GetPalette();
    void StartFlash(u8 toggles, u8 period)
    {
        flashToggles = toggles;
        flashPeriod = period;
        flashCountdown = period;
    }

    // x, y: the centre in frame-buffer pixels (top-left for the direct mode);
    // angle one byte a turn; scale 8.8.
    void Draw(i32 x, i32 y, i32 angle, i32 scale, int drawMode);
    void DrawTo(const SDrawTarget& target, i32 x, i32 y, i32 angle, i32 scale, int drawMode);

    const u8* pixels = nullptr;
    const u16* palette = nullptr;
    u8 blend = 0;
    u8 flashCountdown = 0;
    u8 flashToggles = 0;
    u8 flashPeriod = 0;
    u8 width = 0;
    u8 height = 0;
    CEngine* engine;
    u8 flags = 0;
    u16 paletteCapacity = 0;  // a 256-colour palette must fit

protected:
    void CopyImageFrom(const CImage& other);

private:
    void DrawDirect(const SDrawTarget& target, i32 x, i32 y);
    void DrawStraight(const SDrawTarget& target, i32 x, i32 y, int drawMode);
    void DrawRotated(const SDrawTarget& target, i32 x, i32 y, i32 angle, i32 scale, int drawMode);
    void FreePalette();
};
