/*
 * A text is formatted into a fixed buffer, measured with the font, and rendered into an 8-bit heap
 * bitmap. That bitmap serves as the single frame of a sprite owned by the box. SetText and
 * SetStringInWidth run Layout, then set the position, then Render. Layout sizes the bitmap through
 * Resize and sets the sprite offset that aligns the text. Each frame Draw handles the alive flag,
 * lifetime fade, blinking and shadow, then queues the sprite. Move advances the position along an
 * owned trajectory or toward a scroll target. The scroll record is deleted only when the box made
 * it itself.
 */
#include "scene/CTextBox.h"

#include <cstring>

#include "engine/CEngine.h"
#include "engine/FixedOps.h"
#include "engine/StrPrintf.h"
#include "graphics/CSprite.h"
#include "graphics/EngineAccess.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CTextItem.h"
#include "scene/CTrajectory.h"

namespace
{
const u8* AsText(const char* text)
{
    return reinterpret_cast<const u8*>(text);
}

// One axis of a scroll: toward the target by step, stopping on it.
i32 Approach(i32 position, i32 target, i32 step)
{
    // Using 64 bits keeps position + step from overflowing before it is clamped to the target.
    i64 next = position;
    // The step must point toward the target; a zero step, or one pointing away, leaves the
    // position unchanged. Example: position 1000, target 1200, step 300 gives 1300, which is
    // clamped to 1200.
    if (step > 0 && position < target)
    {
        next += step;
        if (next > target)
            next = target;
    }
    else if (step < 0 && position > target)
    {
        next += step;
        if (next < target)
            next = target;
    }
    return static_cast<i32>(next);
}

bool OnOverlay(const CObjectList* list, const CGameObject* object)
{
    for (const CGameObject* o = list->OverlayHead(); o; o = o->Next())
        if (o == object)
            return true;
    return false;
}
}  // namespace

CTextBox::CTextBox(CEngine* engine, CFont* font) : m_boxEngine(engine), m_font(font)
{
    // Reset sets every field, including the sprite allocation, so the constructor relies on it
    // entirely.
    Reset();
}

CTextBox::~CTextBox()
{
    FreeScroll();
    delete path;
    delete m_sprite;
    FreeBitmap();
}

void CTextBox::Reset()
{
    shadow = 0;
    fadeCallback = FadeByLifetime;
    fadeParam = 0;
    FreeScroll();
    delete path;
    path = nullptr;
    blink = 0;
    blinkCounter = 0;
    blinkPeriod = kDefaultBlinkPeriod;
    aliveFlag = nullptr;
    visible = 1;
    layer = kDefaultLayer;
    highlightStart = highlightEnd = -1;
    colourOffset = 0;
    blend = 0;
    screenCoords = 0;
    lifetime = 0;
    delete m_sprite;
    // The sprite is allocated from the engine's heap and is null when that heap is full.
    m_sprite = new (m_boxEngine) CSprite(m_boxEngine);
    FreeBitmap();
    x = y = 0;
    textX = textY = 0;
    spriteOffsetX = spriteOffsetY = 0;
    m_width = m_height = m_textWidth = 0;
    m_palette = m_font ? m_font->Palette() : nullptr;
    if (m_sprite)
        m_sprite->SetPalettePtr(m_palette);
}

void CTextBox::SetFont(CFont* font)
{
    m_font = font;
    m_palette = font ? font->Palette() : nullptr;
    if (m_sprite)
        m_sprite->SetPalettePtr(m_palette);
}

void CTextBox::SetText(u32 flags, i32 px, i32 py, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SetTextV(flags, px, py, format, args);
    va_end(args);
}

void CTextBox::SetTextV(u32 flags, i32 px, i32 py, const char* format, va_list args)
{
    // A null format formats as empty text.
    StrVPrintf(m_text, sizeof m_text, format ? format : "", args);
    Place(flags, px, py, 0);
}

