// Text boxes: a text rendered once into an 8-bit bitmap with a font and shown
// every frame as a one-frame sprite through the draw queue, with alignment, a
// shadow copy, blinking, a lifetime that fades the text out, and a movement
// along a trajectory or toward a target at a constant speed.
//
// The box is a body: its position (24.8) is where the text is anchored, in
// view coordinates after SetText (screenCoords) or in level coordinates.
#pragma once

#include <cstdarg>

#include "graphics/CFont.h"
#include "scene/CGameObject.h"

class CSprite;
class CTrajectory;
class CTextBox;

// A movement toward a target, 24.8 per frame on each axis.
struct STextScroll : CHeapObject
{
    u8 enabled = 0;
    i32 targetX = 0, targetY = 0;
    i32 stepX = 0, stepY = 0;
};

class CTextBox : public CBody, public STextPen
{
public:
    // Called every frame while the lifetime runs, before it counts down.
    using FadeFn = void (*)(u32* lifetime, CEngine* engine, CTextBox* box, u32 param);

    static constexpr u32 kTextCapacity = 256;  // the formatted text, its zero included
    // The sprite's size is a byte: wider text is cut at the widest multiple of 8.
    static constexpr int kMaxWidth = 248;
    static constexpr int kMaxHeight = 255;
    static constexpr u8 kDefaultLayer = 7;
    static constexpr i16 kDefaultBlinkPeriod = 10;
    // SetText flags: where x puts the text (neither: the text is centred on x).
    enum TextFlag : u32
    {
        kLeftEdge = 1,
        kRightEdge = 2,
    };

    CTextBox(CEngine* engine, CFont* font);
    ~CTextBox() override;
    CTextBox(const CTextBox&) = delete;
    CTextBox& operator=(const CTextBox&) = delete;

    // Back to the constructed state with a new sprite (null when the heap is
    // full: the box then shows nothing) and no bitmap, scroll or path.
    void Reset();
    void SetFont(CFont* font);
    // Formats the text (cut at kTextCapacity - 1 bytes), lays it out for the
    // flags, renders it and places the box at pixel (x, y) in view coordinates.
    // Text from data goes through SetString, never as the format.
    void SetText(u32 flags, i32 x, i32 y, const char* format, ...);
    void SetTextV(u32 flags, i32 x, i32 y, const char* format, va_list args);
    void SetString(u32 flags, i32 x, i32 y, const char* text) { SetText(flags, x, y, "%s", text); }
    // As SetString, in a box at least minWidth pixels wide (raised to whole
    // 8-pixel groups, at most kMaxWidth), so that lines shown together keep
    // one width; the text stands where the flags put it, as in a box of its
    // own, and a text wider than minWidth widens the box.
    void SetStringInWidth(u32 flags, i32 x, i32 y, const char* text, int minWidth);
    // A bitmap of w x h (reused when it holds that many bytes, outside the
    // menus); false and a 0 x 0 box when the heap has no room.
    bool Resize(int w, int h);

    void SetBlendMode(u8 mode);
    void SetColourOffset(u8 offset) { colourOffset = offset; }
    void SetHighlight(i16 start, i16 end)
    {
        highlightStart = start;
        highlightEnd = end;
    }
    // While *flag is 0 the box ends the object it is drawn for.
    void SetAliveFlag(const u8* flag) { aliveFlag = flag; }
    void SetCallback(FadeFn fn, u32 param)
    {
        fadeCallback = fn;
        fadeParam = param;
    }
    // Fills the box's own scroll record, made on first use; false when the
    // heap has no room for it.
    bool SetScroll(u8 enabled, i32 targetX, i32 targetY, i32 stepX, i32 stepY);
    // Uses the caller's record (kept by the caller), freeing an own one.
    void SetScrollRecord(STextScroll* record);

    // Whether frame-buffer pixel (px, py) lies on the drawn box.
    bool Contains(i32 px, i32 py) const;
    // Blits the bitmap whole into a 16-bit buffer, top-left at (x, y).
    void DrawTo16(i32 x, i32 y, u16* buffer, i32 pitch);
    // One frame of movement: along the path, else toward the scroll target.
    void Move();
    // Queues the box for this frame; object (may be null) is the actor drawn,
    // which ends when the alive flag is 0 or the lifetime runs out.
    void Draw(CGameObject* object);
    // The font's measure of a text (0, 0 without a font).
    void MeasureBox(const char* text, int* width, int* height) const;

    // The default fade: opaque, then three quarters, half and a quarter over
    // the last 15 frames.
    static void FadeByLifetime(u32* lifetime, CEngine* engine, CTextBox* box, u32 param);

    const char* Text() const { return m_text; }
    CFont* Font() const { return m_font; }
    CSprite* Sprite() const { return m_sprite; }
    const u8* Bitmap() const { return m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    STextScroll* Scroll() const { return m_scroll; }
    bool OwnsScroll() const { return m_scrollOwned != 0; }

    FadeFn fadeCallback = FadeByLifetime;
    u32 fadeParam = 0;
    u32 lifetime = 0;  // frames left; 0 = unlimited
    i16 textX = 0, textY = 0;
    i32 spriteOffsetX = 0, spriteOffsetY = 0;  // 8.8 from the position to the sprite's centre
    u8 screenCoords = 0;                       // 1: the position is in view coordinates
    u8 blend = 0;
    u8 layer = kDefaultLayer;
    u8 visible = 1;
    u8 shadow = 0;
    u8 blink = 0;
    i16 blinkCounter = 0;
    i16 blinkPeriod = kDefaultBlinkPeriod;
    const u8* aliveFlag = nullptr;
    CTrajectory* path = nullptr;  // owned
    i16 pathOriginX = 0, pathOriginY = 0;

private:
    void Layout(u32 flags, int minWidth);
    void Place(u32 flags, i32 px, i32 py, int minWidth);
    void Render(u32 flags);
    void RenderLines(u32 flags);
    void FreeBitmap();
    void FreeScroll();
    // The sprite's centre in frame-buffer pixels, where Draw queues it.
    i32 CentreX() const;
    i32 CentreY() const;
    u32 Queue(int onLayer, i32 x, i32 y, int drawMode);
    // Ends object through the current level's list it is on.
    void EndObject(CGameObject* object);

    char m_text[kTextCapacity] = {};
    u8 m_scrollOwned = 0;
    CEngine* m_boxEngine;
    CSprite* m_sprite = nullptr;
    u8* m_bitmap = nullptr;
    int m_width = 0, m_height = 0;
    int m_textWidth = 0;  // the widest line, as laid out
    STextScroll* m_scroll = nullptr;
    const u16* m_palette = nullptr;
    CFont* m_font = nullptr;
};
