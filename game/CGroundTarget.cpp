#include "game/CGroundTarget.h"

#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "game/CBonus.h"
#include "game/CPlayerShip.h"
#include "game/CWeapon.h"
#include "game/GameWorld.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPool.h"
#include "scene/CLevelSetTable.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"
#include "scene/ExplosionTemplate.h"

using namespace GroundRules;

namespace
{
constexpr i32 kPixel = 1;  // the target keeps its waypoint in whole pixels
constexpr u32 kShotPriority = 1, kHitPriority = 2, kKillPriority = 4;
constexpr u32 kKillPitchMask = 127;
}  // namespace

CGroundTarget::CGroundTarget(CEngine* engine, CByteCursor record, CByteCursor templ)
    : CGameObject(engine), m_launch(engine)
{
    const SGroundPlace place = EnterGround(this, &body, &box, &m_turn, record);
    m_layer = place.layer;
    ReadTemplate(templ, place.x, place.y);
    // Without a path the target stands where its record puts it.
    m_stopped = StartGroundWalk(m_trajectory, &body, body.auxA, &m_waypoint) ? 0 : 1;
}

CGroundTarget::~CGroundTarget()
{
    delete m_weapon;
    m_body.Free();
    m_base.Free();
    m_turret.Free();
    delete m_trajectory;
}

void CGroundTarget::ReadTemplate(CByteCursor& c, i32 x, i32 y)
{
    CGameScreen* screen = GameScreenOf(m_engine);
    const CGameLevel* level = GameLevelOf(m_engine);
    const i32 z = ReadS16(c);
    body.auxA = z;
    m_perspective.SetDepth(z);
    c.Skip(2);
    const u16 kind = ReadU16(c);
    m_weaponLevel = ReadU16(c);
    m_weapon = MakeEnemyWeapon(this, level ? level->actorLayer : 0, kind, m_weaponLevel);
    c.Skip(2);
    const u16 trajectoryId = ReadU16(c);
    if (m_engine->screen)
        m_trajectory = m_engine->screen->CreateTrajectory(trajectoryId, x, y);
    m_speed = ReadU32(c);
    const i16 templateTerm = ReadS16(c);
    c.Skip(2);
    m_bonusFlag = ReadU8(c);
    m_wreckBelow = ReadU8(c);
    m_bonusId = ReadU16(c);
    const u16 baseRate = ReadU16(c);
    m_starCount = ReadU8(c);
    m_shockWave = ReadU8(c);
    m_hitPoints = m_killWeight = ReadS16(c);
    if (screen)
        screen->AddEnemies(m_hitPoints);
    m_turretFrameMode = ReadU8(c);
    c.Skip(1);
    m_explosionId = ReadU16(c);
    m_activation = ReadS16(c);
    m_gunDistance = ReadS16(c);
    m_score = ReadU16(c);
    m_exhaust.damping = ReadU32(c);
    m_exhaust.interval = ReadU32(c);
    m_exhaust.depthSpeed = ReadU32(c);
    m_smoke.randomness = ReadU32(c);
    ReadU32(c);
    m_smoke.maximum = ReadU32(c);
    ReadU32(c);
    m_smoke.interval = ReadU32(c);
    SetFireInterval(templateTerm, baseRate);
    ReadSprites(c);
}

void CGroundTarget::SetFireInterval(i16 templateTerm, u16 baseRate)
{
    m_fireInterval = ::FireInterval(LevelFireRates(m_engine, baseRate, templateTerm));
    m_engine->Random();  // drawn and not used: the stream stays in step
    m_fireCounter = kFirstFireCount;
}

void CGroundTarget::ReadSprites(CByteCursor& c)
{
    if (m_body.Make(m_engine, c))
        m_body.sprite->GetDirection(&body.halfX, &body.halfY);
    m_base.Make(m_engine, c);
    m_turret.Make(m_engine, c);
    m_wreckRecord = TakeSpriteRecord(c);
    m_smoke.record = TakeSpriteRecord(c);
    m_exhaust.record = TakeSpriteRecord(c);
}

