#include "game/CPlayerShip.h"

#include "audio/GameSound.h"
#include "engine/CLocStrings.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "game/CBonus.h"
#include "game/CEnemyShip.h"
#include "game/CHud.h"
#include "game/CShot.h"
#include "game/CWeapon.h"
#include "game/GameWorld.h"
#include "game/GroundRules.h"
#include "graphics/CSprite.h"
#include "graphics/CTransition.h"
#include "scene/CCamera.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"

#include <cstdint>
#include <initializer_list>

namespace
{
// The game's option ids and keys (the front end owns the option table).
constexpr i32 kOptionFireMode = 104;
constexpr int kKeyFire = 10;
constexpr int kKeySpecial = 11;
constexpr int kKeyLeft = 14;
constexpr int kKeyRight = 15;
constexpr int kKeyUp = 16;
constexpr int kKeyDown = 17;
constexpr int kKeyPointer = 21;

constexpr i32 kFrameHeight = 336;
constexpr i32 kStartAboveView = 80;  // the view's top starts 80 px above the ship
constexpr i32 kCameraOffset = 144 * 256;
constexpr i32 kDownExtra = 160;  // moving down is 0.625 px a frame faster
constexpr i32 kEndClimb = 512;   // the ship leaves the top 2 px a frame faster
constexpr int kEndFrames = 256;
constexpr u8 kSpecialBurst = 8;
constexpr u8 kTiltFrames = 4;
constexpr u8 kParticleFlags = 20;
constexpr int kShadowDrawMode = 1;

constexpr u32 kEffectPriority = 5;

// The widest arguments FixAtan2 reads right: x indexes the reciprocal table
// (-4095..4095) and y times 65536 must stay within 32 bits.
constexpr i64 kAtanMaxX = 4095;
constexpr i64 kAtanMaxY = 32767;

constexpr int kStartKinds[] = {0, 1, 2, 3, 8, 9};
constexpr int kOwnedAtStart[] = {0, 8, 9};

// What ramming the ship costs its shield, by the other party's type: an
// enemy ship its template's collision damage, a structure 1. Bosses and boss
// parts carry no collision damage in their data: they cost nothing (the hit
// flash still shows).
i32 RammingDamage(const CGameObject* other)
{
    switch (other->GetType())
    {
    case kObjectGroundStructure:
        return 1;
    case kObjectEnemyShip:
    {
        const CShipTemplate* t = static_cast<const CEnemyShip*>(other)->Template();
        return t ? t->collisionDamage : 0;
    }
    case kObjectBossPart:
    case kObjectBoss:
    default:
        return 0;
    }
}

bool IsRammer(i32 type)
{
    return type == kObjectEnemyShip || type == kObjectBossPart || type == kObjectBoss ||
           type == kObjectGroundStructure;
}

i32 SaturatingAdd(i32 a, i32 b)
{
    return Hold32(static_cast<i64>(a) + b);
}
}  // namespace

u8 CPlayerShip::ShadowLayer(u8 actorLayer)
{
    return LayerBelow(actorLayer);
}

const CPlayerShip::SMilestone CPlayerShip::kMilestones[kMilestoneCount] = {
    {6, 26, 100},   {15, 27, 500},    {30, 28, 1000},   {50, 29, 2000},
    {70, 30, 5000}, {100, 31, 10000}, {150, 32, 20000},
};

CPlayerShip::CPlayerShip(CEngine* engine, i32 x, i32 y, CShipTemplate* shipTemplate)
    : CGameObject(engine), m_template(shipTemplate)
{
    body.owner = this;
    m_box.body = &body;
    shield = GetMaxShield();
    body.x = Shl(x, 8);
    body.y = Shl(y, 8);
    m_scrollY = Shl(y - kStartAboveView, 8);
    m_cameraX = Shl(x, 8);
    if (engine && engine->camera)
        engine->camera->SetPosition(m_cameraX, m_scrollY);
    if (CGameScreen* screen = Screen())
        screen->SetViewOrigin(x, y - kStartAboveView);
    if (m_template)
    {
        m_speedX = static_cast<i32>(m_template->speed);
        m_speedY = static_cast<i32>(m_template->speedY);
    }
    // Both speeds are held at load (Speeds.h); their sum is taken wide all the same.
    m_pointerSpeed = static_cast<i32>(Sar64(static_cast<i64>(m_speedX) + m_speedY, 1));
    MakeSprites();
    MakeWeapons();
}

