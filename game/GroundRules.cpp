/*
 * Carries out, through the engine object, the rules the ground actors share: construction
 * (EnterGround reads the level record and lists the actor, then StartGroundWalk places it at
 * waypoint 0 with a settled heading and aims it at waypoint 1), the walk each frame (WalkGround,
 * then SteerTowards and MoveAlongHeading), firing (LevelFireRates feeds FireInterval,
 * FireCounterStep counts frames, FireAlongAim launches), drawing, particles and kill rewards. No
 * state lives here: positions, waypoints and counters stay in the callers' bodies and structs.
 * ReleaseStars and SWreckSmoke::Emit both draw from the engine's random stream.
 */
#include "game/GroundRules.h"

#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "game/CBonus.h"
#include "game/CHud.h"
#include "game/CPlayerShip.h"
#include "game/CShot.h"
#include "game/CStar.h"
#include "game/CWeapon.h"
#include "game/GameWorld.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/AnimatedSprite.h"
#include "scene/CCamera.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPool.h"
#include "scene/CGameObject.h"
#include "scene/CLevelSetTable.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTrajectory.h"
#include "scene/CTurnRate.h"
#include "scene/PlayArea.h"

#include <cstdint>

using namespace GroundRules;

namespace
{
constexpr i32 kAimLift = 0x1E00;    // the aim point lies 30 pixels above the ship
constexpr i32 kQuarter = 0x4000;    // a quarter turn, 8.8
constexpr int kSettleSteps = 64;    // steering steps that set a start heading
constexpr i16 kSettleMax = 0x6400;  // the scratch turn rate of those steps
constexpr i16 kSettleRate = 0x200;
constexpr i32 kAtanRange = 4095;  // FixAtan2's x must lie within +-4095
// The burst is Random & 0x3FFF less 0x2100, so it lies in -8448..7935 before the cast to i16.
constexpr i32 kStarBurstMask = 0x3FFF;
constexpr i32 kStarBurstBias = 0x2100;
constexpr i32 kHalfTurn = 0x8000;  // 8.8
constexpr u8 kHiddenFlag = 0x10;   // a sprite record's flag: not drawn
constexpr i32 kPixel = 1;          // whole-pixel waypoints
constexpr int kExhaustFlags = 0x34;
constexpr int kSmokeFlags = 0x30;
// The smoke's noise is Random & 0x1FF less 256, so it lies in -256..255.
constexpr u32 kDriftMask = 0x1FF;
constexpr i32 kDriftBias = 256;
constexpr i32 kSmokeDamping = 256;
constexpr i32 kRotationBias = 128;  // sprites face up at angle 0, the aim points down
constexpr int kShockWaveKind = 8;

// StepWaypoint uses it for each axis's distance to the waypoint.
i32 Abs(i32 v)
{
    return v < 0 ? WrapNeg(v) : v;
}

// Scale 1 keeps the trajectory's whole pixels and 256 makes them 24.8: a point (40, 10) at scale
// 256 reads as (10240, 2560).
void ReadPoint(const CTrajectory* trajectory, int index, i32 scale, i32* x, i32* y)
{
    trajectory->GetPoint(index, x, y);
    *x = WrapMul(*x, scale);
    *y = WrapMul(*y, scale);
}
}  // namespace

int GameTierOf(CEngine* engine)
{
    // Value id 105 with default 0 gives the tier.
    return engine ? static_cast<int>(engine->GetValue(kValueGameTier, 0)) : 0;
}

// The camera itself, not the screen's copy of its origin, which the tick
// writes only after the objects have run.
i32 ViewTop(const CEngine* engine)
{
    i32 x = 0, y = 0;
    if (!engine)
        return 0;
    // The live camera is preferred, and the engine's stored origin is used only without one.
    if (engine->camera)
        engine->camera->GetOrigin(&x, &y);
    else
        engine->GetViewOrigin(&x, &y);
    return y;
}

