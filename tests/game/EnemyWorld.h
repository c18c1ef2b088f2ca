// The world the wave and enemy-ship tests fly in: an engine with its heap,
// camera, a game-play screen whose flying-ship templates, trajectories,
// weapons and level set are our own, a game level with its object list, the
// player's ship and a display that records its pop-ups. Template and record
// bytes are laid out here by hand, not by the writers.
#pragma once

#include "app/CApplication.h"
#include "game/CEnemyShip.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CHud.h"
#include "game/CPlayerShip.h"
#include "game/CWaveSpawner.h"
#include "game/CWeapon.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectorySet.h"
#include "tools/writers/EnemyWriters.h"

#include <deque>
#include <vector>

class CShot;

namespace enemytest
{
using Bytes = std::vector<u8>;

// Trajectory ids of the world: all relative to the start point.
enum PathId : u16
{
    kPathDownRight = 0,  // (0,0) -> (0,100) -> (100,100)
    kPathRight = 1,      // (0,0) -> (100,0): two waypoints
    kPathLongDown = 2,   // (0,0) -> (0,2000)
    kPathLeft = 3,       // (0,0) -> (-100,0)
    kPathUp = 4,         // (0,0) -> (0,-100)
    kPathMissing = 50,   // no such record
};

// Ship template ids of the world.
enum ShipId : u16
{
    kShipEnemy = 0,
    kShipPlayer = 1,
    kShipMissing = 40,
};

// The values of one flying-ship template.
struct SHandShip
{
    u16 explosionId = 0xFFFF;
    u16 score = 150;
    u32 collisionDamage = 0x00010003;  // low 16 bits: 3
    u16 flags = 0;
    u16 fireRate = 0;
    u16 fireRateTerm = 0;
    u32 speed = 0x200;  // 2 px a frame
    u16 weaponKind = 0;
    u16 weaponPower = 1;
    u16 stars = 3;
    u16 hitPoints = 4;
    u32 turn[4] = {0x40, 0x40, 0x400, 0x40};  // start, acceleration, maximum, deceleration
    i16 spriteSet = 0;                        // frame set of bank 0 (-1 none)
};

// A flying-ship template laid out byte by byte: the ship sprite record
// (4 bytes, no animation table), u16 explosion, u16 score, u32 collision
// damage, u16 flags, u16 fire rate, u16 fire-rate term, 2 bytes, the exhaust
// sprite record with a one-command animation table (12 bytes), u32 speed,
// u32 y speed, u16 weapon kind, u16 power, u16 stars, u16 hit points, 3 u32
// particle values, 4 u32 turn values, the particle sprite record (4 bytes).
Bytes HandShipRecord(const SHandShip& ship);
// A record file (offsets from the file start) whose records each follow one
// pad byte, so records start, and their sprite records end, on odd offsets.
Bytes HandRecordFile(const std::vector<Bytes>& records);
// The wave's template and record data laid out byte by byte.
Bytes HandWaveTemplate(const SWaveTemplateDesc& d);
Bytes HandWaveData(const SWaveRecordDesc& d);

// A wave template with `count` ships of the enemy template on `path`.
SWaveTemplateDesc WaveOf(u16 count, u16 interval, u16 path = kPathDownRight);

class CFakeHud : public CHud
{
public:
    struct SPopup
    {
        i32 x, y, value;
    };
    void ScorePopup(i32 x, i32 y, i32 value, int) override { popups.push_back({x, y, value}); }
    void TextPopup(i32, i32, const char*, int) override {}
    void ShowMessage(const char*, i32, int, int) override {}
    int LivesFrameCount() const override { return 6; }

    std::vector<SPopup> popups;
};

class CEnemyScreen : public CGameScreen
{
public:
    explicit CEnemyScreen(CApplication* engine) : CGameScreen(engine) {}
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override
    {
        return paths ? paths->CreateTrajectory(id, x, y) : nullptr;
    }
    void UseShips(const Bytes& file);
    void UseWeapons(const Bytes& file) { m_weaponRecords.Index(file.data(), file.size()); }

    CTrajectorySet* paths = nullptr;
};

// A weapon that records where it was told to fire.
class CRecordingWeapon : public CWeapon
{
public:
    struct SShot
    {
        i32 x, y, dx, dy;
        CGameObject* source;
    };
    void FireAt(i32 x, i32 y, i32 dx, i32 dy, CGameObject* source) override
    {
        shots.push_back({x, y, dx, dy, source});
    }
    i32 GetShotSpeed() const override { return 0x380; }

    std::vector<SShot> shots;
};

// An actor of a given type, as the other party of a collision.
class CTypedActor : public CGameObject
{
public:
    CTypedActor(CEngine* engine, i32 type) : CGameObject(engine), m_type(type) {}
    i32 GetType() const override { return m_type; }

private:
    i32 m_type;
};

class CEnemyWorld : public CApplication
{
public:
    // The enemy template at id 0 and the player's at id 1 (collision damage 5).
    // A draw queue and sprite bank 0: frame set 0 has five 8 x 8 frames, set 1 one.
    explicit CEnemyWorld(const SHandShip& enemy = SHandShip());
    ~CEnemyWorld() override;

    // The view's top edge (pixels): the camera moved there.
    void SetViewTop(i32 top);
    i32 ViewTop() const;
    // The player's ship far from every wave, on the object list.
    CPlayerShip* MakePlayer();
    // A wave made from bytes laid out by hand (kept for the world's life).
    CWaveSpawner* MakeWave(const SWaveTemplateDesc& templ, const SWaveRecordDesc& record);
    // Level-set values 6 (fire term) and 7 (fire cap); value 3 picks the player's template.
    void SetLevelSet(i16 fireTerm, u16 fireCap);
    void Frame() { Objects()->Update(); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    CObjectList* Objects() const { return gameLevel->GetObjectList(); }
    std::vector<CEnemyShip*> Ships() const;
    int CountType(i32 type) const;
    // Hits `ship` as a player shot or the player's ship would.
    static void Hit(CEnemyShip* ship, CGameObject* other);
    // Notes the effects played (asked only while the engine has sound).
    i32 GetEffectSample(int effect) const override
    {
        effects.push_back(effect);
        return effect;
    }
    // A player shot of the given damage, on the level's list (freed with it).
    static CShot* PlayerShot(CEngine* engine, u16 damage = 1);

    CEnemyScreen* gameScreen = nullptr;
    CGameLevel* gameLevel = nullptr;
    CPlayerShip* player = nullptr;
    CFakeHud fakeHud;
    mutable std::vector<int> effects;

private:
    Bytes m_shipFile, m_pathFile, m_weaponFile, m_bank, m_levelSet;
    std::deque<Bytes> m_kept;
    CTrajectorySet* m_paths = nullptr;
};
}  // namespace enemytest
