/*
 * Keeps a fixed array of reusable particles on the engine heap. Init fills it, Spawn hands out the
 * first free particle and places it with a turned start offset, Update moves every live particle
 * and damps its speed, and Draw advances the animations and frees the particles that have ended or
 * aged out. m_live counts the particles handed out, so every Spawn that succeeds and every Release
 * must stay paired; Clear deletes every particle and zeroes both counts.
 */
#include "scene/CExplosionPool.h"

#include "scene/DepthShift.h"

#include "engine/CEngine.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/CSprite.h"
#include "scene/CExplosion.h"

namespace
{
constexpr u16 kEmptyRecord = 0xFFFF;
constexpr i32 kStopSpeed = 64;  // a speed below 1/4 pixel a frame stops
constexpr u8 kNoFrame = 255;

// The start offset in pixels by the spawn flags' offset bits.
void StartOffset(int flags, i32* ox, i32* oy)
{
    struct SOffset
    {
        u8 key;
        i16 x, y;
    };
    // The key is the flags masked by kOffsetMask, matched exactly; kTrailFlags (0x18) masks to
    // 0x08, which matches no key, so debris trails start at (0, 0).
    static constexpr SOffset kOffsets[] = {{1, -6, 0}, {2, 6, 0}, {4, 0, 8},
                                           {5, -4, 6}, {6, 4, 6}, {64, 0, 4}};
    *ox = *oy = 0;
    for (const SOffset& o : kOffsets)
        if ((flags & CExplosionPool::kOffsetMask) == o.key)
        {
            *ox = o.x;
            *oy = o.y;
        }
}

// v * damping / 256 in 16 bits; below the stop speed it is 0.
i16 Damp(i16 v, i16 damping)
{
    // The product is taken in int before the shift, so it does not overflow 16 bits: v 1000 with
    // damping 200 gives 781 and is kept, while v 70 gives 54, which is below kStopSpeed, so 0.
    const i16 slowed = static_cast<i16>(Sar(v * damping, 8));
    return (slowed < 0 ? -slowed : slowed) < kStopSpeed ? 0 : slowed;
}
}  // namespace

CExplosionPool::CExplosionPool(CEngine* engine) : m_engine(engine) {}

CExplosionPool::~CExplosionPool()
{
    Clear();
}

void CExplosionPool::Init()
{
    // Clearing first lets Init run again without leaking the earlier particles.
    Clear();
    const int wanted = m_engine && m_engine->explosionDetail == 0 ? kLowDetailSize : kCapacity;
    while (m_size < wanted)
    {
        CExplosion* p = CExplosion::Create(m_engine);
        if (!p)
            break;
        m_particles[m_size++] = p;
    }
}

void CExplosionPool::Clear()
{
    for (int i = 0; i < m_size; ++i)
    {
        delete m_particles[i];
        m_particles[i] = nullptr;
    }
    m_size = 0;
    m_live = 0;
}

CExplosion* CExplosionPool::Spawn(CByteCursor record, i32 x, i32 y, i32 angle, int layer, int flags)
{
    // The count check also refuses every spawn while the pool is empty (size 0).
    if (m_live >= m_size || !record.Has(2) || LoadU16(record.pos) == kEmptyRecord)
        return nullptr;
    CExplosion* p = nullptr;
    for (int i = 0; i < m_size && !p; ++i)
        if (m_particles[i]->isFree)
            p = m_particles[i];
    if (!p)
        return nullptr;
    p->flags = static_cast<u8>(flags);
    p->isFree = 0;
    p->frame = kNoFrame;
    p->age = 0;
    ++m_live;
    p->x = p->y = p->z = 0;
    p->vx = p->vy = p->vz = 0;
    p->damping = 0;
    p->spin = p->spinRate = 0;
    p->unscaled = 0;
    if (!p->sprite->SetFromRecord(record))
    {
        // Release undoes the ++m_live above, so a record that fails leaves the count as it was.
        Release(p);
        return nullptr;
    }
    p->animation->Start(p->sprite->animTable, p->sprite->animTableSize);
    p->layer = static_cast<u8>(layer);
    if (flags & kUnscaled)
        p->unscaled = 1;

    // Not a rotation: the sine term of y takes the x offset with the same sign.
    i32 ox, oy;
    StartOffset(flags, &ox, &oy);
    // Only the whole turns of the 8.8 angle count: angle 0x0300 gives turns 3, spin 768 and the
    // table index (-3) & 255 = 253.
    const i32 turns = Sar(angle, 8);
    p->spin = static_cast<i16>(Shl(turns, 8));
    const i32 b = WrapNeg(turns) & 255;
    const i32 sn = FixSin(b), cs = FixCos(b);
    p->x = WrapAdd(x, cs * ox + sn * oy);
    p->y = WrapAdd(y, cs * oy + sn * ox);
    return p;
}

