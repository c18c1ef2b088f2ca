// An explosion emitter (object type 42): made by an actor that is hit or
// destroyed, it drops an explosion piece at a random point around its centre
// every interval frames until its lifetime runs out.
#pragma once

#include "engine/ByteStream.h"
#include "scene/CGameObject.h"

class CExplosionEmitter : public CGameObject
{
public:
    // At most this many of an emitter's pieces are alive at once; while they
    // are, a piece that falls due is not dropped (no draws, no sound). A piece
    // lives as long as its sprites play, some tens of frames, at most its
    // longest life (about half a minute); where the view stands still, an
    // emitter that never ends could otherwise keep adding pieces until the
    // heap is full.
    static constexpr int kMaxLivePieces = 32;

    // x, y: the centre in pixels; templ: the explosion template's record. The
    // spread given here is used when the template asks for the creator's.
    // A damaged template drops no piece: the emitter ends at its first Update.
    CExplosionEmitter(int layer, CEngine* engine, i32 x, i32 y, CByteCursor templ, i32 spreadX, i32 spreadY);

    void Update() override;
    i32 GetType() const override { return kObjectExplosionEmitter; }

    i32 SpreadX() const { return m_spreadX; }
    i32 SpreadY() const { return m_spreadY; }
    i16 Timer() const { return m_timer; }
    u32 Lifetime() const { return m_lifetime; }
    // Its pieces on the object list's active list.
    int LivePieces() const;

    // The sound effect (a GameSound) played with every piece, -1 for none;
    // the creator may set it.
    i8 soundEffect = -1;

private:
    void DropPiece();
    void End();

    CByteCursor m_template;
    bool m_valid = false;
    i32 m_spreadX = 0, m_spreadY = 0;
    u32 m_keptWord = 0;
    i16 m_interval = 0;
    u8 m_useCreatorSpread = 0;
    u32 m_lifetime = 0;
    i16 m_timer = 0;
    u8 m_layer;
    i32 m_x, m_y;
};