CPlayerShip::~CPlayerShip()
{
    delete m_sprite;
    delete m_shadow;
    m_exhaust.Free();
    // The ship frees the weapons it made; one someone else put in a slot is
    // theirs to free.
    for (int k = 0; k < kWeaponKinds; ++k)
    {
        delete m_madeWeapons[k];
        m_madeWeapons[k] = nullptr;
        weapons[k] = nullptr;
    }
}

void CPlayerShip::MakeSprites()
{
    if (!m_template || !m_template->sprite.pos)
        return;
    CSprite read(m_engine);
    CByteCursor record = m_template->sprite;
    read.SetFromRecord(record);
    m_sprite = new (m_engine) CSprite(read);
    read.GetDirection(&body.halfX, &body.halfY);
    const CGameLevel* level = Level();
    if (level && level->hasShadows)
        m_shadow = new (m_engine) CSprite(read);
    if ((m_template->flags & CShipTemplate::kExhaustSprite) && m_template->exhaustSprite.pos)
    {
        CByteCursor exhaust = m_template->exhaustSprite;
        m_exhaust.Make(m_engine, exhaust);
    }
    const int frames = read.FrameCount();
    m_tiltHalfRange = static_cast<u8>(frames > 1 ? (frames - 1) >> 1 : 0);
}

void CPlayerShip::MakeWeapons()
{
    const CGameScreen* screen = Screen();
    if (!screen)
        return;
    const CGameLevel* level = Level();
    const u8 layer = level ? level->actorLayer : 0;
    for (const int kind : kStartKinds)
        weapons[kind] = m_madeWeapons[kind] =
            CreateWeapon(this, layer, m_engine, 0, kind, screen->WeaponRecords());
    for (const int kind : kOwnedAtStart)
        if (weapons[kind])
            weapons[kind]->LevelUp();
}

CGameScreen* CPlayerShip::Screen() const
{
    return GameScreenOf(m_engine);
}

CGameLevel* CPlayerShip::Level() const
{
    return GameLevelOf(m_engine);
}

bool CPlayerShip::EndRunning() const
{
    const CGameScreen* screen = Screen();
    return screen && screen->endCode != 0;
}

bool CPlayerShip::CanBeHurt() const
{
    const SPlayState* play = PlayStateOf(m_engine);
    return !(play && play->invulnerable) && blinkCounter == 0;
}

CWeapon* CPlayerShip::Weapon(int kind) const
{
    return kind >= 0 && kind < kWeaponKinds ? weapons[kind] : nullptr;
}

i32 CPlayerShip::GetMaxShield() const
{
    return m_template ? m_template->hitPoints : 0;
}

i32 CPlayerShip::GetType() const
{
    return kObjectPlayerShip;
}

void CPlayerShip::GetShotVelocity(i32* dx, i32* dy)
{
    const CWeapon* weapon = Weapon(mainWeapon);
    *dx = 0;
    *dy = weapon ? WrapNeg(weapon->GetShotSpeed()) : 0;
}

void CPlayerShip::Update()
{
    if (!Dying())
        if (CObjectList* objects = m_engine->GetObjectList())
            objects->AddPlayerBox(&m_box);
    UpdateFireMode();
    // While a screen transition runs nothing fires and nothing moves. The
    // steer direction is this frame's movement; a frame that does not move
    // (dying, or a pointer held below the frame) keeps the last one, so the
    // tilt goes on leaning that way.
    const bool held = m_engine->transition && m_engine->transition->IsRunning();
    if (held)
        m_steer = 0;
    else
    {
        FireMain();
        FireSpecial();
    }
    if (!held && !Dying() && !EndRunning())
    {
        i32 stepX = 0;
        i32 stepY = 0;
        Steer(&stepX, &stepY);
        Move(stepX, stepY);
    }
    if (EndRunning())
        m_steer = 0;
    m_pointerX = static_cast<u16>(m_engine->keyMap.pointerX);
    m_pointerY = static_cast<u16>(m_engine->keyMap.pointerY);
    Scroll();
}

