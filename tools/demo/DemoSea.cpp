#include "tools/demo/DemoSea.h"

#include "tools/demo/DemoArt.h"
#include "tools/demo/DemoStrings.h"
#include "tools/writers/ByteWriter.h"

#include <string>

namespace
{
using namespace DemoArt;

// A white delta-wing jet diving down, blue fin stripes, nose at the bottom.
SFrameSetDesc JetArt()
{
    CFrame f(16, 16);
    for (int y = 3; y <= 12; ++y)
    {
        const int reach = (12 - y) * 7 / 9;  // widest at the back
        f.Rect(7 - reach, y, 8 + reach, y, y == 3 ? kBlue : kWhite);
    }
    f.Rect(7, 0, 8, 15, kHullLight);
    f.Rect(7, 10, 8, 12, kCanopyShade);
    f.Rect(3, 4, 4, 4, kBlue);
    f.Rect(11, 4, 12, 4, kBlue);
    f.Rect(7, 0, 8, 1, kEngine);
    return BoxedFrameSet(16, 16, {f});
}

// A round pillbox of sandbags and concrete with a dark slit, and its ruin.
SFrameSetDesc Pillbox()
{
    CFrame box(16, 16), ruin(16, 16);
    box.Disc(16, 16, 7, kHullDark);
    box.Disc(16, 16, 6, kHullLight);
    box.Disc(16, 16, 4, kHull);
    box.Rect(5, 11, 10, 12, kHullDark);  // the firing slit
    for (int a = 0; a < 8; ++a)
        box.Put(a % 2 ? 2 : 13, 4 + a, kGreen);  // camouflage net
    ruin.Disc(16, 16, 6, kHullDark);
    ruin.Disc(14, 14, 3, kSmoke);
    ruin.Put(9, 9, kFlame);
    ruin.Put(5, 10, kFlame);
    return BoxedFrameSet(16, 16, {box, ruin});
}

// A grey gunboat pointing down with a wake at its stern, and its wreck.
SFrameSetDesc BoatArt()
{
    CFrame hull(16, 16), wreck(16, 16);
    for (int y = 1; y <= 14; ++y)
    {
        const int half = y < 10 ? 4 : (14 - y);
        hull.Rect(8 - half, y, 7 + half, y, kHull);
    }
    hull.Rect(4, 1, 11, 1, kWhite);  // the wake
    hull.Put(3, 0, kWhite);
    hull.Put(12, 0, kWhite);
    hull.Rect(6, 4, 9, 7, kHullLight);  // the bridge
    hull.Rect(6, 4, 9, 4, kCanopy);
    hull.Put(7, 12, kRed);
    wreck.Rect(4, 3, 11, 12, kHullDark);
    wreck.Disc(16, 14, 3, kSmoke);
    wreck.Put(7, 8, kFlame);
    return BoxedFrameSet(16, 16, {hull, wreck});
}

// A castaway in an orange life jacket waving both arms in turn, then
// fallen; the box is wider than the person, so a pass close by picks up.
SFrameSetDesc Castaway()
{
    std::vector<CFrame> frames;
    for (int wave = 0; wave < 2; ++wave)
    {
        CFrame f(8, 8);
        f.Rect(3, 1, 4, 2, kWhite);      // head
        f.Rect(2, 3, 5, 5, kEngine);     // life jacket
        f.Rect(3, 6, 4, 7, kHullDark);   // legs
        f.Put(wave ? 1 : 6, 0, kWhite);  // the raised hand
        f.Put(wave ? 1 : 6, 1, kEngine);
        f.Put(wave ? 6 : 1, 4, kEngine);
        frames.push_back(f);
    }
    CFrame fallen(8, 8);
    fallen.Rect(1, 4, 6, 5, kEngine);
    fallen.Rect(0, 4, 0, 5, kWhite);
    frames.push_back(fallen);
    return BoxedFrameSet(8, 8, frames, 8);
}

// The battleship from above, bow down: a grey hull with a darker deck
// edge, the bridge tower amidships and a red flag; its wreck is a dark
// hull breaking up in smoke and oil.
constexpr int kShipW = 64, kShipH = 112;
// The battleship wakes with its centre this far above the view's top, its
// bow (and its decks) still out of the view, and comes this far down into
// it.
constexpr int kBattleshipWake = 64, kBattleshipDescent = 172;
SFrameSetDesc Battleship()
{
    CFrame hull(kShipW, kShipH), wreck(kShipW, kShipH);
    for (int y = 2; y < kShipH - 2; ++y)
    {
        // Round at the stern (top), pointed at the bow (bottom).
        int half = 26;
        if (y < 10)
            half = 18 + y * 8 / 10;
        else if (y > 70)
            half = 26 * (kShipH - 2 - y) / (kShipH - 72);
        hull.Rect(32 - half, y, 31 + half, y, kHullDark);
        if (half > 2)
            hull.Rect(34 - half, y, 29 + half, y, kHull);
    }
    hull.Rect(24, 46, 39, 62, kHullLight);  // the bridge
    hull.Rect(26, 48, 37, 50, kCanopy);
    hull.Rect(30, 54, 33, 60, kHullDark);  // the funnel
    hull.Rect(30, 4, 33, 8, kRed);         // the flag at the stern
    hull.Rect(28, 96, 35, 99, kWhite);     // the bow number
    for (int y = 14; y < 96; y += 6)
    {
        hull.Put(10, y, kHullLight);  // deck rivets
        hull.Put(53, y, kHullLight);
    }
    for (int y = 6; y < kShipH - 10; ++y)
    {
        const int half = y > 70 ? 22 * (kShipH - 10 - y) / (kShipH - 80) : 22;
        wreck.Rect(32 - half, y, 31 + half, y, y % 7 == 0 ? kSmoke : kHullDark);
    }
    for (int i = 0; i < 8; ++i)
        wreck.Disc(24 + (i % 3) * 16, 30 + i * 24, 5 + i % 2, kSmoke);
    for (int i = 0; i < 5; ++i)
        wreck.Disc(36 + (i % 2) * 52, 50 + i * 34, 2, kFlame);
    return BoxedFrameSet(kShipW, kShipH, {hull, wreck});
}

// A turret ring on the deck: shut, open with the gun's glow, burnt.
SFrameSetDesc Turret()
{
    CFrame shut(16, 16), open(16, 16), burnt(16, 16);
    for (CFrame* f : {&shut, &open})
    {
        f->Disc(16, 16, 7, kHullDark);
        f->Disc(16, 16, 6, kHullLight);
    }
    shut.Disc(16, 16, 3, kHull);
    shut.Rect(7, 3, 8, 12, kHullDark);
    open.Disc(16, 16, 4, kHullDark);
    open.Disc(16, 16, 2, kHot);
    burnt.Disc(16, 16, 6, kHullDark);
    burnt.Disc(16, 16, 3, kSmoke);
    burnt.Put(9, 6, kFlame);
    return BoxedFrameSet(16, 16, {shut, open, burnt});
}

// The pick-ups: diamonds (level 1's are round) in the colours of spread,
// missiles and shield, and a white one with a red cross for a life.
constexpr int kPickupKinds = kDemoSeaBonusEnd - kDemoSeaFirstBonus;
SFrameSetDesc Pickups()
{
    const u8 colours[3] = {kHot, kRed, kCanopy};
    std::vector<CFrame> frames;
    for (const u8 colour : colours)
    {
        CFrame f(16, 16);
        f.Diamond(16, 16, 7, kHullDark);
        f.Diamond(16, 16, 6, colour);
        f.Diamond(16, 16, 2, kWhite);
        frames.push_back(f);
    }
    CFrame life(16, 16);
    life.Diamond(16, 16, 7, kHullDark);
    life.Diamond(16, 16, 6, kWhite);
    life.Rect(7, 4, 8, 11, kRed);
    life.Rect(4, 7, 11, 8, kRed);
    frames.push_back(life);
    return BoxedFrameSet(16, 16, frames, 8);
}

// ---- Tiles ----

enum ESeaTile : i16
{
    kDeep,
    kSea,
    kCrest,
    kFoam,  // surf round an island: see-through between the flecks
    kShallow,
    kBeach,
    kGrass,
    kPalmTop,
    kConcrete,
    kQuayEdge,
    kPadMark,
    kBollard,
    kSeaTileCount
};

// Sea palette: 0 see-through, deep and open sea, crests, foam, shallows,
// sand, grass, concrete, markings, a red beacon.
constexpr std::array<u16, 16> kSeaColours = {0,      0x118E, 0x1A94, 0x651C, 0xEFDF, 0x3598, 0xEE92, 0xC54E,
                                             0x4488, 0x2B46, 0xA515, 0x738F, 0xFEC4, 0x5249, 0xC184, 0x0841};

i16 TileAt(i16 firstTile, ESeaTile t)
{
    return static_cast<i16>(firstTile + t);
}

// Open sea, darker in long swells, with wave crests: a map of `columns` x
// `rows`.
std::vector<i16> SeaTiles(i16 first, int columns, int rows)
{
    std::vector<i16> map(static_cast<size_t>(columns * rows), 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            ESeaTile t = (r / 3 + c / 8) % 4 == 0 ? kDeep : kSea;
            if (Hash(static_cast<u32>(c), static_cast<u32>(r + 300)) % 9 == 0)
                t = kCrest;
            map[MapIndex(r, c, columns)] = TileAt(first, t);
        }
    return map;
}

// The islands of the way north, in level pixels: centre and radius. The
// pillboxes and castaways stand on them (DemoSeaObjects).
struct SIsland
{
    int x, y, radius;
};
constexpr SIsland kIslands[] = {{96, 800, 30},  {228, 872, 20}, {200, 700, 26}, {70, 620, 22},
                                {150, 560, 30}, {224, 470, 24}, {56, 450, 20}};

ESeaTile IslandTile(int px, int py)
{
    for (const SIsland& island : kIslands)
    {
        const int dx = px - island.x, dy = py - island.y;
        const int d2 = dx * dx + dy * dy;
        const int inner = island.radius - 8, outer = island.radius + 6;
        if (d2 < inner * inner)
            return Hash(static_cast<u32>(px), static_cast<u32>(py)) % 7 == 0 ? kPalmTop : kGrass;
        if (d2 < island.radius * island.radius)
            return kBeach;
        if (d2 < outer * outer)
            return kFoam;
    }
    return kSeaTileCount;  // the sea below shows through
}

// The harbour at the top (rows 0..25): a sea wall across the top, quays
// down both sides with a helicopter pad each and bollards along the
// water, and the battleship's basin between them.
ESeaTile HarbourTile(int row, int v)
{
    if (row < 3)
        return kConcrete;
    const bool left = v<11, right = v> 26;
    if (!left && !right)
        return kSeaTileCount;
    if (v == 10 || v == 27)
        return row % 4 == 0 ? kBollard : kQuayEdge;
    const int padColumn = left ? 5 : 32;
    if (row >= 10 && row <= 13 && v >= padColumn - 2 && v <= padColumn + 1)
        return kPadMark;
    return kConcrete;
}

// The main layer: islands over the see-through sea, the harbour at the top.
std::vector<i16> MainTiles(i16 first)
{
    const int columns = kDemoMainLayerColumns, rows = kDemoLevelHeight / 8, viewColumns = 38;
    std::vector<i16> map(static_cast<size_t>(columns * rows), 0);
    for (int r = 0; r < rows; ++r)
        for (int v = 0; v < viewColumns; ++v)
        {
            // Column 0 lies under the view's left margin (the layer's x is -8).
            const int px = 8 * v - 8 + 4, py = 8 * r + 4;
            const ESeaTile t = r < 26 ? HarbourTile(r, v) : IslandTile(px, py);
            const i16 tile = t == kSeaTileCount ? 0 : TileAt(first, t);
            for (int c = v; c < columns; c += viewColumns)
                map[MapIndex(r, c, columns)] = tile;
        }
    return map;
}

// ---- Paths (relative: the wave's start point moves them) ----

// From (x0, y) to (x1, y) of the level, where it stops: a gunboat crossing
// between the islands (a ground route is walked by its points, in level
// pixels; the boat keeps its heading, so the route is a straight one).
STrajDesc Crossing(int x0, int x1, int y, u16 frames)
{
    STrajDesc path;
    path.curves = {Curve(P(x0, y), P((2 * x0 + x1) / 3, y), P((x0 + 2 * x1) / 3, y), P(x1, y), frames)};
    return path;
}

// A sweep: across the view toward `side` (+1 right, -1 left), then a turn
// back and away down the screen.
STrajDesc Sweep(int side)
{
    STrajDesc path;
    path.relative = true;
    path.curves = {Curve(P(0, 0), P(70 * side, 30), P(150 * side, 40), P(170 * side, 130), 100),
                   Curve(P(170 * side, 130), P(190 * side, 220), P(40 * side, 260), P(20 * side, 440), 110)};
    return path;
}

// A zig-zag straight down the middle.
STrajDesc Zigzag()
{
    STrajDesc path;
    path.relative = true;
    path.curves = {Curve(P(0, 0), P(50, 40), P(50, 80), P(0, 120), 70),
                   Curve(P(0, 120), P(-50, 160), P(-50, 200), P(0, 240), 70),
                   Curve(P(0, 240), P(50, 280), P(50, 340), P(0, 440), 80)};
    return path;
}

// Jets come four to a wave, further apart, and are worth more.
std::vector<u8> Wave(u16 bonus, u16 path, i16 activation)
{
    SWaveTemplateDesc w = ShipWave(kDemoSeaJetShip, bonus, path, activation);
    w.count = 4;
    w.interval = 14;
    w.waveScore = 600;
    return WaveTemplateBytes(w);
}

// A pillbox has a fire rate of its own, stands more hits and is worth more.
std::vector<u8> PillboxTemplate(u16 bonus)
{
    SGroundTargetDesc t = StandingGun(kDemoSeaPillbox, kDemoTownGun, bonus, 3);
    t.baseFireRate = 0x0900;
    t.hitPoints = 14;
    t.score = 350;
    return GroundTargetTemplateBytes(t);
}

std::vector<u8> Gunboat(u16 bonus, u16 route)
{
    SGroundVehicleDesc v;
    v.weaponKind = 4;
    v.trajectoryId = route;
    v.speed = 0xA0;
    v.fireRateTerm = 10;
    v.bonusFlag = 1;
    v.bonusId = bonus;
    v.baseFireRate = 0x0800;
    v.starCount = 3;
    v.hullHitPoints = 20;
    v.hullExplosionId = 1;
    v.activation = 16;
    v.gunDistance = 8;
    v.score = 450;
    v.turretHitPoints = 10;
    v.smokeInterval = 12;
    v.hull = Still(kDemoSeaBoat, 0);
    v.turret = Still(kDemoTownGun, 0);
    v.hullWreck = Still(kDemoSeaBoat, 1);
    v.smoke = Playing(kDemoPuff, 3, 0, 2);
    return GroundVehicleTemplateBytes(v);
}

// Round its island's beach, clear of the pillboxes' bolts.
std::vector<u8> CastawayTemplate()
{
    return HumanTemplateBytes(WalkingPerson(kDemoSeaCastaway, kDemoSeaCastawayRoutePath));
}

std::vector<u8> BattleshipTemplate()
{
    SBossTemplateDesc boss;
    boss.speed = 0xA0;  // the view's climb: it lies still on the water while it comes down into the view
    boss.bossId = kDemoSeaBoss;
    boss.trajectoryId = kDemoSeaShipSwayPath;
    boss.activation = kBattleshipWake;  // above the view: it wakes before any of it shows
    boss.score = 6000;
    boss.wreckLayer = kDemoBossLayer;
    boss.scrollFlag = 1;  // it keeps its place in the view as the sea scrolls by
    return BossTemplateBytes(boss);
}

}  // namespace

