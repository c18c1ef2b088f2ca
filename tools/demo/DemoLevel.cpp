#include "tools/demo/DemoLevel.h"

#include "tools/demo/DemoArt.h"
#include "tools/demo/DemoModel.h"
#include "tools/demo/DemoStrings.h"
#include "tools/writers/ByteWriter.h"
#include "tools/writers/EnemyWriters.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace
{
using namespace DemoArt;

constexpr std::array<u16, 16> kMainColours = {0,      0x8410, 0xFB00, 0xFFE0, 0xFFFF, 0xC618, 0x7BEF, 0x39E7,
                                              0x07FF, 0x0451, 0xFC60, 0xF800, 0x07E0, 0xAFF5, 0xF81F, 0x047F};

// A delta wing pointing up, nose at the top. A bank toward one side draws the
// wing on that side shorter and darker and moves the canopy toward it.
CFrame ShipFrame(int tilt)
{
    CFrame f(16, 16);
    const int spanLeft = 7 + tilt, spanRight = 7 - tilt;  // wing tips from the centre line
    for (int y = 7; y <= 12; ++y)
    {
        const int reach = y - 5;  // the wings sweep back
        f.Row(8 - std::min(reach, spanLeft), 7, y, tilt < 0 ? kHullDark : kHull);
        f.Row(8, 7 + std::min(reach, spanRight), y, tilt > 0 ? kHullDark : kHull);
    }
    f.Put(8 - spanLeft, 12, kRed);  // tip lights
    f.Put(7 + spanRight, 12, kGreen);
    for (int y = 0; y <= 13; ++y)
    {
        const int half = y < 6 ? y / 2 : 2;  // the nose widens into the fuselage
        f.Row(7 - half, 8 + half, y, kHull);
        f.Put(7 - half, y, tilt > 0 ? kHull : kHullLight);
        f.Put(8 + half, y, tilt < 0 ? kHull : kHullDark);
    }
    const int canopy = tilt / 2;
    f.Rect(7 + canopy, 3, 8 + canopy, 5, kCanopy);
    f.Row(7 + canopy, 8 + canopy, 6, kCanopyShade);
    f.Put(7 + canopy, 3, kWhite);
    f.Put(6, 13, kHullDark);  // nozzles
    f.Put(9, 13, kHullDark);
    return f;
}

SFrameSetDesc Ship()
{
    // The cockpit and the wing roots: a pellet that only grazes a wing tip
    // passes.
    return BoxedFrameSet(16, 16, {ShipFrame(-2), ShipFrame(-1), ShipFrame(0), ShipFrame(1), ShipFrame(2)}, 5);
}

SFrameSetDesc Exhaust()
{
    CFrame longFlame(16, 16), shortFlame(16, 16);
    for (CFrame* f : {&longFlame, &shortFlame})
    {
        f->Put(6, 14, kEngine);
        f->Put(9, 14, kEngine);
    }
    longFlame.Put(6, 15, kFlame);
    longFlame.Put(9, 15, kFlame);
    shortFlame.Put(6, 14, kHot);
    shortFlame.Put(9, 14, kHot);
    return PointFrameSet(16, 16, {longFlame, shortFlame});
}

// Bolts growing with the power level, then two enemy pellets.
SFrameSetDesc Shot()
{
    std::vector<CFrame> frames;
    struct SBolt
    {
        int left, top, right;
    };
    const SBolt bolts[5] = {{3, 3, 4}, {3, 2, 4}, {3, 1, 4}, {2, 1, 5}, {2, 0, 5}};
    for (int level = 0; level < 5; ++level)
    {
        const SBolt& b = bolts[level];
        CFrame f(8, 8);
        f.Rect(b.left, b.top, b.right, 7, kGreen);
        f.Rect(3, b.top, 4, b.top + 1, level >= 2 ? kWhite : kPale);
        frames.push_back(f);
    }
    CFrame red(8, 8), pink(8, 8);
    red.Disc(8, 8, 2, kRed);
    red.Disc(8, 8, 1, kHot);
    pink.Disc(8, 8, 2, kMagenta);
    pink.Disc(8, 8, 1, kWhite);
    frames.push_back(red);
    frames.push_back(pink);
    return PointFrameSet(8, 8, frames);
}

SFrameSetDesc Missile()
{
    CFrame f(8, 8);
    f.Rect(3, 1, 4, 5, kHullLight);
    f.Row(3, 4, 0, kRed);
    f.Put(2, 5, kHullDark);
    f.Put(5, 5, kHullDark);
    f.Row(2, 5, 6, kHullDark);
    f.Row(3, 4, 7, kEngine);
    return PointFrameSet(8, 8, {f});
}

SFrameSetDesc Wave()
{
    CFrame f(8, 8);
    f.Disc(8, 8, 4, kBlue);
    f.Disc(8, 8, 3, kPale);
    f.Disc(8, 8, 2, 0);
    return PointFrameSet(8, 8, {f});
}

SFrameSetDesc Beam()
{
    CFrame a(8, 16), b(8, 16);
    a.Rect(2, 0, 5, 15, kBlue);
    a.Rect(3, 0, 4, 15, kWhite);
    b.Rect(2, 0, 5, 15, kGreen);
    b.Rect(3, 0, 4, 15, kPale);
    return PointFrameSet(8, 16, {a, b});
}

// A plus sign that grows and shrinks.
SFrameSetDesc Star()
{
    std::vector<CFrame> frames;
    for (const int arm : {1, 2, 3, 2})
    {
        CFrame f(8, 8);
        f.Row(4 - arm, 3 + arm, 3, kHot);
        f.Row(4 - arm, 3 + arm, 4, kHot);
        f.Rect(3, 4 - arm, 4, 3 + arm, kHot);
        f.Rect(3, 3, 4, 4, kWhite);
        frames.push_back(f);
    }
    return BoxedFrameSet(8, 8, frames, 6);  // a little wider than the star: taken in passing
}

SFrameSetDesc Spark()
{
    CFrame hot(8, 8), cool(8, 8);
    hot.Disc(8, 8, 1, kHot);
    cool.Put(3, 3, kSmoke);
    return PointFrameSet(8, 8, {hot, cool});
}

// Bonus colours in record order: lasers, twin lasers, spread, missiles, wave,
// beam, shield.
constexpr u8 kPickupColours[] = {kGreen, kBlue, kMagenta, kRed, kCanopy, kWhite, kEngine};
constexpr int kPickupCount = kDemoGameBonusEnd;

SFrameSetDesc Pickup()
{
    std::vector<CFrame> frames;
    for (const u8 colour : kPickupColours)
    {
        CFrame f(16, 16);
        f.Disc(16, 16, 7, kHullDark);
        f.Disc(16, 16, 6, colour);
        f.Disc(16, 16, 3, kHullLight);
        f.Rect(6, 5, 7, 6, kWhite);  // a glint
        frames.push_back(f);
    }
    return BoxedFrameSet(16, 16, frames, 8);
}

// ---- Tiles ----

// Tile numbers; 0 is the empty tile word.
enum ETile : i16
{
    kSpace = 1,
    kDimStar,
    kBrightStar,
    kNebula,
    kNebulaDense,
    kNebulaEdge,
    kPlanet,  // 16 tiles, 4 x 4, row by row
    kPlate = kPlanet + 16,
    kRivets,
    kVent,
    kLamp,
    kTeal,
    kHazard,
    kLeftEdge,
    kRightEdge,
    kGirder,
    kGirderEnd,
    kPipe,
    kRubble,
    kTileCount
};

// Palette 0, deep space; palette 1, the shaft's metal.
constexpr std::array<u16, 16> kSpaceColours = {0x0002, 0x0004, 0x0807, 0x180B, 0x3010, 0x5015,
                                               0x4208, 0x8410, 0xC618, 0xFFFF, 0x30C3, 0x6186,
                                               0x9A49, 0xCB8C, 0xFDB3, 0x0010};
constexpr std::array<u16, 16> kMetalColours = {0,      0x18C3, 0x2945, 0x39C7, 0x528A, 0x6B4D,
                                               0x8410, 0xA514, 0xC618, 0xFE00, 0x3180, 0xF800,
                                               0x07FF, 0x0451, 0x0596, 0x8200};
constexpr u8 kSpacePalette = 0;
constexpr u8 kMetalPalette = 1;
constexpr u8 kSeeThrough = 0x80;

// A bevelled plate: light top and left, dark bottom and right.
int Plate(int x, int y, int fill)
{
    if (y == 0 || x == 0)
        return 7;
    if (y == 7 || x == 7)
        return 2;
    return fill;
}

// One tile of a 32 x 32 planet lit from the upper left; tx, ty pick the tile.
TilePixels PlanetTile(int tx, int ty)
{
    return Tile(
        [tx, ty](int x, int y)
        {
            const int px = tx * 8 + x, py = ty * 8 + y;
            const int dx = 2 * px + 1 - 32, dy = 2 * py + 1 - 32;
            const int d2 = dx * dx + dy * dy;
            if (d2 > 30 * 30)
                return (Hash(static_cast<u32>(px), static_cast<u32>(py)) & 63) == 0 ? 6 : 1;
            const int lx = dx + 14, ly = dy + 14;  // distance from the lit spot
            const int light = lx * lx + ly * ly;
            if (light < 8 * 8)
                return 14;
            if (light < 20 * 20)
                return 13;
            if (light < 32 * 32)
                return 12;
            return light < 44 * 44 ? 11 : 10;
        });
}

std::vector<TilePixels> LevelTiles(std::vector<u8>* attributes)
{
    std::vector<TilePixels> tiles(kTileCount);
    attributes->assign(kTileCount, kSpacePalette);
    const auto space = [](int x, int y, int seed)
    { return (Hash(static_cast<u32>(x + 8 * seed), static_cast<u32>(y)) & 15) == 0 ? 2 : 1; };
    tiles[kSpace] = Tile([&](int x, int y) { return space(x, y, 1); });
    tiles[kDimStar] = Tile([&](int x, int y) { return x == 2 && y == 5 ? 7 : space(x, y, 2); });
    tiles[kBrightStar] = Tile(
        [&](int x, int y)
        {
            if (x == 4 && y == 3)
                return 9;
            if ((x == 4 && (y == 2 || y == 4)) || (y == 3 && (x == 3 || x == 5)))
                return 8;
            return space(x, y, 3);
        });
    tiles[kNebula] = Tile([](int x, int y) { return 3 + static_cast<int>(Hash(x, y + 40) % 2); });
    tiles[kNebulaDense] = Tile([](int x, int y) { return 4 + static_cast<int>(Hash(x, y + 80) % 2); });
    tiles[kNebulaEdge] = Tile([](int x, int y) { return 1 + static_cast<int>(Hash(x, y + 120) % 3); });
    for (int i = 0; i < 16; ++i)
        tiles[static_cast<size_t>(kPlanet) + static_cast<size_t>(i)] = PlanetTile(i % 4, i / 4);

    tiles[kPlate] = Tile([](int x, int y) { return Plate(x, y, 4); });
    tiles[kRivets] =
        Tile([](int x, int y) { return (x == 2 || x == 5) && (y == 2 || y == 5) ? 8 : Plate(x, y, 4); });
    tiles[kVent] = Tile([](int x, int y) { return x == 0 || x == 7 ? 3 : (y % 2 ? 1 : 5); });
    tiles[kLamp] =
        Tile([](int x, int y) { return x >= 3 && x <= 4 && y >= 3 && y <= 4 ? 11 : Plate(x, y, 3); });
    tiles[kTeal] = Tile([](int x, int y) { return y == 3 || y == 4 ? (x % 3 ? 14 : 12) : Plate(x, y, 13); });
    tiles[kHazard] = Tile([](int x, int y) { return ((x + y) / 2) % 2 ? 9 : 10; });
    tiles[kLeftEdge] = Tile([](int x, int) { return x < 4 ? (x == 3 ? 7 : 5) : 0; });
    tiles[kRightEdge] = Tile([](int x, int) { return x >= 4 ? (x == 4 ? 7 : 5) : 0; });
    tiles[kGirder] = Tile(
        [](int x, int y)
        {
            if (y == 1 || y == 6)
                return 6;
            if (y == 0 || y == 7)
                return 3;
            return x == y || x == 7 - y ? 5 : 0;
        });
    tiles[kGirderEnd] =
        Tile([](int x, int y) { return x < 5 ? (y == 0 || y == 7 ? 3 : 6) : (x == 5 ? 15 : 0); });
    tiles[kPipe] = Tile([](int x, int y)
                        { return x >= 2 && x <= 5 ? (x == 2 ? 7 : (x == 5 ? 2 : (y == 0 ? 3 : 5))) : 0; });
    tiles[kRubble] = Tile(
        [](int x, int y)
        {
            const int dx = 2 * x - 7, dy = 2 * y - 6;
            return dx * dx + dy * dy < 30 ? (dx + dy < 0 ? 6 : 15) : 0;
        });
    for (int t = kPlate; t < kTileCount; ++t)
        (*attributes)[static_cast<size_t>(t)] = kMetalPalette;
    for (const ETile t : {kLeftEdge, kRightEdge, kGirder, kGirderEnd, kPipe, kRubble})
        (*attributes)[static_cast<size_t>(t)] = kMetalPalette | kSeeThrough;
    return tiles;
}

// 0, 1, ..., amp, ..., 1 over `period` rows.
int Triangle(int n, int period, int amp)
{
    const int phase = n % period;
    const int half = period / 2;
    return (phase < half ? phase : period - phase) * amp / half;
}

// The far field: space with stars, a nebula band across and a planet.
std::vector<i16> BackTiles()
{
    const int columns = kDemoBackLayerColumns, rows = kDemoBackLayerRows;
    std::vector<i16> map(static_cast<size_t>(columns * rows), kSpace);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            i16 t = kSpace;
            const u32 h = Hash(static_cast<u32>(c), static_cast<u32>(r)) % 16;
            if (h >= 13)
                t = kBrightStar;
            else if (h >= 11)
                t = kDimStar;
            const int band = c + r - 34;
            if (band >= -2 && band <= 2)
                t = kNebulaDense;
            else if (band >= -5 && band <= 5)
                t = kNebula;
            else if (band == -6 || band == 6)
                t = kNebulaEdge;
            map[MapIndex(r, c, columns)] = t;
        }
    for (int i = 0; i < 16; ++i)
        map[MapIndex(6 + i / 4, 31 + i % 4, columns)] = static_cast<i16>(kPlanet + i);
    return map;
}

