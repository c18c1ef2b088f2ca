/*
 * Keeps 512 stars as three parallel arrays of 24.8 values (x and y from the buffer centre, and
 * depth), then moves them and draws them straight into a 16-bit frame buffer in one of two passes.
 * Each pass shifts the moving stars by the camera change since the last call, projects them from
 * their depth and lowers the depth. It then reseeds any star that has run out or left the buffer,
 * and draws it: UpdateStreaks as a ramp-coloured line, UpdateSprites as a sprite frame. Both
 * passes share the arrays and the remembered camera, so if the second pass of a frame sees the
 * same camera, it shifts nothing. The sprite is built on the first sprite pass; after that
 * UseStarRecord has no effect.
 */
#include "game/CStarField.h"

#include "engine/CEngine.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/CSprite.h"

namespace
{
// Streak colours in RGB444, nearest the viewer's end first.
constexpr u16 kRamp444[CStarField::kRampSize] = {0x458, 0x569, 0x67A, 0x78B, 0x89C, 0x9AD, 0xABE,
                                                 0xBCF, 0xCDF, 0xDEF, 0xEFF, 0xFFF, 0xFFF, 0xFFF,
                                                 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF, 0xFFF};
constexpr u32 kArrayBytes = CStarField::kStarCount * sizeof(i32);

// Widens RGB444 to RGB565 by moving each channel into the top bits of its field: 15 becomes red 30
// of 31, green 60 of 63 and blue 30 of 31.
u16 To565(u16 c)
{
    const u16 r = (c >> 8) & 15, g = (c >> 4) & 15, b = c & 15;
    return static_cast<u16>((r << 12) | (g << 7) | (b << 1));
}

i32 Abs(i32 v)
{
    return v < 0 ? -v : v;
}
}  // namespace

CStarField::CStarField(CEngine* engine, i16 starFrameSet, u8 starBank)
    : m_engine(engine), m_starFrameSet(starFrameSet), m_starBank(starBank)
{
    const bool is565 = engine && engine->bitsPerPixel == 16;
    for (int i = 0; i < kRampSize; ++i)
        m_ramp[i] = is565 ? To565(kRamp444[i]) : kRamp444[i];
    m_x = static_cast<i32*>(CountedAlloc(kArrayBytes));
    m_y = static_cast<i32*>(CountedAlloc(kArrayBytes));
    m_depth = static_cast<i32*>(CountedAlloc(kArrayBytes));
    // If any array failed to allocate or there is no engine, no star is seeded and neither pass
    // moves any.
    if (!HasStars() || !engine)
        return;
    for (int i = 0; i < kStarCount; ++i)
        NewStar(i, 0xFF);
}

void CStarField::UseStarRecord(CByteCursor record)
{
    const i16 frameSet = ReadS16(record);
    ReadU8(record);  // the record's flags
    const u8 bank = ReadU8(record);
    // All three reads run first, so overrun covers the whole record; once MakeSprite has run, the
    // picture stays fixed.
    if (record.overrun || m_spriteTried)
        return;
    m_starFrameSet = frameSet;
    m_starBank = bank;
}

CStarField::~CStarField()
{
    CountedFree(m_x);
    CountedFree(m_y);
    CountedFree(m_depth);
    delete m_sprite;
}

int CStarField::MovingCount(i32 weight)
{
    // Only the low 16 bits count, capped at the star count: 0x10005 moves 5 stars, 0x0300 moves
    // 512.
    const int n = static_cast<int>(static_cast<u32>(weight) & 0xFFFF);
    return n > kStarCount ? kStarCount : n;
}

void CStarField::NewStar(int i, u32 yMask)
{
    // Three draws from stream A, in the order x, y, depth.
    const u32 r1 = m_engine->Random();
    const u32 r2 = m_engine->Random();
    const u32 r3 = m_engine->Random();
    // x spans -152..103 pixels; with yMask 0xFF y spans -168..87, and 0x1FF widens it to
    // -168..343. Depth starts at 1280..2048.
    m_x[i] = (static_cast<i32>(r1 & 0xFF) - kWidth / 2) * 256;
    m_y[i] = (static_cast<i32>(r2 & yMask) - kHeight / 2) * 256;
    m_depth[i] = (static_cast<i32>(r3 & 3) + 5) * 256;
}

void CStarField::Follow(int i, i32 ddx, i32 ddy)
{
    // The camera change arrives negated and already in 24.8, so a view moving one pixel right
    // moves every star 256 left.
    m_x[i] = WrapAdd(m_x[i], ddx);
    m_y[i] = WrapAdd(m_y[i], ddy);
}

bool CStarField::IsSpent(i32 depth, i32 px, i32 py)
{
    const i32 sx = Sar(px, 8), sy = Sar(py, 8);
    // The bounds are inclusive, so a pixel at +152 or +168 passes here, though DrawStreak then
    // rejects it as off the buffer.
    return depth < 256 || sx < -kWidth / 2 || sx > kWidth / 2 || sy < -kHeight / 2 || sy > kHeight / 2;
}