std::vector<SFrameSetDesc> DemoSeaFrames()
{
    return {JetArt(), Pillbox(), BoatArt(), Castaway(), Battleship(), Turret(), Pickups()};
}

std::vector<TilePixels> DemoSeaTiles()
{
    std::vector<TilePixels> tiles(kSeaTileCount);
    const auto speck = [](int x, int y, u32 seed, int base, int other)
    { return Hash(static_cast<u32>(x) + seed, static_cast<u32>(y)) % 9 == 0 ? other : base; };
    tiles[kDeep] = Tile([&](int x, int y) { return speck(x, y, 10, 1, 2); });
    tiles[kSea] = Tile([&](int x, int y) { return speck(x, y, 20, 2, 1); });
    tiles[kCrest] =
        Tile([](int x, int y) { return y == 3 && x > 0 && x < 7 ? 4 : (y == 4 && x > 1 ? 3 : 2); });
    tiles[kFoam] =
        Tile([](int x, int y) { return (x + 2 * y) % 5 == 0 ? 4 : ((x * 3 + y) % 7 == 0 ? 5 : 0); });
    tiles[kShallow] = Tile([&](int x, int y) { return speck(x, y, 30, 5, 3); });
    tiles[kBeach] = Tile([&](int x, int y) { return speck(x, y, 40, 6, 7); });
    tiles[kGrass] = Tile([&](int x, int y) { return speck(x, y, 50, 8, 9); });
    tiles[kPalmTop] = Tile(
        [](int x, int y)
        {
            const int dx = 2 * x - 7, dy = 2 * y - 7;
            const int d2 = dx * dx + dy * dy;
            return d2 < 6 ? 7 : ((dx == 0 || dy == 0 || dx == dy || dx == -dy) && d2 < 50 ? 9 : 8);
        });
    tiles[kConcrete] = Tile([&](int x, int y) { return x == 0 || y == 0 ? 11 : speck(x, y, 60, 10, 11); });
    tiles[kQuayEdge] = Tile([](int x, int) { return x < 2 ? 11 : (x < 6 ? 10 : (x == 6 ? 15 : 13)); });
    tiles[kPadMark] = Tile([](int x, int y) { return x == 1 || x == 6 || (y >= 3 && y <= 4) ? 12 : 11; });
    tiles[kBollard] = Tile(
        [](int x, int y)
        {
            const int dx = 2 * x - 7, dy = 2 * y - 7;
            return dx * dx + dy * dy < 14 ? (dx < 0 && dy < 0 ? 4 : 14) : (x < 6 ? 10 : 13);
        });
    return tiles;
}

