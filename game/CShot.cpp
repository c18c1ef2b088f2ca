#include "game/CShot.h"

#include "audio/CSoundManager.h"
#include "audio/GameSound.h"
#include "engine/CEngine.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "game/CPlayerShip.h"
#include "game/GameWorld.h"
#include "game/Speeds.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"

namespace
{
constexpr u32 kLoopPriority = 5;
constexpr u32 kExpiryPriority = 1;
constexpr u8 kWaveParticleFlags = 4;
constexpr u8 kSmokeFlags = 0x40;
constexpr i32 kBeamClimbSlack = 3;  // a player beam climbs its height less this

// The sine-table step a heading points in (heading 0 moves up the screen).
i32 Direction(i32 heading)
{
    return (Sar(heading, 8) - 64) & 255;
}

// Starts a looped effect on a voice of its own when effects are enabled; the
// voice (0xFF when none was free) is stored for the stop.
void StartLoop(CEngine* engine, GameSound effect, u8* voice)
{
    *voice = SPlayState::kNoVoice;
    CSoundManager* sound = engine->sound;
    if (!sound || !sound->EffectsEnabled())
        return;
    const int v = sound->Mixer().PickVoice(kLoopPriority);
    if (v < 0)
        return;
    sound->Mixer().ReserveVoice(v, true);
    *voice = static_cast<u8>(v);
    PlayGameSoundOnVoice(engine, effect, v);
}

// Releases the looped effect's voice when one is held, whatever the effects
// setting is now (it may have been switched off while the loop ran).
void StopLoop(CEngine* engine, u8* voice)
{
    if (*voice == SPlayState::kNoVoice)
        return;
    if (engine->sound)
        engine->sound->Mixer().ReserveVoice(*voice, false);
    *voice = SPlayState::kNoVoice;
}

// One more shot of a looped class: the loop starts with the first.
void CountIn(CEngine* engine, i32* count, GameSound effect, u8* voice)
{
    if ((*count)++ == 0 && voice)
        StartLoop(engine, effect, voice);
}

// One shot fewer: the loop stops with the last.
void CountOut(CEngine* engine, i32* count, u8* voice)
{
    if (--*count <= 0)
    {
        *count = 0;
        if (voice)
            StopLoop(engine, voice);
    }
}

void GiveParticle(CExplosion* p, const CBody& body, i32 kind)
{
    if (!p)
        return;
    p->vx = static_cast<i16>(body.vx);
    p->vy = static_cast<i16>(body.vy);
    p->vz = 0;
    p->z = 0;
    p->damping = static_cast<i16>(kind);
}
}  // namespace

i32 TargetPriority(const CGameObject* obj)
{
    // Only these four kinds are targets. Each answers its own measure
    // (initial hit points, or the total or strength while active); every
    // other kind is never chosen.
    switch (obj->GetType())
    {
    case kObjectEnemyShip:
    case kObjectGroundVehicle:
    case kObjectBoss:
    case kObjectBossPart:
        return obj->GetTargetPriority();
    default:
        return 0;
    }
}

CShot::CShot(u8 layer, CEngine* engine, u8 enemy, i32 x, i32 y, i32 vx, i32 vy, CByteCursor spriteRecord,
             u16 explosionId)
    : CGameObject(engine), m_grace(enemy ? kEnemyGrace : 0), m_enemy(enemy), m_explosionId(explosionId),
      m_layer(layer)
{
    body.owner = this;
    body.x = x;
    body.y = y;
    body.vx = vx;
    body.vy = vy;
    box.body = &body;
    if (m_sprite.Make(engine, spriteRecord))
        m_sprite.sprite->GetDirection(&body.halfX, &body.halfY);
    // A player shot is in flight from its firing until its first hit or its
    // end; one that ends without having hit anything (off view, out of life,
    // burst) is lost, once.
    if (!enemy)
        if (CPlayerShip* ship = PlayerShipOf(engine))
        {
            ++ship->shotsFired;
            ++ship->shotsFlying;
            m_flying = 1;
        }
    if (CObjectList* list = engine->GetObjectList())
    {
        if (enemy)
            list->AddTail(this);
        else
            list->AddHead(this);
    }
}

CShot::~CShot()
{
    m_sprite.Free();
}

void CShot::RegisterBox()
{
    CObjectList* list = m_engine->GetObjectList();
    if (!list)
        return;
    if (m_enemy)
        list->AddEnemyShotBox(&box);
    else
        list->AddPlayerShotBox(&box);
}

void CShot::Update()
{
    i32 viewX = 0, viewY = 0;
    m_engine->GetViewOrigin(&viewX, &viewY);
    if (body.y >= Shl(viewY + kBoxTop, 8))
        RegisterBox();
    body.x = WrapAdd(body.x, body.vx);
    body.y = WrapAdd(body.y, body.vy);
}

