#include "game/CBoss.h"

#include "audio/CSoundManager.h"
#include "audio/GameSound.h"
#include "engine/FixedOps.h"
#include "game/CBossPart.h"
#include "game/CPlayerShip.h"
#include "game/GameWorld.h"
#include "game/Speeds.h"
#include "graphics/CSprite.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"
#include "scene/ExplosionTemplate.h"
#include "scene/PlayArea.h"

using namespace GroundRules;

namespace
{
constexpr i32 kFixed = 256;  // the boss keeps its waypoint in 24.8
constexpr i16 kTurnMax = 512, kTurnStep = 25;
constexpr u32 kHitPriority = 2, kKillPriority = 4;
constexpr int kPlayMusic = 1;
constexpr u8 kMaxMusicCount = 255;

const CGameObject* OwnerOf(const CHitBox* box)
{
    if (!box)
        return nullptr;
    return box->owner ? box->owner : (box->body ? box->body->owner : nullptr);
}

i32 Magnitude(i32 v)
{
    return v < 0 ? WrapNeg(v) : v;
}
}  // namespace

CBoss::CBoss(CEngine* engine, CByteCursor record, CByteCursor templ) : CGameObject(engine)
{
    body.owner = this;
    box.body = &body;
    m_turn.maxRate = kTurnMax;
    m_turn.acceleration = m_turn.deceleration = kTurnStep;
    record.Skip(1);
    m_layer = ReadDrawLayer(record);
    const i32 x = ReadS16(record), y = ReadS16(record);
    if (CObjectList* list = engine->GetObjectList())
        list->AddTail(this);
    body.x = Shl(x, 8);
    body.y = Shl(y, 8);
    u16 bossId = 0, trajectoryId = 0;
    ReadTemplate(templ, &bossId, &trajectoryId);
    const CGameScreen* screen = GameScreenOf(engine);
    CByteCursor boss = screen ? screen->GetBossRecord(bossId) : CByteCursor();
    if (engine->screen)
        m_trajectory = engine->screen->CreateTrajectory(trajectoryId, x, y);
    MakeParts(boss);
    ReadBody(boss);
    if (!m_trajectory)
        return;  // no path: the boss keeps to its place (and climbs with the view)
    StartAtWaypoint(0, false);
    ApproachFirst(m_trajectory, kFixed, &m_waypoint);
}

CBoss::~CBoss()
{
    delete m_trajectory;
    m_sprite.Free();
    if (m_parts && m_engine->heap)
        m_engine->heap->Free(m_parts);
}

void CBoss::ReadTemplate(CByteCursor& c, u16* bossId, u16* trajectoryId)
{
    m_speed = ReadSpeed(c);
    *bossId = ReadU16(c);
    *trajectoryId = ReadU16(c);
    m_fleeTime = ReadU16(c);
    m_activation = ReadS16(c);
    m_score = ReadU16(c);
    m_shadowX = ReadS16(c);
    m_shadowY = ReadS16(c);
    m_shadowFlag = ReadU8(c);
    m_wreckLayer = ReadDrawLayer(c);
    m_shadowScale = ReadS16(c);
    m_musicFlag = ReadU8(c);
    m_contactFlag = ReadU8(c);
    m_scrollFlag = ReadU8(c);
}

// The boss steps over every part record itself, so a part that cannot be
// made leaves the records after it, and the boss's own fields, in place.
void CBoss::MakeParts(CByteCursor& c)
{
    m_recordParts = ReadU8(c);
    c.Skip(3);
    CObjectList* list = m_engine->GetObjectList();
    // One pointer a named part (uintptr_t: the size of any object pointer).
    const u32 bytes = static_cast<u32>(sizeof(std::uintptr_t)) * m_recordParts;
    if (m_recordParts && m_engine->heap)
        m_parts = static_cast<CBossPart**>(m_engine->heap->Alloc(bytes));
    for (int i = 0; i < m_recordParts; ++i)
    {
        if (m_parts)
            m_parts[i] = nullptr;
        const CByteCursor record = CBossPart::TakeRecord(c);
        if (record.overrun)
            continue;  // cut short: nothing after it reads either
        if (!m_parts || !list)
            continue;
        CBossPart* part = new (m_engine) CBossPart(m_engine, body.x, body.y, this, record);
        if (!part)
            continue;
        list->AddTail(part);
        m_parts[i] = part;
        ++m_partCount;
        if (part->Group() + 1 > m_groupCount)
            m_groupCount = part->Group() + 1;
    }
}