i16 WallTile(int c, int r)
{
    if (r % 32 == 0)
        return kHazard;
    const u32 h = Hash(static_cast<u32>(c + 100), static_cast<u32>(r));
    if (c % 4 == 1 && r % 8 == 4)
        return kLamp;
    switch (h % 8)
    {
    case 0:
        return kVent;
    case 1:
        return kTeal;
    case 2:
    case 3:
        return kRivets;
    default:
        return kPlate;
    }
}

// The gate at the top of the shaft: a wall across with an opening in the
// middle, lamps along its lower edge.
constexpr int kGateRows = 5;
i16 GateTile(int v, int r)
{
    const bool opening = v >= 14 && v <= 23;
    if (r == kGateRows - 1)
        return opening ? 0 : (v % 3 == 0 ? kLamp : kHazard);
    if (opening)
        return r == 0 ? kGirder : 0;
    if (v == 13)
        return kRightEdge;
    if (v == 24)
        return kLeftEdge;
    return WallTile(v, r + 1);
}

// The shaft: walls on both sides whose width swings with the height, a
// girder reaching in from one side every 24 rows, pipes and loose rubble,
// and the gate at the top. Columns 0..37 are in view; the rest repeat the
// shaft.
std::vector<i16> MainTiles()
{
    const int columns = kDemoMainLayerColumns, rows = kDemoLevelHeight / 8;
    const int viewColumns = 38;
    std::vector<i16> map(static_cast<size_t>(columns * rows), 0);
    for (int r = 0; r < rows; ++r)
    {
        const int left = 2 + Triangle(r, 36, 3) + (r / 20) % 2;
        const int right = 2 + Triangle(r + 11, 28, 3);
        for (int v = 0; v < viewColumns; ++v)
        {
            i16 t = 0;
            if (v < left || v > viewColumns - 1 - right)
                t = WallTile(v, r);
            else if (v == left)
                t = kLeftEdge;
            else if (v == viewColumns - 1 - right)
                t = kRightEdge;
            else if (v == left + 1 && r % 40 < 14)
                t = kPipe;
            else if (Hash(static_cast<u32>(v), static_cast<u32>(r + 500)) % 97 == 0)
                t = kRubble;
            if (r % 24 == 12 && t == 0)
            {
                // From the left on even girders, from the right on odd ones.
                const int reach = 9 + (r / 24) % 3 * 3;
                const bool fromLeft = (r / 24) % 2 == 0;
                const int d = fromLeft ? v - left : viewColumns - 1 - right - v;
                if (d > 0 && d < reach)
                    t = kGirder;
                else if (d == reach)
                    t = kGirderEnd;
            }
            if (r < kGateRows)
                t = GateTile(v, r);
            for (int c = v; c < columns; c += viewColumns)
                map[MapIndex(r, c, columns)] = t;
        }
    }
    return map;
}

