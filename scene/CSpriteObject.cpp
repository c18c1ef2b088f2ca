/*
 * Wraps an animated sprite as a game object that removes itself once its animation is over. A
 * constructor builds the sprite, either from a record or as a copy. Each frame Update steps the
 * animation and may take the angle from it. When there is no sprite or its animation has ended,
 * the object takes itself off the engine's object list, queues its own deletion and then notifies
 * the listener. Draw turns the 24.8 position into pixels and picks a screen or level draw call,
 * turned and scaled when the kRotated flag is set.
 */
#include "scene/CSpriteObject.h"

#include "engine/CEngine.h"
#include "engine/FixedOps.h"
#include "graphics/CSprite.h"
#include "scene/CObjectList.h"

CSpriteObject::CSpriteObject(CEngine* engine, CByteCursor& record, u8 drawLayer)
    : CGameObject(engine), layer(drawLayer)
{
    m_sprite.Make(engine, record);
}

CSpriteObject::CSpriteObject(CEngine* engine, const CSprite& sprite, u8 drawLayer)
    : CGameObject(engine), layer(drawLayer)
{
    m_sprite.MakeFrom(engine, sprite);
}

CSpriteObject::~CSpriteObject()
{
    // The animated sprite lives exactly as long as the object.
    m_sprite.Free();
}

void CSpriteObject::SetPosition(i32 newX, i32 newY)
{
    x = newX;
    y = newY;
}

CGameObject* CSpriteObject::SetListener(CGameObject* newListener, i32 arg)
{
    (void)arg;
    m_listener = newListener;
    return m_listener;
}

void CSpriteObject::RemoveListener(CGameObject* old)
{
    if (m_listener == old)
        m_listener = nullptr;
}

void CSpriteObject::Update()
{
    const u16 animFlags = m_sprite.Step();
    if (animFlags & ExplosionAnim::kAngle)
        angle = Shl(m_sprite.animation->offset, 8);
    // A missing sprite ends the object on its first update, just as a finished animation does.
    if (m_sprite.sprite && !m_sprite.Ended())
        return;
    if (CObjectList* list = m_engine ? m_engine->GetObjectList() : nullptr)
    {
        // The listener call below still runs on this object after it is queued for deletion.
        list->Remove(this);
        list->DeferDelete(this);
    }
    if (m_listener)
        m_listener->OnControlEvent(this, kEndEvent, 0, 0);
}

void CSpriteObject::Draw()
{
    CSprite* sprite = m_sprite.sprite;
    if (!sprite)
        return;
    const i32 px = Sar(x, 8), py = Sar(y, 8);
    // The turn wraps into 0..255: an angle of 81920 gives 320 & 255 = 64.
    const i32 turn = Sar(angle, 8) & 255;
    if (flags & kRotated)
    {
        if (screenCoords)
            sprite->DrawScreenRotated(layer, px, py, turn, scale, CImage::kDrawNormal);
        else
            sprite->DrawRotated(layer, px, py, turn, scale, CImage::kDrawNormal);
    }
    else if (screenCoords)
        sprite->DrawScreen(layer, px, py, CImage::kDrawNormal);
    else
        sprite->Draw(layer, px, py, CImage::kDrawNormal);
}
