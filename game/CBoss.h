// A boss (object type 28): a large enemy placed by a level record of type 28.
// It carries gun turrets (CBossPart) in numbered groups, made from its
// "bossy.dat" record: the parts of one group are open at a time, the next
// group opens when one is cleared, and the body itself can be hurt only once
// every part is destroyed. A boss follows a path that climbs with the view,
// may play the boss tune while it lives, may flee after a time, and when
// destroyed pays score and a long kill chain, starts a lightning flash and,
// without a flee time, ends the level.
//
// Level record (from record offset 6): u8 not read, u8 layer (0..8) of the
// boss and its parts, i16 x, i16 y (world pixels, the path's start). Template
// (from template offset 8; offsets below count from the template's first
// byte): 8 u32 speed (24.8 a frame, held at kMaxSpeed); 12 u16 boss record
// id; 14 u16 trajectory id; 16 u16 flee time (frames after waking; 0 never
// flees and ends the level when destroyed); 18 i16 activation distance
// (pixels); 20 u16 score; 22 i16 shadow x; 24 i16 shadow y (pixels); 26 u8
// shadow flag; 27 u8 wreck layer; 28 i16 shadow scale (256 = 1.0); 30 u8
// music flag; 31 u8 contact flag (the boxes also hurt the player); 32 u8
// scroll flag (the boss climbs 160/256 pixel a frame with the view); 33 3
// bytes not read. Boss record ("bossy.dat"): u8 part count P, 3 bytes, P part
// records (see CBossPart.h), sprite record (boss), sprite record (wreck), u16
// hit explosion id, u16 death explosion id, i16 hit points (also the kill
// weight), 2 bytes.
#pragma once

#include "audio/GameSound.h"
#include "engine/ByteStream.h"
#include "game/GroundRules.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"
#include "scene/CTurnRate.h"

class CBossPart;
class CSprite;
class CTrajectory;

class CBoss : public CGameObject
{
public:
    static constexpr i32 kScrollStep = 160;            // the view's climb a frame (24.8)
    static constexpr i32 kWaypointTolerance = 0x1900;  // 25 pixels, 24.8, inclusive
    static constexpr i32 kLeaveMargin = 400;           // pixels below the view's top
    static constexpr i32 kEndFrames = 240;             // the level's end after a kill by a shot
    static constexpr int kRammedEndCode = 256;         // RequestEnd after a kill by ramming
    static constexpr u16 kDeathTimerLast = 110;        // the death timer runs 1..110
    static constexpr u16 kDeathBlastAt = 5;            // the frame of the death explosion
    static constexpr int kBossTunePosition = 34;       // the boss tune's place in the module
    static constexpr int kChainKills = 10;             // a boss counts ten kills in the chain

    // record: the level record from offset 6; templ: the template from offset
    // 8. Appends itself, then its parts, to the current level's object list.
    CBoss(CEngine* engine, CByteCursor record, CByteCursor templ);
    // Frees the path, the sprite and the part array; the parts belong to the
    // object list.
    ~CBoss() override;

    void Update() override;
    void Draw() override;
    // Only while started and alive: a player shot, or the player's ship
    // ramming while it does not blink.
    void OnCollide(const CHitBox* other) override;
    i32 GetType() const override { return kObjectBoss; }
    CBody* GetBody() override { return &body; }
    // A homing missile weighs a boss by its hit points while it is awake and
    // alive.
    i32 GetTargetPriority() const override { return m_started && !m_dead ? m_hitPoints : 0; }

    // A part tells its boss it has been destroyed.
    void OnPartDestroyed(CBossPart* part);
    // Places the boss at waypoint `index` with its heading towards the next.
    void StartAtWaypoint(int index, bool advance);
    // A hit of `damage` (a shot, or ramming when `rammed`): a hit flash and
    // explosion; only once every part is destroyed does it hurt.
    void TakeHit(u16 damage, bool rammed);