bool ShouldActivate(i32 viewTop, i32 activationDistance, i32 bodyY)
{
    // The body's y is taken to whole pixels first. With viewTop 1000 and activation 200, a body at
    // pixel 801 wakes (800 < 801), and one at 800 does not.
    return WrapSub(viewTop, activationDistance) < Sar(bodyY, 8);
}

// Compared in 64 bits: a view far down the level must not wrap the bound.
bool HasLeft(i32 viewTop, i32 bodyY, i32 margin)
{
    // With viewTop 1000 and margin 370 the bound is 1370 x 256 = 350720, so a body at pixel 1371
    // has left and one at 1370 has not.
    return static_cast<i64>(bodyY) > (static_cast<i64>(viewTop) + margin) * 256;
}

void StartHitFlash(CSprite* sprite)
{
    if (sprite)
        sprite->StartFlash(2, 1);
}

i16 LessHitPoints(i16 hitPoints, u16 damage)
{
    // With hitPoints -30000 and damage 5000 the difference is -35000, which is held at -32768.
    const i32 left = static_cast<i32>(hitPoints) - static_cast<i32>(damage);
    return static_cast<i16>(left < INT16_MIN ? INT16_MIN : left);
}

u8 LayerBelow(u8 layer)
{
    return layer ? static_cast<u8>(layer - 1) : 0;
}

u8 ReadDrawLayer(CByteCursor& c)
{
    return CDrawQueue::BoundLayer(ReadU8(c));
}

void SPerspective::SetDepth(i32 z)
{
    // At z 0 this gives base 256 and halfFactor 128, the defaults. At z 0x4000 (64 pixels) base is
    // 192 and halfFactor is (65536 / 192) >> 1 = 170.
    base = 256 - Sar(z, 8);
    halfFactor = Sar(Recip(base), 1);
}

void DepthOffset(const SPerspective& p, i32 px, i32 py, i32 sx, i32 sy, i32 cx, i32 cy, i32 width, i32 height,
                 i32* offsetX, i32* offsetY)
{
    const i32 k = Recip(p.base);
    const i32 f = p.halfFactor;
    // Halves as unsigned shifts of the frame buffer's size.
    const i32 halfW = static_cast<i32>(static_cast<u32>(width) >> 1);
    const i32 halfH = static_cast<i32>(static_cast<u32>(height) >> 1);
    // At base 256 (k 256, f 128) ax is px - halfW and the f term is sx, so ox is px - sx and the
    // offset comes out as cx - sx. It is 0 while the camera and the stored origin agree, and grows
    // with depth as k rises.
    const i32 ax = Sar(Sar(WrapMul(px - halfW, k), 1), 7);
    const i32 ay = Sar(Sar(WrapMul(py - halfH, k), 1), 7);
    const i32 ox = halfW - Sar(WrapMul(f, sx), 7) + ax;
    const i32 oy = halfH - Sar(WrapMul(f, sy), 7) + ay;
    *offsetX = ox - px + cx;
    *offsetY = oy - py + cy;
}

void DepthOffsetOf(const CEngine* engine, const SPerspective& p, i32 px, i32 py, i32* offsetX, i32* offsetY)
{
    // Missing parts count as 0.
    i32 sx = 0, sy = 0, cx = 0, cy = 0, width = 0, height = 0;
    if (engine && engine->screen)
    {
        sx = engine->screen->viewX;
        sy = engine->screen->viewY;
    }
    if (engine && engine->camera)
        engine->camera->GetOrigin(&cx, &cy);
    else if (engine)
        engine->GetViewOrigin(&cx, &cy);
    FrameSize(engine, &width, &height);
    DepthOffset(p, px, py, sx, sy, cx, cy, width, height, offsetX, offsetY);
}

void FollowDepth(const CEngine* engine, const SPerspective& p, CBody* body, i32* offsetX, i32* offsetY)
{
    if (body->auxA == 0)
        return;
    DepthOffsetOf(engine, p, Sar(body->x, 8), Sar(body->y, 8), offsetX, offsetY);
    // The collision offset is the same pixel offset in 24.8.
    body->offsetX = Shl(*offsetX, 8);
    body->offsetY = Shl(*offsetY, 8);
}

