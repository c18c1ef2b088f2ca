// The rules the ground actors share (ground targets, bonuses, score stars and
// the bosses, vehicles and humans built on the same patterns), written once:
// when an actor wakes and when it leaves below the view, its hit flash, the
// perspective offset of an actor standing in depth, the fire interval from
// its rates, the steering sign towards a waypoint, the waypoint walk and the
// pieces of the reward for a kill.
//
// Units: positions 24.8 world pixels, angles 8.8 (256 steps a turn in the
// high byte), the depth z 8.8 pixels toward the viewer.
#pragma once

#include "engine/ByteStream.h"
#include "scene/CGameObject.h"

class CSprite;
class CTrajectory;
class CTurnRate;
class CWeapon;
struct SAnimatedSprite;

namespace GroundRules
{
constexpr i32 kLeaveMargin = 370;  // pixels below the view's top edge an actor leaves at
constexpr i32 kDivisorMax = 4095;  // the reciprocal table's largest positive entry
constexpr i32 kFramesPerRate = 1800;
constexpr i32 kGroundTolerance = 5;  // pixels (inclusive) a ground actor's waypoint counts as reached within

// The value id the game answers its game tier by (0 in the three-level game,
// 1 in the eight-level game, 2 and more in endless play).
constexpr i32 kValueGameTier = 105;
// The value id a level's end countdown is started by: setting it to n ends
// the level n frames later (the game's tick counts down); reading it gives
// the frames left, 0 when none runs.
constexpr i32 kValueEndCountdown = 106;
}  // namespace GroundRules

// The game tier the fire rates grow with; 0 without an engine.
int GameTierOf(CEngine* engine);

// The top edge of the view in world pixels: the camera's origin, or the
// screen's stored one without a camera (0 without either).
i32 ViewTop(const CEngine* engine);

// Activation: an actor wakes once the view's top edge, less its activation
// distance, lies above its own y (strictly).
bool ShouldActivate(i32 viewTop, i32 activationDistance, i32 bodyY);
// Leaving: an actor whose y (24.8) lies more than `margin` pixels (370, a
// boss 400) below the view's top edge has scrolled out (strictly).
bool HasLeft(i32 viewTop, i32 bodyY, i32 margin = GroundRules::kLeaveMargin);

// The hit flash: one white frame (countdown 1, two toggles, period 1).
void StartHitFlash(CSprite* sprite);

// The layer one below `layer` for shadows and wrecks; layer 0 stays 0.
u8 LayerBelow(u8 layer);

// A record's or a template's draw layer byte, bounded as every layer byte of
// the level data is (CDrawQueue::BoundLayer: above 8 it is 7), so that the
// actor and everything it fires are drawn and leave the view as they should,
// and a stored level keeps every one of its actors.
u8 ReadDrawLayer(CByteCursor& c);

// Hit points less a hit's damage, in 32 bits and held at the i16 floor: a
// big hit never wraps round to a large positive value.
i16 LessHitPoints(i16 hitPoints, u16 damage);

// Perspective of an actor at depth z (8.8): base = 256 - (z >> 8) and the
// half factor (65536 / base) >> 1 from the reciprocal table.
struct SPerspective
{
    i32 base = 256;
    i32 halfFactor = 128;

    void SetDepth(i32 z);
};

// The whole pixels by which an actor at (px, py) standing at perspective p is
// drawn and hit: its point scaled by 256 / base about the view's centre.
// (sx, sy) is the screen's stored view origin, (cx, cy) the camera's origin,
// width and height the frame buffer's.
void DepthOffset(const SPerspective& p, i32 px, i32 py, i32 sx, i32 sy, i32 cx, i32 cy, i32 width, i32 height,
                 i32* offsetX, i32* offsetY);
// The same with the engine's view origins and frame-buffer size.
void DepthOffsetOf(const CEngine* engine, const SPerspective& p, i32 px, i32 py, i32* offsetX, i32* offsetY);

// Each frame of an actor at depth (the body's auxA not 0): the display offset
// from its body position, which the body's collision offset (24.8) follows,
// so the actor is hit where it is drawn. At depth 0 the offsets stay.
void FollowDepth(const CEngine* engine, const SPerspective& p, CBody* body, i32* offsetX, i32* offsetY);