    bool Started() const { return m_started != 0; }
    bool Dead() const { return m_dead != 0; }
    // Every part made is destroyed: the body can be hurt.
    bool Vulnerable() const { return m_destroyedParts >= m_partCount; }
    // The boss is dead and its wreck shows (its parts' bases are not drawn).
    bool WreckShown() const;
    u8 Layer() const { return m_layer; }
    u8 WreckLayer() const { return m_wreckLayer; }
    bool ShadowFlag() const { return m_shadowFlag != 0; }
    bool ContactFlag() const { return m_contactFlag != 0; }
    i16 ShadowX() const { return m_shadowX; }
    i16 ShadowY() const { return m_shadowY; }
    i16 ShadowScale() const { return m_shadowScale; }
    i16 HitPoints() const { return m_hitPoints; }
    i16 KillWeight() const { return m_killWeight; }
    u16 Score() const { return m_score; }
    u32 Speed() const { return m_speed; }
    u32 FleeTime() const { return m_fleeTime; }
    u32 Frames() const { return m_frames; }
    u16 DeathTimer() const { return m_deathTimer; }
    u16 HitExplosion() const { return m_hitExplosion; }
    u16 DeathExplosion() const { return m_deathExplosion; }
    // Parts the record names, and parts made (a part the heap had no room
    // for is not counted); the array has an entry for each named part,
    // null for those not made.
    u8 RecordPartCount() const { return m_recordParts; }
    u8 PartCount() const { return m_partCount; }
    u8 DestroyedParts() const { return m_destroyedParts; }
    CBossPart* Part(int i) const { return m_parts && i >= 0 && i < m_recordParts ? m_parts[i] : nullptr; }
    int CurrentGroup() const { return m_currentGroup; }
    int GroupCount() const { return m_groupCount; }
    // Parts of group g made and not destroyed.
    int GroupLeft(int g) const;
    const SWaypoint& Waypoint() const { return m_waypoint; }
    const CTrajectory* Trajectory() const { return m_trajectory; }
    const CSprite* Sprite() const { return m_sprite.sprite; }
    bool HoldsMusic() const { return m_musicHeld != 0; }

    CBody body;  // heading in auxC
    CHitBox box;

private:
    void ReadTemplate(CByteCursor& c, u16* bossId, u16* trajectoryId);
    void MakeParts(CByteCursor& c);
    void ReadBody(CByteCursor& c);
    void Start();
    void Climb();
    void RegisterBox();
    void Flee(i32 viewTop);
    bool OutsideToTheSide() const;
    void FollowPath();
    void OpenGroup(int group);
    void OpenNextGroups();
    void LeaveWithParts();
    void Die(bool rammed);
    void EndLevel(bool rammed);
    void TakeMusic();
    void ReleaseMusic();
    void Blast(u16 templateId, GameSound effect);

    SWaypoint m_waypoint;  // 24.8
    i32 m_pathShiftY = 0;  // 24.8: how far the path has climbed with the view
    CTurnRate m_turn;
    SAnimatedSprite m_sprite;
    CTrajectory* m_trajectory = nullptr;
    u32 m_speed = 0;
    i16 m_activation = 0;
    u32 m_frames = 0;
    u32 m_fleeTime = 0;
    u16 m_hitExplosion = 0, m_deathExplosion = 0;
    CByteCursor m_wreckRecord;
    int m_currentGroup = 0;
    int m_groupCount = 0;  // highest group + 1 (up to 256)
    u8 m_recordParts = 0;
    u8 m_partCount = 0;
    u8 m_destroyedParts = 0;
    u8 m_started = 0;
    u8 m_dead = 0;
    u8 m_layer = 0;
    u8 m_wreckLayer = 0;
    u8 m_shadowFlag = 0;
    u8 m_musicFlag = 0;
    u8 m_contactFlag = 0;
    u8 m_scrollFlag = 0;
    u8 m_musicHeld = 0;  // this boss counts in the boss-music counter
    i16 m_shadowX = 0, m_shadowY = 0;
    i16 m_shadowScale = 256;
    i16 m_hitPoints = 0, m_killWeight = 0;
    u16 m_score = 0;
    u16 m_deathTimer = 0;
    CBossPart** m_parts = nullptr;  // engine heap, one entry a named part
};