void CBoss::ReadBody(CByteCursor& c)
{
    // The frame set gives the box even when the heap has no room for the sprite.
    CSprite sprite(m_engine);
    if (sprite.SetFromRecord(c))
    {
        sprite.GetDirection(&body.halfX, &body.halfY);
        m_sprite.MakeFrom(m_engine, sprite);
    }
    m_wreckRecord = TakeSpriteRecord(c);
    m_hitExplosion = ReadU16(c);
    m_deathExplosion = ReadU16(c);
    m_hitPoints = m_killWeight = ReadS16(c);
    if (CGameScreen* screen = GameScreenOf(m_engine))
        screen->AddEnemies(m_hitPoints);
}

void CBoss::StartAtWaypoint(int index, bool advance)
{
    ::StartAtWaypoint(m_trajectory, &body, 0, index, advance, kFixed, SettleTurn::kPlain, &m_waypoint);
}

bool CBoss::WreckShown() const
{
    return m_dead && m_sprite.sprite && !m_sprite.sprite->hidden;
}

int CBoss::GroupLeft(int g) const
{
    int left = 0;
    for (int i = 0; i < m_recordParts; ++i)
    {
        const CBossPart* part = Part(i);
        if (part && part->Group() == g && !part->Destroyed())
            ++left;
    }
    return left;
}

void CBoss::Update()
{
    const i32 viewTop = ViewTop(m_engine);
    if (!m_started)
    {
        // The frame the boss wakes in does nothing else.
        if (ShouldActivate(viewTop, m_activation, body.y))
            Start();
        return;
    }
    Climb();
    if (m_dead)
    {
        if (HasLeft(viewTop, body.y, kLeaveMargin))
            LeaveWithParts();
        return;
    }
    ++m_frames;
    if (Vulnerable())
        RegisterBox();
    if (m_fleeTime != 0 && m_frames >= m_fleeTime)
    {
        Flee(viewTop);
        return;
    }
    FollowPath();
}

void CBoss::Start()
{
    const CScreen* screen = m_engine->screen;
    if ((!screen || screen->endCode == 0) && m_musicFlag)
        TakeMusic();
    Climb();
    m_started = 1;
    OpenGroup(0);
    OpenNextGroups();
}

void CBoss::Climb()
{
    if (m_scrollFlag && !m_dead)
        body.y = WrapSub(body.y, kScrollStep);
}

void CBoss::RegisterBox()
{
    CObjectList* list = m_engine->GetObjectList();
    if (!list)
        return;
    list->AddTargetBox(&box);
    if (m_contactFlag)
        list->AddEnemyShotBox(&box);
}

// Sideways out of the middle of the play area. A boss that climbs with the
// view would never fall below it, so it also leaves once it is wholly out to
// a side.
void CBoss::Flee(i32 viewTop)
{
    const SPlayArea area = CurrentPlayArea(m_engine);
    const i64 middle = (static_cast<i64>(area.left) + area.right) / 2;
    const i32 speed = static_cast<i32>(m_speed);
    body.x = body.x < middle ? WrapSub(body.x, speed) : WrapAdd(body.x, speed);
    if (!HasLeft(viewTop, body.y, kLeaveMargin) && !OutsideToTheSide())
        return;
    LeaveWithParts();
    BreakKillChain(m_engine);
    ReleaseMusic();
}

bool CBoss::OutsideToTheSide() const
{
    const SPlayArea area = CurrentPlayArea(m_engine);
    const i64 halfWidth = Magnitude(body.halfX);
    return body.x + halfWidth < area.left || body.x - halfWidth > area.right;
}

