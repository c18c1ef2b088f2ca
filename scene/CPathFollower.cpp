/*
 * Moves a path follower along its trajectory and draws it. The constructor reads the record and
 * template, joins the object list and, when a trajectory is made, places the body on waypoint 0
 * and aims it at waypoint 1. Each Update checks whether the target is reached, picks the next
 * waypoint, turns the heading by the turn rate toward it and steps the 24.8 position by speed.
 * Draw shows the copied animation at the drawn position, shifted by depth and rotated by the
 * heading, and ends the object once that animation has played through.
 */
#include "scene/CPathFollower.h"

#include "engine/CEngine.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTrajectory.h"
#include "scene/DepthShift.h"

namespace
{
// The sine-table step of the direction a heading points in.
i32 Direction(i32 heading)
{
    // Subtracting 64 turns the heading back a quarter of the 256-step circle, so heading 0x4000
    // (step 64) gives direction 0.
    return (Sar(heading, 8) - 64) & 255;
}

i32 Abs(i32 v)
{
    return v < 0 ? -v : v;
}
}  // namespace

CPathFollower::CPathFollower(CEngine* engine, CByteCursor record, CByteCursor templ) : CGameObject(engine)
{
    m_body.owner = this;
    m_turn.maxRate = 2048;
    m_turn.acceleration = 51;
    m_turn.deceleration = 51;
    m_turn.startRate = 0;
    record.Skip(1);
    m_layer = CDrawQueue::BoundLayer(ReadU8(record));
    const i32 x = ReadS16(record), y = ReadS16(record);
    m_body.x = m_drawnX = Shl(x, 8);
    m_body.y = m_drawnY = Shl(y, 8);
    // Without an engine or object list the follower is not listed, so nothing updates or draws it.
    if (CObjectList* list = engine ? engine->GetObjectList() : nullptr)
        list->AddTail(this);

    m_z = Shl(ReadS16(templ), 8);
    m_body.auxA = m_z;
    templ.Skip(2);
    if (m_sprite.Make(engine, templ))
    {
        m_drawAnimation = new (engine) CHeapAnimSequencer(engine);
        if (m_drawAnimation)
            m_sprite.animation->CopyTo(m_drawAnimation);
        m_sprite.sprite->GetDirection(&m_body.halfX, &m_body.halfY);
    }
    const u16 pathId = ReadU16(templ);
    m_speed = ReadS16(templ);
    m_flags = ReadU16(templ);
    if (pathId != kNoTrajectory && engine && engine->screen)
        m_path = engine->screen->CreateTrajectory(pathId, x, y);
    // Without a path, Update returns at once and the body keeps the record's position.
    if (!m_path)
        return;
    StartAt(0);
    // This replaces the target StartAt chose, so a new follower always heads for waypoint 1 first.
    SetTarget(1);
}

CPathFollower::~CPathFollower()
{
    delete m_path;
    delete m_drawAnimation;
    m_sprite.Free();
}

void CPathFollower::SetTarget(int i)
{
    m_target = i;
    m_path->GetPoint(i, &m_targetX, &m_targetY);
}

i32 CPathFollower::Cross() const
{
    const i32 a = Direction(m_body.auxC);
    // The sign of this cross product gives the turn direction; 0 means the target lies straight
    // ahead or straight behind.
    return WrapMul(m_targetX - Sar(m_body.x, 8), FixSin(a)) -
           WrapMul(m_targetY - Sar(m_body.y, 8), FixCos(a));
}

void CPathFollower::StartAt(int i)
{
    i32 px = 0, py = 0;
    m_path->GetPoint(i, &px, &py);
    m_body.SetAll(Shl(px, 8), Shl(py, 8), 0, 0);
    m_target = i;
    const int next = i + 1 < m_path->GetPointCount() ? i + 1 : 0;
    // Bit 0 of the next waypoint's flags makes it the target at once. After the last waypoint, the
    // next one is 0.
    if (m_path->GetPointFlags(next) & 1)
        SetTarget(next);
    // The first heading is found quickly, by a separate fast turn.
    CTurnRate fast;
    fast.maxRate = 25600;
    fast.acceleration = 512;
    fast.deceleration = 512;
    fast.startRate = 512;
    // Runs 64 steps of the fast turn at once, so the follower starts already pointing at its
    // target.
    for (int step = 0; step < kSetupSteps; ++step)
        fast.Update(-Cross(), &m_body.auxC);
}

void CPathFollower::Update()
{
    if (!m_path)
        return;
    bool reached = false;
    if (Abs(Sar(m_body.x, 8) - m_targetX) <= kReachDistance &&
        Abs(Sar(m_body.y, 8) - m_targetY) <= kReachDistance)
    {
        reached = true;
        int i = m_target + 1;
        if (i >= m_path->GetPointCount())
        {
            if (m_flags & kRestartAtStart)
            {
                // StartAt may have moved the target on to waypoint 1, so the index is read back
                // from m_target.
                StartAt(0);
                i = m_target;
            }
            else
                i = m_path->GetRestartIndex();
        }
        SetTarget(i);
    }
    i32 cross = Cross();
    if (cross == 0 && reached)
        cross = 1;
    m_turn.Update(-cross, &m_body.auxC);

    const i32 a = Direction(m_body.auxC);
    m_body.vx = Sar(WrapMul(FixCos(a), m_speed), 8);
    m_body.vy = Sar(WrapMul(FixSin(a), m_speed), 8);
    m_body.x = WrapAdd(m_body.x, m_body.vx);
    m_body.y = WrapAdd(m_body.y, m_body.vy);
    ++m_frames;
    if (!(m_flags & kHoldX))
        m_drawnX = m_body.x;
    if (!(m_flags & kHoldY))
        m_drawnY = m_body.y;
}

void CPathFollower::Draw()
{
    CSprite* sprite = m_sprite.sprite;
    CHeapAnimSequencer* anim = m_drawAnimation;
    if (!sprite || !anim)
    {
        End();
        return;
    }
    sprite->SelectFrame(static_cast<u8>(anim->CurrentFrame()));
    if (anim->flags & CAnimSequencer::kFlagBlendNew)
    {
        sprite->blend = anim->blendValue;
        anim->flags &= ~CAnimSequencer::kFlagBlendNew;
    }
    if (anim->flags & ExplosionAnim::kAngle)
        m_body.auxC = Shl(anim->offset, 8);
    if (anim->flags & ExplosionAnim::kPlayedThrough)
    {
        End();
        return;
    }
    const i32 px = Sar(m_drawnX, 8), py = Sar(m_drawnY, 8);
    i32 sx = 0, sy = 0;
    DepthShift(m_engine, m_z, px, py, &sx, &sy);
    sprite->DrawRotated(m_layer, px + sx, py + sy, Sar(m_body.auxC, 8) & 255, 256, CImage::kDrawNormal);
}

void CPathFollower::End()
{
    if (CObjectList* list = m_engine->GetObjectList())
    {
        list->Remove(this);
        // Deletion is deferred, so an object that ends while the list is being walked stays valid
        // until the walk is done.
        list->DeferDelete(this);
    }
}
