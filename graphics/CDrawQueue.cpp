#include "graphics/CDrawQueue.h"

#include "graphics/CSprite.h"
#include "graphics/EngineAccess.h"

static_assert(8 * 256 + 100 == CDrawQueue::kTotalEntries, "layer capacities fill the block");
static_assert(CDrawQueue::kOverlayLayer == CDrawQueue::kLayerCount - 1, "the overlay layer is the topmost");

CDrawQueue::CDrawQueue(CEngine* engine) : m_engine(engine)
{
    u16 start = 0;
    for (int i = 0; i < kLayerCount; ++i)
    {
        m_layerStart[i] = start;
        start = static_cast<u16>(start + kCapacity[i]);
    }
}

// An entry keeps the low 16 bits of its world position; the camera is taken
// to the same 16 bits, so what lies within 32767 pixels of the view is drawn
// where it is however far down the level (or out from the start) both are.
i32 CDrawQueue::ViewOffset(i16 world, i32 camera)
{
    return static_cast<i16>(static_cast<u16>(static_cast<u16>(world) - static_cast<u16>(camera)));
}

bool CDrawQueue::Append(CSprite* sprite, int layer, i32 x, i32 y, i32 angle, i32 scale, u8 flags)
{
    DrawQueueEntry& e = m_block[m_layerStart[layer] + m_counts[layer]++];
    e.image = sprite;
    e.x = static_cast<i16>(x);
    e.y = static_cast<i16>(y);
    e.scale = static_cast<u16>(scale);
    e.angle = static_cast<u8>(angle);
    e.flags = flags;
    return true;
}

u32 CDrawQueue::Add(CSprite* sprite, int layer, i32 x, i32 y, i32 angle, i32 scale, int drawMode)
{
    // Nothing on a layer that does not exist is ever drawn: a shot there must
    // leave the view, not live on as if it were seen.
    if (!ValidLayer(layer))
        return 0;
    if (!sprite || (!sprite->hidden && !sprite->pixels))
        return 1;
    if (m_counts[layer] >= kCapacity[layer])
        return 1;
    if (!sprite->IsOnScreen(x, y))
        return 0;
    if (sprite->hidden)
        return 1;
    Append(sprite, layer, x, y, angle, scale, static_cast<u8>(drawMode & 0x7F));
    return 1;
}

u32 CDrawQueue::AddScreen(CSprite* sprite, int layer, i32 x, i32 y, int drawMode)
{
    return AddScreenScaled(sprite, layer, x, y, 0, 256, drawMode);
}

u32 CDrawQueue::AddScreenScaled(CSprite* sprite, int layer, i32 x, i32 y, i32 angle, i32 scale, int drawMode)
{
    if (!ValidLayer(layer))
        return 0;
    if (!sprite || sprite->hidden || !sprite->pixels)
        return 1;
    if (m_counts[layer] >= kCapacity[layer])
        return 1;
    Append(sprite, layer, x, y, angle, scale, static_cast<u8>(drawMode | kScreenFlag));
    return 1;
}

void CDrawQueue::ClearLayer(int i)
{
    if (ValidLayer(i))
        m_counts[i] = 0;
}

void CDrawQueue::ClearLayers(u32 mask)
{
    ClearLayers(mask, EngineSuspended(m_engine));
}

void CDrawQueue::ClearLayers(u32 mask, bool suspended)
{
    if (suspended)
        mask = 1u << kOverlayLayer;
    for (int i = 0; i < kLayerCount; ++i)
        if (mask & (1u << i))
            m_counts[i] = 0;
}

void CDrawQueue::DrawLayer(int i)
{
    i32 cx, cy;
    ViewOriginOf(m_engine, &cx, &cy);
    DrawLayer(i, DrawTargetOf(m_engine), cx, cy);
}

void CDrawQueue::DrawLayer(int i, const SDrawTarget& target, i32 cameraX, i32 cameraY)
{
    if (!ValidLayer(i))
        return;
    const DrawQueueEntry* e = &m_block[m_layerStart[i]];
    for (int k = 0; k < m_counts[i]; ++k, ++e)
    {
        const bool screen = e->flags & kScreenFlag;
        const i32 x = screen ? e->x : ViewOffset(e->x, cameraX);
        const i32 y = screen ? e->y : ViewOffset(e->y, cameraY);
        e->image->DrawTo(target, x, y, e->angle, e->scale, e->flags & 0x7F);
    }
}