// The rate is taken in 64 bits: its terms, times the tier and 256, passed
// 32 bits for terms from 2^23 on and wrapped round to a rate that never fired
// (or one far below the cap). Past +-2^48 nothing can change the answer (the
// cap is at most 2^31 / 256 whole shots): the product is held there.
i32 FireInterval(const SFireRates& r)
{
    constexpr i64 kRateHeld = i64{1} << 48;
    const i64 terms = static_cast<i64>(r.levelSetTerm) + r.levelTerm + r.templateTerm;
    const i64 step = static_cast<i64>(r.tier) * 256;
    i64 grown = 0;
    if (terms != 0 && step != 0)
    {
        const i64 magnitude = terms < 0 ? -terms : terms;
        const i64 stepMagnitude = step < 0 ? -step : step;
        // The product is exact only while |terms| <= 2^48 / |step|. Past that it is held at 2^48
        // with the product's sign, so adding baseRate can never overflow 64 bits.
        grown = magnitude > kRateHeld / stepMagnitude ? ((terms < 0) != (step < 0) ? -kRateHeld : kRateHeld)
                                                      : terms * step;
    }
    i64 rate = r.baseRate + grown;
    // The cap is compared in whole shots. A cap of 0, which LevelFireRates gives without a level
    // set, turns any rate of 256 or more into 0, so that shooter never fires, while a rate below
    // 256 passes.
    if (Sar64(rate, 8) > r.cap)
        rate = static_cast<i64>(r.cap) * 256;
    if (rate <= 0)
        return -1;
    // R >> 4 is 0 for rates 1..15 (the table's entry 0 is 0, which would fire
    // every other frame) and leaves the table from 4096 on: hold it inside.
    const i64 divisor = Sar64(rate, 4);
    // This holds the divisor to 1..kDivisorMax, the reciprocal table's range.
    const i32 held = divisor < 1 ? 1 : (divisor > kDivisorMax ? kDivisorMax : static_cast<i32>(divisor));
    // For a rate of 0x800 (8 shots per 1800 frames) the divisor is 128 and Recip gives 512. Then
    // 512 x 1800 >> 12 = 225 frames.
    return Sar(WrapMul(Recip(held), kFramesPerRate), 12);
}

SFireRates LevelFireRates(CEngine* engine, i32 baseRate, i32 templateTerm)
{
    constexpr u32 kLevelSetTermValue = 6;
    constexpr u32 kLevelSetCapValue = 7;
    const CScreen* screen = engine ? engine->screen : nullptr;
    const CLevelSetTable* set = screen ? screen->GetLevelSet() : nullptr;
    const CGameLevel* level = GameLevelOf(engine);
    SFireRates rates;
    rates.baseRate = baseRate;
    // The term passes through i16, so the table's value is taken as a signed 16-bit number.
    rates.levelSetTerm = set ? static_cast<i16>(set->Value(kLevelSetTermValue)) : 0;
    rates.levelTerm = level ? static_cast<i32>(level->fireTerm) : 0;
    rates.templateTerm = templateTerm;
    rates.tier = GameTierOf(engine);
    rates.cap = set ? static_cast<i32>(set->Value(kLevelSetCapValue)) : 0;
    return rates;
}

bool FireCounterStep(i32 interval, i32* counter)
{
    if (interval < 0)
        return false;
    const i32 old = *counter;
    *counter = WrapAdd(old, 1);
    // The shot comes one frame after the counter passes the interval. For interval 3 the old
    // values run 0, 1, 2, 3, 4, so it fires on the fifth frame and the counter restarts at 0.
    // Interval 0 fires every other frame.
    if (old <= interval)
        return false;
    *counter = 0;
    return true;
}

int SteeringSign(i32 heading, i32 dx, i32 dy)
{
    const i32 h = Sar(heading, 8);
    // The sign is ux*dy - uy*dx for the direction (ux, uy) that HeadingVelocity uses, the cross
    // product of the heading and the offset. It is 0 only on the heading's line, ahead or behind.
    const i32 cross = WrapSub(WrapMul(dx, FixSin(h - 64)), WrapMul(dy, FixCos(h - 64)));
    const i32 sign = WrapNeg(cross);
    return sign > 0 ? 1 : (sign < 0 ? -1 : 0);
}

