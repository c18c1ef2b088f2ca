#include "game/CGroundVehicle.h"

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
constexpr u8 kEnemy = 1;
constexpr i32 kHalfTurn = 0x8000;  // 8.8
constexpr i32 kPixel = 1;          // the vehicle keeps its waypoint in whole pixels
constexpr u8 kHiddenFlag = 0x10;   // a sprite record's flag: not drawn
constexpr int kExhaustFlags = 0x34;
constexpr int kSmokeFlags = 0x30;
constexpr u32 kLevelSetTermValue = 6;
constexpr u32 kLevelSetCapValue = 7;
constexpr int kShockWaveKind = 8;
constexpr u32 kShotPriority = 1, kHitPriority = 2, kKillPriority = 4;
constexpr u32 kKillPitchMask = 127;
constexpr i16 kTurnMax = 512, kTurnStep = 25;
constexpr u32 kDriftMask = 0x1FF;
constexpr i32 kDriftBias = 256;
constexpr i32 kDamping = 256;

bool IsHomingKind(int kind)
{
    return kind == 3 || kind == 10 || kind == 11;
}

bool RecordHidden(const CByteCursor& record)
{
    return record.Has(3) && (record.pos[2] & kHiddenFlag);
}

i16 Low16(u32 v)
{
    return static_cast<i16>(static_cast<u16>(v));
}

// Hit points less a shot's damage, taken in signed arithmetic and held at 0:
// an overkill never wraps a u16 round to a large value (nor an i16 to a
// positive one).
i32 LessDamage(i32 hitPoints, u16 damage)
{
    const i32 left = hitPoints - static_cast<i32>(damage);
    return left < 0 ? 0 : left;
}
}  // namespace

CGroundVehicle::CGroundVehicle(CEngine* engine, CByteCursor record, CByteCursor templ)
    : CGameObject(engine), m_launch(engine)
{
    body.owner = this;
    box.body = &body;
    m_turn.maxRate = kTurnMax;
    m_turn.acceleration = m_turn.deceleration = kTurnStep;
    if (CObjectList* list = engine->GetObjectList())
        list->AddTail(this);
    record.Skip(1);
    m_layer = ReadU8(record);
    const i32 x = ReadS16(record), y = ReadS16(record);
    body.x = Shl(x, 8);
    body.y = Shl(y, 8);
    ReadTemplate(templ, x, y);
    body.vx = body.vy = 0;
    // Without a path the vehicle stands where its record puts it.
    if (!m_trajectory)
    {
        m_stopped = 1;
        return;
    }
    StartAtWaypoint(0, false);
    ApproachFirst(m_trajectory, kPixel, &m_waypoint);
}

CGroundVehicle::~CGroundVehicle()
{
    delete m_weapon;
    m_hull.Free();
    m_base.Free();
    m_turret.Free();
    delete m_trajectory;
}

void CGroundVehicle::ReadTemplate(CByteCursor& c, i32 x, i32 y)
{
    CGameScreen* screen = GameScreenOf(m_engine);
    const CGameLevel* level = GameLevelOf(m_engine);
    const i32 z = ReadS16(c);
    body.auxA = z;
    m_perspective.SetDepth(z);
    c.Skip(2);
    const u16 kind = ReadU16(c);
    m_weaponLevel = ReadU16(c);
    m_turretExplosionId = ReadU16(c);
    if (screen && kind < CWeaponRecords::kKinds)
    {
        m_weapon = CreateWeapon(this, level ? level->actorLayer : 0, m_engine, kEnemy, kind,
                                screen->WeaponRecords());
        if (m_weapon)
            m_weapon->SetLevel(m_weaponLevel & 0xFF);
    }
    const u16 trajectoryId = ReadU16(c);
    if (m_engine->screen)
        m_trajectory = m_engine->screen->CreateTrajectory(trajectoryId, x, y);
    m_speed = ReadU32(c);
    const i16 templateTerm = ReadS16(c);
    c.Skip(2);
    m_bonusFlag = ReadU8(c);
    m_wreckBelow = ReadU8(c);
    m_bonusId = ReadU16(c);
    SetFireInterval(templateTerm, ReadU16(c));
    m_starCount = ReadU8(c);
    m_shockWave = ReadU8(c);
    m_hullHitPoints = ReadS16(c);
    m_turretFrameMode = ReadU8(c);
    m_stopFlag = ReadU8(c);
    m_explosionId = ReadU16(c);
    m_activation = ReadS16(c);
    m_gunDistance = ReadS16(c);
    m_score = ReadU16(c);
    m_turretHitPoints = ReadU16(c);
    c.Skip(2);
    m_exhaustDamping = ReadU32(c);
    m_exhaustInterval = ReadU32(c);
    m_exhaustDepthSpeed = ReadU32(c);
    m_driftRandomness = ReadU32(c);
    ReadU32(c);
    m_driftMax = ReadU32(c);
    ReadU32(c);
    m_smokeInterval = ReadU32(c);
    m_killWeight = m_hullHitPoints + static_cast<i32>(m_turretHitPoints);
    if (screen)
        screen->AddEnemies(m_killWeight);
    ReadSprites(c);
}