std::array<u16, 16> DemoSeaTilePalette()
{
    return kSeaColours;
}

std::vector<SShipTemplateDesc> DemoSeaShips()
{
    return {WaveFighter(Still(kDemoSeaJet, 0), 120, 0x0500, 0x200, 0x700)};
}

std::vector<SBonusDesc> DemoSeaBonuses()
{
    // Always made, whatever the ship holds, like level 1's.
    constexpr u32 kWeapon = 1, kShieldFlag = 2, kAlways = 4;  // bit 2 also adds the lives
    const struct
    {
        u32 flags;
        u16 kind, shield, lives;
    } kinds[kPickupKinds] = {{kWeapon | kAlways, 2, 0, 0},
                             {kWeapon | kAlways, 3, 0, 0},
                             {kShieldFlag | kAlways, 0, 25, 0},
                             {kAlways, 0, 0, 1}};
    std::vector<SBonusDesc> bonuses;
    for (int i = 0; i < kPickupKinds; ++i)
    {
        SBonusDesc b;
        b.flags = kinds[i].flags;
        b.speed = 0x100;
        b.sprite = Still(kDemoSeaPickup, static_cast<u32>(i));
        b.trajectoryId = 0xFFFF;  // a straight fall
        b.kind = kinds[i].kind;
        b.shieldAmount = kinds[i].shield;
        b.lives = kinds[i].lives;
        bonuses.push_back(b);
    }
    return bonuses;
}

