// The fifteen weapon kinds: one table of (kind, level, FireFrom or FireAt) to
// the shots made (class, position, velocity, heading, damage, sprite), the
// emitters started and the sounds played, every value worked out by hand from
// the rows below; a kind-8 and a kind-14 record assembled byte by byte; the
// kind-3 alternation; the rings and fans of count 0.
#include "tests/game/WeaponWorld.h"

#include "engine/FixedMath.h"
#include "game/CSalvo.h"
#include "game/Speeds.h"
#include "game/WeaponKinds.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "tests/support/CActorDouble.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/WeaponWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

namespace
{
using Row5 = std::array<u32, 5>;

// The ship fires from (152, 300) pixels; FireAt fires from (1000, 2000) with
// (5, -6); a source stands at (50, 60) pixels heading 64 steps (its angle byte 64).
constexpr i32 kX = 152 * 256, kY = 300 * 256;
constexpr i32 kAtX = 1000, kAtY = 2000, kAtDX = 5, kAtDY = -6;
constexpr i32 kSrcX = 50 * 256, kSrcY = 60 * 256, kSrcHeading = 64 * 256;

// Every kind: explosion 7, interval 2, damage 11..15 by level, speed 0x100 x
// (level + 1), chances 100..400, shot sprites of frame sets 0..4 (level l
// shows set l), particle sprites likewise; each kind's other rows as listed.
SWeaponDesc KindDesc(int kind)
{
    SWeaponDesc d;
    d.bulletExplosion = 7;
    d.fireInterval = {2, 2, 2, 2, 2};
    d.damage = {11, 12, 13, 14, 15};
    d.speed = {0x100, 0x200, 0x300, 0x400, 0x500};
    d.chance = {100, 200, 300, 400};
    d.sprites = LevelSprites();
    d.particles = LevelSprites();
    const Row5 missileRows[] = {
        {256, 256, 256, 256, 256},  // speed factor
        {0, 0, 0, 0, 0},            // speed limit
        {1, 1, 1, 1, 1},
        {2, 2, 2, 2, 2},
        {3, 3, 3, 3, 3},
        {4, 4, 4, 4, 4},                      // R1..R4
        {31, 32, 33, 34, 35},                 // particle kind
        {5, 5, 5, 5, 5},                      // particle interval
        {60, 60, 60, 60, 60},                 // tracking frames
        {0x800, 0x800, 0x800, 0x800, 0x800},  // side offset (kind 11): 8 pixels
    };
    switch (kind)
    {
    case 2:
        d.rows = {{10, 20, 30, 40, 50}};  // side speed
        break;
    case 3:
    case 10:
    case 11:
        d.rows.assign(std::begin(missileRows), std::end(missileRows));
        break;
    case 5:
        d.rows = {{0x1000, 0x1000, 0x1000, 0x1000, 0x1000}};  // 16 pixels
        break;
    case 6:
        d.rows = {{1, 2, 3, 0, 257}};  // ring count: a byte, so 257 is 1
        break;
    case 7:
        d.rows = {{3, 3, 3, 3, 3}};  // burst count
        break;
    case 8:
        d.rows = {{1, 2, 3, 0, 257}, {21, 22, 23, 24, 25}, {2, 2, 2, 2, 2}};  // fan, kind, interval
        break;
    case 12:
        d.rows = {{2, 2, 2, 2, 2}, {0x5A, 0, 0, 0, 0}};  // burst count, beam argument
        break;
    case 13:
        d.rows = {{2, 2, 2, 2, 2}, {0x4000, 0x4000, 0x4000, 0x4000, 0x4000}};  // burst, direction 64
        break;
    case 14:
        // speed factor, burst kind, life, burst level, burst count
        d.rows = {
            {128, 128, 128, 128, 128}, {4, 4, 4, 4, 4}, {3, 3, 3, 3, 3}, {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3}};
        break;
    default:
        break;
    }
    return d;
}

Bytes TableFile()
{
    std::vector<SWeaponDesc> kinds;
    for (int kind = 0; kind < 15; ++kind)
        kinds.push_back(KindDesc(kind));
    return WeaponFile(kinds);
}

struct SShotSpec
{
    std::string cls;
    i32 x, y, vx, vy, heading;
    u16 damage;
    int sprite;
    bool operator<(const SShotSpec& o) const
    {
        return std::tie(cls, x, y, vx, vy, heading) < std::tie(o.cls, o.x, o.y, o.vx, o.vy, o.heading);
    }
    bool operator==(const SShotSpec& o) const
    {
        return std::tie(cls, x, y, vx, vy, heading, damage, sprite) ==
               std::tie(o.cls, o.x, o.y, o.vx, o.vy, o.heading, o.damage, o.sprite);
    }
};

std::ostream& operator<<(std::ostream& os, const SShotSpec& s)
{
    return os << s.cls << "(" << s.x << "," << s.y << " v " << s.vx << "," << s.vy << " h " << s.heading
              << " d " << s.damage << " s " << s.sprite << ")";
}

std::string ClassOf(CShot* shot)
{
    if (dynamic_cast<CLaserBeamShot*>(shot))
        return "beam";
    if (dynamic_cast<CWaveShot*>(shot))
        return "wave";
    if (dynamic_cast<CHomingMissile*>(shot))
        return "missile";
    if (dynamic_cast<CTimedShot*>(shot))
        return "timed";
    return "shot";
}

std::vector<SShotSpec> Made(const CWeaponWorld& world)
{
    std::vector<SShotSpec> out;
    for (CShot* s : world.Shots())
        out.push_back({ClassOf(s), s->body.x, s->body.y, s->body.vx, s->body.vy, s->body.auxC, s->damage,
                       s->Sprite() ? s->Sprite()->frameSetId : -1});
    std::sort(out.begin(), out.end());
    return out;
}

enum Fire
{
    kFrom,      // FireFrom the ship's body
    kAt,        // FireAt without a source
    kAtSource,  // FireAt with the source actor
};

struct SCase
{
    int kind, level;
    Fire fire;
    std::vector<SShotSpec> shots;
    std::vector<int> effects;  // on voices 2 and up (the beam and wave loops included)
    bool gun;                  // "laser.wav" on the gun voice
    i32 emitterType;           // the burst emitter started, 0 none
};

SShotSpec S(const char* cls, i32 x, i32 y, i32 vx, i32 vy, u16 damage, int sprite, i32 heading = 0)
{
    return {cls, x, y, vx, vy, heading, damage, sprite};
}
}  // namespace