void CPlayerShip::UpdateFireMode()
{
    SPlayState* play = PlayStateOf(m_engine);
    if (!play)
        return;
    const CKeyInput& keys = m_engine->keyMap;
    switch (m_engine->GetValue(kOptionFireMode, -1))
    {
    case 1:
        play->autoFire = 1;
        break;
    case 2:
        if (keys.IsDown(kKeyFire) && !keys.WasDown(kKeyFire))
            play->autoFire = play->autoFire ? 0 : 1;
        break;
    default:
        play->autoFire = 0;
        break;
    }
}

void CPlayerShip::FireMain()
{
    if (Dying())
        return;
    const SPlayState* play = PlayStateOf(m_engine);
    const bool autoFire = play && play->autoFire;
    // Automatic fire shoots while the key is up: holding it pauses the gun.
    if (autoFire == m_engine->keyMap.IsDown(kKeyFire))
        return;
    for (const int kind : {static_cast<int>(mainWeapon), kMissileKind})
    {
        CWeapon* weapon = Weapon(kind);
        if (weapon && weapon->CanFire() && !EndRunning())
            weapon->FireFrom(this);
    }
}

void CPlayerShip::FireSpecial()
{
    const bool held = m_engine->keyMap.IsDown(kKeySpecial);
    if (specialCharge <= 0 || Dying() || (!held && m_burst == 0))
        return;
    // A press starts a burst of eight frames that counts down from its first
    // frame on, so it gives eight frames of fire; a held key restarts it on
    // the frame after its last, and so fires on every frame.
    if (m_burst == 0)
        m_burst = kSpecialBurst;
    --m_burst;
    CWeapon* weapon = Weapon(kSpecialKind);
    if (weapon && weapon->CanFire() && !EndRunning())
    {
        weapon->FireFrom(this);
        --specialCharge;
    }
}

i32 CPlayerShip::SteerStep(i32 dx, i32 dy)
{
    i64 x = static_cast<i64>(dx) * 16;
    i64 y = static_cast<i64>(dy) * 16;
    // Halving both keeps the direction; the table only covers short offsets.
    while (x > kAtanMaxX || x < -kAtanMaxX || y > kAtanMaxY || y < -kAtanMaxY)
    {
        x = Sar64(x, 1);
        y = Sar64(y, 1);
    }
    const i32 angle = FixAtan2(static_cast<i32>(y), static_cast<i32>(x));
    return static_cast<i32>((static_cast<u32>(angle) >> 16) & 255u);
}

void CPlayerShip::Steer(i32* stepX, i32* stepY)
{
    const CKeyInput& keys = m_engine->keyMap;
    if (m_pointerSteering)
    {
        if (m_pointerSuppressed)
            return;
        i32 viewX = 0;
        i32 viewY = 0;
        m_engine->GetViewOrigin(&viewX, &viewY);
        const i32 dx = m_pointerX + viewX - Sar(body.x, 8);
        const i32 dy = m_pointerY + viewY - Sar(body.y, 8);
        const i64 distance2 = static_cast<i64>(dx) * dx + static_cast<i64>(dy) * dy;
        if (distance2 < ((static_cast<i64>(m_pointerSpeed) * m_pointerSpeed) >> 16))
        {
            m_steer = 0;  // close enough: no step
            return;
        }
        const i32 step = SteerStep(dx, dy);
        *stepX = MulShift(FixCos(step), m_pointerSpeed, 8);
        *stepY = MulShift(FixSin(step), m_pointerSpeed, 8);
        m_steer = static_cast<i8>(*stepX > 0 ? 1 : (*stepX < 0 ? -1 : 0));
        return;
    }
    if (keys.IsDown(kKeyLeft))
    {
        *stepX = WrapNeg(m_speedX);
        m_steer = -1;
    }
    else if (keys.IsDown(kKeyRight))
    {
        *stepX = m_speedX;
        m_steer = 1;
    }
    else
        m_steer = 0;
    if (keys.IsDown(kKeyUp))
        *stepY = WrapNeg(m_speedY);
    else if (keys.IsDown(kKeyDown))
        *stepY = m_speedY;
}

