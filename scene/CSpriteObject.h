// A sprite object (object type 12): an animated sprite at a place, drawn
// turned and scaled or plain, in view or level coordinates, that ends when
// its animation has played through and tells its listener so. No level or
// screen of the game makes one; the menus' sprite actors work this way.
#pragma once

#include "engine/ByteStream.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"

class CSpriteObject : public CGameObject
{
public:
    static constexpr u8 kRotated = 4;    // flags: drawn turned by the angle and scaled
    static constexpr i32 kEndEvent = 2;  // the listener's OnControlEvent kind at the end

    // From a sprite record (the cursor moves past it) or a copy of a sprite;
    // both start the sprite's animation. The object adds itself to no list.
    CSpriteObject(CEngine* engine, CByteCursor& record, u8 layer);
    CSpriteObject(CEngine* engine, const CSprite& sprite, u8 layer);
    ~CSpriteObject() override;

    // x, y in 24.8 (view pixels with the screen flag, else level pixels).
    virtual void SetPosition(i32 newX, i32 newY);
    // Keeps the listener told of the end; returns it.
    CGameObject* SetListener(CGameObject* newListener, i32 arg) override;
    void RemoveListener(CGameObject* old) override;
    // Plays the animation (its angle sets the angle); at its end the object
    // ends and calls the listener's OnControlEvent(this, 2, 0, 0).
    void Update() override;
    void Draw() override;
    i32 GetType() const override { return kObjectSpriteObject; }

    const CSprite* Sprite() const { return m_sprite.sprite; }
    CGameObject* Listener() const { return m_listener; }

    u8 flags = 0;
    i32 scale = 256;
    i32 x = 0, y = 0;  // 24.8
    i32 angle = 0;     // 8.8 of the 256-step turn
    u8 layer;
    u8 screenCoords = 0;

private:
    SAnimatedSprite m_sprite;
    CGameObject* m_listener = nullptr;
};