// The rates a shooter's fire interval is made of.
struct SFireRates
{
    i32 baseRate = 0;      // 8.8 shots per 1800 frames
    i32 levelSetTerm = 0;  // the level-set table's signed term (value 6)
    i32 levelTerm = 0;     // the level header's value 16
    i32 templateTerm = 0;  // the shooter's own term
    i32 tier = 0;          // the game tier
    i32 cap = 0;           // the level-set table's cap (value 7), whole shots
};
// Frames between shots; -1 when the shooter never fires (a rate of 0 or
// below). The rate is exact whatever the terms and tier (a rate above the
// cap fires at the cap's interval); its divisor R >> 4 is held to 1..4095:
// rates below 16 fire as rarely as rate 16, and rates past the reciprocal
// table as often as its last entry allows.
i32 FireInterval(const SFireRates& rates);
// The fire counter's test, once a frame: true (and the counter back to 0)
// when its old value exceeds the interval; else it counts up. Never with an
// interval below 0.
bool FireCounterStep(i32 interval, i32* counter);

// The sense of the turn from heading (8.8) towards a point (dx, dy) away:
// -1, 0 (straight ahead, straight behind, or on the point) or +1.
int SteeringSign(i32 heading, i32 dx, i32 dy);
// The extra turn that settles a point lying straight behind the flight
// (velocity vx, vy; the point dx, dy away, pixels), which the steering sign
// cannot turn towards: -1 or +1, else 0.
int StraightBehindSense(i32 dx, i32 dy, i32 vx, i32 vy);
// The ground walkers' sense of the turn: as SteeringSign, except that a point
// straight behind the heading turns the walker round (the sign alone would
// leave it driving away for ever). It turns the way the flying actors'
// extra turn does on the axes: facing up or left by -1, facing down or right
// by +1; any other heading by +1 while it points rightwards, else -1.
int GroundSteeringSign(i32 heading, i32 dx, i32 dy);
// Velocity of `speed` (24.8 a frame) along heading (8.8): speed x (sin, -cos);
// heading 0 moves up the screen.
void HeadingVelocity(i32 heading, i32 speed, i32* vx, i32* vy);
// A shot's velocity along an aim angle t (8.8) at speed s: s x (-sin, cos).
void AimVelocity(i32 angle, i32 speed, i32* vx, i32* vy);
// The muzzle's offset (24.8) at `distance` pixels along an aim angle (8.8).
void MuzzleOffset(i32 angle, i32 distance, i32* dx, i32* dy);
// The aim angle (8.8) from `from` to 30 pixels above `to` (both 24.8).
i32 AimAt(i32 fromX, i32 fromY, i32 toX, i32 toY);

// The fire rates of a shooter placed in the current level: the level set's
// term and cap, the level's term and the game tier, with the shooter's base
// rate and its own term.
SFireRates LevelFireRates(CEngine* engine, i32 baseRate, i32 templateTerm);

// The waypoint an actor steers for; scale 1 keeps it in whole pixels,
// scale 256 in 24.8.
struct SWaypoint
{
    u16 index = 0;
    i32 x = 0, y = 0;
};

// How the start heading settles: flyers (bosses, pick-ups) take the plain
// steering sign, which leaves a next point straight below at heading 0 (they
// turn round in flight); a walker turns round for it, as it does on the way.
enum class SettleTurn
{
    kPlain,
    kWalker,
};

// Places the body at waypoint `index` (24.8, at rest, depth z, heading 0)
// and turns its heading, in 64 steering steps, towards the next waypoint (the
// first when index is the last). With advance set that next waypoint becomes
// the one approached. A missing trajectory leaves the body where it is.
void StartAtWaypoint(const CTrajectory* trajectory, CBody* body, i32 z, int index, bool advance, i32 scale,
                     SettleTurn turn, SWaypoint* waypoint);
// Index 1 and its point: the waypoint an actor first approaches.
void ApproachFirst(const CTrajectory* trajectory, i32 scale, SWaypoint* waypoint);

