// Burst-fire emitters: small invisible actors that fire a burst of shots
// spaced in time. Each fires its first shot when it is made and one more
// every (interval + 1) frames until the burst count is used up, then removes
// itself.
//   CSalvoFollow      (type 32) CShots, each later one re-aimed with its
//                     owner's current shot velocity;
//   CSalvoFollowShot  (type 49) the same with laser-beam segments;
//   CSalvoFixed       (type 51) CShots from a fixed point in a fixed direction.
// The fire point never moves: the owner's later movement changes only the aim.
#pragma once

#include "engine/ByteStream.h"
#include "scene/CGameObject.h"

// The settings an emitter copies from its weapon at the weapon's level.
struct SSalvoSettings
{
    u8 layer = 0;
    i32 interval = 0;              // fire interval of the level
    CGameObject* owner = nullptr;  // asked for the aim; only read while the list holds it
    u32 ownerSerial = 0;           // tells the owner from a later actor at its address
    CByteCursor sprite;            // shot (or beam) sprite record of the level
    u16 explosionId = 0;
    u8 enemy = 0;
    u16 damage = 1;
    u16 burstCount = 1;   // 0 is taken as 1: the first shot only
    u8 beamArgument = 0;  // handed to the beam segments
};

class CSalvo : public CGameObject
{
public:
    void Update() override;

    u16 ShotsLeft() const { return m_shotsLeft; }
    u16 FrameCounter() const { return m_frame; }
    bool Finished() const { return m_finished != 0; }
    i32 DX() const { return m_dx; }
    i32 DY() const { return m_dy; }

protected:
    CSalvo(CEngine* engine, const SSalvoSettings& settings, i32 x, i32 y, i32 dx, i32 dy);
    // Fires one shot of the burst from the fire point with the current aim.
    virtual void FireOne(bool later) = 0;
    // The first shot, at once and silent; called by each class's constructor.
    void Start();
    // The owner's current aim; false when the owner has ended.
    bool Reaim();
    void Sound();

    SSalvoSettings m_settings;
    i32 m_x, m_y;
    i32 m_dx, m_dy;
    u16 m_frame = 0;
    u16 m_shotsLeft;
    u8 m_finished = 0;
};

class CSalvoFollow : public CSalvo
{
public:
    CSalvoFollow(CEngine* engine, const SSalvoSettings& settings, i32 dx, i32 dy, const CBody& source);
    i32 GetType() const override { return kObjectSalvoFollow; }

protected:
    void FireOne(bool later) override;
};

class CSalvoFollowShot : public CSalvo
{
public:
    CSalvoFollowShot(CEngine* engine, const SSalvoSettings& settings, i32 dx, i32 dy, const CBody& source);
    i32 GetType() const override { return kObjectSalvoFollowShot; }
    u8 BeamFrame() const { return m_beamFrame; }

protected:
    void FireOne(bool later) override;

private:
    u8 m_beamFrame = 0;
};

class CSalvoFixed : public CSalvo
{
public:
    CSalvoFixed(CEngine* engine, const SSalvoSettings& settings, i32 x, i32 y, i32 dx, i32 dy);
    i32 GetType() const override { return kObjectSalvoFixed; }

protected:
    void FireOne(bool later) override;
};
