/*
 * Runs one wave enemy from spawn to removal. The constructor copies the wave's and template's
 * values, builds the sprites, the weapon and a private trajectory walker, then places the ship on
 * waypoint 0 aimed at waypoint 1. Each Update runs the fire timer, registers the hit box, advances
 * waypoints, follows the view scroll, steers by turn rate and moves by velocity. Each Draw tilts
 * the sprite, emits exhaust particles and draws the shadow, the sprite and the exhaust. Damage
 * comes through OnCollide; Die and Escape both end in Leave, whose m_gone flag makes later Update,
 * Draw and OnCollide calls return at once.
 */
#include "game/CEnemyShip.h"

#include "audio/GameSound.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "game/CHud.h"
#include "game/CPlayerShip.h"
#include "game/CWaveSpawner.h"
#include "game/CWeapon.h"
#include "game/GameWorld.h"
#include "game/GroundRules.h"
#include "graphics/CSprite.h"
#include "scene/CCamera.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPool.h"
#include "scene/CLevelSetTable.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"

#include <cstdint>

namespace
{
constexpr u32 kShotPriority = 1;
constexpr u32 kHitPriority = 2;
constexpr u32 kDeathPriority = 4;
constexpr int kDeathVolume = 127;

constexpr i32 kFireTimerStart = 32;
constexpr u32 kFireTimerSpread = 127;
constexpr u8 kParticleFlags = 20;
constexpr i16 kPreAimMaxRate = 0x6400;
constexpr i16 kPreAimRate = 0x200;
constexpr i32 kStarFall = 64;  // the first fall of a kill's stars
constexpr u8 kFlashToggles = 2;
constexpr u8 kFlashPeriod = 1;
constexpr i32 kPopupFont = 0;

// Widened to 64 bits so that the difference of two extreme 24.8 values, such as INT32_MAX minus
// INT32_MIN, cannot overflow.
i64 Distance(i32 a, i32 b)
{
    const i64 d = static_cast<i64>(a) - b;
    return d < 0 ? -d : d;
}

// Saturates rather than wraps: 10 hit points minus 40000 damage gives -39990, which clamps to
// -32768 and stays negative, so the ship still dies.
i16 ClampI16(i32 v)
{
    return static_cast<i16>(v < INT16_MIN ? INT16_MIN : (v > INT16_MAX ? INT16_MAX : v));
}
}  // namespace

// Only the base rate is set. A negative interval becomes kNeverFires (65535), which the i16 timer
// in Fire can never exceed.
u16 CEnemyShip::FireIntervalFor(i32 rate)
{
    SFireRates rates;
    rates.baseRate = rate;
    rates.cap = INT32_MAX / 256;  // no cap binds
    const i32 interval = ::FireInterval(rates);
    return interval < 0 ? kNeverFires : static_cast<u16>(interval);
}

// The wave's values are copied before MakeSprites, which reads m_hasShadow.
CEnemyShip::CEnemyShip(CEngine* engine, i32 x, i32 y, CWaveSpawner* wave) : CGameObject(engine), m_wave(wave)
{
    body.owner = this;
    m_box.body = &body;
    if (wave)
    {
        m_waveSerial = wave->Serial();
        m_template = wave->GetShipTemplate();
        const SWaveShipValues& v = wave->ShipValues();
        m_scale = v.scale;
        m_scaleStep = v.scaleStep;
        m_scaleFrames = v.scaleFrames;
        m_hasShadow = v.hasShadow;
        m_shadowX = v.shadowX;
        m_shadowY = v.shadowY;
        m_shadowScale = v.shadowScale;
        m_layer = wave->GetLayer();
        m_movesWithView = wave->MovesWithView() ? 1 : 0;
        m_noContact = wave->NoContact() ? 1 : 0;
        // The walker copies the wave's path, offset by the spawn point in whole pixels; the
        // destructor frees it.
        if (const CTrajectory* path = wave->GetTrajectory())
            m_trajectory = new (engine) CTrajectory(*path, Sar(x, 8), Sar(y, 8));
    }
    if (m_template)
    {
        m_turn.startRate = static_cast<i16>(m_template->turnStart);
        m_turn.acceleration = static_cast<i16>(m_template->turnAccel);
        m_turn.maxRate = static_cast<i16>(m_template->turnMax);
        m_turn.deceleration = static_cast<i16>(m_template->turnDecel);
        m_speed = static_cast<i32>(m_template->speed);
        // m_weight keeps the starting hit points, because damage lowers only m_hitPoints and Die
        // still adds the full weight to the kills.
        m_hitPoints = m_weight = static_cast<i16>(m_template->hitPoints);
        m_explosionId = m_template->explosionId;
    }
    MakeSprites();
    m_fireInterval = ComputeFireInterval();
    // Staggers first shots: with a random value of 100 the timer starts at -68, so the ship waits
    // through those extra frames before counting toward its interval.
    m_fireTimer = static_cast<i16>(kFireTimerStart - static_cast<i32>(engine->Random() & kFireTimerSpread));
    MakeWeapon();
    body.x = x;
    body.y = y;
    if (!m_trajectory)
        return;  // no path: the ship stands where it was made
    // Overwrites the x and y set just above: the ship is moved onto waypoint 0 with zero velocity
    // and a pre-aimed heading.
    SeekWaypoint(0, false);
    // The first target is waypoint 1: the ship stands on waypoint 0.
    m_waypoint = 1;
    ReadWaypoint(m_waypoint, &m_targetX, &m_targetY);
}