void CTextBox::SetStringInWidth(u32 flags, i32 px, i32 py, const char* text, int minWidth)
{
    // Going through "%s" keeps a '%' in the text from being read as a format directive.
    StrPrintf(m_text, sizeof m_text, "%s", text ? text : "");
    Place(flags, px, py, minWidth);
}

void CTextBox::Place(u32 flags, i32 px, i32 py, int minWidth)
{
    Layout(flags, minWidth);
    x = Shl(px, 8);
    y = Shl(py, 8);
    // Every text placed this way is anchored in view coordinates.
    screenCoords = 1;
    Render(flags);
}

// The bitmap is the text's width rounded up to whole 8-pixel groups (the
// sprite blitters draw 8 pixels at a time); the offset puts the text's left
// edge, right edge or middle on the box's position.
void CTextBox::Layout(u32 flags, int minWidth)
{
    int w0 = 0, h = 0;
    if (m_font)
        m_font->MeasureBox(AsText(m_text), &w0, &h);
    w0 = w0 < 0 ? 0 : w0 > kMaxWidth ? kMaxWidth : w0;
    h = h < 0 ? 0 : h > kMaxHeight ? kMaxHeight : h;
    // least is the larger of the text width and minWidth, capped at kMaxWidth.
    const int least = minWidth < w0 ? w0 : minWidth > kMaxWidth ? kMaxWidth : minWidth;
    // Rounds up to a multiple of 8. Example: a text 50 wide gives w = 56. Centred, spriteOffsetX =
    // 3 * 256. With kLeftEdge it is 28 * 256, putting the bitmap's left edge on x. With kRightEdge
    // it is -22 * 256, so the 50-pixel text ends at x.
    const int w = (least + 7) & ~7;
    spriteOffsetY = 0;
    if (flags & kLeftEdge)
        spriteOffsetX = (w / 2) * 256;
    else if (flags & kRightEdge)
        spriteOffsetX = (w - w / 2 - w0) * 256;
    else
        spriteOffsetX = ((w - w0) >> 1) * 256;
    m_textWidth = w0;
    Resize(w, h);
}

bool CTextBox::Resize(int w, int h)
{
    // A dimension of zero or less asks for no bitmap at all.
    const u32 bytes = w > 0 && h > 0 ? static_cast<u32>(w) * static_cast<u32>(h) : 0;
    const u32 held = static_cast<u32>(m_width) * static_cast<u32>(m_height);
    // The old bitmap is reused only if it holds at least as many bytes and the engine is outside
    // the menus.
    const bool keep = m_bitmap && bytes != 0 && bytes <= held && !EngineInMenu(m_boxEngine);
    if (!keep)
    {
        FreeBitmap();
        if (bytes != 0 && m_boxEngine && m_boxEngine->heap)
            m_bitmap = static_cast<u8*>(m_boxEngine->heap->Alloc(bytes));
    }
    const bool ok = m_bitmap != nullptr || bytes == 0;
    // A failed allocation leaves a 0 x 0 sprite rather than keeping sizes that have no pixels
    // behind them.
    m_width = m_bitmap ? w : 0;
    m_height = m_bitmap ? h : 0;
    if (m_sprite)
    {
        m_sprite->SetSingleFrame(1, static_cast<u8>(m_width), static_cast<u8>(m_height), m_bitmap);
        m_sprite->SetPalettePtr(m_palette);
    }
    return ok;
}

