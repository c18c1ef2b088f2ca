/*
 * Holds an 8-bit indexed picture with its palette and draws it into the frame buffer in one of
 * three ways, chosen by DrawTo. DrawDirect copies it unscaled with its top-left at (x, y).
 * DrawStraight hands a clipped, centred block to a sprite blitter, and DrawRotated builds a
 * rotated, scaled textured quad for the polygon renderer. The kOwnsPixels and kOwnsPalette flags
 * record which buffers the image frees, and SetPalette, SetPixels, DropPalette and CopyImageFrom
 * keep those flags in step with the pointers. GetPalette also advances the flash state on each
 * call and returns an all-white palette during odd phases.
 */
#include "graphics/CImage.h"

#include "engine/FixedOps.h"
#include "graphics/Blit.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/EngineAccess.h"

#include <cstring>

// GetPalette returns this table while the flash phase is odd, so every index draws white.
const u16 kWhitePalette[256] = {
#define W16                                                                                                  \
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  \
        0xFFFF, 0xFFFF, 0xFFFF
    W16, W16, W16, W16, W16, W16, W16, W16, W16,
    W16, W16, W16, W16, W16, W16, W16
#undef W16
};

// Gathers the frame buffer, colour depth and polygon renderer that the draw calls need.
SDrawTarget DrawTargetOf(const CEngine* engine)
{
    SDrawTarget t;
    t.frame = EngineFrameBuffer(engine);
    t.depth = EngineDepth(engine);
    t.renderer = EngineRenderer(engine);
    return t;
}

void ViewOriginOf(const CEngine* engine, i32* x, i32* y)
{
    EngineViewOrigin(engine, x, y);
}

namespace
{

// Owned palettes always hold 256 colours (the unused ones 0), so every 8-bit
// index the blitters read stays inside the block.
u16* AllocPaletteBlock()
{
    auto* block = static_cast<u16*>(EngineAlloc(256 * sizeof(u16)));
    if (block)
        std::memset(block, 0, 256 * sizeof(u16));
    return block;
}

}  // namespace

CImage::~CImage()
{
    FreePalette();
    if (flags & kOwnsPixels)
        EngineFree(const_cast<u8*>(pixels));
}

void CImage::FreePalette()
{
    // Only an owned block is freed. The pointer itself is not reset here; SetPalette and
    // DropPalette assign a new one afterwards.
    if (flags & kOwnsPalette)
        EngineFree(const_cast<u16*>(palette));
    flags &= ~kOwnsPalette;
    paletteCapacity = 0;
}

void CImage::SetPalettePtr(const u16* p)
{
    // While the image owns a palette block, a borrowed pointer is ignored; DropPalette must give
    // up ownership first.
    if (!(flags & kOwnsPalette))
        palette = p;
}

bool CImage::SetPalette(u32 n, const u16* colours)
{
    if (n > 256 || !colours)
        return false;
    // Every block holds 256 colours, but paletteCapacity records n, so a larger n than before gets
    // a fresh block (16 colours, then 32, for example). Colours past n keep what the block held,
    // which is 0 in a new block.
    if ((flags & kOwnsPalette) && paletteCapacity < n)
        FreePalette();
    if (!(flags & kOwnsPalette))
    {
        u16* block = AllocPaletteBlock();
        if (!block)
            return false;
        palette = block;
        paletteCapacity = static_cast<u16>(n);
        flags |= kOwnsPalette;
    }
    std::memcpy(const_cast<u16*>(palette), colours, n * 2);
    return true;
}

void CImage::SetPixels(u8* p)
{
    // Ownership of p is taken whatever p is. The old owned buffer is freed unless it is p itself,
    // which would otherwise be freed and still kept.
    if ((flags & kOwnsPixels) && pixels != p)
        EngineFree(const_cast<u8*>(pixels));
    pixels = p;
    flags |= kOwnsPixels;
}

