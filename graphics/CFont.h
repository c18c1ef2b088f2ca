// Bitmap fonts: one record of "fonts.dat" (the game) or "menu_fonts.dat" (the
// menus) each. A font draws 8-bit text into 8-bit bitmaps, one glyph per byte.
//
// Record (little-endian): u32 whose low byte is kept, u16 glyph count n, u8
// line height (every glyph's height), i8 spacing added after every glyph, u8,
// u8, u16, u16 kept but not read by drawing, 2 bytes skipped; at 16 the
// palette of 256 RGB565 colours; at 528 n u32 glyph offsets counted from the
// record start, then n u8 glyph widths; at each offset width x height pixel
// indices row by row, 0 transparent.
//
// Text byte c shows glyph c - 32, except bytes above 127 under code page 1252,
// which show glyph (c - 160) modulo 256; a glyph past the font shows the last.
#pragma once

#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"

// The colour state a text is drawn with: the offset added to every glyph
// index (tags in the text may change it while drawing) and a range of
// character indices drawn with the offset + 32. Text boxes carry one.
struct STextPen
{
    u8 colourOffset = 0;
    i16 highlightStart = -1;  // -1, -1: no highlight
    i16 highlightEnd = -1;
};

class CFont : public CHeapObject
{
public:
    static constexpr u32 kHeaderSize = 16;
    static constexpr u32 kPaletteOffset = 16;
    static constexpr u32 kTablesOffset = 528;
    static constexpr int kFirstDigitGlyph = '0' - 32;
    // Every font holds the digits' glyphs: owners size and draw numbers by them.
    static constexpr u32 kMinGlyphs = kFirstDigitGlyph + 10;
    static constexpr u32 kCodePage1252 = 1252;

    // A font over record (running to the end of its file data, which must
    // outlive the font) on the engine heap; null when the heap is full or the
    // record is refused (see Check).
    static CFont* Create(CEngine* engine, CByteCursor record);
    // Whether a record holds a usable font: its header, palette and tables
    // are present, it has at least the digits' glyphs, and every glyph's
    // pixels lie inside the data.
    static bool Check(CByteCursor record);

    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // The glyph byte c shows (clamped to the last glyph).
    int GlyphOf(u8 c) const;
    // How far byte c moves the pen, spacing not counted: its glyph's width,
    // or the digit width for a digit while fixedDigits is on.
    int Advance(u8 c) const;

    // Draws c with its top-left at (x, y) into a bitmapWidth x bitmapHeight
    // bitmap, clipped per pixel, each index raised by the pen's colour offset
    // (none without a pen); returns the advance.
    int DrawChar(STextPen* pen, u8* bitmap, u8 c, int x, int y, int bitmapWidth, int bitmapHeight) const;
    // Draws a zero-terminated text: byte 10 starts a line, 13 is ignored and
    // '#' starts a tag the engine answers (OnTextTag), which adds one spacing
    // and its width. Returns the drawn width (the last
    // x less one spacing, less the start).
    int DrawString(STextPen* pen, u8* bitmap, const u8* text, int x, int y, int bitmapWidth,
                   int bitmapHeight);
    // The width DrawString gives a one-line text; bytes below 32 add nothing.
    int MeasureString(const u8* text);
    // Widest line and height (line height x lines) of a text.
    void MeasureBox(const u8* text, int* width, int* height);

    u16 GlyphCount() const { return m_glyphCount; }
    u8 LineHeight() const { return m_lineHeight; }
    i8 Spacing() const { return m_spacing; }
    u8 DigitWidth() const { return m_digitWidth; }
    u8 GlyphWidth(int glyph) const;
    // The font's colours, in the engine's pixel format.
    const u16* Palette() const { return m_palette; }
    // The header values no drawing code reads: the first word's low byte and
    // the bytes at 8 and 9 and words at 10 and 12.
    u8 FirstByte() const { return m_firstByte; }
    u8 Stored8() const { return m_stored8; }
    u8 Stored9() const { return m_stored9; }
    u16 Stored10() const { return m_stored10; }
    u16 Stored12() const { return m_stored12; }

    bool fixedDigits = false;  // owners switch it on to draw digits in cells of the digit width

private:
    CFont(CEngine* engine, CByteCursor record);

    int Clamp(int glyph) const { return glyph < m_glyphCount ? glyph : m_glyphCount - 1; }
    // Draws glyph of byte c with its indices raised by offset.
    int DrawGlyph(u8 offset, u8* bitmap, u8 c, int x, int y, int bitmapWidth, int bitmapHeight) const;
    // The width a tag answers; text[*index] is its '#'.
    int Tag(STextPen* pen, u8* bitmap, const u8* text, int* index, int x, int y, int bitmapWidth,
            int bitmapHeight);
    u32 CodePage() const;

    CEngine* m_engine;
    const u8* m_record;
    const u8* m_offsets;  // n u32, checked at creation
    const u8* m_widths;   // n u8
    u16 m_palette[256];  // a copy: the record's colours need not be aligned, and 12-bit displays convert them
    u8 m_firstByte = 0;
    u16 m_glyphCount = 0;
    u8 m_lineHeight = 0;
    i8 m_spacing = 0;
    u8 m_stored8 = 0, m_stored9 = 0;  // kept, read by no drawing code
    u16 m_stored10 = 0, m_stored12 = 0;
    u8 m_digitWidth = 0;
};

// A font file: a record file (offsets from the file start) with one font per
// record; a record that is not a usable font has none.
class CFontSet : public CRecordFile
{
public:
    explicit CFontSet(CEngine* engine) : CRecordFile(engine, 0) {}
    ~CFontSet() override;

    void DestroyElement(void* element) override;
    void* CreateElement(CEngine* engine, CByteCursor record) override;

    // Font i; null past the count or for a refused record (callers go on
    // without text then).
    CFont* GetFont(u32 i) const { return static_cast<CFont*>(At(i)); }
};
