#include "tools/demo/DemoScene.h"

#include <cmath>
#include <cstdio>

namespace
{
// Palette entries of the level palette the explosions are drawn in, dark to
// bright (0 is see-through).
constexpr u8 kSmoke = 1;
constexpr u8 kFlame = 2;
constexpr u8 kHot = 3;
constexpr u8 kWhite = 4;

// A frame-range command of an animation table.
constexpr u32 Range(u32 passes, u32 ticks, u32 first, u32 last)
{
    return passes << 24 | ticks << 16 | first << 8 | last;
}

// A square frame of side n, see-through.
class CCanvas
{
public:
    explicit CCanvas(int n) : m_n(n), m_pixels(static_cast<size_t>(n * n), 0) {}
    void Put(int x, int y, u8 index)
    {
        if (x >= 0 && y >= 0 && x < m_n && y < m_n)
            m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_n) + static_cast<size_t>(x)] = index;
    }
    // Every pixel whose centre lies within radius r of the frame's centre
    // (in doubled coordinates, so an even side has its centre between pixels).
    void Disc(int r, u8 index)
    {
        for (int y = 0; y < m_n; ++y)
            for (int x = 0; x < m_n; ++x)
            {
                const int dx = 2 * x + 1 - m_n, dy = 2 * y + 1 - m_n;
                if (dx * dx + dy * dy <= 4 * r * r)
                    Put(x, y, index);
            }
    }
    // Eight rays of the given length from the centre.
    void Star(int length, u8 index)
    {
        const int c = m_n / 2;
        for (int i = 0; i < length; ++i)
            for (const int sx : {-1, 0, 1})
                for (const int sy : {-1, 0, 1})
                    Put(c + sx * i, c + sy * i, index);
    }
    const std::vector<u8>& Pixels() const { return m_pixels; }

private:
    int m_n;
    std::vector<u8> m_pixels;
};

SFrameSetDesc Fireball()
{
    SFrameSetDesc set;
    set.width = set.height = 16;
    struct SRings
    {
        int outer, middle, core;
    };
    // The ball grows, then burns out to a ring of smoke.
    const SRings rings[] = {{2, 1, 0}, {4, 3, 1}, {6, 4, 2}, {7, 5, 0}, {7, 0, 0}};
    for (const SRings& r : rings)
    {
        CCanvas c(16);
        c.Disc(r.outer, r.core || r.middle ? kFlame : kSmoke);
        if (r.middle)
            c.Disc(r.middle, kHot);
        if (r.core)
            c.Disc(r.core, kWhite);
        set.frames.push_back(c.Pixels());
    }
    return set;
}

// Sprites are drawn in groups of 8 pixels, so the small frames are 8 wide
// with their shape in the middle.
SFrameSetDesc Chunk()
{
    SFrameSetDesc set;
    set.width = set.height = 8;
    // An upright and a tipped-over shape, so that the part seems to tumble.
    const u8 shapes[2][16] = {
        {0, kFlame, kFlame, 0, kFlame, kHot, kSmoke, kFlame, kFlame, kSmoke, kSmoke, kFlame, 0, kFlame,
         kFlame, 0},
        {kFlame, 0, 0, kSmoke, 0, kHot, kFlame, 0, 0, kFlame, kSmoke, 0, kSmoke, 0, 0, kFlame}};
    for (const auto& shape : shapes)
    {
        CCanvas c(8);
        for (int i = 0; i < 16; ++i)
            c.Put(2 + i % 4, 2 + i / 4, shape[i]);
        set.frames.push_back(c.Pixels());
    }
    return set;
}

SFrameSetDesc Puff()
{
    SFrameSetDesc set;
    set.width = set.height = 8;
    CCanvas hot(8), cooling(8), last(8);
    hot.Disc(2, kFlame);
    cooling.Disc(2, kSmoke);
    last.Disc(1, kSmoke);
    set.frames = {hot.Pixels(), cooling.Pixels(), last.Pixels()};
    return set;
}

SFrameSetDesc Flash()
{
    SFrameSetDesc set;
    set.width = set.height = 24;
    for (const int length : {11, 7, 4})
    {
        CCanvas c(24);
        c.Star(length, kHot);
        c.Disc(length / 3, kWhite);
        set.frames.push_back(c.Pixels());
    }
    return set;
}