void CImage::DropPalette(const u16* p)
{
    // A borrowed palette pointer is kept as it is; only an owned block is freed and replaced by p.
    if (flags & kOwnsPalette)
    {
        FreePalette();
        palette = p;
    }
    flags &= ~kOwnsPalette;
    paletteCapacity = 0;
}

void CImage::CopyImageFrom(const CImage& o)
{
    pixels = o.pixels;
    palette = o.palette;
    blend = o.blend;
    flashCountdown = o.flashCountdown;
    flashToggles = o.flashToggles;
    flashPeriod = o.flashPeriod;
    width = o.width;
    height = o.height;
    engine = o.engine;
    // Pixels stay with their owner; an owned palette is copied.
    flags = 0;
    paletteCapacity = 0;
    if (o.flags & kOwnsPalette)
    {
        palette = nullptr;
        u16* block = AllocPaletteBlock();
        if (block)
        {
            // Only paletteCapacity colours are copied; the rest of the new block stays 0.
            std::memcpy(block, o.palette, o.paletteCapacity * 2u);
            palette = block;
            paletteCapacity = o.paletteCapacity;
            flags = kOwnsPalette;
        }
    }
}

const u16* CImage::GetPalette()
{
    if (flashCountdown != 0)
    {
        // With no phases left the count stays 0 rather than wrapping to 255.
        if (--flashCountdown == 0 && flashToggles != 0 && --flashToggles != 0)
            flashCountdown = flashPeriod;
        if (flashToggles & 1)
            return kWhitePalette;
    }
    return palette;
}

void CImage::Draw(i32 x, i32 y, i32 angle, i32 scale, int drawMode)
{
    DrawTo(DrawTargetOf(engine), x, y, angle, scale, drawMode);
}

void CImage::DrawTo(const SDrawTarget& target, i32 x, i32 y, i32 angle, i32 scale, int drawMode)
{
    if (!target.frame || !pixels)
        return;
    // Direct drawing ignores angle, scale and blend.
    if (drawMode == kDrawDirect)
        return DrawDirect(target, x, y);
    // A blended image is always drawn straight, whatever angle and scale were asked for.
    if (blend != 0)
    {
        angle = 0;
        scale = 256;
    }
    // The angle counts modulo 256, so an angle of 256 draws unrotated.
    if ((angle & 255) == 0 && scale == 256)
        DrawStraight(target, x, y, drawMode);
    else
        DrawRotated(target, x, y, angle, scale, drawMode);
}

// The top-left at (x, y), index 0 transparent, through the flash palette;
// pixels outside the frame buffer are not written.
void CImage::DrawDirect(const SDrawTarget& target, i32 x, i32 y)
{
    const u16* pal = GetPalette();
    if (!pal)
        return;
    const i32 x0 = x < 0 ? 0 : x, x1 = x + width > kFrameWidth ? kFrameWidth : x + width;
    const i32 y0 = y < 0 ? 0 : y, y1 = y + height > kFrameHeight ? kFrameHeight : y + height;
    for (i32 row = y0; row < y1; ++row)
    {
        const u8* src = pixels + (row - y) * width;
        u16* dst = target.frame + row * kFrameStride;
        for (i32 col = x0; col < x1; ++col)
            if (src[col - x] != 0)
                dst[col] = pal[src[col - x]];
    }
}

