#include "game/CGroundStructure.h"

#include "audio/GameSound.h"
#include "engine/FixedOps.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/GameWorld.h"
#include "graphics/CSprite.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/ExplosionTemplate.h"

using namespace GroundRules;

namespace
{
constexpr u32 kHitPriority = 2, kKillPriority = 4;
constexpr int kKillVolume = 127;
}  // namespace

CGroundStructure::CGroundStructure(CEngine* engine, CByteCursor record, CByteCursor templ)
    : CGameObject(engine)
{
    body.owner = this;
    box.body = &body;
    if (CObjectList* list = engine->GetObjectList())
        list->AddTail(this);
    record.Skip(1);
    m_layer = ReadDrawLayer(record);
    body.x = Shl(ReadS16(record), 8);
    body.y = Shl(ReadS16(record), 8);
    m_depth = ReadU16(templ);
    m_perspective.SetDepth(m_depth);
    templ.Skip(2);
    m_weight = ReadU16(templ);
    m_hitPoints = m_weight;
    // Like every level object it counts towards the level's kill percentage.
    if (CGameScreen* screen = GameScreenOf(engine))
        screen->AddEnemies(m_weight);
    m_explosionId = ReadU16(templ);
    if (m_picture.Make(engine, templ))
        m_picture.sprite->GetDirection(&body.halfX, &body.halfY);
    m_wreckRecord = TakeSpriteRecord(templ);
}

CGroundStructure::~CGroundStructure()
{
    m_picture.Free();
}

void CGroundStructure::SetSelector(u8 value)
{
    m_engine->modelSelector = value;
}

void CGroundStructure::Update()
{
    const i32 viewTop = ViewTop(m_engine);
    if (!m_active)
    {
        // The frame the structure wakes in does nothing else.
        if (ShouldActivate(viewTop, kActivationDistance, body.y))
            m_active = 1;
        return;
    }
    if (HasLeft(viewTop, body.y))
    {
        SetSelector(kSelectorIntact);
        EndActor(this);
        return;
    }
    if (!m_destroyed)
    {
        if (CObjectList* list = m_engine->GetObjectList())
        {
            list->AddTargetBox(&box);
            list->AddEnemyShotBox(&box);
        }
        return;
    }
    // The countdown runs once: the selector is set in the frame it reaches
    // 0 and never again, so a later event of another structure stands.
    if (m_selectorDelay && --m_selectorDelay == 0)
        SetSelector(kSelectorDestroyed);
}

void CGroundStructure::OnCollide(const CHitBox* other)
{
    // A second killing shot in the same frame finds the wreck.
    if (m_destroyed || !other)
        return;
    const CGameObject* owner = other->owner ? other->owner : (other->body ? other->body->owner : nullptr);
    // Only a shot does damage: the ship's touch would otherwise bang every
    // frame it lasts and bring down a structure of no hit points.
    if (!owner || owner->GetType() != kObjectShot)
        return;
    TakeHit(ShotDamageOf(owner));
}

void CGroundStructure::TakeHit(u16 damage)
{
    if (m_destroyed)
        return;
    m_hitPoints -= damage;  // 0..65535 before the hit: never wraps
    if (m_hitPoints > 0)
    {
        PlayGameSound(m_engine, kSoundExpSmall, kHitPriority);
        return;
    }
    Kill();
}

void CGroundStructure::Kill()
{
    PlayGameSound(m_engine, kSoundExpHuge, kKillPriority, 0, kKillVolume);
    const CScreen* screen = m_engine->screen;
    CObjectList* list = m_engine->GetObjectList();
    auto* emitter = new (m_engine)
        CExplosionEmitter(m_layer, m_engine, Sar(body.x, 8) + m_offsetX, Sar(body.y, 8) + m_offsetY,
                          screen ? screen->GetExplosionTemplate(m_explosionId) : CByteCursor(), 0, 0);
    if (emitter && list)
        list->AddTail(emitter);
    else
        delete emitter;
    m_destroyed = 1;
    if (m_picture.sprite)
    {
        CByteCursor wreck = m_wreckRecord;
        m_picture.sprite->SetFromRecord(wreck);
        m_picture.animation->Start(m_picture.sprite->animTable, m_picture.sprite->animTableSize);
    }
    if (CGameScreen* game = GameScreenOf(m_engine))
        game->AddKills(m_weight);
    if (CPlayerShip* ship = PlayerShipOf(m_engine))
        ship->AddKills(1);
}

void CGroundStructure::Draw()
{
    if (!m_active)
        return;
    const i32 px = Sar(body.x, 8), py = Sar(body.y, 8);
    // Flat on the ground the offsets stay 0.
    if (m_depth != 0)
    {
        DepthOffsetOf(m_engine, m_perspective, px, py, &m_offsetX, &m_offsetY);
        body.offsetX = Shl(m_offsetX, 8);
        body.offsetY = Shl(m_offsetY, 8);
    }
    if (!m_picture.sprite || m_picture.sprite->hidden)
        return;
    m_picture.Step();
    m_picture.sprite->Draw(m_layer, px + m_offsetX, py + m_offsetY, CImage::kDrawNormal);
}
