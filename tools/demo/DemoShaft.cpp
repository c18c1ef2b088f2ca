#include "tools/demo/DemoShaft.h"

#include "tools/demo/DemoArt.h"
#include "tools/demo/DemoModel.h"
#include "tools/demo/DemoStrings.h"
#include "tools/writers/ByteWriter.h"
#include "tools/writers/EnemyWriters.h"

#include <array>

namespace
{
using namespace DemoArt;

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
    kArrowLeft,  // an arrow pointing up, its two halves
    kArrowRight,
    kTileCount
};

// The star-field area's weight of star sprites.
constexpr u16 kShaftStarWeight = 56;

// Palette 0, deep space; palette 1, the shaft's metal. A lightning flash
// turns a colour white when one of its channels (green's upper five bits)
// reaches 20 of 31 or their bits together do, grey below that; the nebula's
// violets (3, 4, 5) keep every channel within 15, so the broad band across
// the view flashes a mid grey, and only the stars, the planet and the
// walls' trim flash white.
constexpr std::array<u16, 16> kSpaceColours = {0x0002, 0x0004, 0x0807, 0x180B, 0x280E, 0x400F,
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
    // Each half of the arrow: a yellow stroke two pixels thick rising to the
    // middle, a dark edge under it.
    const auto arrow = [](int x, int y)
    {
        const int top = 1 + (7 - x) * 4 / 7;
        if (y == top || y == top + 1)
            return 9;
        return y == top + 2 ? 10 : 0;
    };
    tiles[kArrowLeft] = Tile(arrow);
    tiles[kArrowRight] = Tile([&](int x, int y) { return arrow(7 - x, y); });
    for (int t = kPlate; t < kTileCount; ++t)
        (*attributes)[static_cast<size_t>(t)] = kMetalPalette;
    for (const ETile t :
         {kLeftEdge, kRightEdge, kGirder, kGirderEnd, kPipe, kRubble, kArrowLeft, kArrowRight})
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

// Space with its stars.
i16 SpaceTile(int c, int r)
{
    const u32 h = Hash(static_cast<u32>(c), static_cast<u32>(r)) % 16;
    if (h >= 13)
        return kBrightStar;
    return h >= 11 ? kDimStar : kSpace;
}

// The far field: space with stars, a nebula band across and a planet.
std::vector<i16> BackTiles()
{
    const int columns = kDemoBackLayerColumns, rows = kDemoBackLayerRows;
    std::vector<i16> map(static_cast<size_t>(columns * rows), kSpace);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            i16 t = SpaceTile(c, r);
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

// The backdrop: space and its stars, behind the walls' whole width.
std::vector<i16> BackdropTiles()
{
    const int columns = kDemoMainLayerColumns, rows = kDemoLevelHeight / 8;
    std::vector<i16> map(static_cast<size_t>(columns * rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            map[MapIndex(r, c, columns)] = SpaceTile(c, r);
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

// The gate at the top of the shaft, the way out: a wall across, ten rows
// deep so that it reaches below the head-up display, with an opening in the
// middle where yellow arrows point up (the ship leaves the level by passing
// the top), lamps along its lower edge.
constexpr int kGateRows = 10;
i16 GateTile(int v, int r)
{
    const bool opening = v >= 14 && v <= 23;
    if (r == kGateRows - 1)
        return opening ? 0 : (v % 3 == 0 ? kLamp : kHazard);
    if (opening)
        return r % 3 == 1 && (v == 18 || v == 19) ? static_cast<i16>(v == 18 ? kArrowLeft : kArrowRight) : 0;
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

std::vector<u8> TemplateHead()
{
    CByteWriter w;
    w.Zeros(8);  // three values not used, two bytes skipped
    return w.Take();
}

// ---- Enemies and people ----

// A saucer drone from above: a grey hull with a pale green rim, a teal dome
// in the middle and green running lights round the edge; its box is the
// size level 1's fighter has.
SFrameSetDesc DroneArt()
{
    CFrame f(16, 16);
    f.Disc(16, 16, 7, kHullDark);
    f.Disc(16, 16, 6, kPale);
    f.Disc(16, 16, 5, kHull);
    f.Disc(16, 16, 3, kCanopyShade);
    f.Disc(14, 14, 1, kCanopy);  // the dome's glint
    for (const int c : {2, 13})
    {
        f.Put(c, 7, kGreen);
        f.Put(c, 8, kGreen);
        f.Put(7, c, kGreen);
        f.Put(8, c, kGreen);
    }
    f.Rect(7, 14, 8, 15, kEngine);  // the thruster under its nose
    return BoxedFrameSet(16, 16, {f});
}

// A turret's mount bolted to a girder: a dark plate with yellow hazard
// corners and a round socket for the laser; and its wreck, scorched metal.
SFrameSetDesc TurretMount()
{
    CFrame mount(16, 16), wreck(16, 16);
    mount.Rect(1, 2, 14, 13, kHullDark);
    mount.Rect(2, 3, 13, 12, kHull);
    mount.Rect(2, 3, 13, 3, kHullLight);
    for (const int x : {1, 13})
        for (const int y : {2, 12})
            mount.Rect(x, y, x + 1, y + 1, kHot);
    mount.Disc(16, 16, 4, kHullDark);
    mount.Disc(16, 16, 2, kCanopyShade);
    wreck.Rect(1, 3, 14, 12, kHullDark);
    wreck.Disc(14, 16, 4, kSmoke);
    wreck.Put(5, 6, kFlame);
    wreck.Put(11, 10, kFlame);
    wreck.Put(13, 3, kHot);
    return BoxedFrameSet(16, 16, {mount, wreck});
}

// A laser barrel pointing up from its socket, a cyan lens at the muzzle.
SFrameSetDesc Laser()
{
    CFrame f(16, 16);
    f.Disc(16, 16, 3, kHullLight);
    f.Rect(7, 2, 8, 7, kHull);
    f.Rect(6, 3, 6, 5, kHullDark);  // cooling fins
    f.Rect(9, 3, 9, 5, kHullDark);
    f.Rect(7, 0, 8, 1, kCanopy);
    return BoxedFrameSet(16, 16, {f});
}

// A miner in a yellow space suit with a white helmet and a cyan visor,
// waving one arm then the other, then fallen; the box is wider than the
// miner, so a pass close by picks up.
SFrameSetDesc Miner()
{
    std::vector<CFrame> frames;
    for (int wave = 0; wave < 2; ++wave)
    {
        CFrame f(8, 8);
        f.Rect(3, 0, 4, 1, kWhite);    // helmet
        f.Put(4, 1, kCanopy);          // visor
        f.Rect(2, 2, 5, 5, kHot);      // suit
        f.Put(5, 3, kHullLight);       // air pack
        f.Put(wave ? 1 : 6, 1, kHot);  // the raised arm
        f.Put(wave ? 6 : 1, 4, kHot);
        f.Put(2, 6, kHullDark);  // boots
        f.Put(5, 6, kHullDark);
        frames.push_back(f);
    }
    CFrame fallen(8, 8);
    fallen.Rect(2, 4, 6, 5, kHot);
    fallen.Rect(0, 4, 1, 5, kWhite);
    fallen.Put(1, 5, kCanopy);
    frames.push_back(fallen);
    return BoxedFrameSet(8, 8, frames, 8);
}

std::vector<u8> Wave(u16 bonus, u16 path)
{
    return WaveTemplateBytes(ShipWave(kDemoShaftDroneShip, bonus, path, 24));
}

// Bolted to a girder.
std::vector<u8> Turret(u16 bonus)
{
    return GroundTargetTemplateBytes(StandingGun(kDemoShaftTurret, kDemoShaftLaser, bonus, 2));
}

// Along its girder, clear of the turrets' bolts.
std::vector<u8> MinerTemplate()
{
    return HumanTemplateBytes(WalkingPerson(kDemoShaftMiner, kDemoShaftMinerRoutePath));
}
}  // namespace

std::vector<SLayerDesc> DemoShaftLayers()
{
    return LevelLayers(BackdropTiles(), BackTiles(), MainTiles());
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

SLevelHeaderDesc DemoShaftHeader()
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
    // The briefing's third line leaves 30 frames after the first, at frame
    // 160, before the first wave starts above the view (frame 167).
    h.bannerTime = 130;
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

std::vector<SLevelObjectDesc> DemoShaftObjects()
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
    // On the way up (the view's top climbs from 688): miners walking the
    // lowest girders, a wave of drones diving down the shaft, a laser turret
    // on a girder, a second wave, a second turret with a miner east of it,
    // the last wave, and one more miner on the girder under the gate. Each
    // miner walks 20 pixels west along its girder and back (clear of the
    // pipe by the wall under the gate and of the turret). Each wave comes in
    // from above the view and drops a pick-up when all five of its drones
    // are down; each turret drops one when it falls.
    const u8 layer = kDemoActorLayer;
    objects.push_back(HumanObject(kDemoShaftMinerTemplate, layer, 88, 868));
    objects.push_back(HumanObject(kDemoShaftMinerTemplate, layer, 220, 676));
    objects.push_back(WaveObject(kDemoShaftWaveLeftTemplate, 100, 560));
    objects.push_back(GroundTargetObject(kDemoShaftTurretMissilesTemplate, layer, 96, 484));
    objects.push_back(WaveObject(kDemoShaftWaveRightTemplate, 190, 380));
    objects.push_back(GroundTargetObject(kDemoShaftTurretWaveTemplate, layer, 216, 292));
    objects.push_back(HumanObject(kDemoShaftMinerTemplate, layer, 252, 292));
    objects.push_back(WaveObject(kDemoShaftWaveMiddleTemplate, 120, 200));
    objects.push_back(HumanObject(kDemoShaftMinerTemplate, layer, 72, 100));
    return objects;
}

std::vector<SFrameSetDesc> DemoShaftFrames()
{
    return {DroneArt(), TurretMount(), Laser(), Miner()};
}

std::vector<SShipTemplateDesc> DemoShaftShips()
{
    return {WaveFighter(Still(kDemoShaftDrone, 0), 100, 0x0600, 0x1C0, 0x600)};
}

std::vector<std::vector<u8>> DemoShaftTemplates()
{
    std::vector<u8> trigger = TemplateHead();
    CByteWriter t;
    t.Bytes(trigger).U16(0);  // offset: the view top itself
    std::vector<u8> area = TemplateHead();
    CByteWriter a;
    // Weight B only, the star sprites: weight A would draw streaks but also
    // throw lightning at random, which could flash twice in a second; the
    // shaft's flashes are its two triggers' alone, seconds apart. The
    // half-size reaches the whole shaft.
    a.Bytes(area).U16(0).U16(kShaftStarWeight).U16(kDemoLevelHeight / 2 - 1);
    std::vector<std::vector<u8>> templates = {t.Take(), a.Take()};
    templates.push_back(Wave(kDemoTownLasersBonus, kDemoTownDiveLeftPath));
    templates.push_back(Wave(kDemoTownTwinLasersBonus, kDemoTownDiveRightPath));
    templates.push_back(Wave(kDemoTownSpreadBonus, kDemoTownDiveLeftPath));
    templates.push_back(Turret(kDemoTownMissilesBonus));
    templates.push_back(Turret(kDemoTownWaveBonus));
    templates.push_back(MinerTemplate());
    return templates;
}

std::vector<STrajDesc> DemoShaftPaths()
{
    return {TwoLaneWalk(-20, 0, 160)};  // along the girder, at an eighth of a pixel a frame
}

SDemoPart DemoShaftPart()
{
    SDemoPart part;
    part.tiles = LevelTiles(&part.tileAttributes);
    part.tilePalettes = {kSpaceColours, kMetalColours};
    part.frameSets = DemoShaftFrames();
    part.ships = DemoShaftShips();
    part.templates = DemoShaftTemplates();
    part.paths = DemoShaftPaths();
    return part;
}

std::vector<DemoEntry> DemoShaftMaps()
{
    return {{DemoLevelFileName("lvl", 0), LevelFile(DemoShaftHeader(), DemoShaftObjects())},
            {DemoLevelFileName("lls", 0), LayerFile(DemoShaftLayers())}};
}
