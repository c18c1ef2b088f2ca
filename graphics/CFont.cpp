/*
 * Loads and draws bitmap fonts kept in records. Check refuses any record whose header, tables or
 * glyph pixels do not fit its bytes, so Create only builds fonts whose reads stay inside the data.
 * The constructor copies the header values and palette and notes where the offset and width tables
 * lie. GlyphOf maps a text byte to a glyph, and DrawGlyph paints one glyph and returns the pen
 * advance. DrawString, MeasureString and MeasureBox walk zero-terminated text and hand each '#' to
 * the engine through Tag. CFontSet builds one font per record and deletes them when it is cleared.
 */
#include "graphics/CFont.h"

#include "engine/CEngine.h"
#include "graphics/EngineAccess.h"

namespace
{
bool IsDigit(u8 c)
{
    return c >= '0' && c <= '9';
}
}  // namespace

// Refusing a record here is what lets the drawing code read the offset table, width table and
// pixels without bounds checks.
bool CFont::Check(CByteCursor record)
{
    const size_t size = record.Remaining();
    if (size < kTablesOffset)
        return false;
    const u32 count = LoadU16(record.pos + 4);
    const u8 height = record.pos[6];
    // Owners measure and draw numbers by the digits' glyphs, and a font
    // without glyphs has no last glyph to fall back on.
    if (count < kMinGlyphs || kTablesOffset + 5u * count > size)
        return false;
    const u8* offsets = record.pos + kTablesOffset;
    const u8* widths = offsets + 4u * count;
    for (u32 g = 0; g < count; ++g)
    {
        // The sum is widened to 64 bits so a huge offset plus width x height cannot wrap and slip
        // past the size test. For example, offset 600 with width 8 and height 12 ends at 696,
        // which must not exceed the record size.
        const u64 end = static_cast<u64>(LoadU32(offsets + 4u * g)) + static_cast<u64>(widths[g]) * height;
        if (end > size)
            return false;
    }
    return true;
}

CFont* CFont::Create(CEngine* engine, CByteCursor record)
{
    if (!Check(record))
        return nullptr;
    return new (engine) CFont(engine, record);
}

CFont::CFont(CEngine* engine, CByteCursor record) : m_engine(engine), m_record(record.pos)
{
    CByteCursor c = record;
    m_firstByte = static_cast<u8>(ReadU32(c));
    m_glyphCount = ReadU16(c);
    m_lineHeight = ReadU8(c);
    m_spacing = ReadS8(c);
    m_stored8 = ReadU8(c);
    m_stored9 = ReadU8(c);
    m_stored10 = ReadU16(c);
    m_stored12 = ReadU16(c);
    c.Skip(2);
    for (u16& colour : m_palette)
        colour = ReadU16(c);
    // On a 12-bit display the copied palette is converted in place to RGB444. The record itself is
    // left unchanged.
    if (EngineDepth(engine) == 12)
        Convert565To444(m_palette, 256);
    m_offsets = m_record + kTablesOffset;
    m_widths = m_offsets + 4u * m_glyphCount;
    // Glyphs 16 to 25 are '0' to '9', and Check's minimum glyph count guarantees they exist. The
    // widest of them becomes the cell width used by fixedDigits.
    for (int g = kFirstDigitGlyph; g < kFirstDigitGlyph + 10; ++g)
        if (m_widths[g] > m_digitWidth)
            m_digitWidth = m_widths[g];
}

u32 CFont::CodePage() const
{
    return m_engine ? m_engine->GetCodePage() : 0;
}

int CFont::GlyphOf(u8 c) const
{
    // Under 1252 the bytes from 160 up take the glyphs from 0 up.
    const int glyph = c >= 128 && CodePage() == kCodePage1252 ? (c - 160) & 255 : (c - 32) & 255;
    return Clamp(glyph);
}

u8 CFont::GlyphWidth(int glyph) const
{
    return glyph >= 0 && glyph < m_glyphCount ? m_widths[glyph] : 0;
}

int CFont::Advance(u8 c) const
{
    if (fixedDigits && IsDigit(c))
        return m_digitWidth;
    return m_widths[GlyphOf(c)];
}

int CFont::DrawChar(STextPen* pen, u8* bitmap, u8 c, int x, int y, int bitmapWidth, int bitmapHeight) const
{
    return DrawGlyph(pen ? pen->colourOffset : 0, bitmap, c, x, y, bitmapWidth, bitmapHeight);
}