TEST(WeaponKinds, EveryKindFiresItsPattern)
{
    // Level 2: speed 0x300 = 768, damage 13, frame set 2.
    const SCase cases[] = {
        {0, 2, kFrom, {S("shot", kX, kY, 0, -768, 13, 2)}, {}, true, 0},
        {0, 2, kAt, {S("shot", kAtX, kAtY, kAtDX, kAtDY, 13, 2)}, {}, false, 0},
        {1,
         2,
         kFrom,
         {S("shot", kX - 2560, kY, 0, -768, 13, 2), S("shot", kX + 2560, kY, 0, -768, 13, 2)},
         {},
         true,
         0},
        {1,
         0,
         kAt,
         {S("shot", kAtX - 2560, kAtY, kAtDX, kAtDY, 11, 0),
          S("shot", kAtX + 2560, kAtY, kAtDX, kAtDY, 11, 0)},
         {},
         false,
         0},
        {2,
         2,
         kFrom,
         {S("shot", kX, kY, -30, -768, 13, 2), S("shot", kX, kY, 0, -768, 13, 2),
          S("shot", kX, kY, 30, -768, 13, 2)},
         {},
         true,
         0},
        {2, 2, kAt, {}, {}, false, 0},
        {3, 2, kFrom, {S("missile", kX, kY, 0, 0, 13, 2, -8192)}, {3}, false, 0},
        {4, 1, kFrom, {S("shot", kX, kY, 0, -512, 12, 1)}, {}, false, 0},
        {4, -1, kAt, {S("shot", kAtX, kAtY, kAtDX, kAtDY, 11, 0)}, {}, false, 0},
        {5,
         2,
         kFrom,
         {S("shot", kX - 4096, kY, 0, -768, 13, 2), S("shot", kX + 4096, kY, 0, -768, 13, 2)},
         {},
         false,
         0},
        // Across the source's heading 64: (cos 0, sin 256) x 16 pixels.
        {5,
         2,
         kAtSource,
         {S("shot", kAtX, kAtY - 4096, kAtDX, kAtDY, 13, 2),
          S("shot", kAtX, kAtY + 4096, kAtDX, kAtDY, 13, 2)},
         {},
         false,
         0},
        // Rings of 1, 2 and 3 from angle 0: cos/sin of 0 (256, 0), 128 (-256, 0),
        // 85 (-126, 222), 170 (-131, -219), times the speed, >> 8.
        {6, 0, kFrom, {S("shot", kX, kY, 256, 0, 11, 0)}, {16}, false, 0},
        {6,
         1,
         kAt,
         {S("shot", kAtX, kAtY, 512, 0, 12, 1), S("shot", kAtX, kAtY, -512, 0, 12, 1)},
         {16},
         false,
         0},
        {6,
         2,
         kAt,
         {S("shot", kAtX, kAtY, 768, 0, 13, 2), S("shot", kAtX, kAtY, -378, 666, 13, 2),
          S("shot", kAtX, kAtY, -393, -657, 13, 2)},
         {16},
         false,
         0},
        {6, 3, kAt, {}, {16}, false, 0},  // a ring of 0 fires nothing but sounds
        {6, 4, kAt, {S("shot", kAtX, kAtY, 1280, 0, 15, 4)}, {16}, false, 0},
        {7, 2, kFrom, {S("shot", kX, kY, 0, -768, 13, 2)}, {13}, false, 0},
        {7, 2, kAt, {S("shot", kAtX, kAtY, kAtDX, kAtDY, 13, 2)}, {16}, false, 0},
        {7, 2, kAtSource, {S("shot", kSrcX, kSrcY, kAtDX, kAtDY, 13, 2)}, {}, false, kObjectSalvoFollow},
        // Fans: 1 straight up; 2 at -20 and 0 steps (angle bytes 172, 192:
        // cosine -120, 0); 3 at -14, 0, 13 steps (178, 192, 205: -86, 0, 80).
        {8, 0, kFrom, {S("wave", kX, kY, 0, -256, 11, 0)}, {7}, false, 0},
        {8,
         1,
         kAt,
         {S("wave", kAtX, kAtY, -240, -512, 12, 1), S("wave", kAtX, kAtY, 0, -512, 12, 1)},
         {7},
         false,
         0},
        {8,
         2,
         kAt,
         {S("wave", kAtX, kAtY, -258, -768, 13, 2), S("wave", kAtX, kAtY, 0, -768, 13, 2),
          S("wave", kAtX, kAtY, 240, -768, 13, 2)},
         {7},
         false,
         0},
        {8, 3, kAt, {}, {}, false, 0},
        {8, 4, kAt, {S("wave", kAtX, kAtY, 0, -1280, 15, 4)}, {7}, false, 0},
        {9, 2, kFrom, {S("beam", kX, kY - 2560, 0, 0, 13, 2)}, {6}, false, 0},
        {9, 2, kAt, {S("beam", kAtX, kAtY, 0, 0, 13, 2)}, {6}, false, 0},
        {10, 2, kFrom, {S("missile", kX, kY, 0, 0, 13, 2, 0)}, {3}, false, 0},
        {10, 2, kAtSource, {S("missile", kAtX, kAtY, 0, 0, 13, 2, kSrcHeading)}, {}, false, 0},
        {10, 2, kAt, {S("missile", kAtX, kAtY, 0, 0, 13, 2, 0)}, {}, false, 0},
        {11, 2, kFrom, {S("missile", kX, kY, 0, 0, 13, 2, 0)}, {3}, false, 0},
        // Side offset 8 pixels across heading 64: (0, 256 x 8).
        {11,
         2,
         kAtSource,
         {S("missile", kAtX, kAtY - 2048, 0, 0, 13, 2, kSrcHeading),
          S("missile", kAtX, kAtY + 2048, 0, 0, 13, 2, kSrcHeading)},
         {},
         false,
         0},
        {12, 2, kFrom, {S("beam", kX, kY, 0, 0, 13, 2)}, {6}, false, kObjectSalvoFollowShot},
        {12,
         2,
         kAtSource,
         {S("beam", kSrcX, kSrcY, kAtDX, kAtDY, 13, 2)},
         {6},
         false,
         kObjectSalvoFollowShot},
        {12, 2, kAt, {}, {}, false, 0},
        {13, 2, kFrom, {}, {}, false, 0},
        // Direction 0x4000: angle byte 64, (cos 0, sin 256) x 768 >> 8.
        {13, 2, kAtSource, {S("shot", kSrcX, kSrcY, 0, 768, 13, 2)}, {}, false, kObjectSalvoFixed},
        {13, 2, kAt, {}, {}, false, 0},
        {14, 2, kFrom, {S("timed", kX, kY, 0, -768, 13, 2)}, {}, false, 0},
        {14, 2, kAt, {S("timed", kAtX, kAtY, kAtDX, kAtDY, 13, 2)}, {}, false, 0},
    };
    const Bytes file = TableFile();
    for (const SCase& c : cases)
    {
        const std::string name = "kind " + std::to_string(c.kind) + " level " + std::to_string(c.level) +
                                 " fire " + std::to_string(c.fire);
        CWeaponWorld world;
        ASSERT_TRUE(world.Load(file));
        CPlayerShip* ship = world.Ship();
        CActorDouble* source = CActorDouble::Spawn(world.List(), "source", nullptr);
        source->body.x = kSrcX;
        source->body.y = kSrcY;
        source->body.auxC = kSrcHeading;
        WeaponPtr w = world.Make(c.kind, c.level);
        ASSERT_TRUE(w) << name;
        EXPECT_EQ(w->GetKind(), c.kind);
        world.Silence();
        if (c.fire == kFrom)
            w->FireFrom(ship);
        else
            w->FireAt(kAtX, kAtY, kAtDX, kAtDY, c.fire == kAtSource ? source : nullptr);
        std::vector<SShotSpec> expected = c.shots;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Made(world), expected) << name;
        EXPECT_EQ(world.Effects(), c.effects) << name;
        EXPECT_EQ(world.Voices()[CWeaponWorld::kGunVoice] == 0, c.gun) << name;
        for (i32 type : {kObjectSalvoFollow, kObjectSalvoFollowShot, kObjectSalvoFixed})
            EXPECT_EQ(world.Objects(type).size(), type == c.emitterType ? 1u : 0u)
                << name << " emitter " << type;
        // The player's shots count as fired.
        EXPECT_EQ(ship->shotsFired, static_cast<i32>(c.shots.size())) << name;
    }
}