CEnemyShip::~CEnemyShip()
{
    delete weapon;
    delete m_sprite;
    delete m_shadow;
    m_exhaust.Free();
    delete m_trajectory;
}

// One record is read into a temporary. The ship's sprite and, when wanted, the shadow are both
// copies of it.
void CEnemyShip::MakeSprites()
{
    if (!m_template || !m_template->sprite.pos)
        return;
    CSprite read(m_engine);
    CByteCursor record = m_template->sprite;
    read.SetFromRecord(record);
    m_sprite = new (m_engine) CSprite(read);
    read.GetDirection(&body.halfX, &body.halfY);
    if (m_hasShadow)
        m_shadow = new (m_engine) CSprite(read);
    if ((m_template->flags & CShipTemplate::kExhaustSprite) && m_template->exhaustSprite.pos)
    {
        CByteCursor exhaust = m_template->exhaustSprite;
        m_exhaust.Make(m_engine, exhaust);
    }
    const int frames = read.FrameCount();
    // Centres the tilt on the middle frame. With 7 frames the half range is 3, so tilts from -3 to
    // 3 pick frames 0 to 6; a single frame gives 0.
    m_tiltHalfRange = static_cast<u8>(frames > 1 ? (frames - 1) >> 1 : 0);
}

void CEnemyShip::MakeWeapon()
{
    const CGameScreen* screen = GameScreenOf(m_engine);
    // The weapon records come from the game screen. Without a template or a screen the weapon
    // stays null, yet Fire still plays its sound.
    if (!m_template || !screen)
        return;
    weapon = CreateWeapon(this, m_layer, m_engine, 1, m_template->weaponKind, screen->WeaponRecords());
    if (weapon)
        weapon->SetLevel(static_cast<u8>(m_template->weaponPower));
}

// rate = ((level-set term + template term + level term) * tier * 256) + base
// rate, its whole part capped by the level set.
u16 CEnemyShip::ComputeFireInterval() const
{
    if (!m_template)
        return kNeverFires;
    // The template's term is a u16.
    const i32 interval =
        ::FireInterval(LevelFireRates(m_engine, m_template->fireRate, m_template->fireRateTerm));
    return interval < 0 ? kNeverFires : static_cast<u16>(interval);
}

// Without a trajectory this yields (0,0). The scroll shift is applied only in whole pixels: after
// three frames of -160 the shift is -480, and Sar gives -2.
void CEnemyShip::ReadWaypoint(int index, i32* x, i32* y) const
{
    i32 px = 0;
    i32 py = 0;
    if (m_trajectory)
        m_trajectory->GetPoint(index, &px, &py);
    // The path's start has climbed with the view by whole 24.8 steps.
    *x = Shl(px, 8);
    *y = Shl(WrapAdd(py, Sar(m_pathShiftY, 8)), 8);
}

