/*
 * Runs a ground gunner: a walking enemy with body, base and turret sprites that aims its turret at
 * the player ship and fires on a counter. The constructor places it from its level record, and
 * ReadTemplate then reads the template, makes the weapon, the trajectory and the sprites, and
 * starts the walk. Update walks the path, registers the hit box, aims, fires and moves. In
 * two-stage templates the turret can be wrecked apart from the body. Draw follows the perspective
 * depth, and the offsets it sets also place the muzzle and kill effects.
 */
#include "game/CGroundGunner.h"

#include "audio/GameSound.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "game/CPlayerShip.h"
#include "game/CWeapon.h"
#include "game/GameWorld.h"
#include "game/Speeds.h"
#include "graphics/CSprite.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"
#include "scene/ExplosionTemplate.h"

using namespace GroundRules;

namespace
{
constexpr i32 kPixel = 1;  // the waypoint is kept in whole pixels
constexpr u32 kShotPriority = 1, kKillPriority = 4;
constexpr u32 kKillPitchMask = 127;
}  // namespace

CGroundGunner::CGroundGunner(CEngine* engine, CByteCursor record) : CGameObject(engine), m_launch(engine)
{
    // EnterGround fills the body, the hit box and the turn state from the record. The record
    // position is kept so ReadTemplate can start the trajectory there.
    const SGroundPlace place = EnterGround(this, &body, &box, &m_turn, record);
    m_layer = place.layer;
    m_recordX = place.x;
    m_recordY = place.y;
}

CGroundGunner::~CGroundGunner()
{
    delete m_weapon;
    m_body.Free();
    m_base.Free();
    m_turret.Free();
    delete m_trajectory;
}

// Each read advances the cursor, so the field order is the template layout. Two-stage templates
// add the turret hit points and two skipped bytes after the score. The returned value is the
// template's hit points.
i16 CGroundGunner::ReadTemplate(CByteCursor c, bool twoStage, STwoStage* stage)
{
    const CGameLevel* level = GameLevelOf(m_engine);
    const i32 z = ReadS16(c);
    body.auxA = z;
    // The depth goes both to auxA, which the walk and star release take, and to the perspective.
    m_perspective.SetDepth(z);
    c.Skip(2);
    const u16 kind = ReadU16(c);
    m_weaponLevel = ReadU16(c);
    const u16 turretExplosionId = ReadU16(c);
    // Without a level the weapon draws on layer 0.
    m_weapon = MakeEnemyWeapon(this, level ? level->actorLayer : 0, kind, m_weaponLevel);
    const u16 trajectoryId = ReadU16(c);
    if (m_engine->screen)
        m_trajectory = m_engine->screen->CreateTrajectory(trajectoryId, m_recordX, m_recordY);
    m_speed = ReadSpeed(c);
    const i16 templateTerm = ReadS16(c);
    c.Skip(2);
    m_bonusFlag = ReadU8(c);
    m_wreckBelow = ReadU8(c);
    m_bonusId = ReadU16(c);
    // The base rate is the u16 following the bonus id. It is read here, so it must stay between
    // the bonus id and the star count.
    SetFireInterval(templateTerm, ReadU16(c));
    m_starCount = ReadU8(c);
    m_shockWave = ReadU8(c);
    const i16 hitPoints = ReadS16(c);
    m_turretFrameMode = ReadU8(c);
    const u8 stopFlag = ReadU8(c);
    m_explosionId = ReadU16(c);
    m_activation = ReadS16(c);
    m_gunDistance = ReadS16(c);
    m_score = ReadU16(c);
    if (twoStage)
    {
        stage->turretExplosionId = turretExplosionId;
        stage->turretHitPoints = ReadU16(c);
        c.Skip(2);
        // Only a two-stage template keeps its stop byte; a single-stage one reads it and drops it.
        m_stopFlag = stopFlag;
    }
    m_exhaust.damping = ReadU32(c);
    m_exhaust.interval = ReadU32(c);
    m_exhaust.depthSpeed = ReadU32(c);
    m_smoke.ReadValues(c);
    ReadSprites(c, twoStage);
    // Without a path the gunner stands where its record puts it.
    m_stopped = StartGroundWalk(m_trajectory, &body, body.auxA, &m_waypoint) ? 0 : 1;
    return hitPoints;
}

void CGroundGunner::SetFireInterval(i16 templateTerm, u16 baseRate)
{
    m_fireInterval = ::FireInterval(LevelFireRates(m_engine, baseRate, templateTerm));
    m_fireCounter = kFirstFireCount;
    m_engine->Random();  // drawn and not used: the stream stays in step
}

void CGroundGunner::ReadSprites(CByteCursor& c, bool twoStage)
{
    // The body's half sizes come from its sprite, and only when that sprite was made.
    if (m_body.Make(m_engine, c))
        m_body.sprite->GetDirection(&body.halfX, &body.halfY);
    m_base.Make(m_engine, c);
    m_turret.Make(m_engine, c);
    m_wreckRecord = TakeSpriteRecord(c);
    if (twoStage)
        m_turretWreckRecord = TakeSpriteRecord(c);
    m_smoke.record = TakeSpriteRecord(c);
    m_exhaust.record = TakeSpriteRecord(c);
}

void CGroundGunner::StartAtWaypoint(int index, bool advance)
{
    ::StartAtWaypoint(m_trajectory, &body, body.auxA, index, advance, kPixel, SettleTurn::kWalker,
                      &m_waypoint);
}

