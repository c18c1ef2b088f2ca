/*
 * Reads an explosion template once. On each Update it counts down a timer and, when the timer
 * reaches zero, drops a piece at a random point around its centre. It ends itself when its
 * lifetime runs out or the template was bad. Each piece carries the emitter's serial, so the
 * emitter can count its own pieces on the active list.
 */
#include "scene/CExplosionEmitter.h"

#include "audio/GameSound.h"
#include "engine/CEngine.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "scene/CExplosionPiece.h"
#include "scene/CObjectList.h"
#include "scene/ExplosionTemplate.h"

namespace
{
constexpr u32 kSoundPriority = 2;
constexpr u32 kSoundPitchMask = 127;
}  // namespace

CExplosionEmitter::CExplosionEmitter(int layer, CEngine* engine, i32 x, i32 y, CByteCursor templ, i32 spreadX,
                                     i32 spreadY)
    : CGameObject(engine), m_template(templ), m_layer(static_cast<u8>(layer)), m_x(x), m_y(y)
{
    SExplosionTemplate t;
    m_valid = ReadExplosionTemplate(templ, &t);
    if (!m_valid)
        return;
    m_useCreatorSpread = t.useCreatorSpread;
    m_spreadX = m_useCreatorSpread ? spreadX : static_cast<i32>(t.spreadX);
    m_spreadY = m_useCreatorSpread ? spreadY : static_cast<i32>(t.spreadY);
    m_keptWord = t.keptWord;
    m_interval = static_cast<i16>(t.interval);
    m_lifetime = t.lifetime;
}

void CExplosionEmitter::Update()
{
    if (!m_valid)
    {
        End();
        return;
    }
    if (m_timer == 0)
    {
        // With interval 3, a drop happens here on frames 1, 4, 7 and so on. Interval 0 drops every
        // frame. A negative interval stops the decrement below, so nothing drops after the first
        // piece.
        m_timer = m_interval;
        if (LivePieces() < kMaxLivePieces)
            DropPiece();
    }
    if (m_timer > 0)
        --m_timer;
    // A lifetime of 0 never ends the emitter this way. A lifetime of 5 ends it on the fifth
    // Update, after that frame's drop.
    if (m_lifetime > 0 && --m_lifetime == 0)
        End();
}

// Three draws of the second random stream, in this order: the angle, then the
// distances along x and y.
void CExplosionEmitter::DropPiece()
{
    const i32 a = static_cast<i32>(m_engine->Random2() & 255);
    const i32 rx = WrapMul(static_cast<i32>(m_engine->Random2() & 255), m_spreadX);
    const i32 ry = WrapMul(static_cast<i32>(m_engine->Random2() & 255), m_spreadY);
    const i32 dx = Sar(WrapMul(FixCos(a), rx), 16);
    const i32 dy = Sar(WrapMul(FixSin(a), ry), 16);
    // The sound plays before the piece is allocated, so it sounds even when the heap has no room.
    if (soundEffect >= 0)
        PlayGameSound(m_engine, static_cast<GameSound>(soundEffect), kSoundPriority, kSoundPitchMask);
    auto* piece =
        new (m_engine) CExplosionPiece(m_layer, m_engine, WrapAdd(m_x, dx), WrapAdd(m_y, dy), m_template);
    if (!piece)
        return;
    piece->SetEmitterSerial(Serial());
    if (CObjectList* list = m_engine->GetObjectList())
        list->AddTail(piece);
    else
        delete piece;
}

int CExplosionEmitter::LivePieces() const
{
    const CObjectList* list = m_engine->GetObjectList();
    int n = 0;
    for (const CGameObject* o = list ? list->Head() : nullptr; o; o = o->Next())
        if (o->GetType() == kObjectExplosionPiece &&
            static_cast<const CExplosionPiece*>(o)->EmitterSerial() == Serial())
            ++n;
    return n;
}

void CExplosionEmitter::End()
{
    if (CObjectList* list = m_engine->GetObjectList())
    {
        list->Remove(this);
        list->DeferDelete(this);
    }
}
