/*
 * Makes, moves, draws and retires a pick-up. Create builds it from its record through the private
 * constructor and Read, asks the ship whether to keep it, then adds it to the object list and
 * counts it in the ship's pickupsAlive. Each Update registers its contact box and either follows
 * its trajectory or runs down a burst countdown. Leave is reached when the bonus leaves the view
 * or is collected; it ends the bonus and gives its count back once.
 */
#include "game/CBonus.h"

#include "audio/GameSound.h"
#include "engine/FixedOps.h"
#include "game/CPlayerShip.h"
#include "game/GameWorld.h"
#include "game/Speeds.h"
#include "graphics/CSprite.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"
#include "scene/PlayArea.h"

namespace
{
constexpr u32 kSpareBytes = 3;
constexpr u32 kPickupPriority = 4;
constexpr i32 kPixel = 256;
}  // namespace

CBonus* CBonus::Create(CEngine* engine, int layer, i32 x, i32 y, u32 recordId)
{
    (void)layer;
    CBonus* bonus = new (engine) CBonus(engine, x, y, recordId);
    if (!bonus)
        return nullptr;
    CPlayerShip* ship = PlayerShipOf(engine);
    CObjectList* list = engine->GetObjectList();
    // m_valid is 0 when there is no game screen or the record is absent or cut short. Such a bonus
    // is freed, as it is when there is no object list.
    if (!bonus->m_valid || !list)
    {
        delete bonus;
        return nullptr;
    }
    // The ship is asked even about a bonus that is always made: its answer
    // draws a random value and moves the weapon's drop chance.
    const bool shipAllows = ship && ship->BonusAllowed(static_cast<u16>(bonus->flags), bonus->kind);
    if (!shipAllows && !(bonus->flags & kAlwaysCreated))
    {
        delete bonus;
        return nullptr;
    }
    list->AddTail(bonus);
    if (ship)
    {
        // m_counted marks this bonus as one of the ship's pickupsAlive, so Leave takes it off
        // exactly once.
        ++ship->pickupsAlive;
        bonus->m_counted = 1;
    }
    return bonus;
}

CBonus* CreateScatteredBonus(CEngine* engine, int layer, i32 x, i32 y, u32 recordId)
{
    return CBonus::Create(engine, layer, x, y, recordId);
}

CBonus::CBonus(CEngine* engine) : CGameObject(engine)
{
    body.owner = this;
    box.body = &body;
}

CBonus::CBonus(CEngine* engine, i32 x, i32 y, u32 id) : CBonus(engine)
{
    m_turn.maxRate = 0x1000;
    m_turn.acceleration = m_turn.deceleration = 204;
    m_turn.startRate = 256;
    recordId = static_cast<u16>(id);
    const CGameScreen* screen = GameScreenOf(engine);
    m_valid = screen && Read(screen->GetBonusRecord(id), x, y) ? 1 : 0;
}

CBonus::~CBonus()
{
    delete m_trajectory;
    m_sprites[0].Free();
    m_sprites[1].Free();
}

bool CBonus::Read(CByteCursor c, i32 x, i32 y)
{
    // A null position means the cursor points at no record.
    if (!c.pos)
        return false;
    flags = ReadU32(c);
    m_speed = ReadSignedSpeed(c);
    m_sprites[0].Make(m_engine, c);
    m_sprites[1].Make(m_engine, c);
    m_secondSprite = ReadU8(c);
    c.Skip(kSpareBytes);
    m_trajectoryId = ReadU16(c);
    kind = ReadU16(c);
    shieldAmount = ReadU16(c);
    lives = ReadU16(c);
    // Overruns are checked only here, after every field is read. Only then is the body placed and
    // the path built in whole pixels.
    if (c.overrun)
        return false;
    body.SetAll(x, y, 0, 0);
    if (m_engine->screen)
        m_trajectory = m_engine->screen->CreateTrajectory(m_trajectoryId, Sar(x, 8), Sar(y, 8));
    if (m_sprites[0].sprite)
        m_sprites[0].sprite->GetDirection(&body.halfX, &body.halfY);
    StartAtWaypoint(m_trajectory, &body, 0, 0, false, kPixel, SettleTurn::kPlain, &m_waypoint);
    ApproachFirst(m_trajectory, kPixel, &m_waypoint);
    return true;
}

