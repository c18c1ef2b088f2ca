/*
 * Draws 8 x 8 four-bit tiles and rows of eight-bit sprite pixels into the frame buffer, turning
 * each index into a colour through a palette. Each blend mode is a small struct whose static Apply
 * maps (palette, index, old pixel) to the new pixel. TileBlit and SpriteBlit are templates over
 * that struct, and the exported Draw functions are their instances. SelectTileBlitter and
 * SelectSpriteBlitter pick an instance from constant tables indexed by depth, transparency and
 * blend, and BlendPixel runs the same arithmetic on one pixel.
 */
#include "graphics/Blit.h"

#include "graphics/TileCopySimd.h"

namespace
{

inline u32 Red(u32 c)
{
    // For a 16-bit pixel the shift alone leaves the five red bits, so no mask is needed.
    return c >> 11;
}
inline u32 Green(u32 c)
{
    // Green is read from bits 6 to 10, so bit 5 is dropped here and Pack writes it back as 0.
    return (c >> 6) & 31;
}
inline u32 Blue(u32 c)
{
    return c & 31;
}
inline u16 Pack(u32 r, u32 g, u32 b)
{
    return static_cast<u16>((r << 11) | (g << 6) | b);
}

// Per-pixel operations: (palette, index, destination) -> new destination.
struct OpCopy
{
    static u16 Apply(const u16* pal, u32 i, u16) { return pal[i]; }
};
// Weighted mean per field: (s*kWs + d*kWd) >> kShift, with the weights summing to 2^kShift. For
// Op75 with source red 20 and destination red 8: (20*3 + 8) >> 2 = 17. Results stay in 0..31, so
// Pack needs no masking.
template <u32 kWs, u32 kWd, int kShift> struct OpAverage
{
    static u16 Apply(const u16* pal, u32 i, u16 d)
    {
        const u32 s = pal[i];
        return Pack((Red(s) * kWs + Red(d) * kWd) >> kShift, (Green(s) * kWs + Green(d) * kWd) >> kShift,
                    (Blue(s) * kWs + Blue(d) * kWd) >> kShift);
    }
};
using Op75 = OpAverage<3, 1, 2>;
using Op50 = OpAverage<1, 1, 1>;
using Op25 = OpAverage<1, 3, 2>;
inline u32 AddField(u32 s, u32 d)
{
    // Saturates so a sum cannot spill into the next field: 20 + 15 gives 31, not 35.
    return s + d > 31 ? 31 : s + d;
}
// The unsigned difference is 32 or more exactly when d < s.
inline u32 SubField(u32 s, u32 d)
{
    // Example: d 12 and s 10 give 2; d 10 and s 12 wrap to a huge value and give 0.
    return d - s >= 32 ? 0 : d - s;
}
struct OpAdd
{
    static u16 Apply(const u16* pal, u32 i, u16 d)
    {
        const u32 s = pal[i];
        return Pack(AddField(Red(s), Red(d)), AddField(Green(s), Green(d)), AddField(Blue(s), Blue(d)));
    }
};
struct OpSub
{
    static u16 Apply(const u16* pal, u32 i, u16 d)
    {
        const u32 s = pal[i];
        return Pack(SubField(Red(s), Red(d)), SubField(Green(s), Green(d)), SubField(Blue(s), Blue(d)));
    }
};
struct OpShadow
{
    static u16 Apply(const u16*, u32, u16 d) { return ShadowPixel(d); }
};

template <class Op, bool kTransparent> inline void TilePixel(u16* dst, const u16* pal, u32 index)
{
    // kTransparent is a template constant, so opaque instances carry no index test and draw index
    // 0 with palette entry 0.
    if (kTransparent && index == 0)
        return;
    *dst = Op::Apply(pal, index, *dst);
}

template <class Op, bool kTransparent> u16* TileBlit(u16* dst, const u8* tile, const u16* pal)
{
    // Each tile row is 4 bytes holding 8 pixels, two per byte, and dst steps one frame row per
    // tile row.
    for (int row = 0; row < 8; ++row, dst += kFrameStride, tile += 4)
    {
        for (int i = 0; i < 4; ++i)
        {
            // The low nibble is the left pixel of each pair, the high nibble the right.
            TilePixel<Op, kTransparent>(dst + 2 * i, pal, tile[i] & 15u);
            TilePixel<Op, kTransparent>(dst + 2 * i + 1, pal, tile[i] >> 4);
        }
    }
    // dst is now eight rows below the start, the top-left of the tile beneath, so callers can
    // chain tiles down a column.
    return dst;
}

template <class Op>
void SpriteBlit(u16* dst, const u8* src, const u16* pal, int rows, int groups, int srcSkip)
{
    const int width = groups * 8;
    // The source advances width plus srcSkip bytes per row: groups 2 and srcSkip 4 step it 20
    // bytes.
    for (; rows > 0; --rows, src += width + srcSkip, dst += kFrameStride)
    {
        for (int x = 0; x < width; ++x)
        {
            const u32 index = src[x];
            // For sprites index 0 is always transparent, whatever the blend.
            if (index != 0)
                dst[x] = Op::Apply(pal, index, dst[x]);
        }
    }
}

u16* TileEmpty(u16* dst, const u8*, const u16*)
{
    // Advances like a real tile so a caller chaining tiles stays in step even when nothing is
    // drawn.
    return dst + 8 * kFrameStride;
}
void SpriteEmpty(u16*, const u8*, const u16*, int, int, int) {}

// Row 0 is opaque, row 1 transparent; the columns must stay in BlendMode order 0..5.
const TileBlitter kTiles16[2][kBlendCount] = {
    {DrawTileCopy, DrawTileBlend75, DrawTileBlend50, DrawTileBlend25, DrawTileAdd, DrawTileSub},
    {DrawTileCopyT, DrawTileBlend75T, DrawTileBlend50T, DrawTileBlend25T, DrawTileAddT, DrawTileSubT},
};
// A copy is format-blind, so it is the one tile routine that works at 12 bits.
const TileBlitter kTiles12[2][kBlendCount] = {
    {DrawTileCopy, TileEmpty, TileEmpty, TileEmpty, TileEmpty, TileEmpty},
    {TileEmpty, TileEmpty, TileEmpty, TileEmpty, TileEmpty, TileEmpty},
};
const SpriteBlitter kSprites16[kBlendCount] = {DrawSpriteCopy,    DrawSpriteBlend75, DrawSpriteBlend50,
                                               DrawSpriteBlend25, DrawSpriteAdd,     DrawSpriteSub};

}  // namespace