void CTextBox::Render(u32 flags)
{
    if (!m_bitmap || !m_font)
        return;
    // The bitmap is cleared first, since a reused one still holds the previous text.
    std::memset(m_bitmap, 0, static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    // A text no taller than one font line is drawn in a single call; a taller one is split by
    // lines.
    if (m_height <= m_font->LineHeight())
        m_font->DrawString(this, m_bitmap, AsText(m_text), textX, textY, m_width, m_height);
    else
        RenderLines(flags);
}

// Each line is placed by itself: at textX, right-aligned to the widest line,
// or centred under it.
void CTextBox::RenderLines(u32 flags)
{
    // A copy is cut into lines in place, so m_text keeps its newlines for later renders.
    char copy[kTextCapacity];
    std::memcpy(copy, m_text, sizeof copy);
    char* line = copy;
    for (int row = 0; line; ++row)
    {
        char* next = std::strchr(line, '\n');
        if (next)
        {
            // A CR before the LF is dropped so it is not drawn.
            if (next > line && next[-1] == '\r')
                next[-1] = 0;
            *next++ = 0;
        }
        const int lineWidth = m_font->MeasureString(AsText(line));
        int lineX = textX;
        if (flags & kLeftEdge)
            lineX = textX;
        else if (flags & kRightEdge)
            lineX = textX - lineWidth + m_textWidth;
        else if (lineWidth < m_textWidth)
        {
            lineX = ((m_width - lineWidth) >> 1) - Sar(spriteOffsetX, 8) + textX;
            if (lineX > m_width - lineWidth - 1)
                lineX = m_width - lineWidth - 1;
            if (lineX < 0)
                lineX = 0;
        }
        // Each row is one font line height below the previous one.
        m_font->DrawString(this, m_bitmap, AsText(line), lineX, textY + row * m_font->LineHeight(), m_width,
                           m_height);
        line = next;
    }
}

void CTextBox::SetBlendMode(u8 mode)
{
    blend = mode;
    if (m_sprite)
        m_sprite->blend = mode;
}

bool CTextBox::SetScroll(u8 enabled, i32 targetX, i32 targetY, i32 stepX, i32 stepY)
{
    if (!m_scroll)
    {
        m_scroll = new (m_boxEngine) STextScroll;
        // Marks the record for deletion only when the box allocated it itself.
        m_scrollOwned = m_scroll ? 1 : 0;
    }
    if (!m_scroll)
        return false;
    m_scroll->enabled = enabled;
    m_scroll->targetX = targetX;
    m_scroll->targetY = targetY;
    m_scroll->stepX = stepX;
    m_scroll->stepY = stepY;
    return true;
}

void CTextBox::SetScrollRecord(STextScroll* record)
{
    // Handing the box its own record back changes nothing: freeing it first
    // would leave the box moving by freed memory.
    if (record == m_scroll)
        return;
    FreeScroll();
    m_scroll = record;
}

// The box covers exactly the pixels its sprite is drawn on: the bitmap
// centred on the point Draw queues it at.
bool CTextBox::Contains(i32 px, i32 py) const
{
    // Example: a centre of 100 and a width of 56 cover pixels 72 to 127.
    const i32 left = CentreX() - m_width / 2, top = CentreY() - m_height / 2;
    return px >= left && px < left + m_width && py >= top && py < top + m_height;
}

void CTextBox::DrawTo16(i32 px, i32 py, u16* buffer, i32 pitch)
{
    if (m_sprite && m_bitmap)
        m_sprite->DrawTo16(px, py, buffer, pitch);
}

void CTextBox::Move()
{
    // A path takes priority over the scroll; while a path is set, the scroll is not applied.
    if (path)
    {
        STrajectoryPoint point;
        i32 end = 0;
        path->PositionAt(&point, &end);
        // The origin is raised to 24.8, while the trajectory point is shifted down by 8 before
        // being added.
        x = WrapAdd(Shl(pathOriginX, 8), Sar(point.x, 8));
        y = WrapAdd(Shl(pathOriginY, 8), Sar(point.y, 8));
        return;
    }
    if (m_scroll && m_scroll->enabled)
    {
        x = Approach(x, m_scroll->targetX, m_scroll->stepX);
        y = Approach(y, m_scroll->targetY, m_scroll->stepY);
    }
}

void CTextBox::Draw(CGameObject* object)
{
    if (aliveFlag && *aliveFlag == 0 && object)
    {
        EndObject(object);
        return;
    }
    // The fade runs before the countdown. A lifetime of 1 therefore fades once, then ends the
    // object without drawing it.
    if (lifetime != 0)
    {
        if (fadeCallback)
            fadeCallback(&lifetime, m_boxEngine, this, fadeParam);
        if (--lifetime == 0)
        {
            if (object)
                EndObject(object);
            return;
        }
    }
    else if (m_sprite)
        m_sprite->blend = blend;
    if (blink)
    {
        // Hidden while the counter climbs from -period to -1, shown while it
        // runs down from period to 0.
        if (blinkCounter > 0)
            --blinkCounter;
        else if (blinkCounter < 0)
        {
            if (++blinkCounter == 0)
                blinkCounter = blinkPeriod;
        }
        else
            blinkCounter = static_cast<i16>(-blinkPeriod);
        // Example with period 10: the counter goes from 0 to -10 and stays hidden for 10 frames.
        // It then jumps to 10 and is shown for 11 frames (10 down to 0), after which the cycle
        // repeats.
        if (blinkCounter < 0)
            return;
    }
    if (!visible || !m_sprite)
        return;
    const i32 cx = CentreX(), cy = CentreY();
    if (shadow)
    {
        const CLevelBase* level = m_boxEngine ? m_boxEngine->level : nullptr;
        const i32 sx = level ? level->shadowX : 0;
        const i32 sy = level ? level->shadowY : 0;
        // The shadow is queued one layer below the text, offset by the current level's shadow
        // offset, or by none without a level.
        Queue(layer - 1, cx + sx, cy + sy, CImage::kDrawShadow);
    }
    Queue(layer, cx, cy, CImage::kDrawNormal);
}

// View coordinates to frame-buffer ones: the buffer has an 8-pixel border.
i32 CTextBox::CentreX() const
{
    return Sar(WrapAdd(x, spriteOffsetX), 8) + 8;
}

i32 CTextBox::CentreY() const
{
    return Sar(WrapAdd(y, spriteOffsetY), 8) + 8;
}

u32 CTextBox::Queue(int onLayer, i32 qx, i32 qy, int drawMode)
{
    return screenCoords ? m_sprite->DrawScreen(onLayer, qx, qy, drawMode)
                        : m_sprite->Draw(onLayer, qx, qy, drawMode);
}

void CTextBox::EndObject(CGameObject* object)
{
    CObjectList* list = m_boxEngine ? m_boxEngine->GetObjectList() : nullptr;
    if (!list)
        return;
    // An object found on neither the main list nor the overlay list is left alone.
    if (list->Contains(object))
        list->DeferDelete(object);
    else if (OnOverlay(list, object))
        list->DeferDeleteOverlay(object);
}

void CTextBox::MeasureBox(const char* text, int* width, int* height) const
{
    if (!m_font)
    {
        *width = *height = 0;
        return;
    }
    m_font->MeasureBox(AsText(text), width, height);
}

void CTextBox::FadeByLifetime(u32* lifetime, CEngine*, CTextBox* box, u32)
{
    CSprite* sprite = box ? box->m_sprite : nullptr;
    if (!sprite || !lifetime)
        return;
    const u32 left = *lifetime;
    if (left >= 16)
        sprite->blend = 0;
    else if (left >= 10 && left <= 14)
        sprite->blend = 1;
    else if (left >= 5 && left <= 9)
        sprite->blend = 2;
    else if (left <= 4)
        sprite->blend = 3;
}

void CTextBox::FreeBitmap()
{
    // The pointer is cleared even when there is no heap to return the bitmap to.
    if (m_bitmap && m_boxEngine && m_boxEngine->heap)
        m_boxEngine->heap->Free(m_bitmap);
    m_bitmap = nullptr;
}

void CTextBox::FreeScroll()
{
    // A record handed in through SetScrollRecord belongs to the caller and is only forgotten, not
    // deleted.
    if (m_scrollOwned)
        delete m_scroll;
    m_scroll = nullptr;
    m_scrollOwned = 0;
}

CTextItem::CTextItem(CEngine* engine, CFont* font, u8 movesFlag)
    : CTextBox(engine, font), CGameObject(engine), moves(movesFlag)
{
    owner = this;
}

void CTextItem::Draw()
{
    // Only items made with the moves flag advance along their path or scroll before drawing.
    if (moves)
        Move();
    CTextBox::Draw(this);
}