void CShot::Animate()
{
    if (m_grace > 0)
        --m_grace;
    CSprite* sprite = m_sprite.sprite;
    CHeapAnimSequencer* animation = m_sprite.animation;
    if (!sprite || !animation)
        return;
    // Every tick selects the frame the sequencer answers: frame 0 for a record
    // without a script, so a beam segment shows its cycled frame only until
    // its first draw. A stop answers its whole command word, which is
    // negative; the frame the sequencer holds is shown then.
    const u32 word = animation->CurrentFrame();
    sprite->SelectFrame(static_cast<u8>(word));
    if (static_cast<i32>(word) < 0)
        sprite->SelectFrame(animation->GetFrame());
    if (animation->flags & CAnimSequencer::kFlagBlendNew)
    {
        sprite->blend = animation->blendValue;
        animation->flags &= ~CAnimSequencer::kFlagBlendNew;
    }
}

void CShot::LeaveIfOffView(u32 drawn)
{
    if ((drawn & 0xFF) != 0 || m_grace != 0 || !InList())
        return;
    End();
}

void CShot::Land(bool hit)
{
    if (!m_flying)
        return;
    m_flying = 0;
    CPlayerShip* ship = PlayerShipOf(m_engine);
    if (!ship)
        return;
    if (ship->shotsFlying > 0)
        --ship->shotsFlying;
    if (!hit)
        ++ship->shotsLost;
}

u32 CShot::DrawSprite(i32 x, i32 y, bool rotated)
{
    CSprite* sprite = m_sprite.sprite;
    if (!sprite)
        return 0;
    const i32 px = Sar(x, 8), py = Sar(y, 8);
    // A record without a picture queues nothing, yet the shot must still
    // leave when it is off view.
    if (!sprite->pixels && !sprite->hidden)
        return sprite->IsOnScreen(px, py) ? 1 : 0;
    if (rotated)
        return sprite->DrawRotated(m_layer, px, py, Sar(body.auxC, 8) & 255, 256, CImage::kDrawNormal);
    return sprite->Draw(m_layer, px, py, CImage::kDrawNormal);
}

void CShot::Draw()
{
    Animate();
    LeaveIfOffView(DrawSprite(body.x, body.y, false));
}

bool CShot::PassesThrough(const CHitBox* other)
{
    // The collision pass hands a copy whose owner it has just checked.
    if (!other || !other->owner || other->owner->GetType() != kObjectPlayerShip)
        return false;
    return static_cast<const CPlayerShip*>(other->owner)->blinkCounter != 0;
}

void CShot::End()
{
    Land(false);
    if (CObjectList* list = m_engine->GetObjectList())
    {
        list->Remove(this);
        list->DeferDelete(this);
    }
}

void CShot::Explode()
{
    CObjectList* list = m_engine->GetObjectList();
    if (!list || !m_engine->screen)
        return;
    CByteCursor templ = m_engine->screen->GetExplosionTemplate(m_explosionId);
    auto* emitter =
        new (m_engine) CExplosionEmitter(m_layer, m_engine, Sar(body.x, 8), Sar(body.y, 8), templ, 0, 0);
    if (emitter)
        list->AddTail(emitter);
}

void CShot::OnCollide(const CHitBox* other)
{
    if (PassesThrough(other))
        return;
    Land(true);
    End();
    Explode();
}

CLaserBeamShot::CLaserBeamShot(u8 layer, u8 unused, CEngine* engine, u8 enemy, i32 x, i32 y, i32 vx, i32 vy,
                               CByteCursor spriteRecord, u16 explosionId, u8* frameCounter)
    : CShot(layer, engine, enemy, x, y, vx, vy, spriteRecord, explosionId),
      m_direction(x < Shl(kViewCentre, 8) ? 1 : 0)
{
    (void)unused;
    if (CGameScreen* screen = GameScreenOf(engine))
    {
        SPlayState* play = screen->play;
        CountIn(engine, &screen->laserBeams, kSoundLaserBeam, play ? &play->shotVoiceA : nullptr);
    }
    if (m_sprite.sprite && frameCounter)
    {
        m_sprite.sprite->SelectFrame(*frameCounter);
        const int count = m_sprite.sprite->FrameCount();
        *frameCounter = static_cast<u8>(*frameCounter + 1);
        if (*frameCounter >= count)
            *frameCounter = 0;
    }
}

CLaserBeamShot::~CLaserBeamShot()
{
    if (CGameScreen* screen = GameScreenOf(m_engine))
        CountOut(m_engine, &screen->laserBeams, screen->play ? &screen->play->shotVoiceA : nullptr);
}