// x is moved in 64 bits and held in the play area before it is stored: a
// step past the edge ends on the edge, never wrapped round to the other.
void CPlayerShip::Move(i32 stepX, i32 stepY)
{
    if (const CGameLevel* level = Level())
    {
        i64 x = static_cast<i64>(body.x) + stepX;
        if (x < level->playLeft)
            x = level->playLeft;
        if (x > level->playRight - 1)
            x = level->playRight - 1;
        body.x = static_cast<i32>(x);
    }
    else
        body.x = WrapAdd(body.x, stepX);
    // The rise is how far the ship stands above its starting line on screen.
    if (stepY < 0 && m_rise < kRiseMax)
    {
        body.y = WrapAdd(body.y, stepY);
        m_rise = WrapSub(m_rise, stepY);
    }
    else if (stepY > 0 && m_rise > kRiseMin)
    {
        const i32 down = WrapAdd(stepY, kDownExtra);
        body.y = WrapAdd(body.y, down);
        m_rise = WrapSub(m_rise, down);
    }
}

void CPlayerShip::Scroll()
{
    CGameScreen* screen = Screen();
    if (!(screen && screen->scrollStop))
        m_scrollY = WrapSub(m_scrollY, kScrollStep);
    body.y = WrapSub(body.y, kScrollStep);
    const CGameLevel* level = Level();
    m_cameraX = WrapAdd(MulShift(body.x, level ? level->scrollRatio : 0, 8), kCameraOffset);
    if (m_engine->camera)
        m_engine->camera->SetTarget(m_cameraX, m_scrollY);
    if (screen && level && (level->headerFlags & CGameLevel::kEndsAtTop) && body.y < 0)
        screen->RequestEnd(kEndFrames);
    if (EndRunning())
    {
        m_rise = WrapAdd(m_rise, kEndClimb);
        body.y = WrapSub(body.y, kEndClimb);
    }
}

void CPlayerShip::OnCollide(const CHitBox* other)
{
    const CGameObject* owner = other ? other->owner : nullptr;
    if (!owner || EndRunning() || Dying())
        return;
    const i32 type = owner->GetType();
    switch (type)
    {
    case kObjectBonus:
        TakeBonus(static_cast<const CBonus*>(owner));
        return;
    case kObjectStar:
        stars = SaturatingAdd(stars, 1);
        return;
    case kObjectHuman:
    {
        // A rescued human takes itself off the list before the ship hears of
        // the touch; one still on it was shot dead in this frame's shot pass
        // and leaves nothing to rescue.
        const CObjectList* list = m_engine->GetObjectList();
        if (!list || !list->Contains(owner))
            humans = SaturatingAdd(humans, 1);
        return;
    }
    default:
        break;
    }
    if (CanBeHurt() && type == kObjectShot)
        PlayGameSound(m_engine, Hurt(ShotDamageOf(owner)) ? kSoundExpHuge : kSoundExpSmall, kEffectPriority);
    if (CanBeHurt() && IsRammer(type))
        Hurt(RammingDamage(owner));
    if (lives == 0)
    {
        if (CGameScreen* screen = Screen())
            screen->RequestEnd(kEndFrames);
    }
}

bool CPlayerShip::Hurt(i32 amount)
{
    StartHitFlash(m_sprite);
    shield = SaturatingAdd(shield, -amount);
    if (shield >= 0)
        return false;
    LoseLife();
    return true;
}

void CPlayerShip::LoseLife()
{
    lives = static_cast<u8>(lives ? lives - 1 : 0);
    shield = GetMaxShield();
    dyingCounter = 1;
    m_dropGuarantee = 1;
    ScatterWeapons();
}

// The lives display's frame count less one, unsigned: a display of 200
// frames holds 199 lives, and a display without frames none.
int CPlayerShip::LivesCap() const
{
    const CHud* hud = CHud::Of(m_engine);
    const int cap = hud ? hud->LivesFrameCount() - 1 : UINT8_MAX;
    return cap < 0 ? 0 : (cap > UINT8_MAX ? UINT8_MAX : cap);
}

