// The software polygon rasteriser. Rotated and scaled sprites are drawn as
// textured quads through RotateQuad, the clipper and FillTextured; the level's
// vector model comes later.
#pragma once

#include "engine/Types.h"

class CImage;

// A vertex for filling and clipping. Before clipping x, y, u, v are whole
// pixels and texels; the fills take them in 16.16.
struct SPolyVertex
{
    i32 x = 0, y = 0, u = 0, v = 0;
    i32 outcode = 0;
};

class CPolyRenderer
{
public:
    // The clip box: x 8..296, y 8..328 inclusive.
    static constexpr i32 kClipLeft = 8, kClipRight = 296, kClipTop = 8, kClipBottom = 328;
    enum Outcode : i32
    {
        kAbove = 1,
        kBelow = 2,
        kLeftOf = 4,
        kRightOf = 8
    };
    // Clip lists hold a polygon of up to 11 vertices plus what clipping adds.
    static constexpr int kMaxClipVertices = 16;

    CEngine* engine = nullptr;  // first field: the engine object
    CPolyRenderer() = default;
    virtual ~CPolyRenderer() = default;
    CPolyRenderer(const CPolyRenderer&) = delete;
    CPolyRenderer& operator=(const CPolyRenderer&) = delete;

    void SetTarget(u16* frameBuffer) { m_target = frameBuffer; }
    u16* GetTarget() const { return m_target; }
    void FreeTextureSet() {}
    void LoadTextureSet(const u8* data) { (void)data; }  // null loads nothing

    // Turns four corners that all start at the centre by `angle` (256 steps a
    // turn) with half extents hw and hh: corner 0 goes to the top right,
    // 1 top left, 2 bottom left, 3 bottom right (at angle 0).
    static void RotateQuad(SPolyVertex* v, i32 angle, i32 halfWidth, i32 halfHeight);
    // Texture gradients per pixel (16.16) from the first three vertices;
    // false for a degenerate triangle.
    static bool TexGradients(const SPolyVertex* v, i32* dudx, i32* dvdx);
    static i32 OutcodeX(i32 x) { return x < kClipLeft ? kLeftOf : x >= kClipRight + 1 ? kRightOf : 0; }
    static i32 OutcodeY(i32 y) { return y < kClipTop ? kAbove : y >= kClipBottom + 1 ? kBelow : 0; }
    static void SetOutcode(SPolyVertex* v) { v->outcode = OutcodeX(v->x) | OutcodeY(v->y); }
    // Clips a polygon of n (<= 11) whole-pixel vertices, u and v interpolated,
    // against the box; returns the vertex count written to out (room for
    // kMaxClipVertices).
    static int ClipTextured(const SPolyVertex* in, int n, SPolyVertex* out);
    // Fills a convex polygon given in 16.16 with the image's texels (index 0
    // transparent): mode 0 through its palette (hit flash included), mode 1
    // as a shadow, any other mode nothing.
    void FillTextured(const SPolyVertex* v, int n, i32 dudx, i32 dvdx, CImage* image, int mode);

private:
    u8 Depth() const;

    u16* m_target = nullptr;
};