void CEnemyShip::SeekWaypoint(int index, bool advance)
{
    i32 x = 0;
    i32 y = 0;
    ReadWaypoint(index, &x, &y);
    m_targetX = x;
    m_targetY = y;
    body.SetAll(x, y, 0, 0);
    // The next waypoint wraps to 0 after the last one. A ship without a path counts a single
    // point.
    const int count = m_trajectory ? m_trajectory->GetPointCount() : 1;
    const int next = index + 1 >= count ? 0 : index + 1;
    i32 nextX = 0;
    i32 nextY = 0;
    ReadWaypoint(next, &nextX, &nextY);
    if (advance)
    {
        m_waypoint = static_cast<u16>(next);
        m_targetX = nextX;
        m_targetY = nextY;
    }
    // Pre-aim with the same rule the flight steers by.
    CTurnRate aim;
    aim.maxRate = kPreAimMaxRate;
    aim.acceleration = aim.deceleration = aim.startRate = kPreAimRate;
    const i32 dx = Sar(WrapSub(nextX, x), 8);
    const i32 dy = Sar(WrapSub(nextY, y), 8);
    i32 heading = 0;
    // Runs 64 turn-rate steps from heading 0 toward the next point, so the ship starts out roughly
    // facing where Steer would settle.
    for (int i = 0; i < kPreAimSteps; ++i)
        aim.Update(SteeringSign(heading, dx, dy), &heading);
    body.auxC = heading;
}

void CEnemyShip::GetShotVelocity(i32* dx, i32* dy)
{
    *dx = 0;
    *dy = weapon ? weapon->GetShotSpeed() : 0;
}

// Fire and RegisterBoxes come before the movement checks, so a ship that escapes this frame still
// shoots and registers its box this frame.
void CEnemyShip::Update()
{
    if (m_gone)
        return;
    Fire();
    RegisterBoxes();
    if (!StepWaypoint())
    {
        Escape();
        return;
    }
    // The shift and the current target climb together; waypoints read later pick up the shift
    // through ReadWaypoint.
    if (m_movesWithView)
    {
        m_pathShiftY = WrapSub(m_pathShiftY, kScrollStep);
        m_targetY = WrapSub(m_targetY, kScrollStep);
    }
    if (HasLeft(ViewTop(m_engine), body.y))
    {
        Escape();
        return;
    }
    Steer();
    body.x = WrapAdd(body.x, body.vx);
    body.y = WrapAdd(body.y, body.vy);
    ++m_frames;
}

void CEnemyShip::Fire()
{
    const i16 before = m_fireTimer;
    // The increment goes through u16, so the count wraps from 32767 to -32768 instead of
    // overflowing a signed value.
    m_fireTimer = static_cast<i16>(static_cast<u16>(m_fireTimer) + 1u);
    // The test uses the value before the increment, so after each shot the timer fires again once
    // it exceeds the interval: an interval of 40 gives one shot every 42 frames.
    if (before <= static_cast<i32>(m_fireInterval))
        return;
    m_fireTimer = 0;
    // The timer sounds whenever it fires, also for a ship without a weapon.
    if (weapon)
        weapon->FireAt(body.x, body.y, 0, weapon->GetShotSpeed(), this);
    PlayGameSound(m_engine, kSoundEnemyShot, kShotPriority);
}

void CEnemyShip::RegisterBoxes()
{
    CObjectList* objects = m_engine->GetObjectList();
    if (!objects)
        return;
    objects->AddTargetBox(&m_box);
    // Ships marked no-contact go only into the target list.
    if (!m_noContact)
        objects->AddEnemyShotBox(&m_box);
}

bool CEnemyShip::StepWaypoint()
{
    if (!m_trajectory)
        return true;
    // A waypoint counts as reached when both axes are within 25 pixels. At most one waypoint is
    // taken per frame.
    if (Distance(body.x, m_targetX) > kArriveDistance || Distance(body.y, m_targetY) > kArriveDistance)
        return true;
    ++m_waypoint;
    // Running past the last point ends the path, and the caller treats that as an escape.
    if (m_waypoint >= m_trajectory->GetPointCount())
        return false;
    ReadWaypoint(m_waypoint, &m_targetX, &m_targetY);
    return true;
}

void CEnemyShip::Steer()
{
    if (!m_trajectory)
        return;  // no path to follow: the ship keeps still
    const i32 dx = Sar(WrapSub(m_targetX, body.x), 8);
    const i32 dy = Sar(WrapSub(m_targetY, body.y), 8);
    i32 heading = body.auxC;
    m_turn.Update(SteeringSign(heading, dx, dy), &heading);
    // Takes the heading's whole 0..255 step and subtracts a quarter turn (64 steps), so that
    // heading 0 maps to the up direction of the trig functions.
    const i32 a = Sar(heading, 8) - 64;
    body.vx = MulShift(FixCos(a), m_speed, 8);
    body.vy = MulShift(FixSin(a), m_speed, 8);
    // The velocity is already fixed for this frame. The extra turn step only changes the heading
    // stored for the next frame.
    if (const int sense = StraightBehindSense(dx, dy, body.vx, body.vy))
        m_turn.Update(sense, &heading);
    body.auxC = heading;
}