void CLaserBeamShot::Update()
{
    i32 viewX = 0, viewY = 0;
    m_engine->GetViewOrigin(&viewX, &viewY);
    const i32 px = Sar(body.x, 8);
    if (body.y >= Shl(viewY + kBoxTop, 8) && px >= 0 && px < 304)
        RegisterBox();
    const CFrameSetHeader* header = m_sprite.sprite ? m_sprite.sprite->header : nullptr;
    const i32 width = header ? header->width : 0;
    const i32 height = header ? header->height : 0;
    if (!m_enemy)
    {
        if (const CPlayerShip* ship = PlayerShipOf(m_engine))
            body.x = ship->body.x;
        body.y = WrapAdd(body.y, Shl(kBeamClimbSlack - height, 8));
    }
    else
        body.x = WrapAdd(body.x, m_direction ? Shl(width, 8) : -Shl(width, 8));
}

void CLaserBeamShot::Draw()
{
    Animate();
    i32 x = body.x;
    if (!m_enemy)
        if (const CPlayerShip* ship = PlayerShipOf(m_engine))
            x = ship->body.x;
    LeaveIfOffView(DrawSprite(x, body.y, false));
}

CWaveShot::CWaveShot(u8 layer, CEngine* engine, u8 enemy, i32 x, i32 y, i32 vx, i32 vy,
                     CByteCursor spriteRecord, u16 explosionId)
    : CShot(layer, engine, enemy, x, y, vx, vy, spriteRecord, explosionId)
{
    if (CGameScreen* screen = GameScreenOf(engine))
        CountIn(engine, &screen->waveShots, kSoundWave, screen->play ? &screen->play->shotVoiceB : nullptr);
}

CWaveShot::~CWaveShot()
{
    if (CGameScreen* screen = GameScreenOf(m_engine))
        CountOut(m_engine, &screen->waveShots, screen->play ? &screen->play->shotVoiceB : nullptr);
}

void CWaveShot::SetParticles(CByteCursor record, i32 interval, u16 kind)
{
    m_particleRecord = record;
    m_interval = interval;
    m_kind = kind;
}

void CWaveShot::Draw()
{
    CShot::Draw();
    // The interval is any 32-bit value of the weapon record: the count wraps.
    m_countdown = WrapSub(m_countdown, 1);
    if (m_countdown != 0)
        return;
    m_countdown = m_interval;
    GiveParticle(SpawnExplosion(m_engine, m_particleRecord, body.x, body.y, 0, m_layer, kWaveParticleFlags),
                 body, m_kind);
}

void CWaveShot::OnCollide(const CHitBox* other)
{
    // A wave goes on through what it hits: only the explosion is left.
    if (PassesThrough(other))
        return;
    Land(true);
    Explode();
}

CHomingMissile::CHomingMissile(u8 layer, CEngine* engine, u8 enemy, i32 x, i32 y,
                               const SMissileParams& params)
    : CShot(layer, engine, enemy, x, y, 0, 0, params.sprite, params.explosionId), m_params(params)
{
    body.auxC = params.angle;
}

void CHomingMissile::ChooseTarget()
{
    CObjectList* list = m_engine->GetObjectList();
    if (!list)
        return;
    u32 count = 0;
    const CHitBox* boxes = list->GetTargetBoxes(&count);
    i32 best = 0;
    for (u32 i = 0; boxes && i < count; ++i)
    {
        // A box of last frame may name an actor that has ended since: it is
        // read only when the list still holds its owner.
        const CHitBox& b = boxes[i];
        if (!CObjectList::IsUsable(b) || !list->Holds(b.owner, b.serial))
            continue;
        const i32 priority = TargetPriority(b.owner);
        if (priority > best)
        {
            best = priority;
            m_target = b.owner;
            m_targetSerial = b.serial;
        }
    }
}

void CHomingMissile::Track()
{
    CObjectList* list = m_engine->GetObjectList();
    if (m_params.tracking <= 0)
    {
        m_target = nullptr;  // out of tracking time: straight on
        return;
    }
    --m_params.tracking;
    if (m_enemy)
    {
        m_target = PlayerShipOf(m_engine);
        m_targetSerial = m_target ? m_target->Serial() : 0;
    }
    else if (!m_target)
        ChooseTarget();
    // A target that has ended is dropped, also when a new actor has since
    // been made at its address.
    if (m_target && (!list || !list->Holds(m_target, m_targetSerial)))
        m_target = nullptr;
}