enum class WaypointStep
{
    kOnTheWay,  // not there yet
    kNext,      // reached; the next waypoint is approached
    kEnded,     // the last was reached; the index is the restart index
};
// One step of the walk: when (x, y), in the waypoint's scale, lies within
// `tolerance` of it on both axes (inclusive), the next one is taken. After
// the last the index goes to the restart index; a looping actor then
// approaches that point, another one stops there.
WaypointStep StepWaypoint(const CTrajectory* trajectory, i32 x, i32 y, i32 tolerance, i32 scale, bool loops,
                          SWaypoint* waypoint);

// What a shooter hands its weapon as the source of a shot: a copy of its
// body whose heading a shot may take (a homing missile's launch heading).
class CLaunchBody : public CGameObject
{
public:
    explicit CLaunchBody(CEngine* engine) : CGameObject(engine) {}
    CBody* GetBody() override { return &body; }

    CBody body;
};

// The ground walk's common head, once a frame: waking (the frame it wakes
// in does nothing else), the waypoint step of a whole-pixel path (tolerance
// 5; at the last waypoint the actor stops, and that frame does nothing
// else), and leaving below the view (the actor is ended).
enum class GroundWalk
{
    kWaiting,  // not awake yet, or woke this frame
    kStopped,  // reached its last waypoint this frame
    kLeft,     // scrolled out and ended
    kGoOn,     // awake and on the screen: the actor's own steps follow
};
GroundWalk WalkGround(CGameObject* actor, const CTrajectory* trajectory, const CBody& body, i32 activation,
                      u8* active, u8* stopped, SWaypoint* waypoint);
// The common head of a ground actor's construction: the body owned and
// boxed, the turn rate (maximum 512, steps of 25), the actor appended to the
// object list, and the level record read from offset 6 (one byte skipped,
// the layer, x and y in world pixels); the body placed at (x, y).
struct SGroundPlace
{
    u8 layer = 0;
    i32 x = 0, y = 0;  // whole pixels
};
SGroundPlace EnterGround(CGameObject* actor, CBody* body, CHitBox* box, CTurnRate* turn, CByteCursor& record);
// The common tail: at rest, and, with a path, at waypoint 0 heading for
// waypoint 1 (whole pixels) at depth z. False without a path: the actor
// stands where its record put it.
bool StartGroundWalk(const CTrajectory* trajectory, CBody* body, i32 z, SWaypoint* waypoint);
// An enemy weapon of `kind` at `level` (low byte) owned by `owner`, its shots
// on `layer`; none without the game screen's records or for a kind past them.
CWeapon* MakeEnemyWeapon(CGameObject* owner, u8 layer, int kind, u16 level);
// One steering step of the heading (body auxC) towards a whole-pixel waypoint
// of `path`. Without a path there is no waypoint to steer for: the heading
// (and the exhaust and smoke that follow it) stays as it is.
void SteerTowards(CTurnRate* turn, CBody* body, const CTrajectory* path, const SWaypoint& waypoint);
// Velocity of `speed` along the heading, and the position moved by it.
void MoveAlongHeading(CBody* body, u32 speed);

// The homing-missile kinds, whose launch heading points half a turn away.
bool IsHomingKind(int kind);
// A shot from a turret aimed at `angle` (8.8): the launch body a copy of
// `body` with the aim (half a turn on for homing kinds), the muzzle
// `gunDistance` pixels along the aim from (originX, originY) (24.8), the
// velocity the weapon's shot speed along the aim. Nothing without a weapon.
void FireAlongAim(CWeapon* weapon, CLaunchBody* launch, const CBody& body, i32 angle, i32 gunDistance,
                  i32 originX, i32 originY);

