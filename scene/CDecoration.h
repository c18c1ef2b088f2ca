// A decoration (answers object type 43): a sprite at a place fixed in the
// view, animated unless its record says not, whose frame its owner may also
// pick. No level or screen of the game makes one.
#pragma once

#include "engine/ByteStream.h"
#include "scene/AnimatedSprite.h"
#include "scene/CGameObject.h"

class CDecoration : public CGameObject
{
public:
    static constexpr u8 kStill = 1;  // record flags: the animation does not play

    // record from its type byte: draw layer at byte 1, x and y i16 at 2 and 4
    // (pixels from the view origin), a sprite record at 6, then a flags byte
    // and a slot index byte.
    CDecoration(CEngine* engine, CByteCursor record);
    ~CDecoration() override;

    void Draw() override;
    i32 GetType() const override { return kObjectMenuSprite; }

    void SetFrame(int i);
    // f is a fraction of the frame count in 1/256.
    void SetFrameByFraction(i32 f);

    const CSprite* Sprite() const { return m_sprite.sprite; }
    const CBody& Body() const { return m_body; }
    u8 Layer() const { return m_layer; }
    u8 RecordFlags() const { return m_flags; }
    u8 Slot() const { return m_slot; }

private:
    CBody m_body;
    SAnimatedSprite m_sprite;
    u8 m_layer = 0;
    i32 m_x = 0, m_y = 0;  // pixels
    u8 m_flags = 0;
    u8 m_slot = 0;
};
