/*
 * Builds the demo's art and level descriptions from code. CFrame draws filled shapes into pixel
 * frames, and the frame-set helpers wrap those frames with their sizes. Still and Playing make
 * sprite records for the game bank, and the template builders fill boss parts, ground guns,
 * walkers and fighters with fixed values around those records. LevelLayers and the trajectory
 * helpers describe the scrolling layers and the relative paths that actors follow.
 */
#include "tools/demo/DemoArt.h"

#include "tools/demo/DemoLayout.h"
#include "tools/demo/DemoTown.h"

#include <utility>

namespace DemoArt
{
// Works in doubled coordinates so that a centre can fall on a pixel edge. Pixel (x, y) has its
// centre at (2x+1, 2y+1) and is filled when its distance is at most r; with cx2 = 8, pixel 3 has
// dx = -1.
void CFrame::Disc(int cx2, int cy2, int r, u8 index)
{
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
        {
            const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
            if (dx * dx + dy * dy <= 4 * r * r)
                Put(x, y, index);
        }
}

// Same doubled coordinates as Disc, but a pixel is filled when |dx| + |dy| is at most 2r, which
// gives a diamond.
void CFrame::Diamond(int cx2, int cy2, int r, u8 index)
{
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
        {
            const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
            if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= 2 * r)
                Put(x, y, index);
        }
}

// Width and height are narrowed to u8, so a side over 255 wraps; length is half the height.
SFrameSetDesc PointFrameSet(int w, int h, const std::vector<CFrame>& frames)
{
    SFrameSetDesc set;
    set.width = static_cast<u8>(w);
    set.height = static_cast<u8>(h);
    set.length = static_cast<u16>(h / 2);
    for (const CFrame& f : frames)
        set.frames.push_back(f.Pixels());
    return set;
}

// Without half, length uses one less than half the shorter side: w = 16 and h = 12 give 5 * 362 =
// 1810.
SFrameSetDesc BoxedFrameSet(int w, int h, const std::vector<CFrame>& frames, int half)
{
    SFrameSetDesc set = PointFrameSet(w, h, frames);
    set.angle = 0xA000;
    set.length = static_cast<u16>((half ? half : (w < h ? w : h) / 2 - 1) * 362);
    return set;
}

// A one-entry animation whose first and last frames are both frame, so the sprite never changes.
std::vector<u8> Still(i16 frameSet, u32 frame)
{
    const std::vector<u32> animation = {Range(1, 1, frame, frame)};
    return SpriteRecordBytes(frameSet, 0, kDemoGameBank, &animation);
}

std::vector<u8> Playing(i16 frameSet, u32 ticks, u32 first, u32 last)
{
    const std::vector<u32> animation = {Range(1, ticks, first, last)};
    return SpriteRecordBytes(frameSet, 0, kDemoGameBank, &animation);
}

// Mixes two values into one 32-bit result that is the same on every run; the multiplications wrap
// modulo 2^32.
u32 Hash(u32 a, u32 b)
{
    u32 h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0xC2B2AE3Du;
    return h ^ (h >> 13);
}

// Row-major index; the casts come before the multiply, so a large map cannot overflow int.
size_t MapIndex(int row, int column, int columns)
{
    return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
}

// Returns the backdrop, back and main layers in that order. Only the main layer is marked as the
// main layer and compressed, and the back layer repeats twice vertically.
std::vector<SLayerDesc> LevelLayers(std::vector<i16> backdropTiles, std::vector<i16> backTiles,
                                    std::vector<i16> mainTiles)
{
    SLayerDesc backdrop;
    backdrop.x = -8;
    backdrop.columns = kDemoMainLayerColumns;
    backdrop.rows = kDemoLevelHeight / 8;
    backdrop.depth = kDemoBackDepth;
    backdrop.tiles = std::move(backdropTiles);
    // Stored plain: its rows are read every frame, and a compressed map of
    // more rows in view than the row cache holds would decode some of them
    // anew each frame.

    SLayerDesc back;
    back.x = -208;
    back.y = -200;
    back.z = -256;
    back.verticalRepeat = 2;
    back.columns = kDemoBackLayerColumns;
    back.rows = kDemoBackLayerRows;
    back.depth = kDemoBackDepth;
    back.tiles = std::move(backTiles);

    SLayerDesc main;
    main.mainLayer = 1;
    main.x = -8;
    main.columns = kDemoMainLayerColumns;
    main.rows = kDemoLevelHeight / 8;
    main.depth = kDemoMainDepth;
    main.tiles = std::move(mainTiles);
    main.compress = true;
    return {backdrop, back, main};
}

