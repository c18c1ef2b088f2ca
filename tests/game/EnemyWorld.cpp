/*
 * Builds the hand-laid byte images that the wave and enemy-ship tests load, and the CEnemyWorld
 * that owns them. HandShipRecord, HandRecordFile, HandWaveTemplate and HandWaveData write fields
 * in a fixed order with the Put helpers. The CEnemyWorld constructor feeds these bytes, with a
 * sprite bank, trajectories, weapons and a level set, into a heap-backed screen and level. Its
 * helpers then let a test place the player, make waves, run frames and count objects on the
 * level's list.
 */
#include "tests/game/EnemyWorld.h"

#include "game/CShot.h"

#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "game/CShot.h"
#include "graphics/CDrawQueue.h"
#include "scene/CCamera.h"
#include "scene/CLevelSetTable.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/TrajectoryWriter.h"
#include "tools/writers/WeaponWriter.h"

namespace enemytest
{
namespace
{
// Writes the 4-byte sprite record used for the ship and particle sprites; a set of -1 is written
// as 0xFFFF.
void PutSprite(Bytes& b, i16 set)
{
    Put16(b, static_cast<u16>(set));
    Put8(b, 0x40);  // no animation table
    Put8(b, 0);     // bank 0
}

// A relative one-curve path from the start point to (x, y); its first two and last two control
// points coincide, so it runs straight.
STrajDesc Line(i16 x, i16 y)
{
    STrajDesc path;
    path.relative = true;
    path.curves.push_back(TrajCurve({0, 0}, {0, 0}, {x, y}, {x, y}, 20));
    return path;
}
}  // namespace

Bytes HandShipRecord(const SHandShip& s)
{
    Bytes b;
    PutSprite(b, s.spriteSet);
    Put16(b, s.explosionId);
    Put16(b, s.score);
    Put32(b, s.collisionDamage);
    Put16(b, s.flags);
    Put16(b, s.fireRate);
    Put16(b, s.fireRateTerm);
    Put16(b, 0xBEEF);  // skipped
    // Exhaust: frame set 1 with a one-command animation table (count 1).
    Put16(b, 1);
    Put8(b, 0);
    Put8(b, 0);
    Put16(b, 1);
    Put16(b, 0);
    Put32(b, 0x00000000);
    Put32(b, s.speed);
    Put32(b, 0x300);  // the player's y speed
    Put16(b, s.weaponKind);
    Put16(b, s.weaponPower);
    Put16(b, s.stars);
    Put16(b, s.hitPoints);
    Put32(b, 7);  // particle parameter
    Put32(b, 3);  // particle interval
    Put32(b, 9);  // particle parameter
    // The four turn values, in the order start, acceleration, maximum, deceleration.
    for (const u32 t : s.turn)
        Put32(b, t);
    PutSprite(b, -1);
    return b;
}

// Layout: u32 total size, u32 record count, one u32 offset per record, then each record after a
// 0xAA pad byte. For example, with two records the header and table take 16 bytes, so the first
// record starts at 17. A record of N bytes puts the second pad at 17 + N and the second record at
// 18 + N.
Bytes HandRecordFile(const std::vector<Bytes>& records)
{
    Bytes b;
    Put32(b, 0);  // total, patched below
    Put32(b, static_cast<u32>(records.size()));
    const size_t table = b.size();
    for (size_t i = 0; i < records.size(); ++i)
        Put32(b, 0);
    for (size_t i = 0; i < records.size(); ++i)
    {
        Put8(b, 0xAA);  // the pad byte that makes the record start odd
        const u32 offset = static_cast<u32>(b.size());
        // Patches record i's slot in the offset table, low byte first.
        for (int k = 0; k < 4; ++k)
            b[table + 4 * i + k] = static_cast<u8>(offset >> (8 * k));
        b.insert(b.end(), records[i].begin(), records[i].end());
    }
    // The total is known only once every record is appended, so it is written back into the first
    // four bytes last.
    const u32 total = static_cast<u32>(b.size());
    for (int k = 0; k < 4; ++k)
        b[k] = static_cast<u8>(total >> (8 * k));
    return b;
}

// The first 8 bytes (three head values and a zero) form the head that MakeWave skips.
Bytes HandWaveTemplate(const SWaveTemplateDesc& d)
{
    Bytes b;
    Put16(b, d.head[0]);
    Put16(b, d.head[1]);
    Put16(b, d.head[2]);
    Put16(b, 0);
    Put8(b, d.bonusFlag);
    Put8(b, d.noContact);
    Put16(b, d.bonusId);
    Put16(b, d.shipTemplate);
    Put16(b, d.trajectory);
    Put16(b, d.count);
    Put16(b, d.interval);
    // Signed fields are cast to u16, which keeps their bit pattern, so -1 is written as 0xFFFF.
    Put16(b, static_cast<u16>(d.activation));
    Put16(b, d.scrollFlag);
    Put32(b, d.scale);
    Put32(b, d.scaleStep);
    Put32(b, d.scaleFrames);
    Put16(b, d.waveScore);
    Put16(b, static_cast<u16>(d.shadowX));
    Put16(b, static_cast<u16>(d.shadowY));
    Put16(b, static_cast<u16>(d.shadowScale));
    Put8(b, d.hasShadow);
    return b;
}

Bytes HandWaveData(const SWaveRecordDesc& d)
{
    Bytes b;
    Put8(b, d.unread);
    Put8(b, d.layer);
    Put16(b, static_cast<u16>(d.x));
    Put16(b, static_cast<u16>(d.y));
    return b;
}

// All other fields keep the SWaveTemplateDesc defaults.
SWaveTemplateDesc WaveOf(u16 count, u16 interval, u16 path)
{
    SWaveTemplateDesc d;
    d.shipTemplate = kShipEnemy;
    d.trajectory = path;
    d.count = count;
    d.interval = interval;
    d.waveScore = 500;
    return d;
}

// The template file is allocated on m_app's heap, and loading is skipped if that allocation fails.
void CEnemyScreen::UseShips(const Bytes& file)
{
    m_ships = new (m_app) CShipTemplateFile(m_app);
    if (m_ships)
        m_ships->LoadFromMemory(file.data(), file.size(), true);
}

// Order matters here. The heap comes first because every new (this) allocation draws from it.
// gameScreen must exist before SetLevelSet, which asks it for the level set, and the camera before
// SetViewTop.
CEnemyWorld::CEnemyWorld(const SHandShip& enemy)
{
    new CHeap(this);
    bufferWidth = 304;
    bufferHeight = 336;
    camera = new (this) CCamera(this);
    drawQueue = new (this) CDrawQueue(this);
    std::vector<SFrameSetDesc> sets(2);
    for (u8 k = 0; k < 5; ++k)
        sets[0].frames.push_back(Bytes(64, static_cast<u8>(k + 1)));
    sets[1].frames.push_back(Bytes(16, 9));
    sets[0].width = sets[0].height = 8;
    sets[1].width = sets[1].height = 4;
    m_bank = SpriteBankFile(sets);
    auto* bank = new (this) CPlainRecordFile(this, 0);
    bank->LoadFromMemory(m_bank.data(), m_bank.size(), false);
    spriteBanks[0] = bank;

    screen = gameScreen = new (this) CEnemyScreen(this);
    SHandShip playerShip;
    playerShip.collisionDamage = 5;
    playerShip.hitPoints = 10;
    // Record 0 is the enemy and record 1 the player, matching kShipEnemy and kShipPlayer.
    m_shipFile = HandRecordFile({HandShipRecord(enemy), HandShipRecord(playerShip)});
    gameScreen->UseShips(m_shipFile);
    // The five paths are listed in PathId order, 0 through 4.
    m_pathFile =
        TrajectoryFile({[]
                        {
                            STrajDesc p;
                            p.relative = true;
                            p.curves.push_back(TrajCurve({0, 0}, {0, 30}, {0, 70}, {0, 100}, 20));
                            p.curves.push_back(TrajCurve({0, 100}, {30, 100}, {70, 100}, {100, 100}, 20));
                            return p;
                        }(),
                        Line(100, 0), Line(0, 2000), Line(-100, 0), Line(0, -100)});
    m_paths = new (this) CTrajectorySet(this);
    m_paths->LoadFromMemory(m_pathFile.data(), m_pathFile.size(), true);
    gameScreen->paths = m_paths;
    // Only kind 0 gets shot speeds; every other kind keeps the SWeaponDesc defaults.
    std::vector<SWeaponDesc> kinds(CWeaponRecords::kKinds);
    kinds[0].speed = {0x100, 0x200, 0x300, 0x400, 0x500};
    m_weaponFile = WeaponFile(kinds);
    gameScreen->UseWeapons(m_weaponFile);
    SetLevelSet(0, 255);
    gameLevel = new (this) CGameLevel(this, 0);
    hud = &fakeHud;
    // A fixed seed makes every run draw the same random numbers.
    SeedRandom(12345, 678);
    SetViewTop(0);
}

// The base pointers level and screen are nulled once their objects are deleted, so they do not
// point at freed memory. hud is nulled because it points at the member fakeHud, not at a heap
// object.
CEnemyWorld::~CEnemyWorld()
{
    delete gameLevel;
    level = nullptr;
    delete gameScreen;
    screen = nullptr;
    delete m_paths;
    hud = nullptr;
}

// Builds kValueCount u16 values, all 0 except value 3 (kShipPlayer), 6 (fireTerm) and 7 (fireCap).
// They are re-read only when the screen has a level set.
void CEnemyWorld::SetLevelSet(i16 fireTerm, u16 fireCap)
{
    m_levelSet.clear();
    for (u32 i = 0; i < CLevelSetTable::kValueCount; ++i)
        Put16(m_levelSet,
              i == 3 ? kShipPlayer : (i == 6 ? static_cast<u16>(fireTerm) : (i == 7 ? fireCap : 0)));
    if (CLevelSetTable* set = gameScreen->GetLevelSet())
        set->Read(CByteCursor(m_levelSet.data(), m_levelSet.size()));
}

// x is 152 × 256, half of the 304-pixel width in 8.8 fixed point. With 336 rows, half is 168, so
// SetViewTop(125) places the camera at y = 293 × 256.
void CEnemyWorld::SetViewTop(i32 top)
{
    // The origin is the position less half the frame, whatever its size.
    camera->SetPosition(0, 0);
    const i32 half = -ViewTop();
    camera->SetPosition(152 * 256, (top + half) * 256);
}

i32 CEnemyWorld::ViewTop() const
{
    i32 x = 0;
    i32 y = 0;
    camera->GetOrigin(&x, &y);
    return y;
}

// If allocation fails, player is null and is not added to the list, yet gameLevel->playerShip is
// still set to it.
CPlayerShip* CEnemyWorld::MakePlayer()
{
    // Far to the side and below: no wave meets it unless a test moves it.
    player = new (this) CPlayerShip(this, 5000, 5000, gameScreen->GetShipTemplate(kShipPlayer));
    if (player)
        Objects()->AddTail(player);
    gameLevel->playerShip = player;
    // The ship moves the camera to itself; the tests keep their own view.
    SetViewTop(0);
    return player;
}

// A deque keeps earlier elements in place as more are added, so the cursors over older waves'
// bytes stay valid.
CWaveSpawner* CEnemyWorld::MakeWave(const SWaveTemplateDesc& templ, const SWaveRecordDesc& record)
{
    const Bytes& t = m_kept.emplace_back(HandWaveTemplate(templ));
    const Bytes& r = m_kept.emplace_back(HandWaveData(record));
    // The wave reads the template from its parameters, after the 8-byte head.
    return new (this)
        CWaveSpawner(this, CByteCursor(r.data(), r.size()), CByteCursor(t.data() + 8, t.size() - 8));
}

std::vector<CEnemyShip*> CEnemyWorld::Ships() const
{
    std::vector<CEnemyShip*> ships;
    for (CGameObject* o = Objects()->Head(); o; o = o->Next())
        if (o->GetType() == kObjectEnemyShip)
            ships.push_back(static_cast<CEnemyShip*>(o));
    return ships;
}

int CEnemyWorld::CountType(i32 type) const
{
    int n = 0;
    for (CGameObject* o = Objects()->Head(); o; o = o->Next())
        n += o->GetType() == type ? 1 : 0;
    return n;
}

// Only the owner of the hit box is set; OnCollide sees the other party through it.
void CEnemyWorld::Hit(CEnemyShip* ship, CGameObject* other)
{
    CHitBox box;
    box.owner = other;
    ship->OnCollide(&box);
}
// On allocation failure this returns null without setting damage.
CShot* CEnemyWorld::PlayerShot(CEngine* engine, u16 damage)
{
    auto* shot = new (engine) CShot(1, engine, 0, 0, 0, 0, 0, CByteCursor(), 0xFFFF);
    if (shot)
        shot->damage = damage;
    return shot;
}
}  // namespace enemytest