TEST(WeaponKinds, ShotSpeedAndSpriteAnswers)
{
    CWeaponWorld world;
    ASSERT_TRUE(world.Load(TableFile()));
    const bool hasSpeed[15] = {1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1};
    for (int kind = 0; kind < 15; ++kind)
    {
        WeaponPtr w = world.Make(kind, -1);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->GetShotSpeed(), hasSpeed[kind] ? 0x100 : 0) << kind;  // not owned: level 0
        for (int level = 0; level < 5; ++level)
        {
            w->SetLevel(level);
            EXPECT_EQ(w->GetShotSpeed(), hasSpeed[kind] ? 0x100 * (level + 1) : 0) << kind;
            // The level's sprite record: id `level`, flags 0x40, bank 0.
            const u8* sprite = w->GetShotSprite();
            ASSERT_NE(sprite, nullptr) << kind;
            EXPECT_EQ(sprite[0], level) << kind;
            EXPECT_EQ(sprite[2], 0x40) << kind;
        }
    }
}

TEST(WeaponKinds, Kind3AlternatesLeftFirst)
{
    CWeaponWorld world;
    ASSERT_TRUE(world.Load(TableFile()));
    CPlayerShip* ship = world.Ship();
    WeaponPtr w = world.Make(3, 0);
    std::vector<i32> headings;
    for (int i = 0; i < 4; ++i)
    {
        w->FireFrom(ship);
        headings.push_back(world.Shots().front()->body.auxC);  // the newest player shot is at the head
    }
    EXPECT_EQ(headings, (std::vector<i32>{-8192, 8192, -8192, 8192}));
    w->FireAt(0, 0, 0, 0, nullptr);  // FireAt keeps the same turn
    EXPECT_EQ(world.Shots().front()->body.auxC, -8192);
    EXPECT_EQ(static_cast<CWeaponType3*>(w.get())->ShotCount(), 5u);
}

