/*
 * Makes a sprite control that steers along a trajectory. Each Update turns the heading towards the
 * current waypoint through m_turn, moves the body at m_speed and picks the next waypoint once
 * within kReach. A second trajectory, the window, can offset the drawn place for a time after the
 * page is entered. Draw steps the animation; once it has ended, ShowLastFrame marks the sprite,
 * and the next Update calls End, which hands it to the object list for deletion.
 */
#include "frontend/CMenuSprite.h"

#include "engine/CEngine.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/CSprite.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTrajectory.h"

namespace
{
// The frame buffer's margin around the view.
constexpr i32 kMargin = 8;

// The sine-table step of the direction a heading points in (heading 0 points
// up the screen).
i32 Direction(i32 heading)
{
    // Heading 0 gives (0 - 64) & 255 = 192; heading 64 << 8 gives step 0.
    return (Sar(heading, 8) - 64) & 255;
}

i64 Distance(i32 a, i32 b)
{
    // The difference is taken in 64 bits so that far-apart 24.8 values cannot overflow.
    const i64 d = static_cast<i64>(a) - b;
    return d < 0 ? -d : d;
}
}  // namespace

CMenuSprite::CMenuSprite(CEngine* engine, CByteCursor body) : CMenuControl(engine)
{
    m_body.owner = this;
    m_turn.maxRate = 4096;
    m_turn.acceleration = 204;
    m_turn.deceleration = 204;
    m_turn.startRate = 256;
    m_turn.rate = 0;
    body.Skip(1);
    m_layer = ReadU8(body);
    const i32 x = ReadS16(body), y = ReadS16(body);
    m_body.x = m_drawnX = Shl(x, 8);
    m_body.y = m_drawnY = Shl(y, 8);
    body = CMenuControl::Load(body, nullptr);
    m_phaseStep = ReadU32(body);
    const u16 pathId = ReadU16(body);
    m_speed = ReadS16(body);
    const u16 windowId = ReadU16(body);
    m_windowDelay = ReadU16(body);
    m_spriteFlags = ReadU8(body);
    body.Skip(3);
    // Here the window offset is enabled only when the loop flag is set.
    m_windowEnabled = (m_spriteFlags & kLoop) ? 1 : 0;
    CScreen* screen = engine ? engine->screen : nullptr;
    if (screen)
    {
        // The path starts at the record's place; the window path starts at the origin, since only
        // its offsets from its last point are used.
        m_path = screen->CreateTrajectory(pathId, x, y);
        m_window = screen->CreateTrajectory(windowId, 0, 0);
    }
    // An animation whose sprite has no frames is dropped, so Draw and HitTest treat the sprite as
    // having no picture.
    if (!body.overrun && engine && m_anim.Make(engine, body) && m_anim.sprite->FrameCount() <= 0)
        m_anim.Free();
    if (m_path)
        StartAt(0);
}

CMenuSprite::~CMenuSprite()
{
    m_anim.Free();
    delete m_path;
    delete m_window;
}

const CAnimSequencer* CMenuSprite::Animation() const
{
    return m_anim.animation;
}

CByteCursor CMenuSprite::Load(CByteCursor c, CMenuControlHost* host)
{
    m_host = host;
    return c;
}

void CMenuSprite::SetTarget(int i)
{
    m_waypoint = static_cast<u16>(i);
    i32 px = 0, py = 0;
    m_path->GetPoint(i, &px, &py);
    m_targetX = Shl(px, 8);
    m_targetY = Shl(py, 8);
}

i32 CMenuSprite::Cross() const
{
    const i32 a = Direction(m_heading);
    // The cross product of the pixel offset to the target with the heading's direction (dx·sin −
    // dy·cos). Its sign tells which side the target lies on, and Update turns by its negation.
    return WrapSub(WrapMul(WrapSub(Sar(m_targetX, 8), Sar(m_body.x, 8)), FixSin(a)),
                   WrapMul(WrapSub(Sar(m_targetY, 8), Sar(m_body.y, 8)), FixCos(a)));
}

