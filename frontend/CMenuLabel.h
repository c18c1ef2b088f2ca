// The text label (record type 35): a localised string shown in a text box at
// a fixed point of a menu page, tinted by the control's state, and able to
// slide in along a trajectory when the page is entered. Most menu entries
// are labels, since a label carries the key slots of every control.
//
// Record (little-endian): 1 byte not read, u8 draw layer, i16 x, i16 y
// (pixels), the common control record, u16 trajectory id (0xBADA none), u16
// animation delay (frames), u16 text flags (bits 0-1 alignment, bit 3
// animate, bit 4 render again every frame), u16 font id, 4 bytes not read,
// u16 blend mode (low byte), 2 bytes not read, u16 string id.
#pragma once

#include "frontend/CMenuControl.h"
#include "scene/CTextBox.h"

class CLocStrings;
class CTrajectory;

class CMenuLabel : public CMenuControl, public CTextBox
{
public:
    using CMenuControl::operator new;
    using CMenuControl::operator delete;

    static constexpr u16 kAlignMask = 3;
    static constexpr u16 kAnimate = 8;
    static constexpr u16 kRenderEveryFrame = 16;
    static constexpr i32 kWindowFrames = 200;

    explicit CMenuLabel(CEngine* engine);
    ~CMenuLabel() override;

    CByteCursor Load(CByteCursor c, CMenuControlHost* host) override;
    void ApplyState(CImage* image, i32 unused) override;
    bool HitTest(i32 px, i32 py) override;
    void OnPageEnter() override;
    void OnPageLeave() override;
    void Draw() override;
    i32 GetType() const override { return kObjectMenuLabel; }
    CBody* GetBody() override { return this; }

    // Renders text at the current position with the label's alignment,
    // keeping the blend mode; nothing for null.
    void SetLabelText(const char* text);
    CTextBox* GetTextBox() { return this; }
    // Frames the label stays hidden (the hiscore table's rows appear in turn).
    void SetAppearanceDelay(u16 frames) { m_appearDelay = frames; }
    // Where the strings come from (the screen's when not set).
    void SetStrings(const CLocStrings* strings) { m_strings = strings; }

    bool Animates() const { return m_animate != 0; }
    CTrajectory* Trajectory() const { return m_trajectory; }
    u16 AnimationDelay() const { return m_animDelay; }
    i16 AnimationFrame() const { return m_animFrame; }
    i32 BaseX() const { return m_baseX; }
    i32 BaseY() const { return m_baseY; }
    i32 StartX() const { return m_startX; }
    i32 StartY() const { return m_startY; }
    u16 AppearanceDelay() const { return m_appearDelay; }
    u16 StringId() const { return m_stringId; }
    u16 TextFlags() const { return m_textFlags; }

private:
    // Places the box at the start position and renders the string again.
    void Render();
    // Step 5 of drawing: the place along the trajectory's window.
    void Animate();

    u8 m_animate = 0;
    CTrajectory* m_trajectory = nullptr;  // owned
    u16 m_animDelay = 0;
    i16 m_animFrame = -1;
    i32 m_baseX = 0, m_baseY = 0;    // 24.8
    i32 m_startX = 0, m_startY = 0;  // 24.8
    u16 m_appearDelay = 0;
    u16 m_stringId = 0;
    u16 m_textFlags = 0;
    const CLocStrings* m_strings = nullptr;
};