void CGroundTarget::StartAtWaypoint(int index, bool advance)
{
    ::StartAtWaypoint(m_trajectory, &body, body.auxA, index, advance, kPixel, &m_waypoint);
}

void CGroundTarget::ReplaceWeapon(CWeapon* weapon)
{
    delete m_weapon;
    m_weapon = weapon;
}

void CGroundTarget::GetShotVelocity(i32* dx, i32* dy)
{
    AimVelocity(m_turretAngle, m_weapon ? m_weapon->GetShotSpeed() : 0, dx, dy);
}

void CGroundTarget::Update()
{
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
    SteerTowards(&m_turn, &body, m_waypoint);
    if (const CPlayerShip* ship = PlayerShipOf(m_engine))
        m_turretAngle = AimAt(body.x, body.y, ship->body.x, ship->body.y);
    if (FireCounterStep(m_fireInterval, &m_fireCounter))
    {
        PlayEffect(m_engine, kEffectEnemyShot, kShotPriority, 0);
        FireAlongAim(m_weapon, &m_launch, body, m_turretAngle, m_gunDistance,
                     WrapAdd(body.x, Shl(m_offsetX, 8)), WrapAdd(body.y, Shl(m_offsetY, 8)));
    }
    if (!m_stopped)
        MoveAlongHeading(&body, m_speed);
    ++m_frames;
}

void CGroundTarget::OnCollide(const CHitBox* other)
{
    // A second killing shot in the same frame finds the target dead.
    if (m_dead)
        return;
    TakeHit(ShotDamageOf(OwnerOfBox(other)));
}

void CGroundTarget::TakeHit(u16 damage)
{
    if (m_dead)
        return;
    StartHitFlash(m_body.sprite);
    StartHitFlash(m_turret.sprite);
    m_hitPoints = LessHitPoints(m_hitPoints, damage);
    if (m_hitPoints > 0)
    {
        PlayEffect(m_engine, kEffectExpSmall, kHitPriority, 0);
        return;
    }
    Kill();
}

void CGroundTarget::Kill()
{
    PlayEffect(m_engine, kEffectExpHuge, kKillPriority, kKillPitchMask);
    const i32 x = WrapAdd(body.x, Shl(m_offsetX, 8));
    const i32 y = WrapAdd(body.y, Shl(m_offsetY, 8));
    ReleaseStars(m_engine, m_starCount, m_layer, body.x, body.y, body.auxA);
    AddExplosionEmitter(m_engine, m_layer, Sar(body.x, 8) + m_offsetX, Sar(body.y, 8) + m_offsetY,
                        m_explosionId);
    ShowRecord(&m_body, m_wreckRecord);
    m_dead = 1;
    // The kill weight is the hit points the target started with, whatever
    // the damage of the last shot.
    PayKill(m_engine, m_score, m_killWeight, 1);
    PayGroundExtras(m_engine, m_layer, x, y, m_bonusFlag != 0, m_bonusId, m_score, m_shockWave != 0);
}

void CGroundTarget::Draw()
{
    if (!m_active)
        return;
    FollowDepth(m_engine, m_perspective, &body, &m_offsetX, &m_offsetY);
    const i32 x = Sar(body.x, 8) + m_offsetX, y = Sar(body.y, 8) + m_offsetY;
    if (m_base.sprite && !m_base.sprite->hidden)
        DrawAnimated(&m_base, m_layer, x, y);
    if (!m_dead)
        m_exhaust.Emit(m_engine, body, m_layer);
    DrawAnimated(&m_body, m_dead && m_wreckBelow ? LayerBelow(m_layer) : m_layer, x, y);
    if (m_dead)
    {
        m_smoke.Emit(m_engine, body, body.auxA, m_layer, false);
        return;
    }
    DrawAimed(&m_turret, m_turretFrameMode != 0, m_turretAngle, m_layer, x, y);
}