int StraightBehindSense(i32 dx, i32 dy, i32 vx, i32 vy)
{
    // These cases hold only on the axes: a point straight below (dx 0, dy > 0) while moving up (vy
    // < 0) gives -1.
    if ((dx == 0 && dy > 0 && vy < 0) || (dy == 0 && dx > 0 && vx < 0))
        return -1;
    if ((dx == 0 && dy < 0 && vy > 0) || (dy == 0 && dx < 0 && vx > 0))
        return 1;
    return 0;
}

int GroundSteeringSign(i32 heading, i32 dx, i32 dy)
{
    if (const int sign = SteeringSign(heading, dx, dy))
        return sign;
    i32 ux = 0, uy = 0;
    constexpr i32 kUnitSpeed = 256;  // the heading's direction, 8.8
    HeadingVelocity(heading, kUnitSpeed, &ux, &uy);
    // The dot product is taken in 64 bits, because the offsets times components scaled by 256 can
    // pass 32 bits.
    const i64 along = static_cast<i64>(dx) * ux + static_cast<i64>(dy) * uy;
    if (along >= 0)
        return 0;  // ahead, or on the point
    // A heading pointing up (ux 0, uy < 0) with a point straight below gives along < 0 and so -1.
    // Pointing down gives +1.
    return ux > 0 || (ux == 0 && uy > 0) ? 1 : -1;
}

void HeadingVelocity(i32 heading, i32 speed, i32* vx, i32* vy)
{
    const i32 h = Sar(heading, 8);
    *vx = Sar(WrapMul(FixCos(h - 64), speed), 8);
    *vy = Sar(WrapMul(FixSin(h - 64), speed), 8);
}

void AimVelocity(i32 angle, i32 speed, i32* vx, i32* vy)
{
    // t + 64 lies 128 steps past HeadingVelocity's h - 64, so an aim angle points half a turn away
    // from the same heading. That is why FireAlongAim's extra half turn makes a homing launch
    // heading point along the aim.
    const i32 t = Sar(angle, 8);
    *vx = Sar(WrapMul(speed, FixCos(t + 64)), 8);
    *vy = Sar(WrapMul(speed, FixSin(t + 64)), 8);
}

// The table value times the distance in pixels, shifted by 8, would give
// pixels; positions are 24.8, so the offset is ((Cos x g x 256) >> 8), which
// is Cos x g exactly.
void MuzzleOffset(i32 angle, i32 distance, i32* dx, i32* dy)
{
    const i32 t = Sar(angle, 8);
    *dx = WrapMul(FixCos(t + 64), distance);
    *dy = WrapMul(FixSin(t + 64), distance);
}

i32 AimAt(i32 fromX, i32 fromY, i32 toX, i32 toY)
{
    // The lift of 30 pixels is taken off dy in 24.8, and both deltas then drop 5 bits. A ship 1000
    // pixels across gives x 8000, which the loop halves once to 4000.
    i32 y = Sar(WrapSub(WrapSub(toY, fromY), kAimLift), 5);
    i32 x = Sar(WrapSub(toX, fromX), 5);
    // The arctangent's table reaches 4095 on x: a ship farther away is aimed
    // at with both halved, which keeps the direction.
    while (x > kAtanRange || x < -kAtanRange)
    {
        x = Sar(x, 1);
        y = Sar(y, 1);
    }
    // The arctangent is taken down by 8 bits and turned back a quarter turn into the aim-angle
    // convention that AimVelocity uses.
    return Sar(FixAtan2(y, x), 8) - kQuarter;
}