void CStarField::UpdateStreaks(i32 cameraX, i32 cameraY, u16* frameBuffer, i32 weight)
{
    const int n = HasStars() && m_engine ? MovingCount(weight) : 0;
    const i32 ddx = Shl(WrapSub(m_prevCameraX, cameraX), 8);
    const i32 ddy = Shl(WrapSub(m_prevCameraY, cameraY), 8);
    for (int i = 0; i < n; ++i)
    {
        Follow(i, ddx, ddy);
        const i32 x = m_x[i], y = m_y[i];
        const i32 a = Sar(x, 9) - 100, b = Sar(y, 9) - 100;
        // The head projects with the reciprocal of depth+768 and the tail with that of depth+256,
        // which is what separates a streak's two ends.
        const i32 k1 = Recip(WrapAdd(m_depth[i], 768)), k2 = Recip(WrapAdd(m_depth[i], 256));
        i32 hx = WrapSub(x, WrapMul(k1, a)), hy = WrapSub(y, WrapMul(k1, b));
        i32 tx = WrapSub(x, WrapMul(k2, a)), ty = WrapSub(y, WrapMul(k2, b));
        // Depth falls by 256 a frame: a star seeded at 1280 is spent on its fifth update, one at
        // 2048 on its eighth.
        m_depth[i] = WrapSub(m_depth[i], 256);
        if (IsSpent(m_depth[i], hx, hy))
        {
            // A reseeded star draws as a single pixel of ramp colour 0 at its new place.
            NewStar(i, 0x1FF);
            hx = tx = m_x[i];
            hy = ty = m_y[i];
        }
        DrawStreak(frameBuffer, Sar(hx, 8) + kWidth / 2, Sar(hy, 8) + kHeight / 2, Sar(tx, 8) + kWidth / 2,
                   Sar(ty, 8) + kHeight / 2);
    }
    m_prevCameraX = cameraX;
    m_prevCameraY = cameraY;
}

// A Bresenham line from the left end, which takes ramp colour 0; pixels past
// the ramp's end keep its last colour (the whitest).
void CStarField::DrawStreak(u16* frameBuffer, i32 x0, i32 y0, i32 x1, i32 y1) const
{
    const auto inside = [](i32 x, i32 y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; };
    if (!frameBuffer || !inside(x0, y0) || !inside(x1, y1))
        return;
    if (x1 < x0)
    {
        i32 t = x0;
        x0 = x1;
        x1 = t;
        t = y0;
        y0 = y1;
        y1 = t;
    }
    const i32 dx = x1 - x0, dy = Abs(y1 - y0);
    const i32 stepY = y1 < y0 ? -1 : 1;
    const bool xMajor = dx >= dy;
    const i32 longer = xMajor ? dx : dy, shorter = xMajor ? dy : dx;
    i32 x = x0, y = y0, error = 0;
    // Plots longer+1 pixels. From (0,0) to (4,2) the error reaches 8 on the second and fourth
    // steps, giving (0,0), (1,0), (2,1), (3,1), (4,2). Both ends are inside the buffer, so every
    // pixel between them is too.
    for (i32 k = 0; k <= longer; ++k)
    {
        frameBuffer[y * kWidth + x] = m_ramp[k < kRampSize ? k : kRampSize - 1];
        if (xMajor)
            ++x;
        else
            y += stepY;
        error += 2 * shorter;
        if (error > longer)
        {
            if (xMajor)
                y += stepY;
            else
                ++x;
            error -= 2 * longer;
        }
    }
}

void CStarField::MakeSprite()
{
    // Set first so that a failed lookup or allocation is not retried every frame.
    m_spriteTried = true;
    SFrameSet set;
    if (!m_engine || !LookupFrameSet(m_engine, m_starFrameSet, m_starBank, &set))
        return;
    m_sprite = new (m_engine) CSprite(m_engine);
    if (!m_sprite)
        return;
    m_sprite->SetFrameSet(set, m_starFrameSet);
    // Integer division: 7 frames give a scale and offset of 256, and an empty set gives 0.
    m_frameScale = m_frameOffset = m_sprite->FrameCount() * 256 / 7;
}

void CStarField::UpdateSprites(i32 cameraX, i32 cameraY, u16* frameBuffer, i32 weight)
{
    if (!m_spriteTried)
        MakeSprite();
    const int n = HasStars() && m_engine ? MovingCount(weight) : 0;
    const i32 ddx = Shl(WrapSub(m_prevCameraX, cameraX), 8);
    const i32 ddy = Shl(WrapSub(m_prevCameraY, cameraY), 8);
    for (int i = 0; i < n; ++i)
    {
        Follow(i, ddx, ddy);
        const i32 k = Recip(WrapAdd(m_depth[i], 768));
        i32 px = WrapSub(m_x[i], WrapMul(Sar(m_x[i], 9), k));
        i32 py = WrapSub(m_y[i], WrapMul(Sar(m_y[i], 9), k));
        // Depth falls by only 64 a frame, so sprite stars last four times as long as streaks.
        m_depth[i] = WrapSub(m_depth[i], 64);
        if (IsSpent(m_depth[i], px, py))
        {
            NewStar(i, 0xFF);
            px = m_x[i];
            py = m_y[i];
        }
        // Stars still move when there is no sprite or no buffer to draw on.
        if (!m_sprite || !frameBuffer)
            continue;
        // Nearer stars show later frames; DrawFrameTo16 clamps the frame to
        // the set and rejects a sprite that does not fit whole.
        const i32 step = Sar(WrapAdd(Sar(WrapMul(m_depth[i], m_frameScale), 8), m_frameOffset), 8);
        const int frame = m_sprite->FrameCount() - step + 1;
        m_sprite->DrawFrameTo16(kWidth / 2 + Sar(px, 8), kHeight / 2 + Sar(py, 8), frame, frameBuffer, kWidth,
                                kWidth, kHeight);
    }
    m_prevCameraX = cameraX;
    m_prevCameraY = cameraY;
}