void CGroundVehicle::SetFireInterval(i16 templateTerm, u16 baseRate)
{
    const CScreen* screen = m_engine->screen;
    const CLevelSetTable* set = screen ? screen->GetLevelSet() : nullptr;
    const CGameLevel* level = GameLevelOf(m_engine);
    SFireRates rates;
    rates.baseRate = baseRate;
    rates.levelSetTerm = set ? static_cast<i16>(set->Value(kLevelSetTermValue)) : 0;
    rates.levelTerm = level ? static_cast<i32>(level->fireTerm) : 0;
    rates.templateTerm = templateTerm;
    rates.tier = GameTierOf(m_engine);
    rates.cap = set ? set->Value(kLevelSetCapValue) : 0;
    m_fireInterval = ::FireInterval(rates);
    m_fireCounter = kFirstFireCount;
    m_engine->Random();  // drawn and not used: the stream stays in step
}

void CGroundVehicle::ReadSprites(CByteCursor& c)
{
    if (m_hull.Make(m_engine, c))
        m_hull.sprite->GetDirection(&body.halfX, &body.halfY);
    m_base.Make(m_engine, c);
    m_turret.Make(m_engine, c);
    m_hullWreckRecord = TakeSpriteRecord(c);
    m_turretWreckRecord = TakeSpriteRecord(c);
    m_smokeRecord = TakeSpriteRecord(c);
    m_exhaustRecord = TakeSpriteRecord(c);
}

void CGroundVehicle::StartAtWaypoint(int index, bool advance)
{
    ::StartAtWaypoint(m_trajectory, &body, body.auxA, index, advance, kPixel, &m_waypoint);
}

void CGroundVehicle::ReplaceWeapon(CWeapon* weapon)
{
    delete m_weapon;
    m_weapon = weapon;
}

void CGroundVehicle::GetShotVelocity(i32* dx, i32* dy)
{
    AimVelocity(m_turretAngle, m_weapon ? m_weapon->GetShotSpeed() : 0, dx, dy);
}

i32 CGroundVehicle::GetTargetPriority() const
{
    return m_active ? m_killWeight : 0;
}

void CGroundVehicle::Update()
{
    const i32 viewTop = ViewTop(m_engine);
    if (!m_active)
    {
        // The frame the vehicle wakes in does nothing else.
        if (ShouldActivate(viewTop, m_activation, body.y))
            m_active = 1;
        return;
    }
    if (!m_stopped && StepWaypoint(m_trajectory, Sar(body.x, 8), Sar(body.y, 8), kWaypointTolerance, kPixel,
                                   false, &m_waypoint) == WaypointStep::kEnded)
    {
        m_stopped = 1;
        return;
    }
    if (HasLeft(viewTop, body.y))
    {
        EndActor(this);
        if (!m_dead)
            BreakKillChain(m_engine);
        return;
    }
    if (m_dead)
        return;
    if (CObjectList* list = m_engine->GetObjectList())
        list->AddTargetBox(&box);
    if (m_stopFlag && m_turretWrecked)
        return;
    m_turn.Update(SteeringSign(body.auxC, m_waypoint.x - Sar(body.x, 8), m_waypoint.y - Sar(body.y, 8)),
                  &body.auxC);
    if (const CPlayerShip* ship = PlayerShipOf(m_engine))
        m_turretAngle = AimAt(body.x, body.y, ship->body.x, ship->body.y);
    if (FireCounterStep(m_fireInterval, &m_fireCounter))
        Fire();
    if (!m_stopped)
        Move();
    ++m_frames;
}