u16* DrawTileCopy(u16* d, const u8* t, const u16* p)
{
    return TileBlit<OpCopy, false>(d, t, p);
}
u16* DrawTileBlend75(u16* d, const u8* t, const u16* p)
{
    return TileBlit<Op75, false>(d, t, p);
}
u16* DrawTileBlend50(u16* d, const u8* t, const u16* p)
{
    return TileBlit<Op50, false>(d, t, p);
}
u16* DrawTileBlend25(u16* d, const u8* t, const u16* p)
{
    return TileBlit<Op25, false>(d, t, p);
}
u16* DrawTileAdd(u16* d, const u8* t, const u16* p)
{
    return TileBlit<OpAdd, false>(d, t, p);
}
u16* DrawTileSub(u16* d, const u8* t, const u16* p)
{
    return TileBlit<OpSub, false>(d, t, p);
}
u16* DrawTileCopyT(u16* d, const u8* t, const u16* p)
{
    return TileBlit<OpCopy, true>(d, t, p);
}
u16* DrawTileBlend75T(u16* d, const u8* t, const u16* p)
{
    return TileBlit<Op75, true>(d, t, p);
}
u16* DrawTileBlend50T(u16* d, const u8* t, const u16* p)
{
    return TileBlit<Op50, true>(d, t, p);
}
u16* DrawTileBlend25T(u16* d, const u8* t, const u16* p)
{
    return TileBlit<Op25, true>(d, t, p);
}
u16* DrawTileAddT(u16* d, const u8* t, const u16* p)
{
    return TileBlit<OpAdd, true>(d, t, p);
}
u16* DrawTileSubT(u16* d, const u8* t, const u16* p)
{
    return TileBlit<OpSub, true>(d, t, p);
}
u16* DrawTileNone(u16* d, const u8*, const u16*, u16)
{
    return d + 8 * kFrameStride;
}

