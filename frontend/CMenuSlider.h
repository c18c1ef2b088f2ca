// The slider (record type 55): an application value of 0 to 255 (a volume)
// shown as one frame of a sprite, changed by dragging it with the pointer.
// Keys change the bound value through the key slots (the navigator's value
// commands); the slider itself only steps the frame it shows. The frame
// follows the bound value every frame it is drawn.
//
// Record (little-endian, read when made): 1 byte not read, u8 draw layer,
// i16 x, i16 y (pixels), the common control record, u8 slider flags (bit 0
// horizontal, bit 1 the value is the frame number), 3 bytes not read, then a
// sprite record (CSprite::SetFromRecord).
#pragma once

#include "engine/CEventListener.h"
#include "frontend/CMenuControl.h"

class CSprite;

class CMenuSlider : public CMenuControl, public CEventListener
{
public:
    static constexpr u8 kHorizontal = 1;
    static constexpr u8 kDirectFrame = 2;
    static constexpr i32 kMaxValue = 255;

    // Reads the whole record; the level current now is its page. A sprite
    // the heap has no room for (or a record too short for one, or one whose
    // frame set has no frames) leaves the slider without a picture: it
    // neither draws nor is hit.
    CMenuSlider(CEngine* engine, CByteCursor body);
    // Takes itself off its page's input children.
    ~CMenuSlider() override;

    // The record was read when the slider was made: only the host is kept.
    CByteCursor Load(CByteCursor c, CMenuControlHost* host) override;
    u32 HandleKey(u32 key, SMenuRequest* request) override;
    bool HitTest(i32 px, i32 py) override;
    void Draw() override;
    i32 GetType() const override { return kObjectMenuSlider; }
    CEventListener* AsEventListener() override { return this; }

    // Pointer presses and drags (keys 21, 22) start a drag on the slider;
    // releasing the press (21) ends it anywhere.
    void OnDown(int key, int px, int py, int player) override;
    void OnUp(int key, int px, int py, int player) override;

    CLevelBase* Page() const { return m_page; }
    CSprite* Sprite() const { return m_sprite; }
    u8 SliderFlags() const { return m_sliderFlags; }
    i32 X() const { return m_x; }
    i32 Y() const { return m_y; }
    u8 Layer() const { return m_layer; }
    u32 ShownFrame() const { return m_shownFrame; }
    bool Dragging() const { return m_dragging != 0; }

    u8 screenCoords = 1;
    u8 visible = 1;

protected:
    void ShowBoundValue(CImage* image, i32 v) override;

private:
    int FrameCount() const;
    // The value the pointer's place along the sprite gives, 0..255.
    i32 DragValue() const;

    CLevelBase* m_page;
    CSprite* m_sprite = nullptr;  // owned
    u8 m_sliderFlags = 0;
    i32 m_x = 0, m_y = 0;  // 24.8
    u8 m_layer = 0;
    u32 m_shownFrame = 0;
    u8 m_dragging = 0;
};