void CMenuSprite::PlaceAt(int i)
{
    i32 px = 0, py = 0;
    m_path->GetPoint(i, &px, &py);
    m_body.x = Shl(px, 8);
    m_body.y = Shl(py, 8);
}

void CMenuSprite::StartAt(int i)
{
    PlaceAt(i);
    m_body.vx = m_body.vy = 0;
    // The first target is waypoint i + 1, or waypoint 0 when i is the last point.
    SetTarget(i + 1 < m_path->GetPointCount() ? i + 1 : 0);
    // kSetupSteps turns without moving aim the heading at that target before the first move.
    for (int step = 0; step < kSetupSteps; ++step)
        m_turn.Update(-Cross(), &m_heading);
}

void CMenuSprite::Update()
{
    // A sprite marked in Draw is removed one Update later, after the frame that showed its last
    // picture.
    if (m_ending == kEndingShown)
        End();
    if (m_ending)
        return;
    if (m_path)
    {
        if (Distance(m_body.x, m_targetX) <= kReach && Distance(m_body.y, m_targetY) <= kReach)
        {
            int i = m_waypoint + 1;
            const int count = m_path->GetPointCount();
            // Past the last waypoint, a looping sprite jumps to waypoint 0 and heads for 1 (or 0
            // on a one-point path); otherwise the path's restart index comes next.
            if (i >= count)
            {
                if (m_spriteFlags & kLoop)
                {
                    if ((m_spriteFlags & kRestartAnimation) && m_anim.animation)
                        m_anim.animation->Restart();
                    // Only the body jumps: the heading and the turn go on
                    // from where the lap ended.
                    PlaceAt(0);
                    i = count > 1 ? 1 : 0;
                }
                else
                    i = m_path->GetRestartIndex();
            }
            SetTarget(i);
        }
        m_turn.Update(-Cross(), &m_heading);
        const i32 a = Direction(m_heading);
        m_body.vx = Sar(WrapMul(FixCos(a), m_speed), 8);
        m_body.vy = Sar(WrapMul(FixSin(a), m_speed), 8);
        m_body.x = WrapAdd(m_body.x, m_body.vx);
        m_body.y = WrapAdd(m_body.y, m_body.vy);
        // kKeepX and kKeepY freeze the drawn place on that axis while the body still moves.
        if (!(m_spriteFlags & kKeepX))
            m_drawnX = m_body.x;
        if (!(m_spriteFlags & kKeepY))
            m_drawnY = m_body.y;
    }
    // The phase advances even without a path; Queue uses it as the rotation angle.
    m_phase += m_phaseStep;
}

bool CMenuSprite::HitTest(i32 px, i32 py)
{
    const CSprite* sprite = m_anim.sprite;
    if (!sprite || m_ending)
        return false;
    const i64 atX = 256 * (static_cast<i64>(px) - kMargin), atY = 256 * (static_cast<i64>(py) - kMargin);
    // 128 is half of 256, so halfW is half the sprite's width in 24.8: width 20 gives 2560, ten
    // pixels either side of the drawn centre.
    const i64 halfW = 128 * static_cast<i64>(sprite->width), halfH = 128 * static_cast<i64>(sprite->height);
    return atX - halfW <= m_drawnX && m_drawnX < atX + halfW && atY - halfH <= m_drawnY &&
           m_drawnY < atY + halfH;
}

void CMenuSprite::OnPageEnter()
{
    m_windowFrame = 0;
    if (m_window)
        m_window->ResetTime();
}