void Row(CByteWriter* w, const std::array<u32, 5>& row)
{
    for (const u32 v : row)
        w->U32(v);
}
void Row16(CByteWriter* w, const std::array<u32, 5>& row)
{
    for (const u32 v : row)
        w->U16(v);
    w->Zeros(2);  // two bytes not read
}
void Sprites(CByteWriter* w, i16 frameSet, const std::array<u32, 5>& frames)
{
    for (const u32 f : frames)
        w->Bytes(Still(frameSet, f));
}

constexpr std::array<u32, 4> kChances = {256, 192, 128, 64};
void Chances(CByteWriter* w)
{
    for (const u32 v : kChances)
        w->U32(v);
}

constexpr std::array<u32, 5> kBolts = {0, 1, 2, 3, 4};
constexpr std::array<u32, 5> kRedPellets = {5, 5, 5, 5, 5};
constexpr std::array<u32, 5> kPinkPellets = {6, 6, 6, 6, 6};
constexpr std::array<u32, 5> kFrame0 = {0, 0, 0, 0, 0};
constexpr std::array<u32, 5> kFrame1 = {1, 1, 1, 1, 1};

// The kind's tail, in its own row order.
std::vector<u8> WeaponTail(int kind)
{
    CByteWriter w;
    const std::array<u32, 5> fast = {0x600, 0x680, 0x700, 0x780, 0x800};
    const std::array<u32, 5> slow = {0x200, 0x240, 0x280, 0x2C0, 0x300};
    switch (kind)
    {
    case 0:
    case 1:
        Row(&w, fast);
        Chances(&w);
        Sprites(&w, kDemoShot, kBolts);
        break;
    case 2:
        Row(&w, {0x80, 0xC0, 0x100, 0x140, 0x180});  // side speed
        Row(&w, fast);
        Chances(&w);
        Sprites(&w, kDemoShot, kBolts);
        break;
    case 3:
    case 10:
    case 11:
        Row(&w, {0x200, 0x240, 0x280, 0x2C0, 0x300});  // speed
        Row(&w, {0x110, 0x110, 0x118, 0x118, 0x120});  // speed factor
        Row(&w, {0x600, 0x680, 0x700, 0x780, 0x800});  // speed limit
        for (int r = 0; r < 4; ++r)
            Row(&w, {0, 0, 0, 0, 0});  // R1..R4
        Row(&w, {1, 1, 1, 1, 1});      // particle kind
        Row(&w, {3, 3, 2, 2, 2});      // particle interval
        Chances(&w);
        Row(&w, {30, 40, 50, 60, 70});  // tracking frames
        if (kind == 11)
            Row(&w, {0x800, 0x800, 0xA00, 0xA00, 0xC00});  // side offset
        Sprites(&w, kDemoMissile, kFrame0);
        Sprites(&w, kDemoSpark, kFrame0);
        break;
    case 4:
        Row(&w, slow);
        Sprites(&w, kDemoShot, kRedPellets);
        break;
    case 5:
        Row(&w, slow);
        Row(&w, {0x600, 0x600, 0x800, 0x800, 0xA00});  // side offset
        Sprites(&w, kDemoShot, kRedPellets);
        break;
    case 6:
        Row(&w, {6, 8, 10, 12, 16});  // ring count
        Row(&w, slow);
        Sprites(&w, kDemoShot, kPinkPellets);
        break;
    case 7:
        Row(&w, slow);
        Row16(&w, {3, 3, 4, 4, 5});  // burst count
        Sprites(&w, kDemoShot, kRedPellets);
        break;
    case 8:
        Row(&w, {0x400, 0x440, 0x480, 0x4C0, 0x500});
        Row(&w, {1, 2, 3, 4, 5});  // fan count
        Row(&w, {1, 1, 1, 1, 1});  // particle kind
        Row(&w, {4, 4, 3, 3, 2});  // particle interval
        Chances(&w);
        Sprites(&w, kDemoWave, kFrame0);
        Sprites(&w, kDemoSpark, kFrame0);
        break;
    case 9:
        Chances(&w);
        Sprites(&w, kDemoBeam, {0, 0, 1, 1, 1});
        break;
    case 12:
        Row16(&w, {4, 4, 6, 6, 8});  // burst count
        w.U8(2).Zeros(3);            // beam argument
        Sprites(&w, kDemoBeam, kFrame1);
        break;
    case 13:
        Row(&w, slow);
        Row16(&w, {3, 4, 5, 6, 7});                         // burst count
        Row(&w, {0x4000, 0x4000, 0x4000, 0x4000, 0x4000});  // straight down
        Sprites(&w, kDemoShot, kPinkPellets);
        break;
    case 14:
        Row(&w, slow);
        Row(&w, {0x100, 0x100, 0x100, 0x100, 0x100});  // speed factor
        for (const std::array<u32, 5>& row :
             {std::array<u32, 5>{4, 4, 4, 4, 4}, std::array<u32, 5>{40, 40, 45, 45, 50},
              std::array<u32, 5>{0, 0, 1, 1, 2}, std::array<u32, 5>{6, 6, 8, 8, 10}})
            for (const u32 v : row)  // burst kind, life, burst level, burst count
                w.U16(v);
        Sprites(&w, kDemoShot, kRedPellets);
        break;
    default:
        break;
    }
    return w.Take();
}