TEST(WeaponKinds, PairsFromAPointLeaveInTheirOrder)
{
    // Enemy shots go to the list's tail, so the list keeps the firing order.
    // Across the source's heading 64 (cos 0, sin 256): kind 1 at x - 10 then
    // x + 10 pixels; kind 5 at y - 16 then y + 16 pixels; kind 11 the other
    // way round, y + 8 then y - 8 pixels.
    const struct
    {
        int kind;
        std::vector<std::pair<i32, i32>> at;
    } cases[] = {
        {1, {{kAtX - 2560, kAtY}, {kAtX + 2560, kAtY}}},
        {5, {{kAtX, kAtY - 4096}, {kAtX, kAtY + 4096}}},
        {11, {{kAtX, kAtY + 2048}, {kAtX, kAtY - 2048}}},
    };
    for (const auto& c : cases)
    {
        CWeaponWorld world;
        ASSERT_TRUE(world.Load(TableFile()));
        CActorDouble* source = CActorDouble::Spawn(world.List(), "source", nullptr);
        source->body.auxC = kSrcHeading;
        WeaponPtr w = world.Make(c.kind, 2, 1);
        ASSERT_TRUE(w);
        w->FireAt(kAtX, kAtY, kAtDX, kAtDY, source);
        std::vector<std::pair<i32, i32>> at;
        for (CShot* s : world.Shots())
            at.emplace_back(s->body.x, s->body.y);
        EXPECT_EQ(at, c.at) << "kind " << c.kind;
    }
}