std::vector<std::vector<u8>> DemoSeaTemplates()
{
    std::vector<std::vector<u8>> t;
    t.push_back(Wave(kDemoSeaSpreadBonus, kDemoSeaSweepRightPath, 24));
    t.push_back(Wave(kDemoSeaShieldBonus, kDemoSeaSweepLeftPath, 24));
    t.push_back(Wave(kDemoSeaMissilesBonus, kDemoSeaZigzagPath, 24));
    t.push_back(PillboxTemplate(kDemoSeaSpreadBonus));
    t.push_back(PillboxTemplate(kDemoSeaShieldBonus));
    t.push_back(Gunboat(kDemoSeaMissilesBonus, kDemoSeaLowerCrossingPath));
    t.push_back(Gunboat(kDemoSeaLifeBonus, kDemoSeaUpperCrossingPath));
    t.push_back(CastawayTemplate());
    t.push_back(BattleshipTemplate());
    return t;
}

std::vector<SBossRecordDesc> DemoSeaBosses()
{
    SBossRecordDesc boss;
    boss.sprite = Still(kDemoSeaBattleship, 0);
    boss.wreck = Still(kDemoSeaBattleship, 1);
    boss.hitExplosion = 0;
    boss.deathExplosion = 1;
    boss.hitPoints = 36;
    // The two stern turrets open first; the two bow turrets once both are
    // down. Their decks' offsets from the hull's centre, bow down: each
    // deck on the hull, the bow pair between the bridge and where the hull
    // narrows to the bow.
    const struct
    {
        i16 x, y;
        u8 group, kind;
    } turrets[4] = {{-12, -34, 0, 4}, {12, -34, 0, 4}, {-10, 16, 1, 6}, {10, 16, 1, 5}};
    for (const auto& d : turrets)
        boss.parts.push_back(HatchGunPart(d.x, d.y, d.group, d.kind, kDemoSeaTurret, 800));
    return {boss};
}

