/*
 * Reads a decoration record into a fixed view offset, a body position and an animated sprite. Each
 * frame it draws the sprite at the view origin plus that offset.
 */
#include "scene/CDecoration.h"

#include "engine/CEngine.h"
#include "engine/FixedOps.h"
#include "graphics/CSprite.h"

CDecoration::CDecoration(CEngine* engine, CByteCursor record) : CGameObject(engine)
{
    m_body.owner = this;
    record.Skip(1);
    m_layer = ReadU8(record);
    m_x = ReadS16(record);
    m_y = ReadS16(record);
    // The body holds the same place in 24.8.
    m_body.x = Shl(m_x, 8);
    m_body.y = Shl(m_y, 8);
    m_sprite.Make(engine, record);
    m_flags = ReadU8(record);
    m_slot = ReadU8(record);
}

CDecoration::~CDecoration()
{
    m_sprite.Free();
}

void CDecoration::Draw()
{
    if (!m_sprite.sprite)
        return;
    if (!(m_flags & kStill))
        m_sprite.Step();
    i32 ox = 0, oy = 0;
    if (m_engine)
        m_engine->GetViewOrigin(&ox, &oy);
    m_sprite.sprite->Draw(m_layer, WrapAdd(ox, m_x), WrapAdd(oy, m_y), CImage::kDrawNormal);
}

void CDecoration::SetFrame(int i)
{
    if (m_sprite.sprite)
        m_sprite.sprite->SelectFrame(i);
}

void CDecoration::SetFrameByFraction(i32 f)
{
    // For example, f = 128 with 8 frames selects frame 128 * 8 >> 8 = 4, the middle one.
    if (m_sprite.sprite)
        SetFrame(Sar(WrapMul(f, m_sprite.sprite->FrameCount()), 8));
}