TEST(WeaponKinds, MissileParameterBlockCarriesTheLevelRows)
{
    CWeaponWorld world;
    ASSERT_TRUE(world.Load(TableFile()));
    WeaponPtr w = world.Make(10, 3);
    const SMissileParams p = static_cast<CMissileWeapon*>(w.get())->Params(0x1234);
    EXPECT_EQ(p.explosionId, 7);
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.angle, 0x1234);
    EXPECT_EQ(p.tracking, 60);
    EXPECT_EQ(p.speed, 0x400);
    EXPECT_EQ(p.speedFactor, 256);
    EXPECT_EQ(p.speedLimit, 0);
    EXPECT_EQ(p.rowsA, 0x00020004u);  // R4 low, R2 high
    EXPECT_EQ(p.rowsB, 0x00010003u);  // R3 low, R1 high
    EXPECT_EQ(p.particleKind, 34);
    EXPECT_EQ(p.particleInterval, 5);
    ASSERT_TRUE(p.particleSprite.Has(4));
    EXPECT_EQ(p.particleSprite.pos[0], 3);
    ASSERT_TRUE(p.sprite.Has(4));
    EXPECT_EQ(p.sprite.pos[0], 3);
}

namespace
{
// The 44-byte head: explosion 9, intervals 1..5, damages 20..24.
Bytes Head()
{
    Bytes r;
    Put32(r, 9);
    for (u32 i = 1; i <= 5; ++i)
        Put32(r, i);
    for (u32 i = 20; i <= 24; ++i)
        Put32(r, i);
    return r;
}

// A kind-8 record byte by byte: speed, fan count, particle kind, particle
// interval (u32 x5 each), four chances, five shot sprite records (the one
// of level 1 with a two-command animation table, so the later records sit
// 12 bytes further on), five particle sprite records.
Bytes HandKind8()
{
    Bytes r = Head();
    for (u32 v : {0x100u, 0x200u, 0x300u, 0x400u, 0x500u})
        Put32(r, v);
    for (u32 v : {1u, 2u, 3u, 1u, 1u})
        Put32(r, v);
    for (u32 v : {40u, 41u, 42u, 43u, 44u})
        Put32(r, v);
    for (u32 v : {1u, 1u, 1u, 1u, 1u})
        Put32(r, v);
    for (u32 v : {10u, 20u, 30u, 40u})
        Put32(r, v);
    const Bytes plain0 = {0, 0, 0x40, 0};
    // id 1, flags 0 (table follows), bank 0; table: 2 commands, byte 0, 2 zero
    // bytes; a range of frames 0..1 once, then an end.
    const Bytes animated1 = {1, 0, 0, 0, 2, 0, 0, 0, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0};
    const Bytes plain[] = {plain0, animated1, {2, 0, 0x40, 0}, {3, 0, 0x40, 0}, {4, 0, 0x40, 0}};
    for (const Bytes& s : plain)
        r.insert(r.end(), s.begin(), s.end());
    for (u8 id = 0; id < 5; ++id)  // particles: frame set 4 - level
        r.insert(r.end(), {static_cast<u8>(4 - id), 0, 0x40, 0});
    return r;
}

// A kind-14 record byte by byte: speed and speed factor (u32 x5), then burst
// kind, life, burst level and burst count as u16 x5 with no padding, then
// five shot sprite records.
Bytes HandKind14()
{
    Bytes r = Head();
    for (u32 v : {0x100u, 0x200u, 0x300u, 0x400u, 0x500u})
        Put32(r, v);
    for (u32 v : {200u, 200u, 100u, 200u, 200u})
        Put32(r, v);
    for (u32 v : {4u, 4u, 6u, 4u, 4u})  // burst kind
        Put16(r, v);
    for (u32 v : {5u, 5u, 2u, 5u, 5u})  // life
        Put16(r, v);
    for (u32 v : {0u, 0u, 1u, 0u, 0u})  // burst level
        Put16(r, v);
    for (u32 v : {1u, 1u, 0u, 1u, 1u})  // burst count
        Put16(r, v);
    for (u8 id = 0; id < 5; ++id)
        r.insert(r.end(), {id, 0, 0x40, 0});
    return r;
}
}  // namespace