std::vector<STrajDesc> DemoSeaPaths()
{
    return {Sweep(1),
            Sweep(-1),
            Zigzag(),
            Crossing(60, 230, 650, 240),
            Crossing(230, 70, 512, 240),
            ArriveAndSway(kBattleshipDescent, 40, 180),
            TwoLaneWalk(0, -18, 144)};  // the castaways', up a beach at an eighth of a pixel a frame
}

SLevelHeaderDesc DemoSeaHeader()
{
    SLevelHeaderDesc h = DemoShaftHeader();
    h.flags = 0;  // only the battleship's sinking ends the level
    h.bannerTime = kDemoBossLevelBannerTime;
    // No kill share asked for in any game length: the level is the end of a
    // three-level game, which can then always be finished.
    h.requiredPercent[0] = h.requiredPercent[1] = h.requiredPercent[2] = 0;
    h.starSprite[0] = Playing(kDemoTownStar, 3, 0, 3);
    const u16 briefing[8] = {kDemoCrossTheSea, kDemoPickUpCastaways, kDemoSinkTheBattleship, kDemoGetReady,
                             kDemoBlankLine,   kDemoBlankLine,       kDemoBlankLine,         kDemoBlankLine};
    for (int i = 0; i < 8; ++i)
        h.briefing[i] = briefing[i];
    return h;
}

