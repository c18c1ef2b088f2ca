#include "graphics/CPolyRenderer.h"

#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/Blit.h"
#include "graphics/CImage.h"
#include "graphics/EngineAccess.h"

#include <algorithm>

namespace
{

inline i32 Ceil16(i32 v)
{
    return Sar(WrapAdd(v, 65535), 16);
}

// A 16.16 step of d per pixel row from the edge's height in pixels.
i32 EdgeStep(i32 d, i32 dyPixels, i32 rows)
{
    const i64 r = Recip(dyPixels);
    if (rows == 1)
        return static_cast<i32>(Sar64(Sar64(r, 2) * d, 14));
    return static_cast<i32>(static_cast<i64>(Sar(d, 16)) * r);
}

struct SEdge
{
    int cur = 0;
    i32 rows = 0;
    i32 x = 0, xStep = 0;
    i32 u = 0, uStep = 0, v = 0, vStep = 0;
};

// Moves the walker to its next edge with rows in it; false when it reaches
// the bottom vertex first.
bool NextEdge(SEdge& e, const SPolyVertex* vs, int n, int bottom, int dir)
{
    while (e.cur != bottom)
    {
        const SPolyVertex& a = vs[e.cur];
        e.cur = (e.cur + dir + n) % n;
        const SPolyVertex& b = vs[e.cur];
        const i32 y1 = Ceil16(a.y);
        e.rows = Ceil16(b.y) - y1;
        if (e.rows <= 0)
            continue;
        const i32 dy = Sar(WrapSub(b.y, a.y), 16);
        const i32 pre = WrapSub(Shl(y1, 16), a.y);
        e.xStep = EdgeStep(WrapSub(b.x, a.x), dy, e.rows);
        e.uStep = EdgeStep(WrapSub(b.u, a.u), dy, e.rows);
        e.vStep = EdgeStep(WrapSub(b.v, a.v), dy, e.rows);
        e.x = WrapAdd(a.x, MulShift(pre, e.xStep, 16));
        e.u = WrapAdd(a.u, MulShift(pre, e.uStep, 16));
        e.v = WrapAdd(a.v, MulShift(pre, e.vStep, 16));
        return true;
    }
    return false;
}

void Advance(SEdge& e)
{
    e.x = WrapAdd(e.x, e.xStep);
    e.u = WrapAdd(e.u, e.uStep);
    e.v = WrapAdd(e.v, e.vStep);
}

int TextureShift(int width)
{
    switch (width)
    {
    case 8:
        return 3;
    case 16:
        return 4;
    case 32:
        return 5;
    case 64:
        return 6;
    case 128:
        return 7;
    default:
        return 0;
    }
}

inline u16 Shadow444(u16 d)
{
    const u32 r = (((d >> 8) & 15) * 3) >> 2, g = (((d >> 4) & 15) * 3) >> 2, b = ((d & 15) * 3) >> 2;
    return static_cast<u16>((r << 8) | (g << 4) | b);
}

// A gradient truncated toward zero. A sliver a pixel wide can ask for more
// texels a pixel than 16.16 holds; converting that double to i32 would be
// undefined, so it is held at the format's ends.
i32 TruncateGradient(double g)
{
    constexpr double kMax = 2147483647.0, kMin = -2147483648.0;
    return g >= kMax ? 0x7FFFFFFF : g <= kMin ? static_cast<i32>(-0x7FFFFFFF - 1) : static_cast<i32>(g);
}

// Whether the reciprocal table holds 1 / d (d in -4096..4095).
bool InRecipRange(i64 d)
{
    return d >= -FixedMath::kRecipCount / 2 && d < FixedMath::kRecipCount / 2;
}

// The table cut below shortens t by less than |boundary - pa| <= |span|
// units of 1 / 65536, so it misses a coordinate that changes by delta along
// the edge by less than |span| x |delta| / 65536: under a pixel while that
// product is at most this.
constexpr i64 kTableCutReach = 65536;

// floor(n / d), d not 0.
i64 FloorDiv(i64 n, i64 d)
{
    const i64 q = n / d;
    return n % d != 0 && (n < 0) != (d < 0) ? q - 1 : q;
}

// The vertex where the edge from a to b crosses the boundary (a and b on
// either side of it, the edge's span along the cut axis within the table).
//
// Each coordinate is cut through the table where that is exact to the pixel:
// t = (boundary - pa) x (65536 / span), the coordinate ((65536 - t) x first
// + t x second) >> 16. The truncated reciprocal shortens t by up to
// (boundary - pa) / 65536 of the edge: on a long or steep edge that moves the
// cut by many pixels, and by a different amount from each end. There the
// coordinate is cut exactly, first + floor((boundary - pa) x (second -
// first) / span): the true crossing floored, as the blend's shift floors its
// own, and the same vertex whichever end the walk starts from, so two
// polygons sharing the edge meet on it.
SPolyVertex CutEdge(const SPolyVertex& a, const SPolyVertex& b, int axis, i32 boundary, bool texels)
{
    const i32 pa = axis == 0 ? a.x : a.y, pb = axis == 0 ? b.x : b.y;
    const i64 span = static_cast<i64>(pb) - pa;
    const i64 toBoundary = static_cast<i64>(boundary) - pa;
    // The crossing lies between the two vertices; the clamps only guard it.
    const i64 t = std::clamp<i64>(toBoundary * Recip(static_cast<i32>(span)), 0, 65536);
    const i64 reach = std::clamp(toBoundary, std::min<i64>(span, 0), std::max<i64>(span, 0));
    auto at = [&](i32 first, i32 second)
    {
        const i64 delta = static_cast<i64>(second) - first;
        if (std::abs(span) * std::abs(delta) <= kTableCutReach)
            return static_cast<i32>(Sar64((65536 - t) * first + t * second, 16));
        return static_cast<i32>(first + FloorDiv(reach * delta, span));
    };
    SPolyVertex c;
    c.x = axis == 0 ? boundary : at(a.x, b.x);
    c.y = axis == 1 ? boundary : at(a.y, b.y);
    if (texels)
    {
        c.u = at(a.u, b.u);
        c.v = at(a.v, b.v);
    }
    return c;
}

// One clip pass against a vertical (axis 0) or horizontal (axis 1) boundary;
// -1 when an edge to be cut spans more than the reciprocal table reaches.
int ClipPass(const SPolyVertex* in, int n, SPolyVertex* out, int axis, i32 boundary, i32 outBit, bool texels)
{
    int m = 0;
    for (int i = 0; i < n && m < CPolyRenderer::kMaxClipVertices - 1; ++i)
    {
        const SPolyVertex& a = in[i];
        const SPolyVertex& b = in[(i + 1) % n];
        const bool aIn = !(a.outcode & outBit), bIn = !(b.outcode & outBit);
        if (aIn)
            out[m++] = a;
        if (aIn == bIn)
            continue;
        const i64 span = axis == 0 ? static_cast<i64>(b.x) - a.x : static_cast<i64>(b.y) - a.y;
        if (!InRecipRange(span))
            return -1;
        SPolyVertex c = CutEdge(a, b, axis, boundary, texels);
        CPolyRenderer::SetOutcode(&c);
        // The vertex lies on this boundary: it is inside for this pass.
        c.outcode &= ~outBit;
        out[m++] = c;
    }
    return m;
}

// Each pass cuts the polygon the previous ones left; a polygon with an edge
// the table cannot cut is not drawn at all (0 vertices).
int ClipAll(const SPolyVertex* in, int n, SPolyVertex* out, bool texels)
{
    if (n < 3 || n > 11)
        return 0;
    SPolyVertex a[CPolyRenderer::kMaxClipVertices], b[CPolyRenderer::kMaxClipVertices];
    for (int i = 0; i < n; ++i)
        a[i] = in[i];
    n = ClipPass(a, n, b, 0, CPolyRenderer::kClipLeft, CPolyRenderer::kLeftOf, texels);
    if (n >= 0)
        n = ClipPass(b, n, a, 0, CPolyRenderer::kClipRight, CPolyRenderer::kRightOf, texels);
    if (n >= 0)
        n = ClipPass(a, n, b, 1, CPolyRenderer::kClipTop, CPolyRenderer::kAbove, texels);
    if (n >= 0)
        n = ClipPass(b, n, out, 1, CPolyRenderer::kClipBottom, CPolyRenderer::kBelow, texels);
    return n < 0 ? 0 : n;
}

// The topmost and bottommost vertices (the first of equals).
void FindTopBottom(const SPolyVertex* vs, int n, int* top, int* bottom)
{
    *top = *bottom = 0;
    for (int i = 1; i < n; ++i)
    {
        if (vs[i].y < vs[*top].y)
            *top = i;
        if (vs[i].y > vs[*bottom].y)
            *bottom = i;
    }
}

}  // namespace