std::vector<u8> TemplateHead()
{
    CByteWriter w;
    w.Zeros(8);  // three values not used, two bytes skipped
    return w.Take();
}

}  // namespace

std::vector<SFrameSetDesc> DemoGameFrames()
{
    return {Ship(), Exhaust(), Shot(), Missile(), Wave(), Beam(), Star(), Spark(), Pickup()};
}

SSceneDesc DemoLevelSceneDesc()
{
    SSceneDesc scene;
    for (size_t i = 0; i < kMainColours.size(); ++i)
        scene.palette[i] = kMainColours[i];
    // The gauge has 16 segments whichever ship is chosen; every choice flies
    // template 0; enemy fire period term and cap.
    scene.levelSet = {15, 15, 15, 0, 0, 0, 40, 20};
    // The scene byte counts the tile palettes, the ones a lightning flash
    // recolours besides the main palette.
    scene.sceneByte = 2;
    return scene;
}

std::vector<SLayerDesc> DemoLevelLayers()
{
    return LevelLayers(BackTiles(), MainTiles());
}

void KeepClimbingUntilTheBossFalls(SLevelHeaderDesc* header, std::vector<SLayerDesc>* layers)
{
    constexpr i32 kClimb = 1 << 20;  // a million pixels: over 400 hours of climbing
    header->flags = 0;
    header->playTop = -kClimb * 256;
    for (SLayerDesc& layer : *layers)
    {
        if (layer.z == 0)
        {
            // It jumps up by its height once the view is above it, and
            // repeated twice down it still fills the view below.
            layer.flags |= 0x08;
            layer.verticalRepeat = 2;
            continue;
        }
        // A layer that scrolls slower than the view cannot wrap so: it jumps
        // by its height for every height the view climbs but is seen to move
        // less, so it drifts up out of the view (the far field at half speed
        // is gone a few hundred pixels above the map). It is laid out over
        // the whole climb instead: raised by whole periods, the climb over
        // which it moves its own height on screen (so the picture stays where
        // it was), one repeat more for each, with a period to spare.
        const i64 period = static_cast<i64>(layer.rows) * 8 * (256 - layer.z) / 256;
        const i64 periods = (kClimb + period - 1) / period + 1;
        layer.y = static_cast<i32>(layer.y - periods * period);
        layer.verticalRepeat += static_cast<u32>(periods);
    }
}

