#include "tools/demo/DemoTown.h"

#include "tools/demo/DemoArt.h"
#include "tools/demo/DemoShaft.h"
#include "tools/demo/DemoStrings.h"
#include "tools/writers/ByteWriter.h"
#include "tools/writers/EnemyWriters.h"

#include <algorithm>
#include <string>

namespace
{
using namespace DemoArt;

// A red fighter diving down: swept wings behind a pointed nose at the bottom.
SFrameSetDesc FighterArt()
{
    CFrame f(16, 16);
    for (int y = 2; y <= 8; ++y)
    {
        const int reach = 9 - y;  // wide at the back (top), narrow toward the nose
        f.Rect(8 - reach - 3, y, 7 + reach + 3, y, y == 2 ? kHullDark : kRed);
    }
    for (int y = 0; y <= 14; ++y)
    {
        const int half = y > 9 ? (14 - y) / 2 : 2;
        f.Rect(7 - half, y, 8 + half, y, kHull);
    }
    f.Rect(7, 8, 8, 10, kCanopy);
    f.Put(7, 8, kWhite);
    f.Put(1, 2, kGreen);
    f.Put(14, 2, kRed);
    f.Rect(6, 0, 6, 1, kEngine);
    f.Rect(9, 0, 9, 1, kEngine);
    return BoxedFrameSet(16, 16, {f});
}

// A concrete tower top seen from above, and its cracked ruin.
SFrameSetDesc Tower()
{
    CFrame base(16, 16), ruin(16, 16);
    base.Rect(1, 1, 14, 14, kHullDark);
    base.Rect(2, 2, 13, 13, kHull);
    base.Rect(2, 2, 13, 2, kHullLight);
    base.Disc(16, 16, 4, kHullDark);
    for (const int c : {1, 14})
    {
        base.Put(c, 1, kHot);
        base.Put(c, 14, kHot);
    }
    ruin.Rect(2, 3, 12, 13, kHullDark);
    ruin.Rect(4, 5, 9, 9, kSmoke);
    ruin.Put(6, 7, kFlame);
    ruin.Put(10, 11, kFlame);
    return BoxedFrameSet(16, 16, {base, ruin});
}

// A gun barrel pointing up from a round mount; drawn turned toward its aim.
SFrameSetDesc Gun()
{
    CFrame f(16, 16);
    f.Disc(16, 16, 3, kHullLight);
    f.Rect(7, 1, 8, 7, kHullDark);
    f.Rect(7, 0, 8, 0, kRed);
    return BoxedFrameSet(16, 16, {f});
}

// A tank from above, pointing down the road, and its burnt-out hull.
SFrameSetDesc TankArt()
{
    CFrame hull(16, 16), wreck(16, 16);
    hull.Rect(2, 1, 4, 14, kHullDark);  // tracks
    hull.Rect(11, 1, 13, 14, kHullDark);
    for (int y = 2; y <= 13; y += 3)
    {
        hull.Put(3, y, kSmoke);
        hull.Put(12, y, kSmoke);
    }
    hull.Rect(5, 2, 10, 13, kGreen);
    hull.Rect(5, 2, 10, 2, kPale);
    hull.Rect(6, 11, 9, 12, kCanopyShade);
    wreck.Rect(2, 1, 13, 14, kHullDark);
    wreck.Rect(5, 4, 10, 11, kSmoke);
    wreck.Put(7, 7, kFlame);
    return BoxedFrameSet(16, 16, {hull, wreck});
}

// A person in blue overalls, two steps of a walk, then fallen.
SFrameSetDesc Walker()
{
    std::vector<CFrame> frames;
    for (int step = 0; step < 2; ++step)
    {
        CFrame f(8, 8);
        f.Rect(3, 0, 4, 1, kPale);  // head
        f.Rect(2, 2, 5, 4, kBlue);  // body and arms
        f.Put(step ? 1 : 6, 3, kPale);
        f.Put(step ? 3 : 2, 5, kHullDark);  // legs
        f.Put(step ? 4 : 5, 6, kHullDark);
        f.Put(step ? 3 : 2, 6, kHullDark);
        frames.push_back(f);
    }
    CFrame fallen(8, 8);
    fallen.Rect(1, 4, 6, 5, kRed);
    fallen.Rect(0, 4, 1, 5, kPale);
    frames.push_back(fallen);
    return BoxedFrameSet(8, 8, frames, 8);  // a box wider than the person: picked up in passing
}

// A water tower on four legs, seen from above at a slant, and fallen.
SFrameSetDesc WaterTower()
{
    CFrame up(32, 32), down(32, 32);
    for (const int x : {6, 24})
        up.Rect(x, 14, x + 1, 30, kHullDark);  // legs
    up.Rect(6, 22, 25, 22, kHullDark);         // a brace
    up.Disc(32, 22, 12, kHullDark);
    up.Disc(32, 22, 11, kBlue);
    up.Disc(28, 18, 5, kCanopy);
    up.Rect(15, 0, 16, 4, kHull);  // the vent on top
    down.Rect(3, 20, 28, 27, kHullDark);
    down.Disc(20, 46, 7, kSmoke);
    down.Disc(44, 48, 5, kBlue);
    down.Put(12, 23, kFlame);
    return BoxedFrameSet(32, 32, {up, down});
}

// The fortress: a grey block with battlements, a red core between two gun
// decks; its ruin is black rubble with fires.
constexpr int kFortressW = 96, kFortressH = 48;
// The fortress wakes with its centre this far above the view's top, its
// lowest row (and its decks) still out of the view, and comes this far down
// into it.
constexpr int kFortressWake = 32, kFortressDescent = 88;
SFrameSetDesc Fortress()
{
    CFrame body(kFortressW, kFortressH), ruin(kFortressW, kFortressH);
    body.Rect(2, 6, 93, 45, kHullDark);
    body.Rect(4, 8, 91, 43, kHull);
    for (int x = 2; x < 94; x += 8)
        body.Rect(x, 2, x + 3, 6, kHullDark);  // battlements
    body.Rect(4, 8, 91, 9, kHullLight);
    body.Disc(96, 52, 10, kHullDark);
    body.Disc(96, 52, 8, kRed);
    body.Disc(96, 52, 4, kHot);
    body.Rect(40, 40, 55, 45, kEngine);  // the gate
    // The ruin is rubble with a broken outline, no block: its edge falls
    // away in steps of a few columns, and slabs of wall lie about in it.
    for (int x = 4; x <= 91; ++x)
    {
        const int end = std::min(x - 4, 91 - x);  // columns to the nearer end
        const int top = 12 + static_cast<int>(Hash(static_cast<u32>(x / 3), 1) % 8) + std::max(0, 6 - end);
        const int bottom = 46 - static_cast<int>(Hash(static_cast<u32>(x / 4), 2) % 5) - std::max(0, 4 - end);
        ruin.Rect(x, top, x, bottom, kHullDark);
    }
    for (u32 i = 0; i < 7; ++i)
    {
        const int x = 9 + static_cast<int>(i) * 12 + static_cast<int>(Hash(i, 3) % 5);
        const int y = 22 + static_cast<int>(Hash(i, 4) % 14);
        ruin.Rect(x, y, x + 3 + static_cast<int>(i % 2) * 2, y + 2, kHull);
        ruin.Row(x, x + 3 + static_cast<int>(i % 2) * 2, y, kHullLight);
    }
    for (int i = 0; i < 12; ++i)
        ruin.Disc(8 + i * 15, 40 + (i % 3) * 12, 4 + i % 3, kSmoke);
    for (int i = 0; i < 6; ++i)
        ruin.Disc(16 + i * 28, 56 + (i % 2) * 16, 2, kFlame);
    return BoxedFrameSet(kFortressW, kFortressH, {body, ruin});
}

// A gun deck's hatch: shut, open with the gun's glow, burnt.
SFrameSetDesc Hatch()
{
    CFrame shut(16, 16), open(16, 16), burnt(16, 16);
    for (CFrame* f : {&shut, &open})
    {
        f->Rect(1, 1, 14, 14, kHullDark);
        f->Rect(2, 2, 13, 13, kHullLight);
    }
    shut.Rect(7, 2, 8, 13, kHullDark);
    shut.Rect(2, 7, 13, 8, kHullDark);
    open.Rect(4, 4, 11, 11, kHullDark);
    open.Disc(16, 16, 2, kRed);
    burnt.Rect(2, 2, 13, 13, kHullDark);
    burnt.Disc(16, 16, 4, kSmoke);
    burnt.Put(9, 6, kFlame);
    return BoxedFrameSet(16, 16, {shut, open, burnt});
}

// The pick-ups, in bonus order: lasers, twin lasers, spread, missiles,
// wave, beam (the capsules of level 0's colours), shield, and the extra
// life, a capsule with a red cross.
SFrameSetDesc Pickups()
{
    const u8 colours[7] = {kGreen, kBlue, kMagenta, kRed, kCanopy, kWhite, kEngine};
    std::vector<CFrame> frames;
    for (const u8 colour : colours)
    {
        CFrame f(16, 16);
        f.Disc(16, 16, 7, kHullDark);
        f.Disc(16, 16, 6, colour);
        f.Disc(16, 16, 3, kHullLight);
        f.Rect(6, 5, 7, 6, kWhite);
        frames.push_back(f);
    }
    CFrame life(16, 16);
    life.Disc(16, 16, 7, kHullDark);
    life.Disc(16, 16, 6, kWhite);
    life.Rect(7, 3, 8, 12, kRed);
    life.Rect(3, 7, 12, 8, kRed);
    frames.push_back(life);
    return BoxedFrameSet(16, 16, frames, 8);
}

// A score star like level 0's, a plus sign that grows and shrinks.
SFrameSetDesc Star()
{
    std::vector<CFrame> frames;
    for (const int arm : {1, 2, 3, 2})
    {
        CFrame f(8, 8);
        f.Rect(4 - arm, 3, 3 + arm, 4, kHot);
        f.Rect(3, 4 - arm, 4, 3 + arm, kHot);
        f.Rect(3, 3, 4, 4, kWhite);
        frames.push_back(f);
    }
    return BoxedFrameSet(8, 8, frames, 6);
}

// ---- Tiles ----

// The level's tiles, numbered from the level's first tile.
enum ETownTile : i16
{
    kSand,
    kRipple,
    kDuneLight,
    kDuneDark,
    kRock,
    kAsphalt,
    kRoadLine,
    kRoof,
    kRoofEdge,
    kWallFront,
    kPalm,
    kRampart,
    kTownTileCount
};

// Sand palette: 0 see-through, then sand tones, asphalt, roofs, walls.
constexpr std::array<u16, 16> kSandColours = {0,      0xE5EC, 0xD52A, 0xBC67, 0x9B85, 0x6A84, 0x2945, 0x4208,
                                              0xFEA0, 0xB208, 0x8145, 0xEF5B, 0x2A6B, 0x2C45, 0x0400, 0xFFFF};

i16 TileAt(i16 firstTile, ETownTile t)
{
    return static_cast<i16>(firstTile + t);
}

// Sand with wind ripples, dune crests across it.
ETownTile SandTile(int c, int r)
{
    const int crest = (c * 3 + r * 5) % 24;
    if (crest == 0)
        return kDuneLight;
    if (crest == 1)
        return kDuneDark;
    if (Hash(static_cast<u32>(c), static_cast<u32>(r + 900)) % 37 == 0)
        return kRock;
    return (c + r) % 5 == 0 ? kRipple : kSand;
}

// A map of `columns` x `rows` of the sand.
std::vector<i16> SandTiles(i16 first, int columns, int rows)
{
    std::vector<i16> map(static_cast<size_t>(columns * rows), 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            map[MapIndex(r, c, columns)] = TileAt(first, SandTile(c, r));
    return map;
}

// A town block: flat roofs with an edge row along the top and a wall with
// windows along the bottom.
ETownTile BlockTile(int row, int c, int left, int right)
{
    if (c < left || c > right || row < 2 || row > 11)
        return kTownTileCount;
    if (row == 2)
        return kRoofEdge;
    return row == 11 ? kWallFront : kRoof;
}

// The town: a road up the middle with a dashed line, blocks of houses on
// both sides (the right side's half a block later), palms in the sand
// between, and the fortress's rampart across the top.
std::vector<i16> MainTiles(i16 first)
{
    const int columns = kDemoMainLayerColumns, rows = kDemoLevelHeight / 8, viewColumns = 38;
    std::vector<i16> map(static_cast<size_t>(columns * rows), 0);
    for (int r = 0; r < rows; ++r)
    {
        const int block = r / 16;
        const int leftEnd = 6 + static_cast<int>(Hash(static_cast<u32>(block), 1) % 6);
        const int rightStart = 26 + static_cast<int>(Hash(static_cast<u32>(block), 2) % 6);
        for (int v = 0; v < viewColumns; ++v)
        {
            ETownTile t = kTownTileCount;  // sand shows through
            if (v >= 17 && v <= 20)
                t = v == 18 && r % 4 < 2 ? kRoadLine : kAsphalt;
            else if (v < 17)
                t = BlockTile(r % 16, v, 2, leftEnd);
            else
                t = BlockTile((r + 8) % 16, v, rightStart, 35);
            if (t == kTownTileCount && Hash(static_cast<u32>(v), static_cast<u32>(r)) % 23 == 0)
                t = kPalm;
            if (r < 4 && (v < 15 || v > 22))
                t = kRampart;
            const i16 tile = t == kTownTileCount ? 0 : TileAt(first, t);
            for (int c = v; c < columns; c += viewColumns)
                map[MapIndex(r, c, columns)] = tile;
        }
    }
    return map;
}

// ---- Paths (relative: the walker's start point moves them) ----

// A dive: in from above the start point, a swing to one side and away
// down the screen; side is +1 or -1.
STrajDesc Dive(int side)
{
    STrajDesc path;
    path.relative = true;
    path.curves = {Curve(P(0, 0), P(0, 80), P(60 * side, 100), P(60 * side, 180), 90),
                   Curve(P(60 * side, 180), P(60 * side, 260), P(-40 * side, 280), P(-40 * side, 420), 90)};
    return path;
}

std::vector<u8> Wave(u16 bonus, u16 path, i16 activation)
{
    return WaveTemplateBytes(ShipWave(kDemoTownFighterShip, bonus, path, activation));
}

std::vector<u8> GunTower(u16 bonus, i16 depth, u8 stars)
{
    SGroundTargetDesc t = StandingGun(kDemoTownTower, kDemoTownGun, bonus, stars);
    t.depth = depth;
    return GroundTargetTemplateBytes(t);
}

std::vector<u8> Tank(u16 bonus)
{
    SGroundVehicleDesc v;
    v.weaponKind = 4;
    v.turretExplosionId = 0;
    v.trajectoryId = kDemoTownTankRoutePath;
    v.speed = 0x80;
    v.fireRateTerm = 10;
    v.bonusFlag = 1;
    v.bonusId = bonus;
    v.baseFireRate = 0x0800;
    v.starCount = 3;
    v.hullHitPoints = 24;
    v.hullExplosionId = 1;
    v.activation = 16;
    v.gunDistance = 8;
    v.score = 400;
    v.turretHitPoints = 12;
    v.smokeInterval = 12;
    v.hull = Still(kDemoTownTank, 0);
    v.turret = Still(kDemoTownGun, 0);
    v.hullWreck = Still(kDemoTownTank, 1);
    v.smoke = Playing(kDemoPuff, 3, 0, 2);
    return GroundVehicleTemplateBytes(v);
}

}  // namespace

std::vector<SFrameSetDesc> DemoTownFrames()
{
    return {FighterArt(), Tower(),    Gun(),   TankArt(), Walker(),
            WaterTower(), Fortress(), Hatch(), Pickups(), Star()};
}

std::vector<TilePixels> DemoTownTiles()
{
    std::vector<TilePixels> tiles(kTownTileCount);
    const auto grain = [](int x, int y, u32 seed)
    { return Hash(static_cast<u32>(x) + seed, static_cast<u32>(y)) % 11 == 0 ? 3 : 2; };
    tiles[kSand] = Tile([&](int x, int y) { return grain(x, y, 10); });
    tiles[kRipple] =
        Tile([&](int x, int y) { return (x + y) % 8 == 0 ? 1 : ((x + y) % 8 == 1 ? 3 : grain(x, y, 20)); });
    tiles[kDuneLight] = Tile([](int, int y) { return y < 3 ? 1 : (y < 6 ? 2 : 3); });
    tiles[kDuneDark] = Tile([](int x, int y) { return y < 2 ? 4 : (x + y) % 3 == 0 ? 5 : 4; });
    tiles[kRock] = Tile(
        [&](int x, int y)
        {
            const int dx = 2 * x - 7, dy = 2 * y - 7;
            const int d2 = dx * dx + dy * dy;
            return d2 < 20 ? 7 : (d2 < 36 ? 5 : grain(x, y, 30));
        });
    tiles[kAsphalt] = Tile([](int x, int y)
                           { return Hash(static_cast<u32>(x), static_cast<u32>(y + 40)) % 9 == 0 ? 7 : 6; });
    tiles[kRoadLine] = Tile([](int x, int y) { return x == 3 || x == 4 ? 8 : (y % 7 == 0 ? 7 : 6); });
    tiles[kRoof] = Tile([](int, int y) { return y % 4 == 3 ? 10 : 9; });
    tiles[kRoofEdge] = Tile([](int, int y) { return y < 2 ? 11 : (y % 4 == 3 ? 10 : 9); });
    tiles[kWallFront] =
        Tile([](int x, int y) { return x >= 2 && x <= 5 && y >= 2 && y <= 5 ? 12 : (y == 7 ? 5 : 11); });
    tiles[kPalm] = Tile(
        [](int x, int y)
        {
            if (x >= 3 && x <= 4 && y >= 4)
                return 10;  // the trunk
            const int dx = 2 * x - 7, dy = 2 * y - 5;
            return dx * dx + dy * dy < 40 && (x + y) % 2 == 0 ? 14 : (dx * dx + dy * dy < 40 ? 13 : 0);
        });
    tiles[kRampart] = Tile([](int x, int y) { return y == 0 || x == 0 ? 15 : (y == 7 || x == 7 ? 5 : 7); });
    return tiles;
}

std::array<u16, 16> DemoTownTilePalette()
{
    return kSandColours;
}

std::vector<SShipTemplateDesc> DemoTownShips()
{
    return {WaveFighter(Still(kDemoTownFighter, 0), 100, 0x0600, 0x1C0, 0x600)};
}

std::vector<SBonusDesc> DemoTownBonuses()
{
    // Always made, whatever the ship holds, so every drop of the level shows.
    constexpr u32 kWeapon = 1, kShield = 2, kAlways = 4;  // bit 2 also adds the lives
    std::vector<SBonusDesc> bonuses;
    const u16 kinds[6] = {0, 1, 2, 3, 8, 9};
    for (int i = 0; i < 7; ++i)
    {
        SBonusDesc b;
        b.flags = (i < 6 ? kWeapon : kShield) | kAlways;
        b.speed = 0x100;
        b.sprite = Still(kDemoTownPickup, static_cast<u32>(i));
        b.trajectoryId = 0xFFFF;  // a straight fall
        b.kind = i < 6 ? kinds[i] : 0;
        b.shieldAmount = i < 6 ? 0 : 20;
        bonuses.push_back(b);
    }
    SBonusDesc life;
    life.flags = kAlways;
    life.speed = 0x100;
    life.trajectoryId = 0xFFFF;
    life.sprite = Still(kDemoTownPickup, 7);
    life.lives = 1;
    bonuses.push_back(life);
    return bonuses;
}

std::vector<std::vector<u8>> DemoTownTemplates()
{
    std::vector<std::vector<u8>> t;
    t.push_back(Wave(kDemoTownLasersBonus, kDemoTownDiveLeftPath, 24));
    t.push_back(Wave(kDemoTownTwinLasersBonus, kDemoTownDiveRightPath, 24));
    t.push_back(Wave(kDemoTownSpreadBonus, kDemoTownDiveLeftPath, 24));
    t.push_back(GunTower(kDemoTownMissilesBonus, 0, 2));
    t.push_back(GunTower(kDemoTownWaveBonus, 0, 2));
    t.push_back(GunTower(kDemoTownBeamBonus, -0x0040, 4));  // sunk: drawn smaller, below the layer
    t.push_back(Tank(kDemoTownShieldBonus));
    t.push_back(Tank(kDemoTownLifeBonus));
    SHumanDesc human = WalkingPerson(kDemoTownWalker, kDemoTownWalkRoutePath);  // 40 pixels west and back
    human.speed = 0x40;  // a quarter pixel a frame, stepping faster
    human.walking = Playing(kDemoTownWalker, 8, 0, 1);
    t.push_back(HumanTemplateBytes(human));
    SGroundStructureDesc water;
    water.hitPoints = 16;
    water.explosionId = 1;
    water.intact = Still(kDemoTownWaterTower, 0);
    water.wreck = Still(kDemoTownWaterTower, 1);
    t.push_back(GroundStructureTemplateBytes(water));
    SBossTemplateDesc boss;
    boss.speed = 0xA0;  // the view's climb: it stands on the road while it comes down into the view
    boss.bossId = kDemoTownBoss;
    boss.trajectoryId = kDemoTownFortressSwayPath;
    boss.activation = kFortressWake;  // above the view: it wakes before any of it shows
    boss.score = 5000;
    boss.wreckLayer = kDemoBossLayer;
    boss.scrollFlag = 1;  // it keeps its place in the view as the town scrolls by
    t.push_back(BossTemplateBytes(boss));
    return t;
}

std::vector<SBossRecordDesc> DemoTownBosses()
{
    SBossRecordDesc boss;
    boss.sprite = Still(kDemoTownFortress, 0);
    boss.wreck = Still(kDemoTownFortress, 1);
    boss.hitExplosion = 0;
    boss.deathExplosion = 1;
    boss.hitPoints = 30;
    // Two outer decks open first; the inner two once both are down.
    const struct
    {
        i16 x, y;
        u8 group, kind;
    } decks[4] = {{-36, 4, 0, 4}, {36, 4, 0, 4}, {-14, 14, 1, 6}, {14, 14, 1, 5}};
    for (const auto& d : decks)
        boss.parts.push_back(HatchGunPart(d.x, d.y, d.group, d.kind, kDemoTownHatch, 750));
    return {boss};
}

std::vector<STrajDesc> DemoTownPaths()
{
    return {Dive(1), Dive(-1), Patrol(0, 96, 240), Patrol(-40, 0, 200),
            ArriveAndSway(kFortressDescent, 48, 160)};
}

SLevelHeaderDesc DemoTownHeader()
{
    SLevelHeaderDesc h = DemoShaftHeader();
    h.flags = 0;  // only the fortress's fall ends the level
    h.bannerTime = kDemoBossLevelBannerTime;
    h.starSprite[0] = Playing(kDemoTownStar, 3, 0, 3);
    const u16 briefing[8] = {kDemoThroughTheTown, kDemoBringDownTheFortress,
                             kDemoGetReady,       kDemoBlankLine,
                             kDemoBlankLine,      kDemoBlankLine,
                             kDemoBlankLine,      kDemoBlankLine};
    for (int i = 0; i < 8; ++i)
        h.briefing[i] = briefing[i];
    return h;
}

std::vector<SLevelObjectDesc> DemoTownObjects()
{
    const u8 layer = kDemoActorLayer;
    std::vector<SLevelObjectDesc> objects;
    // The way up (the view's top starts at 688): waves, towers, tanks,
    // people in the street, the water tower, and the fortress at the top.
    // The briefing's lines stand in the view's upper half while the view
    // climbs its first 65 pixels: the first waves start above the view only
    // after that, the first tower stands below the lines and the first tank
    // wakes above them.
    for (const auto& w : {std::array<int, 3>{kDemoTownWaveLeftTemplate, 100, 590},
                          std::array<int, 3>{kDemoTownWaveRightTemplate, 200, 525},
                          std::array<int, 3>{kDemoTownWaveMiddleTemplate, 120, 460}})
        objects.push_back(WaveObject(static_cast<u16>(w[0]), static_cast<i16>(w[1]), static_cast<i16>(w[2])));
    objects.push_back(GroundTargetObject(kDemoTownTowerMissilesTemplate, layer, 100, 816));
    objects.push_back(GroundTargetObject(kDemoTownTowerWaveTemplate, layer, 190, 700));
    objects.push_back(GroundTargetObject(kDemoTownTowerSunkTemplate, layer, 150, 560));
    // The tanks patrol 96 pixels south and back: the first in the road's
    // east half, clear of the bolts of a ship that holds the road's middle,
    // from the view's top as the briefing leaves, so its turn shows above
    // the view's bottom; the second in the road's west half.
    objects.push_back(GroundVehicleObject(kDemoTownTankShieldTemplate, layer, 156, 615));
    objects.push_back(GroundVehicleObject(kDemoTownTankLifeTemplate, layer, 140, 480));
    objects.push_back(HumanObject(kDemoTownWalkerTemplate, layer, 136, 740));
    objects.push_back(HumanObject(kDemoTownWalkerTemplate, layer, 176, 620));
    objects.push_back(HumanObject(kDemoTownWalkerTemplate, layer, 120, 520));
    objects.push_back(GroundStructureObject(kDemoTownWaterTowerTemplate, layer, 140, 660));
    // The fortress wakes once the view's top has climbed to 452, its lowest
    // row still above the view; it stands on the road while the view comes
    // over it and, 88 pixels down its path, keeps pace with the view,
    // swaying, until the town's end.
    objects.push_back(BossObject(kDemoTownFortressTemplate, kDemoBossLayer, 120, 420));
    return objects;
}

std::vector<SLayerDesc> DemoTownLayers(i16 firstTile)
{
    // The far field and the backdrop under the main layer: the same sand.
    return LevelLayers(SandTiles(firstTile, kDemoMainLayerColumns, kDemoLevelHeight / 8),
                       SandTiles(firstTile, kDemoBackLayerColumns, kDemoBackLayerRows), MainTiles(firstTile));
}

SDemoPart DemoTownPart()
{
    return DemoBossLevelPart(DemoTownTiles(), DemoTownTilePalette(), DemoTownFrames(), DemoTownShips(),
                             DemoTownBonuses(), DemoTownBosses(), DemoTownTemplates(), DemoTownPaths());
}

std::vector<DemoEntry> DemoTownMaps(i16 firstTile)
{
    return DemoBossLevelMaps(kDemoTownIndex, DemoTownHeader(), DemoTownLayers(firstTile), DemoTownObjects());
}
