/*
 * Builds a human to rescue from its level record and template, walks it along its trajectory and
 * settles what touches it: the player's ship rescues it, and a shot wears down its hit points.
 * Update registers its box only while the walk goes on and the human is not done. Rescue and Kill
 * both set m_done, which then shuts off collisions, later hits and a second pop-up. Either ending
 * plays a sound, pays a score to the ship and shows a text pop-up at the body.
 */
#include "game/CHuman.h"

#include "audio/GameSound.h"
#include "engine/CLocStrings.h"
#include "engine/FixedOps.h"
#include "game/CHud.h"
#include "game/CPlayerShip.h"
#include "game/GameWorld.h"
#include "game/Speeds.h"
#include "graphics/CSprite.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"
#include "scene/ExplosionTemplate.h"

using namespace GroundRules;

namespace
{
constexpr i32 kPixel = 1;  // the human keeps its waypoint in whole pixels
constexpr u32 kEffectPriority = 4;
constexpr int kPopupFont = 0;
}  // namespace

CHuman::CHuman(CEngine* engine, CByteCursor record, CByteCursor templ) : CGameObject(engine)
{
    // Takes the layer and start point from the record; the template reads below follow its field
    // order, so they must stay in this order.
    const SGroundPlace place = EnterGround(this, &body, &box, &m_turn, record);
    m_layer = place.layer;
    const u16 trajectoryId = ReadU16(templ);
    if (engine->screen)
        m_trajectory = engine->screen->CreateTrajectory(trajectoryId, place.x, place.y);
    m_hitPoints = ReadS16(templ);
    m_speed = ReadSpeed(templ);
    m_explosionId = ReadU16(templ);
    m_activation = ReadS16(templ);
    m_rescueScore = ReadS16(templ);
    m_killScore = ReadS16(templ);
    if (m_sprite.Make(engine, templ))
        m_sprite.sprite->GetDirection(&body.halfX, &body.halfY);
    m_deadRecord = TakeSpriteRecord(templ);
    // Without a path the human stands where its record puts it.
    m_stopped = StartGroundWalk(m_trajectory, &body, 0, &m_waypoint) ? 0 : 1;
}

CHuman::~CHuman()
{
    m_sprite.Free();
    // The human owns its trajectory, which may be null.
    delete m_trajectory;
}

void CHuman::StartAtWaypoint(int index, bool advance)
{
    ::StartAtWaypoint(m_trajectory, &body, 0, index, advance, kPixel, SettleTurn::kWalker, &m_waypoint);
}

void CHuman::Update()
{
    // A human that scrolls out leaves the player's kill chain alone.
    if (WalkGround(this, m_trajectory, body, m_activation, &m_active, &m_stopped, &m_waypoint) !=
        GroundWalk::kGoOn)
        return;
    // A rescued or killed human still runs the walk check above, so it can still leave, but it
    // registers no box and no longer moves.
    if (m_done)
        return;
    if (CObjectList* list = m_engine->GetObjectList())
    {
        list->AddTargetBox(&box);
        list->AddContactBox(&box);
    }
    // Steering runs even while the human stands, so it keeps turning; only the move waits on
    // m_stopped.
    SteerTowards(&m_turn, &body, m_trajectory, m_waypoint);
    if (!m_stopped)
        MoveAlongHeading(&body, m_speed);
    ++m_frames;
}

void CHuman::Draw()
{
    if (m_active)
        DrawAnimated(&m_sprite, m_layer, Sar(body.x, 8), Sar(body.y, 8));
}
void CHuman::OnCollide(const CHitBox* other)
{
    if (m_done)
        return;
    // The flash comes before the owner check, so every touch flashes, a rescue and an ownerless
    // box included.
    StartHitFlash(m_sprite.sprite);
    const CGameObject* owner = OwnerOfBox(other);
    if (!owner)
        return;
    switch (owner->GetType())
    {
    case kObjectPlayerShip:
        Rescue();
        return;
    case kObjectShot:
        TakeHit(ShotDamageOf(owner));
        return;
    default:
        return;
    }
}

void CHuman::Rescue()
{
    if (m_done)
        return;
    PlayGameSound(m_engine, kSoundHumanRescued, kEffectPriority);
    if (CPlayerShip* ship = PlayerShipOf(m_engine))
        ship->AddScore(m_rescueScore);
    EndActor(this);
    Popup(kRescuedText);
    m_done = 1;
}

void CHuman::TakeHit(u16 damage)
{
    if (m_done)
        return;
    // Signed and held at 0: a large damage never wraps the hit points round
    // to a positive value.
    const i32 left = m_hitPoints - static_cast<i32>(damage);
    m_hitPoints = static_cast<i16>(left < 0 ? 0 : left);
    // The test uses <= 0, so a template that starts the human at 0 or below lets any hit kill it;
    // for example, 5 hit points and a damage of 40000 give -39995, which is held at 0.
    if (m_hitPoints <= 0)
        Kill();
}

void CHuman::Kill()
{
    PlayGameSound(m_engine, kSoundHumanDeath, kEffectPriority);
    // The explosion is placed at the body's whole-pixel position with no depth offset.
    AddExplosionEmitter(m_engine, m_layer, Sar(body.x, 8), Sar(body.y, 8), m_explosionId);
    ShowRecord(&m_sprite, m_deadRecord);
    if (CPlayerShip* ship = PlayerShipOf(m_engine))
        ship->AddScore(m_killScore);
    Popup(kKilledText);
    // m_killed tells a kill from a rescue, since both set m_done.
    m_killed = 1;
    m_done = 1;
}

void CHuman::Popup(u32 textId)
{
    CHud* hud = CHud::Of(m_engine);
    if (!hud)
        return;
    const CScreen* screen = m_engine->screen;
    const CLocStrings* strings = screen ? screen->GetStrings() : nullptr;
    const char* text = strings ? strings->GetStringById(textId) : nullptr;
    // If there is no screen, no string table or no string for this id, the pop-up shows an empty
    // text rather than nothing.
    hud->TextPopup(body.x, body.y, text ? text : "", kPopupFont);
}