void CPolyRenderer::RotateQuad(SPolyVertex* v, i32 angle, i32 hw, i32 hh)
{
    const i32 s = FixSin(angle), c = FixCos(angle);
    const i32 chw = WrapMul(c, hw), shh = WrapMul(s, hh), shw = WrapMul(s, hw), chh = WrapMul(c, hh);
    const i32 dx[4] = {WrapAdd(chw, shh), WrapSub(shh, chw), WrapNeg(WrapAdd(chw, shh)), WrapSub(chw, shh)};
    const i32 dy[4] = {WrapSub(shw, chh), WrapNeg(WrapAdd(chh, shw)), WrapSub(chh, shw), WrapAdd(chh, shw)};
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = WrapAdd(v[i].x, Sar(dx[i], 8));
        v[i].y = WrapAdd(v[i].y, Sar(dy[i], 8));
    }
}

bool CPolyRenderer::TexGradients(const SPolyVertex* v, i32* dudx, i32* dvdx)
{
    const i64 y12 = static_cast<i64>(v[1].y) - v[2].y, y02 = static_cast<i64>(v[0].y) - v[2].y;
    const i64 d = (static_cast<i64>(v[0].x) - v[2].x) * y12 - (static_cast<i64>(v[1].x) - v[2].x) * y02;
    if (d == 0)
        return false;
    const double du = static_cast<double>((static_cast<i64>(v[0].u) - v[2].u) * y12 -
                                          (static_cast<i64>(v[1].u) - v[2].u) * y02);
    const double dv = static_cast<double>((static_cast<i64>(v[0].v) - v[2].v) * y12 -
                                          (static_cast<i64>(v[1].v) - v[2].v) * y02);
    *dudx = TruncateGradient(du * 65536.0 / static_cast<double>(d));
    *dvdx = TruncateGradient(dv * 65536.0 / static_cast<double>(d));
    return true;
}

