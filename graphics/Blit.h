// The innermost drawing routines: 8 x 8 background tiles and rows of 8-bit
// sprite pixels written into the 304-pixel-wide RGB565 frame buffer through a
// palette, in one of six blend modes or as a shadow.
//
// The routines do no clipping: callers clip (horizontally in steps of 8) and
// rely on the frame buffer's 8-pixel margin to absorb the overshoot.
#pragma once

#include "engine/Types.h"

constexpr int kFrameStride = 304;  // frame-buffer row stride in pixels
constexpr int kFrameWidth = 304;
constexpr int kFrameHeight = 336;

// BlendMode values shared by tiles, images, text boxes and animation scripts.
enum BlendMode : u8
{
    kBlendCopy = 0,
    kBlend75 = 1,   // three quarters source
    kBlend50 = 2,   // half
    kBlend25 = 3,   // one quarter source
    kBlendAdd = 4,  // fields capped at 31
    kBlendSub = 5,  // destination minus source, floored at 0
    kBlendCount = 6,
};

// One 8 x 8 tile of 4-bit pixels (low nibble left) with its top-left at dst.
// Returns dst eight rows down.
using TileBlitter = u16* (*)(u16* dst, const u8* tile, const u16* palette);
// `rows` rows of `groups` x 8 pixels; the source advances by the drawn width
// plus `srcSkip` per row, the destination by one frame-buffer row.
using SpriteBlitter = void (*)(u16* dst, const u8* src, const u16* palette, int rows, int groups,
                               int srcSkip);

u16* DrawTileCopy(u16* dst, const u8* tile, const u16* palette);
u16* DrawTileBlend75(u16* dst, const u8* tile, const u16* palette);
u16* DrawTileBlend50(u16* dst, const u8* tile, const u16* palette);
u16* DrawTileBlend25(u16* dst, const u8* tile, const u16* palette);
u16* DrawTileAdd(u16* dst, const u8* tile, const u16* palette);
u16* DrawTileSub(u16* dst, const u8* tile, const u16* palette);
u16* DrawTileCopyT(u16* dst, const u8* tile, const u16* palette);
u16* DrawTileBlend75T(u16* dst, const u8* tile, const u16* palette);
u16* DrawTileBlend50T(u16* dst, const u8* tile, const u16* palette);
u16* DrawTileBlend25T(u16* dst, const u8* tile, const u16* palette);
u16* DrawTileAddT(u16* dst, const u8* tile, const u16* palette);
u16* DrawTileSubT(u16* dst, const u8* tile, const u16* palette);
// Transparent mode-0 tile of a layer that draws tile 0: draws nothing.
u16* DrawTileNone(u16* dst, const u8* tile, const u16* palette, u16 fillColour);

void DrawSpriteCopy(u16* dst, const u8* src, const u16* palette, int rows, int groups, int srcSkip);
void DrawSpriteBlend75(u16* dst, const u8* src, const u16* palette, int rows, int groups, int srcSkip);
void DrawSpriteBlend50(u16* dst, const u8* src, const u16* palette, int rows, int groups, int srcSkip);
void DrawSpriteBlend25(u16* dst, const u8* src, const u16* palette, int rows, int groups, int srcSkip);
void DrawSpriteAdd(u16* dst, const u8* src, const u16* palette, int rows, int groups, int srcSkip);
void DrawSpriteSub(u16* dst, const u8* src, const u16* palette, int rows, int groups, int srcSkip);
// Darkens the destination to three quarters where the index is not 0; the
// palette is not read.
void DrawSpriteShadow(u16* dst, const u8* src, const u16* palette, int rows, int groups, int srcSkip);

// Routine for a tile: by pixel depth (16 or 12), the tile's transparency bit
// and the blend mode. Null for a blend outside 0..5. At depth 12 only the
// opaque copy draws; every other entry is an empty routine. The copies may
// come back as their SIMD twins (TileCopySimd.h), which draw the same.
TileBlitter SelectTileBlitter(u8 depth, bool transparent, u8 blend);
// Routine for sprite rows: draw mode 1 is the shadow, otherwise the blend
// mode picks it. Null for a blend outside 0..5. At depth 12 every entry is
// an empty routine.
SpriteBlitter SelectSpriteBlitter(u8 depth, u8 drawMode, u8 blend);

// Field arithmetic of one pixel (RGB565 taken as three 5-bit fields, bit 5
// written 0), shared with the other writers of blended pixels.
u16 BlendPixel(u8 blend, u16 source, u16 dest);
inline u16 ShadowPixel(u16 d)
{
    const u32 r = ((d >> 11) * 3) >> 2, g = (((d >> 6) & 31) * 3) >> 2, b = ((d & 31) * 3) >> 2;
    return static_cast<u16>((r << 11) | (g << 6) | b);
}