// The path is moved to start from the whole pixel the burst left the bonus
// on, relative or not (its waypoints are read with the start added), and is
// flown again from its first point.
void CBonus::EndBurst()
{
    if (m_trajectory)
        m_trajectory->MoveStart(Shl(Sar(body.x, 8), 8), Shl(Sar(body.y, 8), 8));
    StartAtWaypoint(m_trajectory, &body, 0, 0, false, kPixel, SettleTurn::kPlain, &m_waypoint);
    ApproachFirst(m_trajectory, kPixel, &m_waypoint);
    body.vx = body.vy = 0;
}

void CBonus::Leave()
{
    EndActor(this);
    CPlayerShip* ship = PlayerShipOf(m_engine);
    // The pickupsAlive check keeps the count from wrapping below zero, and clearing m_counted
    // makes a second Leave give nothing back.
    if (m_counted && ship && ship->pickupsAlive)
        --ship->pickupsAlive;
    m_counted = 0;
}

void CBonus::Update()
{
    if (CObjectList* list = m_engine->GetObjectList())
        list->AddContactBox(&box);
    // With no burst the bonus steers toward its waypoint. During a burst the countdown runs, and
    // on the frame it reaches zero the path restarts from where the burst left the bonus.
    if (!burstCountdown)
        StepWaypoint(m_trajectory, body.x, body.y, kTolerance, kPixel, true, &m_waypoint);
    else if (--burstCountdown == 0)
        EndBurst();
    if (HasLeft(ViewTop(m_engine), body.y))
    {
        Leave();
        return;
    }
    // Without a path a bonus stands where it is, once a burst is over.
    if (!burstCountdown && !m_trajectory)
        return;
    if (!burstCountdown)
        m_turn.Update(SteeringSign(body.auxC, Sar(WrapSub(m_waypoint.x, body.x), 8),
                                   Sar(WrapSub(m_waypoint.y, body.y), 8)),
                      &body.auxC);
    // The burst's speed is set by whoever scatters the pick-up: it is held
    // as the record's is.
    HeadingVelocity(body.auxC, burstCountdown ? BoundSpeed(burstSpeed) : m_speed, &body.vx, &body.vy);
    body.x = WrapAdd(body.x, body.vx);
    body.y = WrapAdd(body.y, body.vy);
    const SPlayArea area = CurrentPlayArea(m_engine);
    // Kept 16 pixels inside both sides of the play area; only x is clamped.
    if (body.x > area.right - kSideMargin)
        body.x = area.right - kSideMargin;
    else if (body.x < kSideMargin)
        body.x = kSideMargin;
}

void CBonus::Draw()
{
    const i32 px = Sar(body.x, 8), py = Sar(body.y, 8);
    for (int i = 0; i < 2; ++i)
    {
        // The second sprite draws only when the record's flag is set, and after the first, so it
        // lies over it.
        if (!m_sprites[i].sprite || (i == 1 && !m_secondSprite))
            continue;
        m_sprites[i].Step();
        m_sprites[i].sprite->Draw(kLayer, px, py, CImage::kDrawNormal);
    }
}

void CBonus::OnCollide(const CHitBox* other)
{
    (void)other;
    // A bonus no longer in the list does nothing, so a second contact neither leaves again nor
    // replays the sound.
    if (!InList())
        return;
    Leave();
    PlayGameSound(m_engine, (flags & kWeapon) ? kSoundUpgrade : kSoundShield, kPickupPriority);
}
