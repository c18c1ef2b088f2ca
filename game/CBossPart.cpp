#include "game/CBossPart.h"

#include "audio/GameSound.h"
#include "engine/FixedOps.h"
#include "game/CBoss.h"
#include "game/CPlayerShip.h"
#include "game/CWeapon.h"
#include "game/GameWorld.h"
#include "graphics/CAnimSequencer.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "scene/ExplosionTemplate.h"

#include <cstdint>

using namespace GroundRules;

namespace
{
constexpr int kSpriteRecords = 5;
constexpr u32 kShotPriority = 1, kHitPriority = 2, kKillPriority = 4;
constexpr i16 kTurnMax = 512, kTurnStep = 25;
constexpr i32 kRotationBias = 128;  // sprites face up at angle 0, the gun angle points down

// The kinds that sound "enemyshot2" when they fire.
bool IsLoudKind(int kind)
{
    return kind == 4 || kind == 5 || kind == 10 || kind == 11;
}

i32 SpriteAngle(i32 gunAngle)
{
    return (Sar(gunAngle, 8) - kRotationBias) & 255;
}
}  // namespace

CByteCursor CBossPart::TakeRecord(CByteCursor& c)
{
    const u8* start = c.pos;
    c.Skip(kOffsetBytes);
    for (int i = 0; i < kSpriteRecords && !c.overrun; ++i)
        TakeSpriteRecord(c);
    c.Skip(kTailBytes);
    if (c.overrun)
    {
        CByteCursor cut;
        cut.overrun = true;
        return cut;
    }
    return CByteCursor(start, c.pos);
}

CBossPart::CBossPart(CEngine* engine, i32 x, i32 y, CBoss* boss, CByteCursor record)
    : CGameObject(engine), m_launch(engine), m_boss(boss)
{
    body.owner = this;
    box.body = &body;
    m_turn.maxRate = kTurnMax;
    m_turn.acceleration = m_turn.deceleration = kTurnStep;
    body.x = x;
    body.y = y;
    ReadValues(record);
}

CBossPart::~CBossPart()
{
    delete m_weapon;
    m_gun.Free();
    m_base.Free();
    m_hatch.Free();
}

void CBossPart::ReadValues(CByteCursor& c)
{
    m_baseX = ReadS16(c);
    m_baseY = ReadS16(c);
    m_gunX = ReadS16(c);
    m_gunY = ReadS16(c);
    // The gun's frame set gives the box even when the heap has no room for it.
    CSprite gun(m_engine);
    gun.SetFromRecord(c);
    gun.GetDirection(&body.halfX, &body.halfY);
    m_gun.MakeFrom(m_engine, gun);
    CByteCursor hatch = TakeSpriteRecord(c);
    if (!hatch.overrun && !RecordHidden(hatch))
        m_hatch.Make(m_engine, hatch);
    // Only a hatch that is there can keep the part closed.
    m_hatchClosed = m_hatch.sprite ? 1 : 0;
    m_base.Make(m_engine, c);
    m_wreckRecord = TakeSpriteRecord(c);
    m_smoke.record = TakeSpriteRecord(c);
    m_explosionId = ReadU16(c);
    m_score = ReadU16(c);
    m_gunFrameMode = ReadU8(c);
    const u8 kind = ReadU8(c);
    m_hitPoints = m_killWeight = ReadS16(c);
    m_weaponLevel = ReadU16(c);
    m_group = ReadU8(c);
    c.Skip(1);
    const u32 baseRate = ReadU32(c);
    m_fireTerm = ReadS16(c);
    m_gunDistance = ReadS16(c);
    m_smoke.ReadValues(c);
    MakeWeapon(kind);
    if (CGameScreen* screen = GameScreenOf(m_engine))
        screen->AddEnemies(m_hitPoints);
    // A rate past i32 is held there; FireInterval caps it by the level set.
    const i32 rate = baseRate > static_cast<u32>(INT32_MAX) ? INT32_MAX : static_cast<i32>(baseRate);
    m_fireInterval = ::FireInterval(LevelFireRates(m_engine, rate, m_fireTerm));
    m_fireCounter = kFireCountStart - static_cast<i32>(m_engine->Random() & kFireCountSpread);
}

void CBossPart::MakeWeapon(int kind)
{
    m_weapon = MakeEnemyWeapon(this, m_boss ? m_boss->Layer() : 0, kind, m_weaponLevel);
}

void CBossPart::ReplaceWeapon(CWeapon* weapon)
{
    delete m_weapon;
    m_weapon = weapon;
}

void CBossPart::GetShotVelocity(i32* dx, i32* dy)
{
    AimVelocity(body.auxC, m_weapon ? m_weapon->GetShotSpeed() : 0, dx, dy);
}

void CBossPart::Update()
{
    if (!m_boss)
        return;
    body.x = WrapAdd(m_boss->body.x, Shl(m_baseX + m_gunX, 8));
    body.y = WrapAdd(m_boss->body.y, Shl(m_baseY + m_gunY, 8));
    if (m_destroyed)
        return;
    if (const CPlayerShip* ship = PlayerShipOf(m_engine))
        body.auxC = AimAt(body.x, body.y, ship->body.x, ship->body.y);
    if (FireCounterStep(m_fireInterval, &m_fireCounter) && m_visible)
        Fire();
    if (!m_hatchClosed && m_boss->Started())
        RegisterBox();
}