TEST(WeaponKinds, HandMadeKind8RecordFiresItsFan)
{
    std::vector<Bytes> records(15);
    records[8] = HandKind8();
    CWeaponWorld world;
    ASSERT_TRUE(world.Load(WeaponFile(records)));
    WeaponPtr w = world.Make(8, 2, 1);  // an enemy's
    EXPECT_EQ(w->GetDropChance(), 30u);
    EXPECT_EQ(w->GetBulletExplosion(), 9);
    w->FireAt(kAtX, kAtY, 0, 0, nullptr);
    // Fan of 3 at speed 0x300: angle bytes 178, 192, 205.
    const std::vector<SShotSpec> expected = {S("wave", kAtX, kAtY, -258, -768, 22, 2),
                                             S("wave", kAtX, kAtY, 0, -768, 22, 2),
                                             S("wave", kAtX, kAtY, 240, -768, 22, 2)};
    EXPECT_EQ(Made(world), expected);
    // Level 1's sprite record holds its animation table: the level-2 record is found after it.
    w->SetLevel(1);
    const u8* s1 = w->GetShotSprite();
    w->SetLevel(2);
    EXPECT_EQ(w->GetShotSprite() - s1, 16);
    // Each wave trails the level's particle (frame set 2) with its kind (42)
    // at its first draw. The particle sprites have no animation table, so
    // the pool's draw later in the frame frees them undrawn; the first three
    // slots keep what the waves gave them.
    world.Frame();
    EXPECT_EQ(world.explosionPool->LiveCount(), 0);
    for (int i = 0; i < 3; ++i)
    {
        const CExplosion* p = world.explosionPool->Particle(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->damping, 42);
        EXPECT_EQ(p->vy, -768);
        EXPECT_EQ(p->sprite->frameSetId, 2);
    }
    // The writer lays the same record out byte for byte.
    SWeaponDesc d;
    d.bulletExplosion = 9;
    d.fireInterval = {1, 2, 3, 4, 5};
    d.damage = {20, 21, 22, 23, 24};
    d.speed = {0x100, 0x200, 0x300, 0x400, 0x500};
    d.rows = {{1, 2, 3, 1, 1}, {40, 41, 42, 43, 44}, {1, 1, 1, 1, 1}};
    d.chance = {10, 20, 30, 40};
    const Bytes rec = HandKind8();
    d.sprites = {Bytes(rec.begin() + 140, rec.begin() + 144), Bytes(rec.begin() + 144, rec.begin() + 160),
                 PlainSprite(2), PlainSprite(3), PlainSprite(4)};
    d.particles = {PlainSprite(4), PlainSprite(3), PlainSprite(2), PlainSprite(1), PlainSprite(0)};
    EXPECT_EQ(WeaponRecordBytes(8, d), rec);
}