void StartAtWaypoint(const CTrajectory* trajectory, CBody* body, i32 z, int index, bool advance, i32 scale,
                     SettleTurn turn, SWaypoint* waypoint)
{
    if (!trajectory)
        return;
    waypoint->index = static_cast<u16>(index);
    i32 x = 0, y = 0;
    trajectory->GetPoint(index, &x, &y);
    body->SetAll(Shl(x, 8), Shl(y, 8), z, 0);
    // The waypoint after the last one wraps to point 0.
    const int next = index + 1 >= trajectory->GetPointCount() ? 0 : index + 1;
    i32 nx = 0, ny = 0;
    trajectory->GetPoint(next, &nx, &ny);
    if (advance)
    {
        waypoint->index = static_cast<u16>(next);
        waypoint->x = WrapMul(nx, scale);
        waypoint->y = WrapMul(ny, scale);
    }
    // The turn rate is a scratch one local to this call, so the actor's own turn rate is neither
    // read nor changed.
    CTurnRate settle;
    settle.maxRate = kSettleMax;
    settle.acceleration = settle.deceleration = settle.startRate = kSettleRate;
    i32 heading = 0;
    for (int i = 0; i < kSettleSteps; ++i)
    {
        // The body does not move during the loop: each of the 64 steps aims at the same offset,
        // only the heading turns, and it starts from 0.
        const i32 dx = nx - Sar(body->x, 8), dy = ny - Sar(body->y, 8);
        const int sign =
            turn == SettleTurn::kWalker ? GroundSteeringSign(heading, dx, dy) : SteeringSign(heading, dx, dy);
        settle.Update(sign, &heading);
    }
    body->SetAuxC(heading);
}

void ApproachFirst(const CTrajectory* trajectory, i32 scale, SWaypoint* waypoint)
{
    if (!trajectory)
        return;
    // This always approaches index 1, whatever index StartAtWaypoint set, so it must run after
    // that call.
    waypoint->index = 1;
    ReadPoint(trajectory, 1, scale, &waypoint->x, &waypoint->y);
}

WaypointStep StepWaypoint(const CTrajectory* trajectory, i32 x, i32 y, i32 tolerance, i32 scale, bool loops,
                          SWaypoint* waypoint)
{
    if (!trajectory)
        return WaypointStep::kOnTheWay;
    // The test is a box, not a circle. With tolerance 5 a body at (103, 97) has reached (100, 100)
    // and one at (106, 100) has not.
    if (Abs(WrapSub(x, waypoint->x)) > tolerance || Abs(WrapSub(y, waypoint->y)) > tolerance)
        return WaypointStep::kOnTheWay;
    const int next = waypoint->index + 1;
    if (next >= trajectory->GetPointCount())
    {
        waypoint->index = trajectory->GetRestartIndex();
        // A non-looping actor keeps the last point's coordinates, so it stays aimed where it
        // stopped.
        if (loops)
            ReadPoint(trajectory, waypoint->index, scale, &waypoint->x, &waypoint->y);
        return WaypointStep::kEnded;
    }
    waypoint->index = static_cast<u16>(next);
    ReadPoint(trajectory, next, scale, &waypoint->x, &waypoint->y);
    return WaypointStep::kNext;
}

void EndActor(CGameObject* actor)
{
    CObjectList* list = actor->GetEngine() ? actor->GetEngine()->GetObjectList() : nullptr;
    if (!list)
        return;
    // The actor leaves the list before its deferred delete, so it is not ticked again. Without an
    // engine or a list it stays as it is.
    list->Remove(actor);
    list->DeferDelete(actor);
}

// Only the player's shots reach a target's box: a shot (type 25) gives its
// u16 damage, anything else 0.
u16 ShotDamageOf(const CGameObject* shot)
{
    return shot && shot->GetType() == kObjectShot ? static_cast<const CShot*>(shot)->damage : 0;
}

u16 PlayerRammingDamage(const CEngine* engine)
{
    const CGameScreen* screen = GameScreenOf(engine);
    const CLevelSetTable* set = screen ? screen->GetLevelSet() : nullptr;
    // The set names the player's template id, and the screen turns that id into the template.
    const CShipTemplate* player = set ? screen->GetShipTemplate(set->GetShipTemplate()) : nullptr;
    return player ? player->collisionDamage : 0;
}