std::vector<u8> Sprite(i16 frameSet, u32 command)
{
    const std::vector<u32> animation = {command};
    return SpriteRecordBytes(frameSet, 0, kDemoExplosionBank, &animation);
}

// A curve walked in the given frames; its weight is its share of the walk.
STrajCurveDesc Curve(STrajPointDesc from, STrajPointDesc pullFrom, STrajPointDesc pullTo, STrajPointDesc to,
                     u16 frames)
{
    STrajCurveDesc curve = TrajCurve(from, pullFrom, pullTo, to, frames);
    curve.weight = frames;
    return curve;
}

// A straight line with its control points at a third and two thirds, so the
// walk keeps an even pace.
STrajDesc Pass(i16 x0, i16 y0, i16 x1, i16 y1, u16 frames)
{
    const auto third = [](i16 a, i16 b, int k) { return static_cast<i16>(a + (b - a) * k / 3); };
    STrajDesc path;
    path.curves = {Curve({x0, y0, 0}, {third(x0, x1, 1), third(y0, y1, 1), 0},
                         {third(x0, x1, 2), third(y0, y1, 2), 0}, {x1, y1, 0}, frames)};
    return path;
}

// A circle from its top, clockwise on the screen, as four quarter curves
// whose control points lie k from the ends (k = 0.5523 r makes them round).
STrajDesc Loop(i16 cx, i16 cy, i16 r, i16 k, u16 framesPerQuarter)
{
    const auto p = [](int x, int y) { return STrajPointDesc{static_cast<i16>(x), static_cast<i16>(y), 0}; };
    STrajDesc path;
    path.loop = true;
    path.curves = {
        Curve(p(cx, cy - r), p(cx + k, cy - r), p(cx + r, cy - k), p(cx + r, cy), framesPerQuarter),
        Curve(p(cx + r, cy), p(cx + r, cy + k), p(cx + k, cy + r), p(cx, cy + r), framesPerQuarter),
        Curve(p(cx, cy + r), p(cx - k, cy + r), p(cx - r, cy + k), p(cx - r, cy), framesPerQuarter),
        Curve(p(cx - r, cy), p(cx - r, cy - k), p(cx - k, cy - r), p(cx, cy - r), framesPerQuarter),
    };
    return path;
}

// An orbit for a menu sprite, clockwise on the screen: n waypoints on the
// curve |dx / rx|^p + |dy / ry|^p = 1 about (cx, cy) (p = 2 an ellipse,
// p = 4 a rounded rectangle), at angles first + 360k / n degrees (0 = east,
// 90 = south), and the first once more to close it. A sprite that reaches
// the last goes on at waypoint 1 (the restart index), so it flies round
// and round without the jump back to waypoint 0 of a looping sprite.
STrajDesc Orbit(int cx, int cy, int rx, int ry, int p, int n, int first)
{
    constexpr double kPi = 3.14159265358979323846;
    const auto at = [&](int k)
    {
        const double a = (first + 360.0 * (k % n) / n) * kPi / 180;
        const auto shaped = [p](double v) { return std::copysign(std::pow(std::fabs(v), 2.0 / p), v); };
        return STrajPointDesc{static_cast<i16>(cx + std::lround(rx * shaped(std::cos(a)))),
                              static_cast<i16>(cy + std::lround(ry * shaped(std::sin(a)))), 0};
    };
    const auto between = [](STrajPointDesc a, STrajPointDesc b, int k)
    {
        return STrajPointDesc{static_cast<i16>(a.x + (b.x - a.x) * k / 3),
                              static_cast<i16>(a.y + (b.y - a.y) * k / 3), 0};
    };
    STrajDesc path;
    path.restart = 1;
    for (int k = 0; k < n; ++k)
        path.curves.push_back(
            Curve(at(k), between(at(k), at(k + 1), 1), between(at(k), at(k + 1), 2), at(k + 1), 20));
    return path;
}
}  // namespace

std::vector<SFrameSetDesc> DemoExplosionFrames()
{
    return {Fireball(), Chunk(), Puff(), Flash()};
}