void CEnemyShip::Escape()
{
    Leave();
    if (CPlayerShip* player = PlayerShipOf(m_engine))
        player->killChain = 0;
}

// Off the list and reported to the wave once; the wave is asked only while
// it is still on the list (a level that clears its enemies may end it first).
void CEnemyShip::Leave()
{
    m_gone = 1;
    CObjectList* objects = m_engine->GetObjectList();
    if (objects)
        objects->DeferDelete(this);
    // m_wave is used only when the object list still holds that wave under the same serial. It
    // receives this ship only when the ship was shot down.
    if (objects && objects->Holds(m_wave, m_waveSerial))
        m_wave->OnShipGone(m_destroyed ? this : nullptr);
}

void CEnemyShip::OnCollide(const CHitBox* other)
{
    const CGameObject* owner = other ? other->owner : nullptr;
    const CGameScreen* screen = GameScreenOf(m_engine);
    // Hits are ignored once the ship is finished, when the other box has no owner, and once the
    // screen's endCode is set.
    if (m_destroyed || m_gone || !owner || (screen && screen->endCode != 0))
        return;
    switch (owner->GetType())
    {
    case kObjectShot:
        TakeDamage(ShotDamageOf(owner));
        // Only a hit the ship survives plays the small sound; a killing hit gets Die's louder one.
        if (m_hitPoints > 0)
            PlayGameSound(m_engine, kSoundExpSmall, kHitPriority);
        break;
    case kObjectPlayerShip:
        // A blinking player ship neither rams nor triggers Die; the function returns before the
        // hit-point check.
        if (static_cast<const CPlayerShip*>(owner)->blinkCounter != 0)
            return;
        TakeDamage(PlayerRammingDamage(m_engine));
        break;
    default:
        return;
    }
    if (m_hitPoints <= 0)
        Die();
}

void CEnemyShip::TakeDamage(i32 amount)
{
    // The flash starts even when the damage is zero.
    if (m_sprite)
        m_sprite->StartFlash(kFlashToggles, kFlashPeriod);
    m_hitPoints = ClampI16(m_hitPoints - amount);
}

void CEnemyShip::Die()
{
    PlayGameSound(m_engine, kSoundExpBig, kDeathPriority, 0, kDeathVolume);
    const i32 score = m_template ? m_template->score : 0;
    if (CPlayerShip* player = PlayerShipOf(m_engine))
        player->AddScore(score);
    CGameScreen* screen = GameScreenOf(m_engine);
    if (screen)
        screen->AddKills(m_weight);
    ReleaseStars(m_engine, m_template ? m_template->starCount : 0, m_layer, body.x, body.y, 0, kStarFall);
    CObjectList* objects = m_engine->GetObjectList();
    if (screen && objects)
    {
        auto* emitter = new (m_engine) CExplosionEmitter(m_layer, m_engine, Sar(body.x, 8), Sar(body.y, 8),
                                                         screen->GetExplosionTemplate(m_explosionId), 0, 0);
        if (emitter)
            objects->AddTail(emitter);
    }
    // m_destroyed must be set before Leave so that the wave is handed this ship. The popup after
    // Leave can still read body, because deletion is only deferred.
    m_destroyed = 1;
    Leave();
    if (CHud* hud = CHud::Of(m_engine))
        hud->ScorePopup(body.x, body.y, score, kPopupFont);
}

void CEnemyShip::Draw()
{
    if (m_gone)
        return;
    const bool tilts = m_template && (m_template->flags & CShipTemplate::kTilts);
    if (tilts)
        UpdateTilt();
    SpawnExhaustParticle();
    const int frame = tilts ? m_tiltHalfRange + m_tilt : 0;
    if (m_sprite)
        m_sprite->SelectFrame(frame);
    if (m_shadow)
        m_shadow->SelectFrame(frame);
    DrawPictures();
    // The scale advances on every Draw, but it draws zoomed only while m_scaleFrames is nonzero.
    m_scale = WrapAdd(m_scale, m_scaleStep);
    if (m_scaleFrames > 0)
        --m_scaleFrames;
}

