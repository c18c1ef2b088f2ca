// The explosion pool: a fixed set of particles that the object list steps
// (after the actors' Update) and draws (after their Draw) every frame, outside
// the actor lists. Trails, puffs and exhaust come from here.
//
// The pool lives in the engine object (explosionPool); its particles live on
// the engine heap from the end of a screen's loading to the screen's end.
#pragma once

#include "engine/ByteStream.h"

class CExplosion;

class CExplosionPool
{
public:
    static constexpr int kCapacity = 128;
    static constexpr int kLowDetailSize = 96;  // when the engine's explosion detail is 0
    // A script that rests on a stop or loops for ever never plays through;
    // such a particle ends after this many draws (about half a minute) so
    // that it cannot hold its slot for good. Explosion pieces end at the same
    // age.
    static constexpr u16 kMaxAge = 1024;

    // Spawn flags.
    static constexpr u8 kOffsetMask = 0x4F;  // selects the start offset
    static constexpr u8 kUnscaled = 0x10;    // never drawn through the rotating path for depth
    static constexpr u8 kDepthShift = 0x20;  // shifted toward the view centre by its height
    static constexpr u8 kTrailFlags = 0x18;  // what the debris of explosion pieces spawn with

    explicit CExplosionPool(CEngine* engine);
    ~CExplosionPool();
    CExplosionPool(const CExplosionPool&) = delete;
    CExplosionPool& operator=(const CExplosionPool&) = delete;

    // Makes the particles: 128, or 96 at explosion detail 0. The size is the
    // number actually made: the first that finds no room ends the filling.
    void Init();
    // Deletes every particle; the pool is empty until the next Init.
    void Clear();
    // A particle from a sprite record (x, y 24.8; angle 8.8). Null when the
    // pool is full, the record is empty (id 0xFFFF) or cut short, or no
    // particle is free; nothing changes then.
    CExplosion* Spawn(CByteCursor record, i32 x, i32 y, i32 angle, int layer, int flags);
    // One frame of movement of every live particle.
    void Update();
    // Advances every live particle's animation and queues it for drawing;
    // a particle whose animation has played through, or that has no
    // animation, is freed instead.
    void Draw();

    u16 Size() const { return m_size; }
    u16 LiveCount() const { return m_live; }
    CExplosion* Particle(int i) const { return i >= 0 && i < m_size ? m_particles[i] : nullptr; }

private:
    void Release(CExplosion* p);
    void DrawParticle(CExplosion* p);

    CEngine* m_engine;
    CExplosion* m_particles[kCapacity] = {};
    u16 m_size = 0;
    u16 m_live = 0;
};

// The engine's pool, for the layers that see the engine as CEngine; each does
// nothing (or gives null) while the engine has no pool.
void ExplosionPoolInit(CEngine* engine);
void ExplosionPoolClear(CEngine* engine);
CExplosion* SpawnExplosion(CEngine* engine, CByteCursor record, i32 x, i32 y, i32 angle, int layer,
                           int flags);
// Steps 2 and 11 of the object list's frame.
void ExplosionPoolStep(CEngine* engine);
void ExplosionPoolDraw(CEngine* engine);