std::vector<SLevelObjectDesc> DemoSeaObjects()
{
    const u8 layer = kDemoActorLayer;
    // The way north (the view's top starts at 688): the waves, the islands'
    // pillboxes and castaways, the gunboats between them and the battleship
    // in the harbour at the top. The briefing's lines stand in the view's
    // upper half while the view climbs its first 75 pixels: the first waves
    // start above the view only after that, the first pillbox stands on its
    // island's south beach below the lines and the first gunboat crosses
    // above them.
    std::vector<SLevelObjectDesc> objects = {WaveObject(kDemoSeaSweepRightTemplate, 60, 585),
                                             WaveObject(kDemoSeaSweepLeftTemplate, 230, 545),
                                             WaveObject(kDemoSeaZigzagTemplate, 144, 500)};
    objects.push_back(GroundTargetObject(kDemoSeaPillboxSpreadTemplate, layer, 96, 824));
    objects.push_back(GroundTargetObject(kDemoSeaPillboxShieldTemplate, layer, 150, 560));
    objects.push_back(GroundVehicleObject(kDemoSeaBoatMissilesTemplate, layer, 120, 650));
    objects.push_back(GroundVehicleObject(kDemoSeaBoatLifeTemplate, layer, 100, 512));
    // The castaways walk the sand of their islands' shores, a column of
    // tiles 32 to 40 pixels tall (the east shore of the first island, the
    // west shore of the other two): from near its south end 18 pixels north
    // and back.
    objects.push_back(HumanObject(kDemoSeaCastawayTemplate, layer, 220, 708));
    objects.push_back(HumanObject(kDemoSeaCastawayTemplate, layer, 52, 628));
    objects.push_back(HumanObject(kDemoSeaCastawayTemplate, layer, 204, 472));
    // The battleship wakes once the view's top has climbed to 484, its bow
    // still above the view; it lies still on the water while the view comes
    // over it and, 172 pixels down its path, keeps pace with the view,
    // swaying, until the harbour's end.
    objects.push_back(BossObject(kDemoSeaBattleshipTemplate, kDemoBossLayer, 144, 420));
    return objects;
}

std::vector<SLayerDesc> DemoSeaLayers(i16 firstTile)
{
    // The far layer and the backdrop under the main layer: the same sea.
    return LevelLayers(SeaTiles(firstTile, kDemoMainLayerColumns, kDemoLevelHeight / 8),
                       SeaTiles(firstTile, kDemoBackLayerColumns, kDemoBackLayerRows), MainTiles(firstTile));
}

SDemoPart DemoSeaPart()
{
    return DemoBossLevelPart(DemoSeaTiles(), DemoSeaTilePalette(), DemoSeaFrames(), DemoSeaShips(),
                             DemoSeaBonuses(), DemoSeaBosses(), DemoSeaTemplates(), DemoSeaPaths());
}

std::vector<DemoEntry> DemoSeaMaps(i16 firstTile)
{
    return DemoBossLevelMaps(kDemoSeaIndex, DemoSeaHeader(), DemoSeaLayers(firstTile), DemoSeaObjects());
}