void CExplosionPool::Release(CExplosion* p)
{
    p->isFree = 1;
    p->frame = kNoFrame;
    --m_live;
}

void CExplosionPool::Update()
{
    for (int i = 0; i < m_size; ++i)
    {
        CExplosion* p = m_particles[i];
        if (p->isFree)
            continue;
        // Position moves by the old speed before damping, so the speed set at spawn is used in
        // full for the first frame.
        p->z = WrapAdd(p->z, p->vz);
        p->y = WrapAdd(p->y, p->vy);
        p->x = WrapAdd(p->x, p->vx);
        p->vx = Damp(p->vx, p->damping);
        p->vy = Damp(p->vy, p->damping);
        p->spin = static_cast<i16>(p->spin + p->spinRate);
    }
}

void CExplosionPool::Draw()
{
    for (int i = 0; i < m_size; ++i)
        if (!m_particles[i]->isFree)
            DrawParticle(m_particles[i]);
}

void CExplosionPool::DrawParticle(CExplosion* p)
{
    CHeapAnimSequencer& anim = *p->animation;
    CSprite& sprite = *p->sprite;
    p->frame = static_cast<u8>(anim.CurrentFrame());
    sprite.SelectFrame(p->frame);
    // The blend is copied once and the flag cleared, so a later value reaches the sprite only when
    // the sequencer raises the flag again.
    if (anim.flags & CAnimSequencer::kFlagBlendNew)
    {
        sprite.blend = anim.blendValue;
        anim.flags &= ~CAnimSequencer::kFlagBlendNew;
    }
    // A particle whose animation has ended (one without a script at its
    // first draw) or that reached its longest life gives up its slot.
    if (ExplosionAnim::Ended(anim) || ++p->age >= kMaxAge)
    {
        // Age rises only while the animation has not ended, because of the short-circuit; from
        // here on Spawn may hand the slot out again.
        Release(p);
        return;
    }
    if (anim.flags & ExplosionAnim::kHidden)
        return;
    if (anim.flags & ExplosionAnim::kAngle)
        p->spin = static_cast<i16>(Shl(anim.offset, 8));
    const i32 px = Sar(p->x, 8), py = Sar(p->y, 8);
    i32 sx = 0, sy = 0;
    if (p->z != 0 && (p->flags & kDepthShift))
        ::DepthShift(m_engine, p->z, px, py, &sx, &sy);
    // Depth is 7/4 of the height's whole pixels: z 1024 (4 pixels) gives 7. Any non-zero depth
    // sends a particle that is not unscaled through the rotating path, even at spin 0.
    const i32 depth = Sar(Sar(p->z, 8) * 7, 2);
    if (p->spin != 0 || (!p->unscaled && depth != 0))
        sprite.DrawRotated(p->layer, px + sx, py + sy, static_cast<u16>(p->spin) >> 8, 256,
                           CImage::kDrawNormal);
    else
        sprite.Draw(p->layer, px + sx, py + sy, CImage::kDrawNormal);
}

void ExplosionPoolInit(CEngine* engine)
{
    if (engine && engine->explosionPool)
        engine->explosionPool->Init();
}

void ExplosionPoolClear(CEngine* engine)
{
    if (engine && engine->explosionPool)
        engine->explosionPool->Clear();
}

CExplosion* SpawnExplosion(CEngine* engine, CByteCursor record, i32 x, i32 y, i32 angle, int layer, int flags)
{
    if (!engine || !engine->explosionPool)
        return nullptr;
    return engine->explosionPool->Spawn(record, x, y, angle, layer, flags);
}

void ExplosionPoolStep(CEngine* engine)
{
    if (engine && engine->explosionPool)
        engine->explosionPool->Update();
}

void ExplosionPoolDraw(CEngine* engine)
{
    if (engine && engine->explosionPool)
        engine->explosionPool->Draw();
}
