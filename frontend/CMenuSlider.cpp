/*
 * Builds a slider from its whole record at construction, keeping the current level as its page and
 * a sprite read from the record's tail. Input comes two ways: HandleKey steps the shown frame
 * before the common key handling runs, and OnDown/OnUp turn m_dragging on and off from pointer
 * presses. While dragging, each Draw writes DragValue into the engine value m_boundId before
 * ApplyState. ShowBoundValue turns a bound value back into a frame.
 */
#include "frontend/CMenuSlider.h"

#include "engine/CEngine.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/CSprite.h"
#include "scene/CLevelBase.h"

namespace
{
// The frame buffer's margin around the view.
constexpr i32 kMargin = 8;
}  // namespace

CMenuSlider::CMenuSlider(CEngine* engine, CByteCursor body)
    : CMenuControl(engine), m_page(engine ? engine->level : nullptr)
{
    body.Skip(1);
    m_layer = ReadU8(body);
    m_x = Shl(ReadS16(body), 8);
    m_y = Shl(ReadS16(body), 8);
    body = CMenuControl::Load(body, nullptr);
    m_sliderFlags = ReadU8(body);
    body.Skip(3);
    // A short record or no engine leaves m_sprite null, which turns off drawing, hit tests and
    // frame steps.
    if (body.overrun || !engine)
        return;
    m_sprite = new (engine) CSprite(engine);
    // A record cut short, or naming a frame set the bank does not hold,
    // gives no picture.
    if (m_sprite && (!m_sprite->SetFromRecord(body) || m_sprite->FrameCount() <= 0))
    {
        delete m_sprite;
        m_sprite = nullptr;
    }
}

CMenuSlider::~CMenuSlider()
{
    if (m_page)
        m_page->RemoveChild(this);
    delete m_sprite;
}

CByteCursor CMenuSlider::Load(CByteCursor c, CMenuControlHost* host)
{
    m_host = host;
    return c;
}

int CMenuSlider::FrameCount() const
{
    return m_sprite ? m_sprite->FrameCount() : 0;
}

u32 CMenuSlider::HandleKey(u32 key, SMenuRequest* request)
{
    // A horizontal slider steps on keys 14 (back) and 15 (on), a vertical one on 16 and 17; the
    // frame stays within 0..count-1.
    const u32 down = (m_sliderFlags & kHorizontal) ? 14 : 16;
    const u32 up = down + 1;
    const int count = FrameCount();
    if (m_sprite && (key == down || key == up))
    {
        if (key == down && m_shownFrame > 0)
            --m_shownFrame;
        else if (key == up && count > 0 && m_shownFrame < static_cast<u32>(count - 1))
            ++m_shownFrame;
        m_sprite->SelectFrame(static_cast<int>(m_shownFrame));
    }
    return CMenuControl::HandleKey(key, request);
}

bool CMenuSlider::HitTest(i32 px, i32 py)
{
    if (!m_sprite)
        return false;
    const i64 sx = Sar(m_x, 8) + 4, sy = Sar(m_y, 8) + 4;
    const i64 w = m_sprite->width, h = m_sprite->height;
    // True when the pointer lies within half the sprite's size of the centre moved by 4: with w =
    // 32 and sx = 104, px 89 to 120 hits.
    return px - w / 2 <= sx && sx < px + w / 2 && py - h / 2 <= sy && sy < py + h / 2;
}

void CMenuSlider::OnDown(int key, int px, int py, int player)
{
    (void)player;
    if (key == 21 || key == 22)
        m_dragging = HitTest(px, py) ? 1 : 0;
}

void CMenuSlider::OnUp(int key, int px, int py, int player)
{
    (void)px;
    (void)py;
    (void)player;
    if (key == 21)
        m_dragging = 0;
}

// d pixels from the sprite's left edge give d x 256 / frames (or d / frames
// with the direct-frame flag) through the reciprocal table, in 0..255.
i32 CMenuSlider::DragValue() const
{
    const int count = FrameCount();
    if (count <= 0 || !m_engine)
        return 0;
    const i64 left = Sar(m_x, 8) - m_sprite->width / 2;
    const i64 d64 = static_cast<i64>(m_engine->keyMap.pointerX) - kMargin - left;
    // Clamping d to ±65536 keeps d * 256 inside an i32; a pointer left of the sprite gives a
    // negative value, which ends as 0.
    const i32 d = static_cast<i32>(d64 < -0x10000 ? -0x10000 : d64 > 0x10000 ? 0x10000 : d64);
    const i32 scaled = (m_sliderFlags & kDirectFrame) ? d : d * 256;
    const i32 v = MulShift(scaled, Recip(count), 16);
    return v < 0 ? 0 : v > kMaxValue ? kMaxValue : v;
}

void CMenuSlider::ShowBoundValue(CImage* image, i32 v)
{
    (void)image;
    const int count = FrameCount();
    if (!m_sprite || count <= 0)
        return;
    // With 8 frames, v = 200 gives frame 8 * 200 / 256 = 6; m_shownFrame, which the keys step, is
    // left unchanged.
    i64 frame = (m_sliderFlags & kDirectFrame) ? v : static_cast<i64>(count) * v / 256;
    frame = frame < 0 ? 0 : frame > count - 1 ? count - 1 : frame;
    m_sprite->SelectFrame(static_cast<int>(frame));
}

void CMenuSlider::Draw()
{
    if (IsDisabled() || !visible || !m_sprite)
        return;
    if (m_dragging && m_engine)
        m_engine->SetValue(m_boundId, DragValue(), 0);
    ApplyState(m_sprite, 0);
    i32 px = Sar(m_x, 8), py = Sar(m_y, 8);
    if (screenCoords)
    {
        px += kMargin;
        py += kMargin;
    }
    // The shadow goes one layer below, moved by the page's shadow offset; a sprite on layer 0 gets
    // none.
    if ((m_flags & kDropShadow) && m_layer > 0)
    {
        const CLevelBase* level = m_page ? m_page : (m_engine ? m_engine->level : nullptr);
        const i32 sx = level ? level->shadowX : 0, sy = level ? level->shadowY : 0;
        if (screenCoords)
            m_sprite->DrawScreen(m_layer - 1, px + sx, py + sy, CImage::kDrawShadow);
        else
            m_sprite->Draw(m_layer - 1, px + sx, py + sy, CImage::kDrawShadow);
    }
    if (screenCoords)
        m_sprite->DrawScreen(m_layer, px, py, CImage::kDrawNormal);
    else
        m_sprite->Draw(m_layer, px, py, CImage::kDrawNormal);
}