std::vector<STrajDesc> DemoGamePaths()
{
    // Two curves meeting with the same heading (straight down at x = 224),
    // so the turn back is smooth.
    STrajDesc s;
    s.curves = {Curve({80, -20, 0}, {80, 80, 0}, {224, 60, 0}, {224, 160, 0}, 64),
                Curve({224, 160, 0}, {224, 260, 0}, {80, 240, 0}, {80, 356, 0}, 64)};
    return {Pass(152, -20, 152, 352, 128), Loop(152, 140, 80, 44, 32), s};
}

std::vector<STrajDesc> DemoMenuPaths()
{
    // The game's S turned on its side: across the screen, down and back up.
    STrajDesc s;
    s.curves = {Curve({-20, 100, 0}, {80, 100, 0}, {60, 236, 0}, {160, 236, 0}, 64),
                Curve({160, 236, 0}, {260, 236, 0}, {240, 100, 0}, {324, 100, 0}, 64)};
    // The stars' orbit under the menu pages' items, clear of their texts,
    // from its top and from its bottom.
    return {Pass(-40, 84, 344, 84, 128), Loop(152, 168, 100, 55, 40), s, Orbit(152, 283, 100, 18, 2, 12, 270),
            Orbit(152, 283, 100, 18, 2, 12, 90)};
}

std::vector<SExplosionTemplateDesc> DemoExplosionTemplates()
{
    const std::vector<u8> fireball = Sprite(kDemoFireball, Range(1, 2, 0, 4));
    const std::vector<u8> chunk = Sprite(kDemoChunk, Range(6, 1, 0, 1));
    const std::vector<u8> puff = Sprite(kDemoPuff, Range(1, 3, 0, 2));
    const std::vector<u8> flash = Sprite(kDemoFlash, Range(1, 1, 0, 2));

    SExplosionTemplateDesc small;
    small.pieceFlags = 1;
    small.first = fireball;
    small.spreadX = small.spreadY = 6;
    small.interval = 5;
    small.lifetime = 15;

    SExplosionTemplateDesc blast;
    blast.debrisCount = 6;
    blast.trailInterval = 2;
    blast.trailLength = 4;
    blast.pieceFlags = 3;
    blast.debrisSpeed = 0x300;
    blast.debrisDamping = 240;
    blast.trailDamping = 200;
    blast.spreadX = 16;
    blast.spreadY = 12;
    blast.interval = 6;
    blast.lifetime = 30;
    blast.first = fireball;
    blast.debris = chunk;
    blast.trail = puff;
    blast.second = flash;

    SExplosionTemplateDesc sparks;
    sparks.debrisCount = 10;
    sparks.trailInterval = 1;
    sparks.trailLength = 3;
    sparks.pieceFlags = 4;
    sparks.debrisSpeed = 0x500;
    sparks.debrisDamping = 220;
    sparks.trailDamping = 180;
    sparks.spreadX = sparks.spreadY = 8;
    sparks.useCreatorSpread = 1;
    sparks.interval = 3;
    sparks.lifetime = 9;
    sparks.debris = chunk;
    sparks.trail = puff;
    sparks.third = flash;

    SExplosionTemplateDesc wreck;
    wreck.debrisCount = 2;
    wreck.trailInterval = 3;
    wreck.trailLength = 2;
    wreck.pieceFlags = 1;
    wreck.debrisSpeed = 0x180;
    wreck.debrisDamping = 230;
    wreck.trailDamping = 240;
    wreck.spreadX = 10;
    wreck.spreadY = 4;
    wreck.interval = 10;
    wreck.lifetime = 0;  // burns until something removes it
    wreck.first = fireball;
    wreck.debris = chunk;
    wreck.trail = puff;

    return {small, blast, sparks, wreck};
}

std::vector<DemoEntry> MakeDemoScene()
{
    std::vector<DemoEntry> entries;
    char bank[16];
    std::snprintf(bank, sizeof bank, "a%03d.dat", kDemoExplosionBank);
    entries.emplace_back(bank, SpriteBankFile(DemoExplosionFrames()));
    entries.emplace_back("trajectories.dat", TrajectoryFile(DemoGamePaths()));
    entries.emplace_back("menu_trajs.dat", TrajectoryFile(DemoMenuPaths()));
    entries.emplace_back("wybuchy.dat", ExplosionTemplateFile(DemoExplosionTemplates()));
    return entries;
}