void ReleaseStars(CEngine* engine, int count, u8 layer, i32 x, i32 y, i32 z, i32 vy, bool firstPlain)
{
    // Drawn whether or not any star follows, so the stream stays in step.
    const i16 burst =
        static_cast<i16>(static_cast<u16>((engine->Random() & kStarBurstMask) - kStarBurstBias));
    CObjectList* list = engine->GetObjectList();
    for (int i = 0; i < count; ++i)
    {
        // If the allocation yields null, that star is skipped and the rest still come.
        CStar* star = new (engine) CStar(layer, engine, x, y, z, vy, firstPlain && i == 0);
        if (!star)
            continue;
        // Every star gets the same burst added to the auxC it started with.
        star->body.auxC = WrapAdd(star->body.auxC, burst);
        if (list)
            list->AddTail(star);
        else
            delete star;
    }
}

void PayKill(CEngine* engine, i32 score, i32 killWeight, int chainKills)
{
    if (CPlayerShip* ship = PlayerShipOf(engine))
        ship->AddScore(score);
    if (CGameScreen* screen = GameScreenOf(engine))
        screen->AddKills(killWeight);
    // The ship is looked up again, and a chainKills of 0 leaves the chain alone.
    if (CPlayerShip* ship = PlayerShipOf(engine); ship && chainKills)
        ship->AddKills(chainKills);
}

void ShowScore(CEngine* engine, i32 x, i32 y, i32 score)
{
    if (CHud* hud = CHud::Of(engine))
        hud->ScorePopup(x, y, score, 0);
}

void BreakKillChain(CEngine* engine)
{
    if (CPlayerShip* ship = PlayerShipOf(engine))
        ship->killChain = 0;
}

GroundWalk WalkGround(CGameObject* actor, const CTrajectory* trajectory, const CBody& body, i32 activation,
                      u8* active, u8* stopped, SWaypoint* waypoint)
{
    const i32 viewTop = ViewTop(actor->GetEngine());
    if (!*active)
    {
        // The waking frame returns before any walking, so the actor first moves on the frame
        // after.
        if (ShouldActivate(viewTop, activation, body.y))
            *active = 1;
        return GroundWalk::kWaiting;
    }
    // Once stopped, the waypoint is never stepped again. On the stopping frame the leave test is
    // skipped.
    if (!*stopped && StepWaypoint(trajectory, Sar(body.x, 8), Sar(body.y, 8), kGroundTolerance, kPixel, false,
                                  waypoint) == WaypointStep::kEnded)
    {
        *stopped = 1;
        return GroundWalk::kStopped;
    }
    if (HasLeft(viewTop, body.y))
    {
        EndActor(actor);
        return GroundWalk::kLeft;
    }
    return GroundWalk::kGoOn;
}

void SteerTowards(CTurnRate* turn, CBody* body, const CTrajectory* path, const SWaypoint& waypoint)
{
    if (!path)
        return;
    // The waypoint is in whole pixels, so the body's 24.8 position is taken down to pixels to
    // match.
    turn->Update(GroundSteeringSign(body->auxC, waypoint.x - Sar(body->x, 8), waypoint.y - Sar(body->y, 8)),
                 &body->auxC);
}

void MoveAlongHeading(CBody* body, u32 speed)
{
    // The velocity is stored in the body before the position is moved, so the body keeps this
    // frame's velocity.
    HeadingVelocity(body->auxC, static_cast<i32>(speed), &body->vx, &body->vy);
    body->x = WrapAdd(body->x, body->vx);
    body->y = WrapAdd(body->y, body->vy);
}

SGroundPlace EnterGround(CGameObject* actor, CBody* body, CHitBox* box, CTurnRate* turn, CByteCursor& record)
{
    constexpr i16 kTurnMax = 512, kTurnStep = 25;
    body->owner = actor;
    box->body = body;
    turn->maxRate = kTurnMax;
    turn->acceleration = turn->deceleration = kTurnStep;
    // The actor joins the object list during construction, before its record is read.
    if (CObjectList* list = actor->GetEngine()->GetObjectList())
        list->AddTail(actor);
    SGroundPlace place;
    // The record is read in this order: one skipped byte, the bounded layer, then x and y as
    // signed 16-bit pixels.
    record.Skip(1);
    place.layer = ReadDrawLayer(record);
    place.x = ReadS16(record);
    place.y = ReadS16(record);
    body->x = Shl(place.x, 8);
    body->y = Shl(place.y, 8);
    return place;
}

