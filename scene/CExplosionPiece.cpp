#include "scene/CExplosionPiece.h"

#include "engine/CEngine.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "scene/ExplosionTemplate.h"

#include <new>

namespace
{
// The angle step of an 8.16 direction.
i32 Step(i32 direction)
{
    return Sar(direction, 16) & 255;
}

// A sprite from a record and its animation started, both on the engine heap;
// false (and neither kept) when either finds no room.
bool MakeAnimated(CEngine* engine, CByteCursor record, CSprite** sprite, CHeapAnimSequencer** animation)
{
    *sprite = new (engine) CSprite(engine);
    *animation = new (engine) CHeapAnimSequencer(engine);
    if (!*sprite || !*animation)
    {
        delete *sprite;
        delete *animation;
        *sprite = nullptr;
        *animation = nullptr;
        return false;
    }
    (*sprite)->SetFromRecord(record);
    (*animation)->Start((*sprite)->animTable, (*sprite)->animTableSize);
    return true;
}
}  // namespace

CExplosionPiece::CExplosionPiece(int layer, CEngine* engine, i32 x, i32 y, CByteCursor templ)
    : CGameObject(engine), m_x(x), m_y(y), m_layer(static_cast<u8>(layer))
{
    SExplosionTemplate t;
    if (!ReadExplosionTemplate(templ, &t))
        return;
    m_debrisCount = t.debrisCount;
    m_trailInterval = t.trailInterval;
    m_trailLength = t.trailLength;
    m_flags = t.pieceFlags;
    m_debrisSpeed = t.debrisSpeed;
    m_debrisDamping = t.debrisDamping;
    m_trailDamping = t.trailDamping;
    MakeSprite(&m_sprites[0], m_flags & SExplosionTemplate::kFirstShown, t.first);
    m_debrisRecord = t.debris;
    m_trailRecord = t.trail;
    MakeSprite(&m_sprites[1], m_flags & SExplosionTemplate::kSecondShown, t.second);
    MakeSprite(&m_sprites[2], m_flags & SExplosionTemplate::kThirdShown, t.third);
    if (m_debrisCount > 0)
        MakeDebris(m_debrisRecord);
}

CExplosionPiece::~CExplosionPiece()
{
    for (SSpriteSlot& s : m_sprites)
    {
        delete s.sprite;
        delete s.animation;
    }
    for (int i = 0; i < DebrisCount(); ++i)
    {
        delete m_debris[i].sprite;
        delete m_debris[i].animation;
        m_debris[i].~SExplosionDebris();
    }
    CHeapObject::operator delete(m_debris, m_engine);
}

void CExplosionPiece::MakeSprite(SSpriteSlot* slot, bool shown, CByteCursor record)
{
    if (shown && MakeAnimated(m_engine, record, &slot->sprite, &slot->animation))
    {
        slot->done = 0;
        slot->active = 1;
    }
}

// N parts in an even star from a random start, each turned a little and
// given a little more or less speed at random.
void CExplosionPiece::MakeDebris(CByteCursor record)
{
    void* block = CHeapObject::operator new(sizeof(SExplosionDebris) * m_debrisCount, m_engine);
    if (!block)
        return;
    m_debris = static_cast<SExplosionDebris*>(block);
    const i32 step = Shl(Recip(m_debrisCount), 8);
    const i32 start = static_cast<i32>((m_engine->Random2() & 255) << 16);
    for (int i = 0; i < m_debrisCount; ++i)
    {
        SExplosionDebris& d = *new (&m_debris[i]) SExplosionDebris();
        if (!MakeAnimated(m_engine, record, &d.sprite, &d.animation))
            d.alive = 0;
        d.trail = m_trailRecord;
        const i32 turn = static_cast<i32>(m_engine->Random2() & 31) - 16;
        d.direction = WrapAdd(WrapAdd(start, WrapMul(i, step)), Shl(turn, 16));
        d.x = Shl(m_x, 8);
        d.y = Shl(m_y, 8);
        const i32 boost = static_cast<i32>(m_engine->Random2() & 3) - 2;
        d.speed = WrapAdd(static_cast<i32>(m_debrisSpeed), Shl(boost, 7));
        d.damping = static_cast<i32>(m_debrisDamping);
        d.trailDamping = static_cast<i16>(m_trailDamping);
        d.trailLength = m_trailLength;
        d.trailInterval = m_trailInterval;
        d.made = 0;
    }
}

void CExplosionPiece::Update()
{
    i32 ox = 0, oy = 0;
    m_engine->GetViewOrigin(&ox, &oy);
    if (oy + kBelowView < m_y)
        End();
}

// A script that rests on a stop or loops for ever never ends; such a piece
// ends at its longest life as a pool particle does (drawn 1,023 times), so
// that where the view stands still it cannot live for good.
void CExplosionPiece::Draw()
{
    const bool allDone = m_sprites[0].done && m_sprites[1].done && m_sprites[2].done;
    if (allDone || ++m_draws >= CExplosionPool::kMaxAge)
    {
        End();
        return;
    }
    for (int i = 0; i < DebrisCount(); ++i)
        DrawDebris(m_debris[i]);
    DrawSprite(m_sprites[1]);
    DrawSprite(m_sprites[0]);
    DrawSprite(m_sprites[2]);
}

void CExplosionPiece::DrawDebris(SExplosionDebris& d)
{
    if (d.alive)
    {
        d.sprite->SelectFrame(static_cast<u8>(d.animation->CurrentFrame()));
        d.sprite->Draw(m_layer, Sar(d.x, 8), Sar(d.y, 8), CImage::kDrawNormal);
        if (ExplosionAnim::Ended(*d.animation))
            d.alive = 0;
    }
    const i32 cs = FixCos(Step(d.direction)), sn = FixSin(Step(d.direction));
    d.countdown = static_cast<i8>(d.countdown - 1);
    if (d.countdown < 1)
    {
        d.countdown = static_cast<i8>(d.trailInterval);
        if (d.made < d.trailLength)
        {
            CExplosion* p =
                SpawnExplosion(m_engine, d.trail, d.x, d.y, 0, m_layer, CExplosionPool::kTrailFlags);
            if (p)
            {
                p->vx = static_cast<i16>(Sar(WrapMul(cs, d.speed), 8));
                p->vy = static_cast<i16>(Sar(WrapMul(sn, d.speed), 8));
                p->vz = 0;
                p->z = 0;
                p->damping = d.trailDamping;
            }
            ++d.made;
        }
    }
    d.x = WrapAdd(d.x, Sar(WrapMul(cs, d.speed), 8));
    d.y = WrapAdd(d.y, Sar(WrapMul(sn, d.speed), 8));
    d.speed = Sar(WrapMul(d.damping, d.speed), 8);
}

void CExplosionPiece::DrawSprite(SSpriteSlot& slot)
{
    if (!slot.active)
        return;
    slot.sprite->SelectFrame(static_cast<u8>(slot.animation->CurrentFrame()));
    slot.sprite->Draw(m_layer, m_x, m_y, CImage::kDrawNormal);
    // A sprite without a script is drawn once before it is done, as a
    // one-frame script would be.
    if (ExplosionAnim::Ended(*slot.animation))
    {
        slot.done = 1;
        slot.active = 0;
    }
}

// Debris still flying ends with the piece.
void CExplosionPiece::End()
{
    if (CObjectList* list = m_engine->GetObjectList())
    {
        list->Remove(this);
        list->DeferDelete(this);
    }
}
