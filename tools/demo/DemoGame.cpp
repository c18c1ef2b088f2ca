#include "tools/demo/DemoGame.h"

#include "tools/demo/DemoArt.h"
#include "tools/writers/ByteWriter.h"

#include <algorithm>
#include <array>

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
}  // namespace

std::vector<SFrameSetDesc> DemoGameFrames()
{
    return {Ship(), Exhaust(), Shot(), Missile(), Wave(), Beam(), Star(), Spark(), Pickup()};
}

SSceneDesc DemoGameSceneDesc()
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

SDemoPart DemoGamePart()
{
    SDemoPart part;
    part.frameSets = DemoGameFrames();
    part.ships = DemoShipTemplates();
    part.bonuses = DemoBonusRecords();
    part.paths = DemoGamePaths();
    return part;
}