void DrawSpriteCopy(u16* d, const u8* s, const u16* p, int r, int g, int k)
{
    SpriteBlit<OpCopy>(d, s, p, r, g, k);
}
void DrawSpriteBlend75(u16* d, const u8* s, const u16* p, int r, int g, int k)
{
    SpriteBlit<Op75>(d, s, p, r, g, k);
}
void DrawSpriteBlend50(u16* d, const u8* s, const u16* p, int r, int g, int k)
{
    SpriteBlit<Op50>(d, s, p, r, g, k);
}
void DrawSpriteBlend25(u16* d, const u8* s, const u16* p, int r, int g, int k)
{
    SpriteBlit<Op25>(d, s, p, r, g, k);
}
void DrawSpriteAdd(u16* d, const u8* s, const u16* p, int r, int g, int k)
{
    SpriteBlit<OpAdd>(d, s, p, r, g, k);
}
void DrawSpriteSub(u16* d, const u8* s, const u16* p, int r, int g, int k)
{
    SpriteBlit<OpSub>(d, s, p, r, g, k);
}
void DrawSpriteShadow(u16* d, const u8* s, const u16* p, int r, int g, int k)
{
    SpriteBlit<OpShadow>(d, s, p, r, g, k);
}

TileBlitter SelectTileBlitter(u8 depth, bool transparent, u8 blend)
{
    // Checking blend first keeps the table index in range; any depth other than 12 takes the
    // 16-bit tables.
    if (blend >= kBlendCount)
        return nullptr;
    const TileBlitter plain = (depth == 12 ? kTiles12 : kTiles16)[transparent ? 1 : 0][blend];
    // The copies, most of what a frame draws, have a twin that expands eight
    // pixels at a time where the processor can; it writes the same pixels.
    if (plain == DrawTileCopy || plain == DrawTileCopyT)
    {
        // A null result leaves the plain copy in use.
        if (TileBlitter wide = SimdTileCopy(transparent))
            return wide;
    }
    return plain;
}

SpriteBlitter SelectSpriteBlitter(u8 depth, u8 drawMode, u8 blend)
{
    // Draw mode 1 never indexes by blend, so it passes this check whatever blend holds.
    if (drawMode != 1 && blend >= kBlendCount)
        return nullptr;
    // Depth 12 yields the empty routine even for the shadow.
    if (depth == 12)
        return SpriteEmpty;
    return drawMode == 1 ? DrawSpriteShadow : kSprites16[blend];
}

u16 BlendPixel(u8 blend, u16 source, u16 dest)
{
    // Entry 1 holds the source so the Op structs, which fetch colours through a palette, can blend
    // a bare pixel.
    const u16 pal[2] = {0, source};
    switch (blend)
    {
    case kBlendCopy:
        // The source comes back as given, bit 5 included, unlike the modes that repack it.
        return source;
    case kBlend75:
        return Op75::Apply(pal, 1, dest);
    case kBlend50:
        return Op50::Apply(pal, 1, dest);
    case kBlend25:
        return Op25::Apply(pal, 1, dest);
    case kBlendAdd:
        return OpAdd::Apply(pal, 1, dest);
    case kBlendSub:
        return OpSub::Apply(pal, 1, dest);
    default:
        // An unknown blend leaves the destination unchanged.
        return dest;
    }
}