bool StartGroundWalk(const CTrajectory* trajectory, CBody* body, i32 z, SWaypoint* waypoint)
{
    // Velocity is zeroed even when there is no path.
    body->vx = body->vy = 0;
    if (!trajectory)
        return false;
    // Waypoint 0 is used without advance, and ApproachFirst then replaces the target with waypoint
    // 1.
    StartAtWaypoint(trajectory, body, z, 0, false, kPixel, SettleTurn::kWalker, waypoint);
    ApproachFirst(trajectory, kPixel, waypoint);
    return true;
}

CWeapon* MakeEnemyWeapon(CGameObject* owner, u8 layer, int kind, u16 level)
{
    constexpr u8 kEnemy = 1;
    CGameScreen* screen = GameScreenOf(owner->GetEngine());
    // The kind is checked against the record table before CreateWeapon gets it.
    if (!screen || kind < 0 || kind >= static_cast<int>(CWeaponRecords::kKinds))
        return nullptr;
    CWeapon* weapon = CreateWeapon(owner, layer, owner->GetEngine(), kEnemy, kind, screen->WeaponRecords());
    if (weapon)
        weapon->SetLevel(level & 0xFF);
    return weapon;
}

bool IsHomingKind(int kind)
{
    return kind == 3 || kind == 10 || kind == 11;
}

void FireAlongAim(CWeapon* weapon, CLaunchBody* launch, const CBody& body, i32 angle, i32 gunDistance,
                  i32 originX, i32 originY)
{
    if (!weapon)
        return;
    launch->body = body;
    // The copy owns its own body, so the launch source does not point back at the shooter.
    launch->body.owner = launch;
    launch->body.auxC = IsHomingKind(weapon->GetKind()) ? WrapAdd(angle, kHalfTurn) : angle;
    i32 mx = 0, my = 0, vx = 0, vy = 0;
    MuzzleOffset(angle, gunDistance, &mx, &my);
    AimVelocity(angle, weapon->GetShotSpeed(), &vx, &vy);
    // The muzzle offset moves the launch point along the aim, while the velocity comes from the
    // weapon's own shot speed.
    weapon->FireAt(WrapAdd(originX, mx), WrapAdd(originY, my), vx, vy, launch);
}

bool RecordHidden(const CByteCursor& record)
{
    // Has(3) makes sure the flag byte at offset 2 exists before it is read.
    return record.Has(3) && (record.pos[2] & kHiddenFlag);
}

const CGameObject* OwnerOfBox(const CHitBox* box)
{
    if (!box)
        return nullptr;
    return box->owner ? box->owner : (box->body ? box->body->owner : nullptr);
}

void AddExplosionEmitter(CEngine* engine, u8 layer, i32 x, i32 y, u16 explosionId)
{
    const CScreen* screen = engine->screen;
    auto* emitter = new (engine) CExplosionEmitter(
        layer, engine, x, y, screen ? screen->GetExplosionTemplate(explosionId) : CByteCursor(), 0, 0);
    CObjectList* list = engine->GetObjectList();
    // If the emitter is null or there is no list, the delete frees whatever was made.
    if (emitter && list)
        list->AddTail(emitter);
    else
        delete emitter;
}

void ShowRecord(SAnimatedSprite* part, CByteCursor record)
{
    if (!part->sprite)
        return;
    part->sprite->SetFromRecord(record);
    // The animation restarts only after SetFromRecord, so it runs on the new record's table.
    part->animation->Start(part->sprite->animTable, part->sprite->animTableSize);
}

void DrawAnimated(SAnimatedSprite* part, u8 layer, i32 x, i32 y)
{
    if (!part->sprite)
        return;
    part->Step();
    part->sprite->Draw(layer, x, y, CImage::kDrawNormal);
}