STrajCurveDesc Curve(STrajPointDesc from, STrajPointDesc pullFrom, STrajPointDesc pullTo, STrajPointDesc to,
                     u16 frames)
{
    // The curve's weight is set to its frame count.
    STrajCurveDesc curve = TrajCurve(from, pullFrom, pullTo, to, frames);
    curve.weight = frames;
    return curve;
}

STrajPointDesc P(int x, int y)
{
    return STrajPointDesc{static_cast<i16>(x), static_cast<i16>(y), 0};
}

// Goes out to (dx, dy) and back along two straight curves, with the pull points at the thirds.
// Integer division truncates toward zero, so dx = -10 gives pull points at -3 and -6.
STrajDesc Patrol(int dx, int dy, u16 frames)
{
    STrajDesc path;
    path.relative = true;
    path.loop = true;
    path.curves = {Curve(P(0, 0), P(dx / 3, dy / 3), P(2 * dx / 3, 2 * dy / 3), P(dx, dy), frames),
                   Curve(P(dx, dy), P(2 * dx / 3, 2 * dy / 3), P(dx / 3, dy / 3), P(0, 0), frames)};
    return path;
}

STrajDesc ArriveAndSway(int descent, int dx, u16 frames)
{
    // Waypoints: the start; `descent` below it and a pixel toward the sway,
    // so that the boss turns to it at once (a point straight behind gives
    // the steering no side to turn to); `dx` across from there and back.
    const int side = dx < 0 ? -1 : 1;
    STrajDesc path = Patrol(dx, 0, frames);
    for (STrajCurveDesc& c : path.curves)
        for (STrajPointDesc* p : {&c.from, &c.pullFrom, &c.pullTo, &c.to})
        {
            p->x = static_cast<i16>(p->x + side);
            p->y = static_cast<i16>(p->y + descent);
        }
    // The descent becomes curve 0, which moves the shifted patrol curves to indices 1 and 2.
    path.curves.insert(path.curves.begin(),
                       Curve(P(0, 0), P(0, descent / 3), P(side, 2 * descent / 3), P(side, descent), frames));
    path.restart = 1;
    return path;
}

STrajDesc TwoLaneWalk(int dx, int dy, u16 frames)
{
    // The walker's right, 3 pixels: north of a way west, east of a way north.
    const int rx = dy > 0 ? -3 : dy < 0 ? 3 : 0, ry = dx > 0 ? 3 : dx < 0 ? -3 : 0;
    // For dx = 30 and dy = 0, rx = 0 and ry = 3: the walk goes out along y = 3 and comes home
    // along y = -3. The third curve starts from back but reuses the outward pull points, and the
    // path has no loop flag.
    const STrajPointDesc start = P(rx, ry), end = P(dx + rx, dy + ry), back = P(-rx, -ry);
    const STrajPointDesc outward[2] = {P(dx / 3 + rx, dy / 3 + ry), P(2 * dx / 3 + rx, 2 * dy / 3 + ry)};
    const STrajPointDesc homeward[2] = {P(2 * dx / 3 - rx, 2 * dy / 3 - ry), P(dx / 3 - rx, dy / 3 - ry)};
    STrajDesc path;
    path.relative = true;
    path.curves = {
        Curve(start, outward[0], outward[1], end, frames), Curve(end, homeward[0], homeward[1], back, frames),
        Curve(back, outward[0], outward[1], end, frames), Curve(end, homeward[0], homeward[1], back, frames)};
    return path;
}