void CBoss::FollowPath()
{
    if (!m_trajectory)
        return;
    // A waypoint read anew lies on the path as it has climbed so far.
    if (StepWaypoint(m_trajectory, body.x, body.y, kWaypointTolerance, kFixed, true, &m_waypoint) !=
        WaypointStep::kOnTheWay)
        m_waypoint.y = WrapAdd(m_waypoint.y, Shl(Sar(m_pathShiftY, 8), 8));
    m_pathShiftY = WrapSub(m_pathShiftY, kScrollStep);
    m_waypoint.y = WrapSub(m_waypoint.y, kScrollStep);
    const i32 dx = Sar(WrapSub(m_waypoint.x, body.x), 8);
    const i32 dy = Sar(WrapSub(m_waypoint.y, body.y), 8);
    m_turn.Update(SteeringSign(body.auxC, dx, dy), &body.auxC);
    HeadingVelocity(body.auxC, static_cast<i32>(m_speed), &body.vx, &body.vy);
    // A waypoint straight behind gets the turn the steering rule cannot give;
    // the move uses the velocity from before it.
    if (const int sense = StraightBehindSense(dx, dy, body.vx, body.vy))
        m_turn.Update(sense, &body.auxC);
    body.x = WrapAdd(body.x, body.vx);
    body.y = WrapAdd(body.y, body.vy);
}

void CBoss::OpenGroup(int group)
{
    for (int i = 0; i < m_recordParts; ++i)
        if (CBossPart* part = Part(i); part && part->Group() == group)
            part->Activate();
}

// Groups open in order; a group with nothing left to destroy (numbered but
// empty, not made, or already shot down while closed) is passed over, so the
// last groups always open.
void CBoss::OpenNextGroups()
{
    while (m_currentGroup < m_groupCount && GroupLeft(m_currentGroup) == 0)
    {
        ++m_currentGroup;
        if (m_currentGroup < m_groupCount)
            OpenGroup(m_currentGroup);
    }
}

void CBoss::OnPartDestroyed(CBossPart* part)
{
    (void)part;
    ++m_destroyedParts;
    if (m_started)
        OpenNextGroups();
}

void CBoss::LeaveWithParts()
{
    for (int i = 0; i < m_recordParts; ++i)
        if (CBossPart* part = Part(i))
            EndActor(part);
    EndActor(this);
}

void CBoss::OnCollide(const CHitBox* other)
{
    // A second killing shot in the same frame finds the boss dead.
    if (!m_started || m_dead)
        return;
    const CGameObject* owner = OwnerOf(other);
    if (!owner)
        return;
    switch (owner->GetType())
    {
    case kObjectShot:
        TakeHit(ShotDamageOf(owner), false);
        break;
    case kObjectPlayerShip:
        if (static_cast<const CPlayerShip*>(owner)->blinkCounter == 0)
            TakeHit(PlayerRammingDamage(m_engine), true);
        break;
    default:
        break;
    }
}

void CBoss::TakeHit(u16 damage, bool rammed)
{
    if (!m_started || m_dead)
        return;
    StartHitFlash(m_sprite.sprite);
    Blast(m_hitExplosion, kSoundExpHuge);
    // While parts remain the body takes no damage and cannot die, whatever
    // its hit points.
    if (!Vulnerable())
    {
        PlayGameSound(m_engine, kSoundExpBig, kHitPriority);
        return;
    }
    m_hitPoints = LessHitPoints(m_hitPoints, damage);
    if (m_hitPoints > 0)
    {
        PlayGameSound(m_engine, kSoundExpBig, kHitPriority);
        return;
    }
    Die(rammed);
}