TEST(WeaponKinds, HandMadeKind14RecordBurstsIntoARing)
{
    std::vector<Bytes> records(15);
    records[4] = Head();  // kind 4 with an empty tail: speed 0, no sprites
    records[6] = Head();
    // Kind 6: ring count 4 at level 1, speed 0x200 at level 1, sprites.
    {
        Bytes& r = records[6];
        for (u32 v : {0u, 4u, 0u, 0u, 0u})
            Put32(r, v);
        for (u32 v : {0u, 0x200u, 0u, 0u, 0u})
            Put32(r, v);
        for (u8 id = 0; id < 5; ++id)
            r.insert(r.end(), {id, 0, 0x40, 0});
    }
    records[14] = HandKind14();
    CWeaponWorld world;
    ASSERT_TRUE(world.Load(WeaponFile(records)));
    WeaponPtr w = world.Make(14, 2, 1);
    auto* kind14 = static_cast<CWeaponType14*>(w.get());
    const STimedBurst b = kind14->Burst();
    EXPECT_EQ(b.life, 2);
    EXPECT_EQ(b.speedFactor, 100);
    EXPECT_EQ(b.burstKind, 6);
    EXPECT_EQ(b.burstLevel, 1);
    EXPECT_EQ(b.burstCount, 0);
    w->FireAt(kAtX, kAtY, 1000, -1000, nullptr);
    ASSERT_EQ(world.Shots().size(), 1u);
    world.Frame();
    // Moved, then slowed by 100 / 256 toward zero: 1000 -> 390, -1000 -> -390.
    CShot* timed = world.Shots().at(0);
    EXPECT_EQ(timed->body.x, kAtX + 1000);
    EXPECT_EQ(timed->body.vx, 390);
    EXPECT_EQ(timed->body.vy, -390);
    // Burst count 0: the shot bursts without shots (its explosion and sound only).
    world.Silence();
    world.Frame();
    EXPECT_TRUE(world.Shots().empty());
    EXPECT_EQ(world.Objects(kObjectExplosionEmitter).size(), 1u);
    EXPECT_EQ(world.Effects(), (std::vector<int>{2}));
}