void CBossPart::RegisterBox()
{
    CObjectList* list = m_engine->GetObjectList();
    if (!list)
        return;
    list->AddTargetBox(&box);
    if (m_boss->ContactFlag())
        list->AddEnemyShotBox(&box);
}

// Muzzle and shot follow the gun angle, as a ground target's do; only the
// launch body of a homing missile points half a turn away.
void CBossPart::Fire()
{
    if (!m_weapon)
        return;
    const int kind = m_weapon->GetKind();
    if (IsLoudKind(kind))
        PlayGameSound(m_engine, kSoundEnemyShot2, kShotPriority);
    FireAlongAim(m_weapon, &m_launch, body, body.auxC, m_gunDistance, body.x, body.y);
}

void CBossPart::OnCollide(const CHitBox* other)
{
    // A second killing shot in the same frame finds the part destroyed.
    if (!m_boss || !m_boss->Started() || m_destroyed)
        return;
    const CGameObject* owner = OwnerOfBox(other);
    if (!owner)
        return;
    switch (owner->GetType())
    {
    case kObjectShot:
        TakeHit(ShotDamageOf(owner));
        break;
    case kObjectPlayerShip:
        if (static_cast<const CPlayerShip*>(owner)->blinkCounter == 0)
            TakeHit(PlayerRammingDamage(m_engine));
        break;
    default:
        break;
    }
}

void CBossPart::TakeHit(u16 damage)
{
    if (m_destroyed)
        return;
    StartHitFlash(m_gun.sprite);
    // In 32 bits and held to i16: an overkill must not wrap to a large
    // positive remainder.
    m_hitPoints = LessHitPoints(m_hitPoints, damage);
    if (m_hitPoints > 0)
    {
        PlayGameSound(m_engine, kSoundExpSmall, kHitPriority);
        return;
    }
    Destroy();
}

void CBossPart::Destroy()
{
    PlayGameSound(m_engine, kSoundExpBig, kKillPriority);
    const u8 layer = m_boss ? m_boss->Layer() : 0;
    AddExplosionEmitter(m_engine, layer, Sar(body.x, 8), Sar(body.y, 8), m_explosionId);
    m_destroyed = 1;
    // The kill weight is the hit points the part started with; parts do not
    // count in the kill chain.
    PayKill(m_engine, m_score, m_killWeight, 0);
    if (m_boss)
        m_boss->OnPartDestroyed(this);
    ShowRecord(&m_base, m_wreckRecord);
    ShowScore(m_engine, body.x, body.y, m_score);
}

void CBossPart::Draw()
{
    if (!m_boss)
        return;
    const u8 layer = m_boss->Layer();
    const i32 x = Sar(body.x, 8), y = Sar(body.y, 8);
    const i32 angle = SpriteAngle(body.auxC);
    if (!m_boss->WreckShown())
        DrawBase(layer, x - m_gunX, y - m_gunY);
    if (!m_destroyed)
        DrawHatch(layer, x, y, angle);
    if (m_active && !m_destroyed && !m_hatchClosed)
        DrawGun(layer, x, y);
    if (m_destroyed && m_active)
        EmitWreckSmoke(layer);
}

void CBossPart::DrawBase(u8 layer, i32 x, i32 y)
{
    if (!m_base.sprite)
        return;
    m_base.Step();
    m_base.sprite->Draw(layer, x, y, CImage::kDrawNormal);
    if (m_boss->ShadowFlag())
        m_base.sprite->DrawRotated(LayerBelow(layer), x + m_boss->ShadowX(), y + m_boss->ShadowY(), 0,
                                   m_boss->ShadowScale(), CImage::kDrawShadow);
}

// A closed hatch shows its first frame; once the part is open it plays its
// animation until the script has played through, and then the part is open.
// A script that ends for good takes the hatch away. A hatch without a script
// can never play through: it opens at once.
void CBossPart::DrawHatch(u8 layer, i32 x, i32 y, i32 angle)
{
    if (!m_hatch.sprite)
        return;
    if (!m_active)
        m_hatch.sprite->SelectFrame(0);
    else if (m_hatchClosed)
    {
        const u16 flags = m_hatch.Step();
        if (!m_hatch.animation->HasScript() || (flags & CAnimSequencer::kFlagWrapped))
        {
            m_hatchClosed = 0;
            if (m_hatch.animation->HasEnd())
            {
                m_hatch.Free();
                return;
            }
        }
    }
    m_hatch.sprite->DrawRotated(layer, x, y, angle, 256, CImage::kDrawNormal);
}

void CBossPart::DrawGun(u8 layer, i32 x, i32 y)
{
    // Seen once on screen, the part may fire.
    if (DrawAimed(&m_gun, m_gunFrameMode != 0, body.auxC, layer, x, y) & 0xFF)
        m_visible = 1;
}

// The ground targets' wreck smoke, except that the particles drift straight
// down the screen at the drift strength.
void CBossPart::EmitWreckSmoke(u8 layer)
{
    m_smoke.Emit(m_engine, body, 0, layer, true);
}