void CGroundVehicle::Fire()
{
    PlayEffect(m_engine, kEffectEnemyShot, kShotPriority, 0);
    if (!m_weapon)
        return;
    m_launch.body = body;
    m_launch.body.owner = &m_launch;
    m_launch.body.auxC =
        IsHomingKind(m_weapon->GetKind()) ? WrapAdd(m_turretAngle, kHalfTurn) : m_turretAngle;
    i32 mx = 0, my = 0, vx = 0, vy = 0;
    MuzzleOffset(m_turretAngle, m_gunDistance, &mx, &my);
    AimVelocity(m_turretAngle, m_weapon->GetShotSpeed(), &vx, &vy);
    const i32 x = WrapAdd(WrapAdd(body.x, Shl(m_offsetX, 8)), mx);
    const i32 y = WrapAdd(WrapAdd(body.y, Shl(m_offsetY, 8)), my);
    m_weapon->FireAt(x, y, vx, vy, &m_launch);
}

void CGroundVehicle::Move()
{
    HeadingVelocity(body.auxC, static_cast<i32>(m_speed), &body.vx, &body.vy);
    body.x = WrapAdd(body.x, body.vx);
    body.y = WrapAdd(body.y, body.vy);
}

void CGroundVehicle::OnCollide(const CHitBox* other)
{
    // A second killing shot in the same frame finds the vehicle dead.
    if (m_dead)
        return;
    const CGameObject* shot =
        other ? (other->owner ? other->owner : (other->body ? other->body->owner : nullptr)) : nullptr;
    TakeHit(ShotDamageOf(shot));
}

void CGroundVehicle::TakeHit(u16 damage)
{
    if (m_dead)
        return;
    StartHitFlash(m_hull.sprite);
    StartHitFlash(m_turret.sprite);
    if (m_turretHitPoints > 0)
    {
        // The excess of a shot that wrecks the turret does not reach the hull.
        m_turretHitPoints = static_cast<u16>(LessDamage(m_turretHitPoints, damage));
        if (m_turretHitPoints == 0)
            WreckTurret();
    }
    else if (m_hullHitPoints > 0)
    {
        m_hullHitPoints = static_cast<i16>(LessDamage(m_hullHitPoints, damage));
        if (m_hullHitPoints == 0)
            Kill();
    }
    if (m_turretHitPoints > 0 || m_hullHitPoints > 0)
        PlayEffect(m_engine, kEffectExpSmall, kHitPriority, 0);
}

void CGroundVehicle::WreckTurret()
{
    PlayEffect(m_engine, kEffectExpHuge, kKillPriority, kKillPitchMask);
    const CScreen* screen = m_engine->screen;
    auto* emitter = new (m_engine)
        CExplosionEmitter(m_layer, m_engine, Sar(body.x, 8) + m_offsetX, Sar(body.y, 8) + m_offsetY,
                          screen ? screen->GetExplosionTemplate(m_turretExplosionId) : CByteCursor(), 0, 0);
    CObjectList* list = m_engine->GetObjectList();
    if (emitter && list)
        list->AddTail(emitter);
    else
        delete emitter;
    if (m_turret.sprite)
    {
        CByteCursor wreck = m_turretWreckRecord;
        m_turret.sprite->SetFromRecord(wreck);
        m_turret.animation->Start(m_turret.sprite->animTable, m_turret.sprite->animTableSize);
    }
    m_turretWrecked = 1;
}

void CGroundVehicle::Kill()
{
    PlayEffect(m_engine, kEffectExpHuge, kKillPriority, kKillPitchMask);
    const i32 x = WrapAdd(body.x, Shl(m_offsetX, 8));
    const i32 y = WrapAdd(body.y, Shl(m_offsetY, 8));
    // Every star of a vehicle's kill flies its own burst as well.
    ReleaseStars(m_engine, m_starCount, m_layer, body.x, body.y, body.auxA, 0, false);
    CObjectList* list = m_engine->GetObjectList();
    const CScreen* screen = m_engine->screen;
    auto* emitter = new (m_engine)
        CExplosionEmitter(m_layer, m_engine, Sar(body.x, 8) + m_offsetX, Sar(body.y, 8) + m_offsetY,
                          screen ? screen->GetExplosionTemplate(m_explosionId) : CByteCursor(), 0, 0);
    if (emitter && list)
        list->AddTail(emitter);
    else
        delete emitter;
    if (m_hull.sprite)
    {
        CByteCursor wreck = m_hullWreckRecord;
        m_hull.sprite->SetFromRecord(wreck);
        m_hull.animation->Start(m_hull.sprite->animTable, m_hull.sprite->animTableSize);
    }
    m_dead = 1;
    // The kill weight is the hit points the vehicle started with, turret and
    // hull, whatever the damage of the last shot.
    PayKill(m_engine, m_score, m_killWeight, 1);
    if (m_bonusFlag)
        CBonus::Create(m_engine, m_layer, x, y, m_bonusId);
    ShowScore(m_engine, x, y, m_score);
    CPlayerShip* ship = PlayerShipOf(m_engine);
    if (m_shockWave && ship && ship->weapons[kShockWaveKind])
        ship->weapons[kShockWaveKind]->FireAt(x, y, 0, 0, nullptr);
}