void CPlayerShip::TakeBonus(const CBonus* bonus)
{
    if (!bonus)
        return;
    const int kind = bonus->kind;
    // A kind past the table or one the ship has no weapon for gives nothing.
    if ((bonus->flags & CBonus::kWeapon) && Weapon(kind))
    {
        bonusIds[kind] = bonus->recordId;
        if (kind == kSpecialKind)
            specialCharge = kSpecialCharge;
        const bool keepsMain = kind == kMissileKind || kind == kSpecialKind || (mainWeapon == 1 && kind == 0);
        if (kind != mainWeapon && !keepsMain)
            mainWeapon = static_cast<i8>(kind);
        weapons[kind]->LevelUp();
    }
    if (bonus->flags & CBonus::kShield)
    {
        const i32 raised = SaturatingAdd(shield, bonus->shieldAmount);
        shield = raised > GetMaxShield() ? GetMaxShield() : raised;
    }
    if (bonus->flags & CBonus::kLives)
    {
        // Up to the display's cap, never down: a player holding more lives
        // than the display shows keeps them.
        const int raised = lives + bonus->lives;
        const int cap = LivesCap();
        const int capped = raised > cap ? cap : raised;
        lives = static_cast<u8>(capped > lives ? capped : lives);
    }
}

bool CPlayerShip::BonusAllowed(u16 flags, int kind)
{
    if (mustDrop)
        return true;
    const u32 r = m_engine->Random() & 0x3FFu;
    if (!(flags & CBonus::kWeapon))
        return r < 256;
    CWeapon* weapon = Weapon(kind);
    if (!weapon || (pickupsAlive && kind != kMissileKind && kind != kSpecialKind))
        return false;
    if (r >= weapon->GetDropChance() && !m_dropGuarantee)
    {
        weapon->RaiseDropChance();
        return false;
    }
    weapon->ResetDropChance();
    m_dropGuarantee = 0;
    return true;
}

void CPlayerShip::ScatterWeapons()
{
    const CGameLevel* level = Level();
    const int layer = level ? level->actorLayer : 0;
    for (int kind = mainWeapon == 0 ? 0 : 1; kind <= 2; ++kind)
    {
        CWeapon* weapon = weapons[kind];
        if (!weapon)
            continue;
        while (weapon->GetLevel() > 0)
        {
            mustDrop = 1;
            if (CBonus* bonus = CreateScatteredBonus(m_engine, layer, body.x, body.y, bonusIds[kind]))
            {
                bonus->burstCountdown = static_cast<u8>((m_engine->Random() & 31u) + 35u);
                bonus->body.auxC = static_cast<i16>((m_engine->Random() & 0x3FFFu) - 0x2100u);
                bonus->burstSpeed = static_cast<i32>((m_engine->Random() & 255u) + 384u);
            }
            mustDrop = 0;
            weapon->LevelDown();
        }
    }
    specialCharge = 0;
}

void CPlayerShip::AddKills(int n)
{
    // The chain steps one more time than the kills given.
    for (i64 i = 0; i <= n; ++i)
    {
        // A full chain passes no milestone any more.
        if (killChain == UINT16_MAX)
            break;
        ++killChain;
        for (const SMilestone& m : kMilestones)
        {
            if (killChain != m.chain)
                continue;
            if (CHud* hud = CHud::Of(m_engine))
            {
                const CGameScreen* screen = Screen();
                const CLocStrings* strings = screen ? screen->GetStrings() : nullptr;
                const char* text = strings ? strings->GetStringById(m.textId) : nullptr;
                hud->ShowMessage(text ? text : "", m.points, 1, 0);
            }
            AddScore(m.points);
            chainPoints = SaturatingAdd(chainPoints, m.points);
        }
    }
}

void CPlayerShip::AddScore(i32 points)
{
    const i32 sum = SaturatingAdd(score, points);
    score = sum < 0 ? 0 : sum;
}