int CPolyRenderer::ClipTextured(const SPolyVertex* in, int n, SPolyVertex* out)
{
    return ClipAll(in, n, out, true);
}

int CPolyRenderer::ClipFlat(const SPolyVertex* in, int n, SPolyVertex* out)
{
    return ClipAll(in, n, out, false);
}

bool CPolyRenderer::FrontFacing(const SPolyVertex* v)
{
    const i64 cross = (static_cast<i64>(v[2].y) - v[1].y) * (static_cast<i64>(v[1].x) - v[0].x) -
                      (static_cast<i64>(v[1].y) - v[0].y) * (static_cast<i64>(v[2].x) - v[1].x);
    return cross < 0;
}

u8 CPolyRenderer::Depth() const
{
    return EngineDepth(engine);
}

void CPolyRenderer::FillTextured(const SPolyVertex* vs, int n, i32 dudx, i32 dvdx, CImage* image, int mode)
{
    if (!m_target || !image || !image->pixels || n < 3 || (mode != 0 && mode != 1))
        return;
    int top = 0, bottom = 0;
    FindTopBottom(vs, n, &top, &bottom);
    SEdge fwd, back;
    fwd.cur = back.cur = top;
    if (!NextEdge(fwd, vs, n, bottom, 1) || !NextEdge(back, vs, n, bottom, -1))
        return;
    const u16* pal = mode == 0 ? image->GetPalette() : nullptr;
    if (mode == 0 && !pal)
        return;
    const u8* texels = image->pixels;
    const int s = TextureShift(image->width);
    const i32 vMask = Shl(image->height - 1, s);
    const i32 last = image->width * image->height - 1;
    const bool deep = Depth() != 12;
    for (i32 y = Ceil16(vs[top].y);; ++y)
    {
        const i32 xl = Ceil16(fwd.x), xr = Ceil16(back.x);
        // The clip box keeps rows inside the frame buffer; this guards rounding.
        if (y >= 0 && y < kFrameHeight && last >= 0)
        {
            const i32 pre = WrapSub(Shl(xl, 16), fwd.x);
            i32 u = WrapAdd(fwd.u, MulShift(pre, dudx, 16)), v = WrapAdd(fwd.v, MulShift(pre, dvdx, 16));
            u16* row = m_target + y * kFrameStride;
            for (i32 x = xl; x < xr; ++x, u = WrapAdd(u, dudx), v = WrapAdd(v, dvdx))
            {
                if (x < 0 || x >= kFrameWidth)
                    continue;
                // Texel reads stay inside the image's pixel block.
                i32 index = (Sar(v, 16 - s) & vMask) + Sar(u, 16);
                index = index < 0 ? 0 : index > last ? last : index;
                const u8 t = texels[index];
                if (t == 0)
                    continue;
                row[x] = mode == 0 ? pal[t] : deep ? ShadowPixel(row[x]) : Shadow444(row[x]);
            }
        }
        Advance(fwd);
        Advance(back);
        if (--fwd.rows == 0 && !NextEdge(fwd, vs, n, bottom, 1))
            break;
        if (--back.rows == 0 && !NextEdge(back, vs, n, bottom, -1))
            break;
    }
}

void CPolyRenderer::FillFlat(const SPolyVertex* vs, int n, u16 colour)
{
    if (!m_target || n < 3)
        return;
    int top = 0, bottom = 0;
    FindTopBottom(vs, n, &top, &bottom);
    SEdge fwd, back;
    fwd.cur = back.cur = top;
    if (!NextEdge(fwd, vs, n, bottom, 1) || !NextEdge(back, vs, n, bottom, -1))
        return;
    for (i32 y = Ceil16(vs[top].y);; ++y)
    {
        // The clip box keeps rows inside the frame buffer; this guards rounding.
        if (y >= 0 && y < kFrameHeight)
        {
            const i32 xl = std::max<i32>(Ceil16(fwd.x), 0), xr = std::min<i32>(Ceil16(back.x), kFrameWidth);
            u16* row = m_target + y * kFrameStride;
            for (i32 x = xl; x < xr; ++x)
                row[x] = colour;
        }
        Advance(fwd);
        Advance(back);
        if (--fwd.rows == 0 && !NextEdge(fwd, vs, n, bottom, 1))
            break;
        if (--back.rows == 0 && !NextEdge(back, vs, n, bottom, -1))
            break;
    }
}