// Speed, side-speed and side-offset rows hold any 32-bit value of the record:
// each is held within +-kMaxSpeed (0x7FFFFF) at load, so a shot flies the
// way its row's sign says at most 32767 pixels a frame. The lowest value,
// -2^31, was negated round the 32-bit circle to itself and fired "up" at
// -2^31 (and kind 5's pair stood both at one place 2^31 away); now it is a
// speed of -0x7FFFFF: fired up, the shot flies down at 0x7FFFFF, and the
// pair stands 0x7FFFFF either side. The highest value flies up at 0x7FFFFF.
TEST(WeaponKinds, ExtremeRowValuesAreHeldAndKeepTheirSign)
{
    const struct
    {
        u32 row;
        i32 held;
    } values[] = {{0x80000000u, -kMaxSpeed}, {0x80000001u, -kMaxSpeed}, {0x7FFFFFFFu, kMaxSpeed},
                  {0x00800000u, kMaxSpeed},  {0xFF800001u, -kMaxSpeed}, {0x007FFFFFu, kMaxSpeed}};
    for (const auto& v : values)
    {
        std::vector<SWeaponDesc> kinds;
        for (int kind = 0; kind < 15; ++kind)
        {
            SWeaponDesc d = KindDesc(kind);
            d.speed = {v.row, v.row, v.row, v.row, v.row};
            if (kind == 2 || kind == 5)
                d.rows = {{v.row, v.row, v.row, v.row, v.row}};
            kinds.push_back(d);
        }
        CWeaponWorld world;
        ASSERT_TRUE(world.Load(WeaponFile(kinds)));
        for (int kind : {0, 1, 2, 4, 5, 8, 14})
        {
            WeaponPtr w = world.Make(kind, 2);
            w->FireFrom(world.Ship());
            const std::vector<SShotSpec> shots = Made(world);
            ASSERT_FALSE(shots.empty()) << kind;
            std::vector<i32> xs, vxs;
            for (const SShotSpec& shot : shots)
            {
                EXPECT_EQ(shot.vy, -v.held) << kind << " " << v.row;
                xs.push_back(shot.x);
                vxs.push_back(shot.vx);
            }
            if (kind == 5)
            {
                EXPECT_EQ(xs, (std::vector<i32>{kX - kMaxSpeed, kX + kMaxSpeed})) << v.row;
            }
            if (kind == 2)
            {
                EXPECT_EQ(vxs, (std::vector<i32>{-kMaxSpeed, 0, kMaxSpeed})) << v.row;
            }
            for (CShot* shot : world.Shots())
                delete shot;
        }
        // A ring of two at the level's speed: angle 0 (cosine 256, sine 0)
        // and angle 128 (cosine -256, sine 0). A speed of 0x7FFFFFFF times
        // 256 wrapped to -256 and sent the first shot backwards.
        WeaponPtr ring = world.Make(6, 1);
        ring->FireAt(kAtX, kAtY, 0, 0, nullptr);
        std::vector<SShotSpec> shots = Made(world);
        ASSERT_EQ(shots.size(), 2u) << v.row;
        EXPECT_EQ(shots[0].vx, -kMaxSpeed) << v.row;
        EXPECT_EQ(shots[1].vx, kMaxSpeed) << v.row;
        EXPECT_EQ(shots[0].vy, 0) << v.row;
        EXPECT_EQ(shots[1].vy, 0) << v.row;
        for (CShot* shot : world.Shots())
            delete shot;
    }
}

// A ring still sounds after its (empty) loop, as every ring does; a fan has
// no sound of its own.
TEST(WeaponKinds, RingAndFanCountZeroFireNothing)
{
    CWeaponWorld world;
    ASSERT_TRUE(world.Load(TableFile()));
    // The reciprocal of 0 is 0 in the engine's table: no step, and no shot.
    EXPECT_EQ(Recip(0), 0);
    for (int kind : {6, 8})
    {
        WeaponPtr w = world.Make(kind, 3);
        world.Silence();
        w->FireAt(kAtX, kAtY, 0, 0, nullptr);
        w->FireFrom(world.Ship());
        EXPECT_TRUE(world.Shots().empty()) << kind;
        const std::vector<int> sounds = kind == 6 ? std::vector<int>{16, 16} : std::vector<int>();
        EXPECT_EQ(world.Effects(), sounds) << kind;
    }
}

TEST(WeaponKinds, EmptyTailsStillMakeWeaponsThatFireNothingVisible)
{
    // Every kind with a bare head: rows read as 0 and no sprite records.
    std::vector<Bytes> records(15, Head());
    CWeaponWorld world;
    ASSERT_TRUE(world.Load(WeaponFile(records)));
    // Everything fires from off view, 100 pixels left of and above it.
    constexpr i32 kOff = -100 * 256;
    CPlayerShip* ship = world.Ship(-100, -100);
    CActorDouble* source = CActorDouble::Spawn(world.List(), "source", nullptr);
    source->body.x = source->body.y = kOff;
    for (int kind = 0; kind < 15; ++kind)
    {
        WeaponPtr w = world.Make(kind, 2, 1);
        ASSERT_TRUE(w) << kind;
        EXPECT_EQ(w->GetShotSprite(), nullptr) << kind;
        w->FireFrom(ship);
        w->FireAt(kOff, kOff, 0, 0, source);
        w->FireAt(kOff, kOff, 0, 0, nullptr);
    }
    EXPECT_FALSE(world.Shots().empty());
    // Shots without a picture queue nothing, yet off view they go after their grace.
    world.Frame(40);
    EXPECT_TRUE(world.Shots().empty());
}
