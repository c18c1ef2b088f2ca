#include "frontend/CMenuLabel.h"

#include "engine/CEngine.h"
#include "engine/CLocStrings.h"
#include "engine/FixedOps.h"
#include "graphics/CSprite.h"
#include "scene/CScreen.h"
#include "scene/CTrajectory.h"

namespace
{
constexpr u32 kFontColours = 256;
}  // namespace

CMenuLabel::CMenuLabel(CEngine* engine) : CMenuControl(engine), CTextBox(engine, nullptr)
{
    owner = this;
}

CMenuLabel::~CMenuLabel()
{
    delete m_trajectory;
}

CByteCursor CMenuLabel::Load(CByteCursor c, CMenuControlHost* host)
{
    c.Skip(1);
    layer = ReadU8(c);
    const i32 px = ReadS16(c), py = ReadS16(c);
    m_startX = x = Shl(px, 8);
    m_startY = y = Shl(py, 8);
    c = CMenuControl::Load(c, host);
    const u16 trajectoryId = ReadU16(c);
    CScreen* screen = m_engine ? m_engine->screen : nullptr;
    delete m_trajectory;
    m_trajectory = screen ? screen->CreateTrajectory(trajectoryId, 0, 0) : nullptr;
    m_animDelay = ReadU16(c);
    m_textFlags = ReadU16(c);
    const u16 fontId = ReadU16(c);
    SetFont(screen ? screen->GetFont(fontId) : nullptr);
    c.Skip(4);
    const u8 blendMode = static_cast<u8>(ReadU16(c));
    c.Skip(2);
    m_stringId = ReadU16(c);
    if (!m_strings && screen)
        m_strings = screen->GetStrings();
    Render();
    m_baseX = m_startX;
    m_baseY = m_startY;
    shadow = (m_flags & kDropShadow) ? 1 : 0;
    m_animate = (m_textFlags & kAnimate) ? 1 : 0;
    SetBlendMode(blendMode);
    visible = 1;
    return c;
}

void CMenuLabel::Render()
{
    x = m_startX;
    y = m_startY;
    const char* text = m_strings ? m_strings->GetString(m_stringId) : nullptr;
    SetString(m_textFlags & kAlignMask, Sar(m_startX, 8), Sar(m_startY, 8), text ? text : "");
}

void CMenuLabel::SetLabelText(const char* text)
{
    if (!text)
        return;
    const u8 keep = blend;
    SetString(m_textFlags & kAlignMask, Sar(x, 8), Sar(y, 8), text);
    SetBlendMode(keep);
}

void CMenuLabel::OnPageEnter()
{
    Render();
    m_animFrame = 0;
    if (m_trajectory)
        m_trajectory->ResetTime();
}

void CMenuLabel::OnPageLeave()
{
    delete m_trajectory;
    m_trajectory = nullptr;
}

// The text box is a one-frame sprite: its colours come from the font, so the
// bank is a bank of the font's palette.
void CMenuLabel::ApplyState(CImage* image, i32 unused)
{
    (void)unused;
    if (!PrepareState(image))
    {
        SetBlendMode(kLinkedUnfocusedBlend);
        return;
    }
    if (!image)
        return;
    const u16* fontPalette = Font() ? Font()->Palette() : nullptr;
    SetBlendMode(ApplyColour(image, StateColour(), fontPalette, kFontColours, fontPalette));
}

// The pointer, less the box's offset to its drawn centre, must lie within
// half the box's size of the position; 64-bit, so no pointer overflows it.
bool CMenuLabel::HitTest(i32 px, i32 py)
{
    if (IsDisabled() || !Font())
        return false;
    const i64 atX = 256 * (static_cast<i64>(px) - 8) - spriteOffsetX;
    const i64 atY = 256 * (static_cast<i64>(py) - 8) - spriteOffsetY;
    const i64 halfW = 128 * static_cast<i64>(Width());
    const i64 halfH = 128 * static_cast<i64>(Height());
    return atX - halfW <= x && x < atX + halfW && atY - halfH <= y && y < atY + halfH;
}

void CMenuLabel::Draw()
{
    if (IsDisabled())
        return;
    if (m_appearDelay != 0)
    {
        --m_appearDelay;
        return;
    }
    if (m_textFlags & kRenderEveryFrame)
        Render();
    if (Sprite())
        ApplyState(Sprite(), 0);
    if (m_animate && m_animFrame != -1)
        Animate();
    if (Font())
        CTextBox::Draw(this);
}

// Before the window and after it the text stands offset by the path's first
// waypoint from its last; inside it, it follows the path to the base.
void CMenuLabel::Animate()
{
    if (m_trajectory)
    {
        i32 firstX = 0, firstY = 0, lastX = 0, lastY = 0;
        m_trajectory->GetPoint(0, &firstX, &firstY);
        m_trajectory->GetPoint(m_trajectory->GetPointCount() - 1, &lastX, &lastY);
        const i64 open = static_cast<i64>(m_host ? m_host->AnimationStart() : 0) + m_animDelay;
        if (m_animFrame < open || m_animFrame >= open + kWindowFrames)
        {
            x = WrapAdd(m_baseX, Shl(WrapSub(firstX, lastX), 8));
            y = WrapAdd(m_baseY, Shl(WrapSub(firstY, lastY), 8));
        }
        else
        {
            STrajectoryPoint point;
            i32 end = 0;
            m_trajectory->PositionAt(&point, &end);
            x = WrapSub(WrapAdd(m_baseX, Sar(point.x, 8)), Shl(lastX, 8));
            y = WrapSub(WrapAdd(m_baseY, Sar(point.y, 8)), Shl(lastY, 8));
        }
    }
    // Stops short of wrapping: a frame count that came round to -1 would end
    // the animation for good.
    if (m_animFrame < 0x7FFF)
        ++m_animFrame;
}
