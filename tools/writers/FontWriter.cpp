/*
 * Writes font records: a 16-byte head, a 256-entry u16 palette, a u32 pixel offset and a u8 width
 * per glyph, then every glyph's pixels. FontFile puts the records into a record file with offset
 * mode 0. ScaledFont and TallFont make enlarged copies, shading the lower half of each glyph with
 * the ink index plus one.
 */
#include "tools/writers/FontWriter.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/RecordFileWriter.h"

namespace
{
// 16 head bytes plus 256 palette entries of 2 bytes: the offset table starts at byte 528.
constexpr u32 kTablesOffset = 528;
}  // namespace

std::vector<u8> FontRecordBytes(const SFontDesc& font)
{
    const u32 n = static_cast<u32>(font.glyphs.size());
    CByteWriter out;
    out.U32(font.firstWord);
    // A non-negative countOverride replaces only the written count; the tables below still hold
    // one entry per glyph.
    out.U16(font.countOverride >= 0 ? static_cast<u32>(font.countOverride) : n);
    out.U8(font.lineHeight).S8(font.spacing).U8(font.stored8).U8(font.stored9);
    out.U16(font.stored10).U16(font.stored12).U16(0);
    for (u32 i = 0; i < 256; ++i)
        out.U16(i < font.palette.size() ? font.palette[i] : 0);
    // Each glyph takes 4 offset bytes and 1 width byte, so pixels start at 528 + 5n. With 3 glyphs
    // the first glyph's pixels are at 543.
    u32 offset = kTablesOffset + 5 * n;
    for (const SGlyphDesc& g : font.glyphs)
    {
        out.U32(offset);
        offset += static_cast<u32>(g.pixels.size());
    }
    for (const SGlyphDesc& g : font.glyphs)
        out.U8(g.width);
    for (const SGlyphDesc& g : font.glyphs)
        out.Bytes(g.pixels);
    return out.Take();
}

std::vector<u8> FontFile(const std::vector<SFontDesc>& fonts)
{
    CRecordFileWriter file(0);
    for (const SFontDesc& font : fonts)
        file.Add(FontRecordBytes(font));
    return file.Build();
}

SFontDesc ScaledFont(const SFontDesc& font, int factor)
{
    SFontDesc big = font;
    big.lineHeight = static_cast<u8>(font.lineHeight * factor);
    big.spacing = static_cast<i8>(font.spacing * factor);
    for (size_t i = 0; i < font.glyphs.size(); ++i)
    {
        const SGlyphDesc& g = font.glyphs[i];
        SGlyphDesc& out = big.glyphs[i];
        out.width = static_cast<u8>(g.width * factor);
        // Each output pixel (r, c) reads source pixel (r / factor, c / factor). With factor 2 and
        // an 8-row glyph, output row 9 reads source row 4. Rows with r * 2 >= lineHeight get ink +
        // 1, and ink 0 stays 0.
        out.pixels.assign(static_cast<size_t>(out.width) * big.lineHeight, 0);
        for (int r = 0; r < big.lineHeight; ++r)
            for (int c = 0; c < out.width; ++c)
            {
                const u8 ink = g.pixels[static_cast<size_t>(r / factor) * g.width + c / factor];
                out.pixels[static_cast<size_t>(r) * out.width + c] =
                    ink == 0 ? 0 : static_cast<u8>(r * 2 < big.lineHeight ? ink : ink + 1);
            }
    }
    return big;
}

SFontDesc TallFont(const SFontDesc& font)
{
    SFontDesc tall = font;
    tall.lineHeight = static_cast<u8>(font.lineHeight * 2);
    for (size_t i = 0; i < font.glyphs.size(); ++i)
    {
        const SGlyphDesc& g = font.glyphs[i];
        SGlyphDesc& out = tall.glyphs[i];
        const int n = g.width;
        // Widths under 2 double (1 becomes 2); wider glyphs gain 2 columns. Width 5 becomes 7:
        // columns 0 and 1 show source 0, 2 to 5 show 1 to 4, and 6 shows 4.
        out.width = static_cast<u8>(n < 2 ? 2 * n : n + 2);
        out.pixels.assign(static_cast<size_t>(out.width) * tall.lineHeight, 0);
        for (int r = 0; r < tall.lineHeight; ++r)
            for (int c = 0; c < out.width; ++c)
            {
                // Output columns 0 and 1 show the first source column, the
                // last two the last one, those between one each.
                const int source = c < 1 ? 0 : c - 1 >= n ? n - 1 : c - 1;
                // Row r reads source row r / 2, so every source row is drawn twice.
                const u8 ink = g.pixels[static_cast<size_t>(r / 2) * n + source];
                out.pixels[static_cast<size_t>(r) * out.width + c] =
                    ink == 0 ? 0 : static_cast<u8>(r * 2 < tall.lineHeight ? ink : ink + 1);
            }
    }
    return tall;
}
