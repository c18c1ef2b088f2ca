/*
 * Places a one-shot animation from a level record and a template and advances it on every draw. It
 * removes itself once the sprite is missing or the animation has played through.
 */
#include "scene/CDepthDecoration.h"

#include "engine/CEngine.h"
#include "engine/FixedOps.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CObjectList.h"
#include "scene/DepthShift.h"

CDepthDecoration::CDepthDecoration(CEngine* engine, CByteCursor record, CByteCursor templ)
    : CGameObject(engine)
{
    // The decoration joins the list before any reading, so one whose sprite finds no room is still
    // on the list and ends at its first draw.
    if (CObjectList* list = engine ? engine->GetObjectList() : nullptr)
        list->AddTail(this);
    record.Skip(1);
    m_layer = CDrawQueue::BoundLayer(ReadU8(record));
    m_x = Shl(ReadU16(record), 8);
    m_y = Shl(ReadU16(record), 8);
    m_z = Shl(ReadU16(templ), 8);
    templ.Skip(2);
    m_sprite.Make(engine, templ);
    m_templateByte = ReadU8(templ);
}

CDepthDecoration::~CDepthDecoration()
{
    m_sprite.Free();
}

void CDepthDecoration::Draw()
{
    const u16 flags = m_sprite.Step();
    if (flags & CAnimSequencer::kFlagVariant)
        m_layer = m_sprite.animation->variant;
    if (!m_sprite.sprite || m_sprite.Ended())
    {
        if (CObjectList* list = m_engine->GetObjectList())
        {
            list->Remove(this);
            list->DeferDelete(this);
        }
        return;
    }
    const i32 px = Sar(m_x, 8), py = Sar(m_y, 8);
    i32 sx = 0, sy = 0;
    // The height moves the drawn point away from the level position; the stored position does not
    // change.
    DepthShift(m_engine, m_z, px, py, &sx, &sy);
    m_sprite.sprite->Draw(m_layer, px + sx, py + sy, CImage::kDrawNormal);
}
