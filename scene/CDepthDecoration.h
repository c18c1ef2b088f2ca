// A depth decoration (object type 88): an animation played once at a height
// toward the viewer, placed by a level record. It ends with its animation.
#pragma once

#include "engine/ByteStream.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"

class CDepthDecoration : public CGameObject
{
public:
    // record: the level record from its type byte (layer u8, above 8 taken
    // as 7; x u16, y u16 in pixels); templ: z u16, 2 bytes not read, a sprite
    // record, one byte kept. Adds itself to the end of the current level's
    // active list.
    CDepthDecoration(CEngine* engine, CByteCursor record, CByteCursor templ);
    ~CDepthDecoration() override;

    // Plays the animation; the animation's variant (bit 5 of its flags) sets
    // the draw layer. Ends, drawing nothing, when the animation has played
    // through; else queues the sprite at its position shifted for its height.
    void Draw() override;
    i32 GetType() const override { return kObjectDepthDecoration; }

    const CSprite* Sprite() const { return m_sprite.sprite; }
    u8 Layer() const { return m_layer; }
    i32 X() const { return m_x; }
    i32 Y() const { return m_y; }
    i32 Z() const { return m_z; }
    u8 TemplateByte() const { return m_templateByte; }

private:
    SAnimatedSprite m_sprite;
    u8 m_templateByte = 0;
    u8 m_layer = 0;
    i32 m_x = 0, m_y = 0, m_z = 0;  // 24.8
};