void CBoss::Die(bool rammed)
{
    m_layer = m_wreckLayer;
    const CScreen* screen = m_engine->screen;
    if (!screen || screen->endCode == 0)
        ReleaseMusic();
    PlayGameSound(m_engine, kSoundExpBig, kKillPriority);
    if (m_sprite.sprite)
    {
        CByteCursor wreck = m_wreckRecord;
        m_sprite.sprite->SetFromRecord(wreck);
        m_sprite.animation->Start(m_sprite.sprite->animTable, m_sprite.sprite->animTableSize);
    }
    m_dead = 1;
    m_deathTimer = 1;
    PayKill(m_engine, m_score, m_killWeight, kChainKills);
    EndLevel(rammed);
    if (CGameScreen* game = GameScreenOf(m_engine))
        game->SpawnLightning();
    ShowScore(m_engine, body.x, body.y, m_score);
}

// A boss that flees never ends the level. Killed by a shot it ends the level
// after the countdown the game's tick runs; rammed, at once.
void CBoss::EndLevel(bool rammed)
{
    if (m_fleeTime != 0)
        return;
    if (!rammed)
    {
        m_engine->SetValue(kValueEndCountdown, kEndFrames, -1);
        return;
    }
    if (CScreen* screen = m_engine->screen)
    {
        screen->levelEnd = 1;
        screen->RequestEnd(kRammedEndCode);
    }
}

// The first boss to ask saves the music's place and starts the boss tune;
// each counts once, so the tune stays while any of them lives.
void CBoss::TakeMusic()
{
    SPlayState* play = PlayStateOf(m_engine);
    if (!play || m_musicHeld || play->bossMusic == kMaxMusicCount)
        return;
    if (play->bossMusic == 0 && m_engine->sound)
    {
        m_engine->sound->GetMusicPosition(play->savedMusic);
        m_engine->sound->MusicControl(kPlayMusic, kBossTunePosition, -1);
    }
    ++play->bossMusic;
    m_musicHeld = 1;
}

// Only a boss that counts gives its count back, once: the last one puts the
// saved music back.
void CBoss::ReleaseMusic()
{
    SPlayState* play = PlayStateOf(m_engine);
    if (!play || !m_musicHeld)
        return;
    m_musicHeld = 0;
    if (play->bossMusic == 0)
        return;
    --play->bossMusic;
    if (play->bossMusic == 0 && m_engine->sound)
        m_engine->sound->SetMusicPosition(play->savedMusic);
}

void CBoss::Blast(u16 templateId, GameSound effect)
{
    CObjectList* list = m_engine->GetObjectList();
    const CScreen* screen = m_engine->screen;
    auto* emitter = new (m_engine) CExplosionEmitter(
        m_layer, m_engine, Sar(body.x, 8), Sar(body.y, 8),
        screen ? screen->GetExplosionTemplate(templateId) : CByteCursor(), body.halfX, body.halfY);
    if (!emitter)
        return;
    emitter->soundEffect = static_cast<i8>(effect);
    if (list)
        list->AddTail(emitter);
    else
        delete emitter;
}

void CBoss::Draw()
{
    if (!m_started)
        return;
    const i32 x = Sar(body.x, 8), y = Sar(body.y, 8);
    if (CSprite* sprite = m_sprite.sprite)
    {
        m_sprite.Step();
        if (!m_dead && m_shadowFlag)
        {
            const i32 sx = x + m_shadowX, sy = y + m_shadowY;
            // A shadow of the boss's own size lies on its layer; a scaled one below it.
            if (m_shadowScale == 256)
                sprite->DrawRotated(m_layer, sx, sy, 0, 256, CImage::kDrawShadow);
            else
                sprite->DrawRotated(LayerBelow(m_layer), sx, sy, 0, m_shadowScale, CImage::kDrawShadow);
        }
        sprite->Draw(m_layer, x, y, CImage::kDrawNormal);
    }
    if (m_deathTimer == 0)
        return;
    // One death explosion, four frames after the kill.
    if (++m_deathTimer > kDeathTimerLast)
        m_deathTimer = 0;
    if (m_deathTimer == kDeathBlastAt)
        Blast(m_deathExplosion, kSoundExpBig);
}