SBossPartDesc HatchGunPart(i16 x, i16 y, u8 group, u8 weaponKind, i16 hatchSet, u16 score)
{
    SBossPartDesc part;
    // The part stands at the deck plus the gun's offset from it, and its
    // deck is drawn that offset back: no offset keeps gun and deck together.
    part.baseX = x;
    part.baseY = y;
    part.gunX = part.gunY = 0;
    // Frame 1 of the hatch set is the intact deck and frame 2 the wreck, while the hatch animation
    // plays frames 0 to 1.
    part.gun = Still(kDemoTownGun, 0);
    part.hatch = Playing(hatchSet, 10, 0, 1);
    part.base = Still(hatchSet, 1);
    part.destroyedBase = Still(hatchSet, 2);
    part.smoke = Playing(kDemoPuff, 3, 0, 2);
    part.explosionId = 1;
    part.score = score;
    part.weaponKind = weaponKind;
    part.hitPoints = 10;
    part.group = group;
    part.baseFireRate = 0x0C00;
    part.fireRateTerm = 10;
    part.gunDistance = 8;
    part.driftRandomness = 0x40;
    part.driftMax = 0x100;
    part.smokeInterval = 10;
    return part;
}

SLevelObjectDesc WaveObject(u16 templateId, i16 x, i16 y)
{
    SWaveRecordDesc d;
    d.templateId = templateId;
    d.layer = kDemoActorLayer;
    d.x = x;
    d.y = y;
    SLevelObjectDesc o;
    // The template id goes both on the object and inside its wave record.
    o.type = 22;
    o.templateId = templateId;
    o.data = WaveRecordData(d);
    return o;
}
SWaveTemplateDesc ShipWave(u16 shipTemplate, u16 bonus, u16 path, i16 activation)
{
    SWaveTemplateDesc w;
    w.bonusFlag = 1;
    w.bonusId = bonus;
    w.shipTemplate = shipTemplate;
    w.trajectory = path;
    w.count = 5;
    w.interval = 12;
    w.activation = activation;
    w.scrollFlag = 1;
    w.waveScore = 500;
    return w;
}

SGroundTargetDesc StandingGun(i16 body, i16 gun, u16 bonus, u8 stars)
{
    SGroundTargetDesc t;
    t.weaponKind = 4;
    t.trajectoryId = 0xFFFF;  // standing
    t.fireRateTerm = 10;
    t.bonusFlag = 1;
    t.bonusId = bonus;
    t.baseFireRate = 0x0A00;
    t.starCount = stars;
    t.hitPoints = 12;
    t.explosionId = 1;
    t.activation = 16;
    t.gunDistance = 8;
    t.score = 300;
    t.driftRandomness = 0x40;
    t.driftMax = 0x100;
    t.smokeInterval = 12;
    // Frames 0 and 1 of the same body set serve as the standing gun and its wreck.
    t.body = Still(body, 0);  // its hit box too
    t.turret = Still(gun, 0);
    t.wreck = Still(body, 1);
    t.smoke = Playing(kDemoPuff, 3, 0, 2);
    return t;
}

SHumanDesc WalkingPerson(i16 frameSet, u16 route)
{
    SHumanDesc human;
    human.trajectoryId = route;
    human.speed = 0x20;
    human.hitPoints = 200;
    human.explosionId = 0;
    human.activation = 16;
    human.rescueScore = 1000;
    // Killing the walker costs score, while rescuing it earns 1000.
    human.killScore = -500;
    human.walking = Playing(frameSet, 10, 0, 1);
    human.dead = Still(frameSet, 2);
    return human;
}

SShipTemplateDesc WaveFighter(std::vector<u8> sprite, u16 score, u16 fireRate, u32 speed, u32 topTurn)
{
    SShipTemplateDesc ship;
    ship.sprite = std::move(sprite);
    ship.explosionId = 0;
    ship.score = score;
    ship.collisionDamage = 10;
    ship.fireRate = fireRate;
    ship.fireRateTerm = 20;
    ship.speed = speed;
    // The same speed drives both axes.
    ship.speedY = speed;
    ship.weaponKind = 4;
    ship.stars = 1;
    ship.hitPoints = 3;
    ship.turn[0] = 0x100;  // start rate, acceleration, top rate, deceleration
    ship.turn[1] = 0x80;
    ship.turn[2] = topTurn;
    ship.turn[3] = 0x100;
    return ship;
}
}  // namespace DemoArt