SLevelHeaderDesc DemoLevelHeader()
{
    SLevelHeaderDesc h;
    h.playLeft = 0;
    h.playTop = 0;
    h.playRight = kDemoPlayWidth * 256;
    h.playBottom = kDemoLevelHeight * 256;
    h.value16 = 32;
    h.startX = kDemoPlayWidth / 2;
    h.startY = kDemoLevelHeight - 88;  // the view starts at the bottom of the play area
    h.flags = 1;                       // passing the top ends the level
    h.actorLayer = kDemoActorLayer;
    h.requiredPercent[0] = h.requiredPercent[1] = h.requiredPercent[2] = 0;
    h.shadowScale = 256;
    h.starPoints = 50;
    h.bannerTime = 150;
    h.modelDepth = kDemoModelDepth;
    const u16 briefing[8] = {kDemoClimbTheShaft, kDemoMindTheLightning, kDemoGetReady,  kDemoBlankLine,
                             kDemoBlankLine,     kDemoBlankLine,        kDemoBlankLine, kDemoBlankLine};
    for (int i = 0; i < 8; ++i)
        h.briefing[i] = briefing[i];
    h.starSprite[0] = Playing(kDemoStar, 3, 0, 3);
    h.starSprite[1] = Playing(kDemoSpark, 4, 0, 1);
    return h;
}