u32 DrawAimed(SAnimatedSprite* part, bool frameFollowsAngle, i32 angle, u8 layer, i32 x, i32 y)
{
    if (!part->sprite)
        return 0;
    if (frameFollowsAngle)
        part->sprite->SelectFrame((Sar(angle, 12) - 8) & 15);
    else
        part->Step();
    // Angle 0 draws at rotation 128 with scale 256.
    return part->sprite->DrawRotated(layer, x, y, (Sar(angle, 8) - kRotationBias) & 255, 256,
                                     CImage::kDrawNormal);
}

void SExhaustStream::Emit(CEngine* engine, const CBody& body, u8 layer)
{
    // A hidden record does not even count. For interval 3 the counter reads 1, 2, 3 and the
    // particle comes on the third frame, while intervals 0 and 1 emit every frame.
    if (RecordHidden(record) || static_cast<u32>(++counter) < interval)
        return;
    counter = 0;
    CExplosion* p =
        SpawnExplosion(engine, record, body.x, body.y, body.auxC, LayerBelow(layer), kExhaustFlags);
    if (!p)
        return;
    // Only the low 16 bits of the velocity, depth speed and damping reach the particle.
    p->vx = static_cast<i16>(body.vx);
    p->vy = static_cast<i16>(body.vy);
    p->z = body.auxA;
    p->vz = static_cast<i16>(static_cast<u16>(depthSpeed));
    p->damping = static_cast<i16>(static_cast<u16>(damping));
}

void SWreckSmoke::ReadValues(CByteCursor& c)
{
    randomness = ReadU32(c);
    // The unused values are read only to move the cursor on to the next one.
    ReadU32(c);
    const u32 readMaximum = ReadU32(c);
    maximum = readMaximum > kMaxDrift ? kMaxDrift : readMaximum;
    ReadU32(c);
    interval = ReadU32(c);
}

void SWreckSmoke::Emit(CEngine* engine, const CBody& body, i32 z, u8 layer, bool straightDown)
{
    constexpr i32 kDriftAngle = 0;
    if (!RecordHidden(record) && static_cast<u32>(++counter) >= interval)
    {
        counter = 0;
        if (CExplosion* p = SpawnExplosion(engine, record, body.x, body.y, body.auxC, layer, kSmokeFlags))
        {
            p->vx = straightDown ? 0 : static_cast<i16>(Sar(WrapMul(FixCos(kDriftAngle), strength), 8));
            p->vy = straightDown ? static_cast<i16>(strength)
                                 : static_cast<i16>(Sar(WrapMul(FixSin(kDriftAngle), strength), 8));
            p->vz = 0;
            p->z = z;
            p->damping = kSmokeDamping;
        }
    }
    // The wandering runs every frame, even while the record is hidden or no particle is due.
    const i64 noise = static_cast<i64>(engine->Random() & kDriftMask) - kDriftBias;
    // For example, noise 100 with randomness 1024 adds (100 x 1024) >> 10 = 100 to the speed.
    speed = Hold32(static_cast<i64>(speed) + Sar64(noise * randomness, 10));
    strength = Hold32(static_cast<i64>(strength) + speed);
    // The particle comes before the wandering, so after a drop to 0 the next particle drifts at 0.
    // Unless the speed lifts the strength again, that frame's wander then holds it at 64 with
    // speed 0.
    if (strength > static_cast<i64>(maximum))
        strength = 0;
    else if (strength < kDriftFloor)
    {
        strength = kDriftFloor;
        speed = 0;
    }
}

void PayGroundExtras(CEngine* engine, u8 layer, i32 x, i32 y, bool bonus, u16 bonusId, i32 score,
                     bool shockWave)
{
    if (bonus)
        CBonus::Create(engine, layer, x, y, bonusId);
    ShowScore(engine, x, y, score);
    CPlayerShip* ship = PlayerShipOf(engine);
    // The shock wave fires from the wreck with zero velocity and no launch body.
    if (shockWave && ship && ship->weapons[kShockWaveKind])
        ship->weapons[kShockWaveKind]->FireAt(x, y, 0, 0, nullptr);
}