void CGroundGunner::ReplaceWeapon(CWeapon* weapon)
{
    delete m_weapon;
    m_weapon = weapon;
}

void CGroundGunner::GetShotVelocity(i32* dx, i32* dy)
{
    AimVelocity(m_turretAngle, m_weapon ? m_weapon->GetShotSpeed() : 0, dx, dy);
}

void CGroundGunner::Update()
{
    // kLeft means the gunner walked out alive, which breaks the kill chain. Any other result but
    // kGoOn ends the frame with nothing done.
    switch (WalkGround(this, m_trajectory, body, m_activation, &m_active, &m_stopped, &m_waypoint))
    {
    case GroundWalk::kGoOn:
        break;
    case GroundWalk::kLeft:
        if (!m_dead)
            BreakKillChain(m_engine);
        return;
    default:
        return;
    }
    if (m_dead)
        return;
    if (CObjectList* list = m_engine->GetObjectList())
        list->AddTargetBox(&box);
    // A stop-flag gunner whose turret is wrecked no longer steers, aims, fires or moves.
    if (m_stopFlag && m_turretWrecked)
        return;
    SteerTowards(&m_turn, &body, m_trajectory, m_waypoint);
    if (const CPlayerShip* ship = PlayerShipOf(m_engine))
        m_turretAngle = AimAt(body.x, body.y, ship->body.x, ship->body.y);
    if (FireCounterStep(m_fireInterval, &m_fireCounter))
    {
        PlayGameSound(m_engine, kSoundEnemyShot, kShotPriority);
        // The muzzle base is the 24.8 body position plus the pixel offset shifted by 8. WrapAdd
        // keeps the sum within 32 bits.
        FireAlongAim(m_weapon, &m_launch, body, m_turretAngle, m_gunDistance,
                     WrapAdd(body.x, Shl(m_offsetX, 8)), WrapAdd(body.y, Shl(m_offsetY, 8)));
    }
    // A stopped gunner still turns its turret and fires; it only stays in place.
    if (!m_stopped)
        MoveAlongHeading(&body, m_speed);
    ++m_frames;
}

void CGroundGunner::OnCollide(const CHitBox* other)
{
    // A second killing shot in the same frame finds the gunner dead.
    if (m_dead)
        return;
    TakeHit(ShotDamageOf(OwnerOfBox(other)));
}

void CGroundGunner::Flash()
{
    StartHitFlash(m_body.sprite);
    StartHitFlash(m_turret.sprite);
}

void CGroundGunner::WreckTurret(u16 explosionId)
{
    PlayGameSound(m_engine, kSoundExpHuge, kKillPriority, kKillPitchMask);
    AddExplosionEmitter(m_engine, m_layer, Sar(body.x, 8) + m_offsetX, Sar(body.y, 8) + m_offsetY,
                        explosionId);
    ShowRecord(&m_turret, m_turretWreckRecord);
    m_turretWrecked = 1;
}

void CGroundGunner::Kill(i32 killWeight, bool ownBursts)
{
    PlayGameSound(m_engine, kSoundExpHuge, kKillPriority, kKillPitchMask);
    const i32 x = WrapAdd(body.x, Shl(m_offsetX, 8));
    const i32 y = WrapAdd(body.y, Shl(m_offsetY, 8));
    // Stars leave from the body position without the perspective offset. Their own bursts are
    // shown only when the kill brings none.
    ReleaseStars(m_engine, m_starCount, m_layer, body.x, body.y, body.auxA, 0, !ownBursts);
    AddExplosionEmitter(m_engine, m_layer, Sar(body.x, 8) + m_offsetX, Sar(body.y, 8) + m_offsetY,
                        m_explosionId);
    ShowRecord(&m_body, m_wreckRecord);
    m_dead = 1;
    // The kill weight is the hit points the gunner started with, whatever
    // the damage of the last shot.
    PayKill(m_engine, m_score, killWeight, 1);
    PayGroundExtras(m_engine, m_layer, x, y, m_bonusFlag != 0, m_bonusId, m_score, m_shockWave != 0);
}

void CGroundGunner::Draw()
{
    if (!m_active)
        return;
    // The offsets set here are also the ones the next Update uses for the muzzle.
    FollowDepth(m_engine, m_perspective, &body, &m_offsetX, &m_offsetY);
    const i32 x = Sar(body.x, 8) + m_offsetX, y = Sar(body.y, 8) + m_offsetY;
    if (m_base.sprite && !m_base.sprite->hidden)
        DrawAnimated(&m_base, m_layer, x, y);
    if (!m_dead)
        m_exhaust.Emit(m_engine, body, m_layer);
    // With its wreck-below byte set, a dead body's wreck drops one layer beneath the turret's
    // layer.
    DrawAnimated(&m_body, m_dead && m_wreckBelow ? LayerBelow(m_layer) : m_layer, x, y);
    if (m_dead || m_turretWrecked)
        m_smoke.Emit(m_engine, body, body.auxA, m_layer, false);
    if (m_dead)
        return;
    // A wrecked turret is drawn unrotated.
    if (m_turretWrecked)
        DrawAnimated(&m_turret, m_layer, x, y);
    else
        DrawAimed(&m_turret, m_turretFrameMode != 0, m_turretAngle, m_layer, x, y);
}