std::vector<DemoEntry> DemoBossLevelMaps(int level, SLevelHeaderDesc header, std::vector<SLayerDesc> layers,
                                         const std::vector<SLevelObjectDesc>& objects)
{
    KeepClimbingUntilTheBossFalls(&header, &layers);
    return {{DemoLevelFileName("lvl", level), LevelFile(header, objects)},
            {DemoLevelFileName("lls", level), LayerFile(layers)}};
}

std::vector<SLevelObjectDesc> DemoLevelObjects()
{
    // The star-field area: centred on the shaft, reaching its whole height.
    SLevelObjectDesc area;
    area.type = kDemoAreaType;
    area.templateId = kDemoAreaTemplate;
    area.data = CByteWriter().Zeros(2).S16(kDemoPlayWidth / 2).S16(kDemoLevelHeight / 2).Take();
    // Two flashes. The view top starts at 688 and climbs 0.625 pixels a
    // frame: the triggers fire in frames 140 and 690, so that a flash is
    // showing in frames 150 and 700, which a capture every 50 frames sees.
    std::vector<SLevelObjectDesc> objects = {area};
    for (const u16 distance : {601, 257})
    {
        SLevelObjectDesc trigger;
        trigger.type = kDemoTriggerType;
        trigger.templateId = kDemoTriggerTemplate;
        trigger.data = CByteWriter().Zeros(4).U16(distance).Take();
        objects.push_back(trigger);
    }
    // On the way up (the view's top climbs from 688): miners waiting on the
    // lowest girders, a wave of drones diving down the shaft, a laser turret
    // on a girder, a second wave, a second turret with a miner beside it,
    // the last wave, and one more miner on the girder under the gate. Each
    // wave comes in from above the view and drops a pick-up when all five
    // of its drones are down; each turret drops one when it falls.
    const u8 layer = kDemoActorLayer;
    objects.push_back(HumanObject(kDemoShaftMinerTemplate, layer, 88, 868));
    objects.push_back(HumanObject(kDemoShaftMinerTemplate, layer, 220, 676));
    objects.push_back(WaveObject(kDemoShaftWaveLeftTemplate, 100, 560));
    objects.push_back(GroundTargetObject(kDemoShaftTurretMissilesTemplate, layer, 96, 484));
    objects.push_back(WaveObject(kDemoShaftWaveRightTemplate, 190, 380));
    objects.push_back(GroundTargetObject(kDemoShaftTurretWaveTemplate, layer, 216, 292));
    objects.push_back(HumanObject(kDemoShaftMinerTemplate, layer, 248, 292));
    objects.push_back(WaveObject(kDemoShaftWaveMiddleTemplate, 120, 200));
    objects.push_back(HumanObject(kDemoShaftMinerTemplate, layer, 56, 100));
    return objects;
}