int CFont::DrawGlyph(u8 offset, u8* bitmap, u8 c, int x, int y, int bitmapWidth, int bitmapHeight) const
{
    const int glyph = GlyphOf(c);
    const int width = m_widths[glyph];
    int advance = width;
    if (fixedDigits && IsDigit(c))
    {
        // For example, a digit width of 8 and a glyph width of 5 shift the glyph right by 1 (3 >>
        // 1).
        x += (m_digitWidth - width) >> 1;  // centred in its cell
        advance = m_digitWidth;
    }
    // A null bitmap only measures: the advance is computed but no pixels are read.
    if (!bitmap)
        return advance;
    const u8* pixels = m_record + LoadU32(m_offsets + 4u * glyph);
    // Glyph rows are width bytes apart, and every glyph is the line height tall.
    for (int row = 0; row < m_lineHeight; ++row, pixels += width)
    {
        const int py = y + row;
        if (py < 0 || py >= bitmapHeight)
            continue;
        u8* out = bitmap + static_cast<size_t>(py) * static_cast<size_t>(bitmapWidth);
        for (int col = 0; col < width; ++col)
        {
            const int px = x + col;
            // Index 0 stays transparent. Other indices are raised by offset, wrapping at 256.
            if (px >= 0 && px < bitmapWidth && pixels[col] != 0)
                out[px] = static_cast<u8>(pixels[col] + offset);
        }
    }
    return advance;
}

int CFont::Tag(STextPen* pen, u8* bitmap, const u8* text, int* index, int x, int y, int bitmapWidth,
               int bitmapHeight)
{
    if (!m_engine)
        return 0;
    // The engine reports through moved how far the tag consumed. *index is then moved forward one
    // byte at a time and stops before the terminator, so the caller's ++i lands at most on the
    // terminating 0. A moved value behind *index changes nothing.
    int moved = *index;
    const int width = m_engine->OnTextTag(pen, bitmap, text, this, &moved, x, y, bitmapWidth, bitmapHeight);
    // The tag may only move forward over its own bytes, never past the text's end.
    while (*index < moved && text[*index + 1] != 0)
        ++*index;
    return width;
}

int CFont::DrawString(STextPen* pen, u8* bitmap, const u8* text, int x, int y, int bitmapWidth,
                      int bitmapHeight)
{
    // With no text, the result matches the empty-text formula, x - spacing - x.
    if (!text)
        return -m_spacing;
    const int startX = x;
    for (int i = 0; text[i] != 0; ++i)
    {
        const u8 c = text[i];
        if (c == 13)
            continue;
        if (c == 10)
        {
            y += m_lineHeight;
            x = startX;
            continue;
        }
        if (c == '#')
        {
            x += m_spacing + Tag(pen, bitmap, text, &i, x, y, bitmapWidth, bitmapHeight);
            continue;
        }
        u8 offset = pen ? pen->colourOffset : 0;
        // The highlight range counts byte indices in the text, control and tag bytes included.
        if (pen && i >= pen->highlightStart && i < pen->highlightEnd)
            offset = static_cast<u8>(offset + 32);
        x += m_spacing + DrawGlyph(offset, bitmap, c, x, y, bitmapWidth, bitmapHeight);
    }
    // x is reset at each newline, so for multi-line text this is the width of the last line only.
    return x - m_spacing - startX;
}

int CFont::MeasureString(const u8* text)
{
    int total = 0;
    for (int i = 0; text && text[i] != 0; ++i)
    {
        const u8 c = text[i];
        if (c == '#')
            total += Tag(nullptr, nullptr, text, &i, 0, 0, 0, 0);
        else if (c >= 32)
            total += m_spacing + Advance(c);
    }
    // Spacing is added after every glyph but taken back once at the end, so an empty text gives
    // -spacing.
    return total - m_spacing;
}

void CFont::MeasureBox(const u8* text, int* width, int* height)
{
    int widest = 0, line = 0, lines = 1;
    for (int i = 0; text && text[i] != 0; ++i)
    {
        const u8 c = text[i];
        if (c == 10)
        {
            widest = line > widest ? line : widest;
            line = 0;
            ++lines;
        }
        else if (c == '#')
            line += Tag(nullptr, nullptr, text, &i, 0, 0, 0, 0);
        else if (c >= 32)
            line += m_spacing + Advance(c);
    }
    widest = line > widest ? line : widest;
    // A box with no width, such as an empty text, stays 0 instead of going negative. lines is the
    // count of newlines plus one.
    if (widest != 0)
        widest -= m_spacing;
    if (width)
        *width = widest;
    if (height)
        *height = m_lineHeight * lines;
}

CFontSet::~CFontSet()
{
    Clear();
}

void CFontSet::DestroyElement(void* element)
{
    // Elements are fonts made by CreateElement, which yields null for a refused record.
    delete static_cast<CFont*>(element);
}

void* CFontSet::CreateElement(CEngine* engine, CByteCursor record)
{
    return CFont::Create(engine, record);
}