void CEnemyShip::UpdateTilt()
{
    // The tilt moves one step every fifth Draw: the timer counts 4, 3, 2, 1, 0 before acting.
    if (m_tiltTimer > 0)
    {
        --m_tiltTimer;
        return;
    }
    m_tiltTimer = kTiltFrames;
    const i8 half = static_cast<i8>(m_tiltHalfRange);
    // A turn rate above +512 tilts toward -half, one below -512 toward +half, and anything in
    // between eases the tilt one step back toward 0.
    if (m_turn.rate > kTurnLimit)
    {
        if (m_tilt > -half)
            --m_tilt;
    }
    else if (m_turn.rate < -kTurnLimit)
    {
        if (m_tilt < half)
            ++m_tilt;
    }
    else if (m_tilt != 0)
        m_tilt = static_cast<i8>(m_tilt > 0 ? m_tilt - 1 : m_tilt + 1);
}

void CEnemyShip::SpawnExhaustParticle()
{
    if (!m_template || !(m_template->flags & CShipTemplate::kExhaustParticles))
        return;
    // With an interval of 3 the counter goes 1, 2, 3 and a particle appears on every third Draw;
    // an interval of 0 or 1 emits one every frame.
    if (++m_particleCounter < m_template->particleInterval)
        return;
    m_particleCounter = 0;
    CExplosion* particle = SpawnExplosion(m_engine, m_template->particleSprite, body.x, body.y, body.auxC,
                                          m_layer, kParticleFlags);
    if (!particle)
        return;
    // The ship's 24.8 velocity is narrowed to i16 for the particle.
    particle->vx = static_cast<i16>(body.vx);
    particle->vy = static_cast<i16>(body.vy);
    particle->vz = static_cast<i16>(m_template->particleA);
    particle->damping = static_cast<i16>(m_template->particleB);
}

// Offsets are whole pixels, added to the pixel position.
void CEnemyShip::DrawPictures()
{
    const i32 x = Sar(body.x, 8);
    const i32 y = Sar(body.y, 8);
    const i32 headingStep = Sar(body.auxC, 8);
    // The sprite is drawn half a turn from the heading step: heading 0 gives angle 128. The
    // exhaust below uses the step unshifted.
    const i32 angle = (headingStep - 128) & 255;
    const bool zoomed = m_scaleStep != 0 && m_scaleFrames != 0;
    const bool rotates = m_template && (m_template->flags & CShipTemplate::kRotates);
    const int shadowLayer = CPlayerShip::ShadowLayer(m_layer);
    const i32 sx = x + m_shadowX;
    const i32 sy = y + m_shadowY;
    if (zoomed)
    {
        if (m_shadow)
            m_shadow->DrawRotated(shadowLayer, sx, sy, angle, MulShift(m_shadowScale, m_scale, 8),
                                  CImage::kDrawShadow);
        if (m_sprite)
            m_sprite->DrawRotated(m_layer, x, y, angle, m_scale, CImage::kDrawNormal);
    }
    else if (rotates)
    {
        if (m_shadow)
            m_shadow->DrawRotated(shadowLayer, sx, sy, angle, m_shadowScale, CImage::kDrawShadow);
        if (m_sprite)
            m_sprite->DrawRotated(m_layer, x, y, angle, 256, CImage::kDrawNormal);
    }
    else
    {
        if (m_shadow)
            m_shadow->DrawRotated(shadowLayer, sx, sy, 0, 256, CImage::kDrawShadow);
        if (m_sprite)
            m_sprite->Draw(m_layer, x, y, CImage::kDrawNormal);
    }
    if (!m_exhaust.sprite)
        return;
    // The exhaust animation advances only on frames where it is drawn.
    m_exhaust.Step();
    const i32 exhaustAngle = headingStep & 255;
    if (zoomed)
        m_exhaust.sprite->DrawRotated(m_layer, x, y, exhaustAngle, m_scale, CImage::kDrawNormal);
    else if (rotates)
        m_exhaust.sprite->DrawRotated(m_layer, x, y, exhaustAngle, 256, CImage::kDrawNormal);
    else
        m_exhaust.sprite->Draw(m_layer, x, y, CImage::kDrawNormal);
}