std::vector<SShipTemplateDesc> DemoShipTemplates()
{
    SShipTemplateDesc ship;
    ship.sprite = SpriteRecordBytes(kDemoShip, 0, kDemoGameBank);
    const std::vector<u32> flicker = {Range(1, 2, 0, 1)};
    ship.exhaust = SpriteRecordBytes(kDemoExhaust, 0, kDemoGameBank, &flicker);
    ship.explosionId = 1;  // the blast
    ship.collisionDamage = 20;
    ship.flags = 1;  // an exhaust
    ship.speed = 0x200;
    ship.speedY = 0x200;
    ship.hitPoints = 40;
    return {ship};
}

std::vector<SWeaponDesc> DemoWeapons()
{
    std::vector<SWeaponDesc> kinds;
    for (int kind = 0; kind < 15; ++kind)
    {
        SWeaponDesc d;
        d.bulletExplosion = 0;  // a small puff where a shot hits
        const bool player = kind <= 3 || kind == 8 || kind == 9;
        d.fireInterval = player ? std::array<u32, 5>{8, 7, 6, 5, 4} : std::array<u32, 5>{40, 36, 32, 28, 24};
        d.damage = {2, 3, 4, 5, 6};
        if (kind == 3 || kind >= 10)
            d.damage = {6, 8, 10, 12, 14};
        d.rawTail = true;
        d.extra = WeaponTail(kind);
        kinds.push_back(d);
    }
    return kinds;
}

