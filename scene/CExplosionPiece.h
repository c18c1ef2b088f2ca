// A piece of an explosion (object type 31): up to three animated sprites at
// one point, and debris parts thrown outward in an even star, each leaving a
// trail of pool particles. The piece ends when its three sprites are done, or
// at its longest life when one of them never ends.
#pragma once

#include "engine/ByteStream.h"
#include "scene/CGameObject.h"

class CSprite;
class CHeapAnimSequencer;

// One debris part of a piece (an element of the piece's array; no virtual
// operations). Movement and trail go on after its sprite has stopped drawing.
struct SExplosionDebris
{
    u8 alive = 1;
    i32 x = 0, y = 0;   // 24.8
    i32 speed = 512;    // 24.8 a frame
    i32 damping = 256;  // speed * damping / 256 each frame
    i16 trailDamping = 0;
    i32 direction = 0;  // 8.16: the angle step is bits 16 to 23
    CByteCursor trail;  // the trail particles' sprite record
    u8 made = 0;        // trail particles made
    u8 trailLength = 3;
    i8 countdown = 0;  // frames to the next trail particle
    u8 trailInterval = 1;
    CSprite* sprite = nullptr;  // with its animation; null when the heap had no room
    CHeapAnimSequencer* animation = nullptr;
};

class CExplosionPiece : public CGameObject
{
public:
    static constexpr i32 kBelowView = 370;  // pixels below the view's top where a piece ends

    // x, y in pixels. A template that is cut short or damaged makes a piece
    // with nothing to show, which ends at its first Draw.
    CExplosionPiece(int layer, CEngine* engine, i32 x, i32 y, CByteCursor templ);
    ~CExplosionPiece() override;

    void Update() override;
    void Draw() override;
    i32 GetType() const override { return kObjectExplosionPiece; }

    i32 X() const { return m_x; }
    i32 Y() const { return m_y; }
    int DebrisCount() const { return m_debris ? m_debrisCount : 0; }
    const SExplosionDebris* Debris(int i) const
    {
        return i >= 0 && i < DebrisCount() ? &m_debris[i] : nullptr;
    }
    // The first, second and third sprite (null when not shown).
    const CSprite* SpriteAt(int i) const { return i >= 0 && i < 3 ? m_sprites[i].sprite : nullptr; }
    bool Done(int i) const { return i >= 0 && i < 3 && m_sprites[i].done; }
    // The serial of the emitter that dropped the piece (0: none), by which the
    // emitter counts its pieces still alive.
    u32 EmitterSerial() const { return m_emitterSerial; }
    void SetEmitterSerial(u32 serial) { m_emitterSerial = serial; }

private:
    struct SSpriteSlot
    {
        CSprite* sprite = nullptr;
        CHeapAnimSequencer* animation = nullptr;
        u8 done = 1;
        u8 active = 0;
    };

    void MakeSprite(SSpriteSlot* slot, bool shown, CByteCursor record);
    void MakeDebris(CByteCursor record);
    void DrawDebris(SExplosionDebris& d);
    void DrawSprite(SSpriteSlot& slot);
    void End();

    CByteCursor m_debrisRecord, m_trailRecord;
    SSpriteSlot m_sprites[3];  // first, second, third
    i32 m_x, m_y;              // pixels
    u8 m_debrisCount = 0;
    SExplosionDebris* m_debris = nullptr;
    u8 m_trailInterval = 0, m_trailLength = 0, m_flags = 0;
    u32 m_debrisSpeed = 0, m_debrisDamping = 0, m_trailDamping = 0;
    u8 m_layer;
    u16 m_draws = 0;  // Draw calls so far
    u32 m_emitterSerial = 0;
};