// A sprite record's hidden flag (bit 4 of its flag byte).
bool RecordHidden(const CByteCursor& record);
// The owner of a box that hit an actor (the box's own, else its body's).
const CGameObject* OwnerOfBox(const CHitBox* box);
// An explosion emitter of template `explosionId` at (x, y) (whole pixels),
// appended to the object list; nothing without room or a list.
void AddExplosionEmitter(CEngine* engine, u8 layer, i32 x, i32 y, u16 explosionId);
// The sprite takes `record` (a wreck, a dead picture) and its animation
// restarts on the new table.
void ShowRecord(SAnimatedSprite* part, CByteCursor record);
// One animation step and the frame drawn unrotated.
void DrawAnimated(SAnimatedSprite* part, u8 layer, i32 x, i32 y);
// A turret or gun aimed at `angle` (8.8): with `frameFollowsAngle` the frame
// of its 16 directions, else one animation step; drawn turned by the aim
// less half a turn (the sprite faces up). Returns the draw queue's answer.
u32 DrawAimed(SAnimatedSprite* part, bool frameFollowsAngle, i32 angle, u8 layer, i32 x, i32 y);

// The exhaust of a moving ground actor: every `interval` frames (unless the
// record is hidden) a particle one layer below that moves with the actor.
struct SExhaustStream
{
    CByteCursor record;
    u32 damping = 0, interval = 0, depthSpeed = 0;  // damping and depth speed: low 16 bits given
    u8 counter = 0;  // a byte: an interval of 256 or more is never reached, no particle comes

    void Emit(CEngine* engine, const CBody& body, u8 layer);
};

// The smoke of a wreck: every `interval` frames (unless the record is
// hidden) a particle drifting at the drift strength, along +x (the level
// gives no drift angle) or, for a boss part, straight down; then, every
// frame, the strength wanders by a random speed, back to 0 past the maximum
// and held at 64 from below.
// The wandering is taken wide: the random speed step (the noise times any
// u32 randomness) in 64 bits, the speed and the strength held within 32
// bits, and the maximum compared as the u32 it is.
struct SWreckSmoke
{
    static constexpr i32 kDriftStart = 256;
    static constexpr i32 kDriftFloor = 64;
    // The strength becomes a particle's 16-bit velocity: a maximum read from
    // data is held at 0x7FFF, so no strength given is cut to 16 bits.
    static constexpr u32 kMaxDrift = 0x7FFF;

    CByteCursor record;
    u32 randomness = 0, maximum = 0, interval = 0;
    u8 counter = 0;  // a byte, as the exhaust's
    i32 strength = kDriftStart, speed = 0;

    // A template's five u32 values in order: drift randomness, one not used,
    // drift maximum (held at kMaxDrift), one not used, interval.
    void ReadValues(CByteCursor& c);
    void Emit(CEngine* engine, const CBody& body, i32 z, u8 layer, bool straightDown);
};

// Takes an actor off the object list and has it deleted at the frame's end.
void EndActor(CGameObject* actor);
// The damage of the shot that owns a box that hit a target.
u16 ShotDamageOf(const CGameObject* shot);
// What ramming costs an enemy: the low 16 bits of the collision damage of
// the player's flying-ship template (the one the level set names); 0 without.
u16 PlayerRammingDamage(const CEngine* engine);

// Kill rewards.
// Releases `count` score stars around (x, y) (24.8) at depth z: one random
// burst value for all of them (drawn even for none), the first without a
// burst of its own.
// vy: the stars' first fall (0 from the ground, 64 from a flying enemy).
// firstPlain false: the first star too gets a random burst of its own.
void ReleaseStars(CEngine* engine, int count, u8 layer, i32 x, i32 y, i32 z, i32 vy = 0,
                  bool firstPlain = true);
// Score (not below 0), the screen's kill weight and the ship's kill chain.
void PayKill(CEngine* engine, i32 score, i32 killWeight, int chainKills);
// The floating score at (x, y) (24.8).
void ShowScore(CEngine* engine, i32 x, i32 y, i32 score);
// The rest of a ground kill at (x, y) (24.8): the bonus pickup when the
// flag is set, the floating score, and the player's shock wave at the
// wreck when the flag is set and the ship carries one.
void PayGroundExtras(CEngine* engine, u8 layer, i32 x, i32 y, bool bonus, u16 bonusId, i32 score,
                     bool shockWave);
// A target that scrolls out alive breaks the player's kill chain.
void BreakKillChain(CEngine* engine);