std::vector<std::vector<u8>> DemoBonusRecords()
{
    struct SBonus
    {
        u32 flags;
        u16 kind, shield;
    };
    const SBonus bonuses[kPickupCount] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0},
                                          {1, 8, 0}, {1, 9, 0}, {2, 0, 20}};
    std::vector<std::vector<u8>> records;
    for (int i = 0; i < kPickupCount; ++i)
    {
        CByteWriter w;
        w.U32(bonuses[i].flags).S32(0x100);  // a pixel a frame
        w.Bytes(Still(kDemoPickup, static_cast<u32>(i)));
        w.Bytes(SpriteRecordBytes(-1, 0x10, kDemoGameBank));  // no second sprite
        w.U8(0).Zeros(3);
        w.U16(0);  // the straight pass down
        w.U16(bonuses[i].kind).U16(bonuses[i].shield).U16(0);
        records.push_back(w.Take());
    }
    return records;
}

std::vector<std::vector<u8>> DemoObjectTemplates()
{
    std::vector<u8> trigger = TemplateHead();
    CByteWriter t;
    t.Bytes(trigger).U16(0);  // offset: the view top itself
    std::vector<u8> area = TemplateHead();
    CByteWriter a;
    // Weight A: the streaks and the odd lightning; weight B: star sprites;
    // the half-size reaches the whole shaft.
    a.Bytes(area).U16(128).U16(40).U16(kDemoLevelHeight / 2 - 1);
    return {t.Take(), a.Take()};
}

SDemoPart DemoLevelPart()
{
    SDemoPart part;
    part.tiles = LevelTiles(&part.tileAttributes);
    part.tilePalettes = {kSpaceColours, kMetalColours};
    part.frameSets = DemoGameFrames();
    part.ships = DemoShipTemplates();
    part.bonuses = DemoBonusRecords();
    part.templates = DemoObjectTemplates();
    part.paths = DemoGamePaths();
    return part;
}

std::vector<DemoEntry> DemoLevelMaps()
{
    return {{DemoLevelFileName("lvl", 0), LevelFile(DemoLevelHeader(), DemoLevelObjects())},
            {DemoLevelFileName("lls", 0), LayerFile(DemoLevelLayers())}};
}