void CHomingMissile::Steer()
{
    CBody* goal = m_target ? m_target->GetBody() : nullptr;
    if (!goal)
        return;
    const i32 d = Direction(body.auxC);
    const i32 cross = WrapSub(WrapMul(Sar(goal->x, 8) - Sar(body.x, 8), FixSin(d)),
                              WrapMul(Sar(goal->y, 8) - Sar(body.y, 8), FixCos(d)));
    if (cross < 0)
        body.auxC = WrapAdd(body.auxC, m_turnRate);
    else if (cross > 0)
        body.auxC = WrapSub(body.auxC, m_turnRate);
    if (m_turnRate < kTurnLimit)
        m_turnRate += kTurnStep;
}

// The product is taken in 64 bits and held by the limit before it is
// narrowed: a speed of 2^24 times a factor of 2^16 gave 2^32, which was 0.
// What passes +-kMaxSpeed (a negative speed sped up) is held there.
i32 CHomingMissile::NextMissileSpeed(i32 speed, i32 factor, i32 limit)
{
    i64 next = Sar64(static_cast<i64>(speed) * factor, 8);
    // A slowing missile never falls below its limit, a speeding one never passes it.
    if (factor <= 256 ? next < limit : next > limit)
        next = limit;
    return BoundWideSpeed(next);
}

void CHomingMissile::Update()
{
    if (--m_life == 0)
    {
        PlayGameSound(m_engine, kSoundExpBig, kExpiryPriority);
        End();
        Explode();
        return;
    }
    Track();
    Steer();
    RegisterBox();
    m_params.speed = NextMissileSpeed(m_params.speed, m_params.speedFactor, m_params.speedLimit);
    const i32 speed = m_params.speed;
    const i32 d = Direction(body.auxC);
    body.vx = Sar(WrapMul(FixCos(d), speed), 8);
    body.vy = Sar(WrapMul(FixSin(d), speed), 8);
    body.x = WrapAdd(body.x, body.vx);
    body.y = WrapAdd(body.y, body.vy);
}

void CHomingMissile::Draw()
{
    Animate();
    LeaveIfOffView(DrawSprite(body.x, body.y, true));
    // The interval is any 32-bit value of the weapon record: the count wraps.
    m_smoke = WrapSub(m_smoke, 1);
    if (m_smoke != 0)
        return;
    m_smoke = m_params.particleInterval;
    GiveParticle(
        SpawnExplosion(m_engine, m_params.particleSprite, body.x, body.y, body.auxC, m_layer, kSmokeFlags),
        body, m_params.particleKind);
}

CTimedShot::CTimedShot(u8 layer, CEngine* engine, u8 enemy, i32 x, i32 y, i32 vx, i32 vy,
                       CByteCursor spriteRecord, u16 explosionId, const STimedBurst& burst)
    : CShot(layer, engine, enemy, x, y, vx, vy, spriteRecord, explosionId), m_burst(burst)
{
}

void CTimedShot::Burst()
{
    PlayGameSound(m_engine, kSoundExpBig, kExpiryPriority);
    End();
    Explode();
    CWeapon* weapon = CreateWeapon(this, m_layer, m_engine, m_enemy, m_burst.burstKind, m_burst.records);
    if (!weapon)
        return;  // bursts without shots
    weapon->SetLevel(m_burst.burstLevel);
    const i32 n = m_burst.burstCount;
    // The n shots share a full turn from a random start: the step is 256 / n
    // in 16.16, from the reciprocal table (0 for n = 0, which fires nothing).
    u32 angle = (m_engine->Random() & 255u) << 16;
    const u32 step = static_cast<u32>(Recip(n)) << 8;
    for (i32 i = 0; i < n; ++i)
    {
        const i32 a = static_cast<i32>((angle >> 16) & 255u);
        const i32 speed = weapon->GetShotSpeed();
        weapon->FireAt(body.x, body.y, Sar(WrapMul(speed, FixCos(a)), 8), Sar(WrapMul(speed, FixSin(a)), 8),
                       this);
        angle += step;
    }
    delete weapon;
}

// The product is 64-bit and the quotient truncates toward zero; a factor
// above 256 grows the velocity every frame, and one that would pass
// +-kMaxSpeed is held there instead of wrapping round to fly back.
i32 CTimedShot::ScaledVelocity(i32 v, i32 factor)
{
    return BoundWideSpeed(static_cast<i64>(v) * factor / 256);
}

void CTimedShot::Update()
{
    // A life of 0 in the data bursts at once instead of wrapping round to
    // 65535 frames; any other life runs its full count.
    if (m_burst.life > 0)
        --m_burst.life;
    if (m_burst.life == 0)
    {
        Burst();
        return;
    }
    RegisterBox();
    body.x = WrapAdd(body.x, body.vx);
    body.y = WrapAdd(body.y, body.vy);
    body.vx = ScaledVelocity(body.vx, m_burst.speedFactor);
    body.vy = ScaledVelocity(body.vy, m_burst.speedFactor);
}