void CGroundVehicle::DrawPart(SAnimatedSprite& part, u8 layer, i32 x, i32 y)
{
    if (!part.sprite)
        return;
    part.Step();
    part.sprite->Draw(layer, x, y, CImage::kDrawNormal);
}

void CGroundVehicle::Draw()
{
    if (!m_active)
        return;
    const i32 px = Sar(body.x, 8), py = Sar(body.y, 8);
    if (body.auxA != 0)
    {
        DepthOffsetOf(m_engine, m_perspective, px, py, &m_offsetX, &m_offsetY);
        body.offsetX = Shl(m_offsetX, 8);
        body.offsetY = Shl(m_offsetY, 8);
    }
    const i32 x = px + m_offsetX, y = py + m_offsetY;
    if (m_base.sprite && !m_base.sprite->hidden)
        DrawPart(m_base, m_layer, x, y);
    if (!m_dead)
        EmitExhaust();
    DrawPart(m_hull, m_dead && m_wreckBelow ? LayerBelow(m_layer) : m_layer, x, y);
    if (m_dead || m_turretWrecked)
        EmitWreckSmoke();
    if (m_dead)
        return;
    DrawTurret(x, y);
}

void CGroundVehicle::DrawTurret(i32 x, i32 y)
{
    if (!m_turret.sprite)
        return;
    if (m_turretWrecked)
    {
        DrawPart(m_turret, m_layer, x, y);
        return;
    }
    if (m_turretFrameMode)
        m_turret.sprite->SelectFrame((Sar(m_turretAngle, 12) - 8) & 15);
    else
        m_turret.Step();
    m_turret.sprite->DrawRotated(m_layer, x, y, (Sar(m_turretAngle, 8) - 128) & 255, 256,
                                 CImage::kDrawNormal);
}

void CGroundVehicle::EmitExhaust()
{
    if (RecordHidden(m_exhaustRecord) || ++m_exhaustCounter < m_exhaustInterval)
        return;
    m_exhaustCounter = 0;
    CExplosion* p = SpawnExplosion(m_engine, m_exhaustRecord, body.x, body.y, body.auxC, LayerBelow(m_layer),
                                   kExhaustFlags);
    if (!p)
        return;
    p->vx = static_cast<i16>(body.vx);
    p->vy = static_cast<i16>(body.vy);
    p->z = body.auxA;
    p->vz = Low16(m_exhaustDepthSpeed);
    p->damping = Low16(m_exhaustDamping);
}

// The level gives the smoke no drift angle: it drifts along +x.
void CGroundVehicle::EmitWreckSmoke()
{
    constexpr i32 kDriftAngle = 0;
    if (!RecordHidden(m_smokeRecord) && ++m_smokeCounter >= m_smokeInterval)
    {
        m_smokeCounter = 0;
        if (CExplosion* p =
                SpawnExplosion(m_engine, m_smokeRecord, body.x, body.y, body.auxC, m_layer, kSmokeFlags))
        {
            p->vx = static_cast<i16>(Sar(WrapMul(FixCos(kDriftAngle), m_driftStrength), 8));
            p->vy = static_cast<i16>(Sar(WrapMul(FixSin(kDriftAngle), m_driftStrength), 8));
            p->vz = 0;
            p->z = body.auxA;
            p->damping = kDamping;
        }
    }
    const i32 noise = static_cast<i32>(m_engine->Random() & kDriftMask) - kDriftBias;
    m_driftSpeed = WrapAdd(m_driftSpeed, Sar(WrapMul(noise, static_cast<i32>(m_driftRandomness)), 10));
    m_driftStrength = WrapAdd(m_driftStrength, m_driftSpeed);
    if (m_driftStrength > static_cast<i32>(m_driftMax))
        m_driftStrength = 0;
    else if (m_driftStrength < kDriftFloor)
    {
        m_driftStrength = kDriftFloor;
        m_driftSpeed = 0;
    }
}