void CImage::DrawStraight(const SDrawTarget& target, i32 x, i32 y, int drawMode)
{
    i32 top = y - height / 2, bottom = y + height / 2;
    i32 left = x - width / 2, right = x + width / 2;
    // The centred box is culled when it lies within or beyond the 8-pixel margins. For example,
    // height 20 and y = -3 give bottom 7, so nothing is drawn, and the flash state of a culled
    // image is not advanced.
    if (bottom < 8 || top >= kFrameHeight - 8 || right < 8 || left >= kFrameWidth - 8)
        return;
    const u8* src = pixels;
    if (top < 0)
    {
        src += -top * width;
        top = 0;
    }
    if (bottom > kFrameHeight)
        bottom = kFrameHeight;
    // Horizontal cuts go in steps of 8 and leave at least 8 pixels of margin.
    if (left < 0)
    {
        // Left -5 cuts 8 and starts at 3, while left -16 cuts 24 and starts at 8; the source skips
        // as many columns as were cut.
        const i32 cut = ((-left) & ~7) + 8;
        left += cut;
        src += cut;
    }
    if (right > kFrameWidth)
        right -= ((right - kFrameWidth) & ~7) + 8;
    // The blitter writes 8 pixels per group, so a width that is not a multiple of 8 loses its last
    // columns. Width 20, for example, draws 16 pixels and skips 4 per row.
    const i32 groups = (right - left) / 8;
    if (groups <= 0 || bottom <= top)
        return;
    const SpriteBlitter blit = SelectSpriteBlitter(target.depth, static_cast<u8>(drawMode), blend);
    const u16* pal = GetPalette();
    // Only the shadow mode may be drawn without a palette; a null blitter draws nothing.
    if (!blit || (!pal && drawMode != kDrawShadow))
        return;
    // The skip keeps source rows aligned whatever the width.
    blit(target.frame + top * kFrameStride + left, src, pal, bottom - top, groups, width - groups * 8);
}

void CImage::DrawRotated(const SDrawTarget& target, i32 x, i32 y, i32 angle, i32 scale, int drawMode)
{
    CPolyRenderer* renderer = target.renderer;
    // The renderer must be bound to this target's frame, or nothing is drawn.
    if (!renderer || renderer->GetTarget() != target.frame)
        return;
    SPolyVertex v[CPolyRenderer::kMaxClipVertices];
    // Texture corners in the order top-right, top-left, bottom-left, bottom-right; every vertex
    // starts at the centre (x, y) until RotateQuad places it.
    const i32 tex[4][2] = {{width, 0}, {0, 0}, {0, height}, {width, height}};
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = x;
        v[i].y = y;
        v[i].u = tex[i][0];
        v[i].v = tex[i][1];
    }
    // The half extents scale by scale/256, so width 64 at scale 512 gives a half width of 64.
    CPolyRenderer::RotateQuad(v, angle | 1, (width / 2 * scale) >> 8, (height / 2 * scale) >> 8);
    i32 common = ~0;
    for (int i = 0; i < 4; ++i)
    {
        CPolyRenderer::SetOutcode(&v[i]);
        // A bit left set in the common outcode means all four corners lie outside the same edge,
        // and the quad is skipped.
        common &= v[i].outcode;
    }
    i32 dudx = 0, dvdx = 0;
    if (common != 0 || !CPolyRenderer::TexGradients(v, &dudx, &dvdx))
        return;
    SPolyVertex clipped[CPolyRenderer::kMaxClipVertices];
    const bool inside = (v[0].outcode | v[1].outcode | v[2].outcode | v[3].outcode) == 0;
    // A quad wholly inside the frame skips clipping. Otherwise clipped holds the clipped polygon,
    // and fewer than 3 vertices leaves nothing to fill.
    const int n = inside ? 4 : CPolyRenderer::ClipTextured(v, 4, clipped);
    const SPolyVertex* src = inside ? v : clipped;
    if (n < 3)
        return;
    SPolyVertex fixed[CPolyRenderer::kMaxClipVertices];
    for (int i = 0; i < n; ++i)
    {
        // The renderer takes vertices in 16.16 fixed point.
        fixed[i].x = Shl(src[i].x, 16);
        fixed[i].y = Shl(src[i].y, 16);
        fixed[i].u = Shl(src[i].u, 16);
        fixed[i].v = Shl(src[i].v, 16);
    }
    renderer->FillTextured(fixed, n, dudx, dvdx, this, drawMode);
}