void CPlayerShip::Draw()
{
    if (blinkCounter > 0)
    {
        if (blinkCounter & 1)
            StartHitFlash(m_sprite);
        --blinkCounter;
    }
    UpdateTilt();
    SpawnExhaustParticle();
    const int frame = m_tiltHalfRange + m_tilt;
    if (m_sprite)
        m_sprite->SelectFrame(frame);
    if (m_shadow)
        m_shadow->SelectFrame(frame);
    if (Dying())
        StepDying();
    else
        DrawShip();
}

void CPlayerShip::UpdateTilt()
{
    if (m_tiltTimer > 0)
    {
        --m_tiltTimer;
        return;
    }
    m_tiltTimer = kTiltFrames;
    const i8 half = static_cast<i8>(m_tiltHalfRange);
    if (m_steer < 0 && m_tilt > -half)
        --m_tilt;
    else if (m_steer > 0 && m_tilt < half)
        ++m_tilt;
    else if (m_steer == 0 && m_tilt != 0)
        m_tilt = static_cast<i8>(m_tilt > 0 ? m_tilt - 1 : m_tilt + 1);
}

void CPlayerShip::SpawnExhaustParticle()
{
    if (!m_template || !(m_template->flags & CShipTemplate::kExhaustParticles))
        return;
    if (++m_particleCounter < m_template->particleInterval)
        return;
    m_particleCounter = 0;
    const CGameLevel* level = Level();
    CExplosion* particle = SpawnExplosion(m_engine, m_template->particleSprite, body.x, body.y, body.auxC,
                                          level ? level->actorLayer : 0, kParticleFlags);
    if (!particle)
        return;
    particle->vx = static_cast<i16>(body.vx);
    particle->vy = static_cast<i16>(body.vy);
    particle->vz = static_cast<i16>(m_template->particleA);
    particle->damping = static_cast<i16>(m_template->particleB);
}

void CPlayerShip::DrawShip()
{
    const CGameLevel* level = Level();
    const u8 layer = level ? level->actorLayer : 0;
    const i32 x = Sar(body.x, 8);
    const i32 y = Sar(body.y, 8);
    if (m_shadow && level)
        m_shadow->DrawRotated(ShadowLayer(layer), x + level->shadowX, y + level->shadowY, body.auxC,
                              static_cast<i32>(level->shadowScale), kShadowDrawMode);
    if (m_sprite)
        m_sprite->DrawRotated(layer, x, y, body.auxC, 256, 0);
    if (m_exhaust.sprite)
    {
        m_exhaust.Step();
        m_exhaust.sprite->Draw(layer, x, y, 0);
    }
}

void CPlayerShip::StepDying()
{
    ++dyingCounter;
    if (dyingCounter == kExplodeFrame && m_template)
    {
        const CGameScreen* screen = Screen();
        const CGameLevel* level = Level();
        CObjectList* objects = m_engine->GetObjectList();
        if (screen && objects)
        {
            auto* emitter = new (m_engine)
                CExplosionEmitter(level ? level->actorLayer : 0, m_engine, Sar(body.x, 8), Sar(body.y, 8),
                                  screen->GetExplosionTemplate(m_template->explosionId), 0, 0);
            if (emitter)
                objects->AddTail(emitter);
        }
    }
    if (dyingCounter == kRespawnFrame && lives > 0)
    {
        dyingCounter = 0;
        blinkCounter = kBlinkFrames;
    }
}

void CPlayerShip::OnDown(int key, int x, int y, int player)
{
    (void)x;
    (void)player;
    if (m_engine->IsSuspended() || EndRunning() || key != kKeyPointer)
        return;
    i32 viewX = 0;
    i32 viewY = 0;
    m_engine->GetViewOrigin(&viewX, &viewY);
    m_pointerSteering = 1;
    m_pointerSuppressed = (y - viewY) > kFrameHeight ? 1 : 0;
    m_pointerX = static_cast<u16>(m_engine->keyMap.pointerX);
    m_pointerY = static_cast<u16>(m_engine->keyMap.pointerY);
}

void CPlayerShip::OnUp(int key, int x, int y, int player)
{
    (void)x;
    (void)y;
    (void)player;
    if (key == kKeyPointer)
        m_pointerSteering = 0;
}