// Before the window and after it the sprite stands offset by the slide-in
// path's first waypoint from its last; inside it, it follows the path.
void CMenuSprite::WindowOffset(i32* dx, i32* dy)
{
    if (m_window)
    {
        i32 firstX = 0, firstY = 0, lastX = 0, lastY = 0;
        m_window->GetPoint(0, &firstX, &firstY);
        m_window->GetPoint(m_window->GetPointCount() - 1, &lastX, &lastY);
        // With an animation start of 10 and a delay of 5, frames 15 to 15 + kWindowFrames − 1
        // follow the window path.
        const i64 open = static_cast<i64>(m_host ? m_host->AnimationStart() : 0) + m_windowDelay;
        if (m_windowFrame < open || m_windowFrame >= open + kWindowFrames)
        {
            *dx = WrapSub(firstX, lastX);
            *dy = WrapSub(firstY, lastY);
        }
        else
        {
            STrajectoryPoint point;
            i32 end = 0;
            m_window->PositionAt(&point, &end);
            *dx = WrapSub(Sar(point.x, 16), lastX);
            *dy = WrapSub(Sar(point.y, 16), lastY);
        }
    }
    // Stops short of wrapping: a count that came round to -1 would close
    // the window for good.
    if (m_windowFrame < 0x7FFF)
        ++m_windowFrame;
}

void CMenuSprite::Queue(int layer, i32 px, i32 py, int mode)
{
    CSprite* sprite = m_anim.sprite;
    bool rotated = true;
    i32 angle = 0;
    // A spinning sprite turns by its phase and a moving one by its heading; one that does neither
    // is drawn unrotated.
    if (m_phaseStep != 0)
        angle = static_cast<i32>((m_phase >> 8) & 255);
    else if (m_speed != 0)
        angle = Sar(m_heading, 8) & 255;
    else
        rotated = false;
    if (screenCoords)
    {
        if (rotated)
            sprite->DrawScreenRotated(layer, px, py, angle, 256, mode);
        else
            sprite->DrawScreen(layer, px, py, mode);
    }
    else if (rotated)
        sprite->DrawRotated(layer, px, py, angle, 256, mode);
    else
        sprite->Draw(layer, px, py, mode);
}

void CMenuSprite::Draw()
{
    CSprite* sprite = m_anim.sprite;
    if (IsDisabled() || !visible || !sprite || m_ending)
        return;
    i32 px = Sar(m_drawnX, 8), py = Sar(m_drawnY, 8);
    if (m_windowEnabled && m_windowFrame != -1)
    {
        i32 dx = 0, dy = 0;
        WindowOffset(&dx, &dy);
        px = WrapAdd(px, dx);
        py = WrapAdd(py, dy);
    }
    if (!sprite->hidden)
    {
        if (animate)
            (void)m_anim.Step();
        ApplyState(sprite, 0);
        // The ended animation's last frame is still queued in this Draw; ShowLastFrame only marks
        // the sprite.
        if (m_anim.Ended())
            ShowLastFrame();
    }
    if (screenCoords)
    {
        px = WrapAdd(px, kMargin);
        py = WrapAdd(py, kMargin);
    }
    if ((m_flags & kDropShadow) && m_layer > 0)
    {
        const CLevelBase* level = m_engine ? m_engine->level : nullptr;
        const i32 sx = level ? level->shadowX : 0, sy = level ? level->shadowY : 0;
        Queue(m_layer - 1, WrapAdd(px, sx), WrapAdd(py, sy), CImage::kDrawShadow);
    }
    Queue(m_layer, px, py, CImage::kDrawNormal);
}

u32 CMenuSprite::HandleKey(u32 key, SMenuRequest* request)
{
    return m_ending ? CMenuControl::kActionNone : CMenuControl::HandleKey(key, request);
}

// The draw queue holds the sprite's picture until the frame is drawn, after
// the object list has deleted what ended during its walk: the sprite goes
// at its next update. Until then it takes no keys and is not hit, and the
// navigator holds no pointer to it.
void CMenuSprite::ShowLastFrame()
{
    m_ending = kEndingShown;
    if (m_host)
        m_host->ForgetControl(this);
    SetFocus(false);
}

void CMenuSprite::End()
{
    m_ending = kEndingGone;
    if (m_host)
        m_host->ForgetControl(this);
    SetFocus(false);
    // End runs from Update, so the sprite is handed to DeferDelete instead of being deleted inside
    // its own method.
    if (CObjectList* list = m_engine ? m_engine->GetObjectList() : nullptr)
        list->DeferDelete(this);
}
