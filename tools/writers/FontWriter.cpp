#include "tools/writers/FontWriter.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/RecordFileWriter.h"
#include "tools/writers/StringTableWriter.h"

#include <cstring>
#include <string>

namespace
{
constexpr u32 kTablesOffset = 528;
constexpr int kAccentRows = 2;  // above the letters
constexpr int kBodyRows = 8;    // 7 for the letters, 1 for descenders
constexpr int kLineHeight = kAccentRows + kBodyRows;
constexpr int kCellWidth = 5;

struct SGlyphArt
{
    const char* utf8;
    const char* rows;  // kBodyRows rows of kCellWidth '#' or '.', separated by spaces
};

// Our letters, drawn 5 x 7 with a descender row.
const SGlyphArt kAscii[] = {
    {"!", "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#.. ....."},
    {"\"", ".#.#. .#.#. ..... ..... ..... ..... ..... ....."},
    {"#", ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#. ....."},
    {"$", "..#.. .#### #.#.. .###. ..#.# ####. ..#.. ....."},
    {"%", "##..# ##.#. ...#. ..#.. .#... .#.## #..## ....."},
    {"&", ".##.. #..#. #.#.. .#... #.#.# #..#. .##.# ....."},
    {"'", "..#.. ..#.. ..... ..... ..... ..... ..... ....."},
    {"(", "...#. ..#.. .#... .#... .#... ..#.. ...#. ....."},
    {")", ".#... ..#.. ...#. ...#. ...#. ..#.. .#... ....."},
    {"*", "..... ..#.. #.#.# .###. #.#.# ..#.. ..... ....."},
    {"+", "..... ..#.. ..#.. ##### ..#.. ..#.. ..... ....."},
    {",", "..... ..... ..... ..... ..... ..#.. ..#.. .#..."},
    {"-", "..... ..... ..... ##### ..... ..... ..... ....."},
    {".", "..... ..... ..... ..... ..... ..... ..#.. ....."},
    {"/", "....# ...#. ...#. ..#.. .#... .#... #.... ....."},
    {"0", ".###. #...# #..## #.#.# ##..# #...# .###. ....."},
    {"1", "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {"2", ".###. #...# ....# ...#. ..#.. .#... ##### ....."},
    {"3", "##### ...#. ..#.. ...#. ....# #...# .###. ....."},
    {"4", "...#. ..##. .#.#. #..#. ##### ...#. ...#. ....."},
    {"5", "##### #.... ####. ....# ....# #...# .###. ....."},
    {"6", "..##. .#... #.... ####. #...# #...# .###. ....."},
    {"7", "##### ....# ...#. ..#.. .#... .#... .#... ....."},
    {"8", ".###. #...# #...# .###. #...# #...# .###. ....."},
    {"9", ".###. #...# #...# .#### ....# ...#. .##.. ....."},
    {":", "..... ..#.. ..#.. ..... ..#.. ..#.. ..... ....."},
    {";", "..... ..#.. ..#.. ..... ..#.. ..#.. .#... ....."},
    {"<", "...#. ..#.. .#... #.... .#... ..#.. ...#. ....."},
    {"=", "..... ..... ##### ..... ##### ..... ..... ....."},
    {">", ".#... ..#.. ...#. ....# ...#. ..#.. .#... ....."},
    {"?", ".###. #...# ....# ...#. ..#.. ..... ..#.. ....."},
    {"@", ".###. #...# ....# .##.# #.#.# #.#.# .###. ....."},
    {"A", ".###. #...# #...# ##### #...# #...# #...# ....."},
    {"B", "####. #...# #...# ####. #...# #...# ####. ....."},
    {"C", ".###. #...# #.... #.... #.... #...# .###. ....."},
    {"D", "###.. #..#. #...# #...# #...# #..#. ###.. ....."},
    {"E", "##### #.... #.... ####. #.... #.... ##### ....."},
    {"F", "##### #.... #.... ####. #.... #.... #.... ....."},
    {"G", ".###. #...# #.... #.### #...# #...# .#### ....."},
    {"H", "#...# #...# #...# ##### #...# #...# #...# ....."},
    {"I", ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {"J", "..### ...#. ...#. ...#. ...#. #..#. .##.. ....."},
    {"K", "#...# #..#. #.#.. ##... #.#.. #..#. #...# ....."},
    {"L", "#.... #.... #.... #.... #.... #.... ##### ....."},
    {"M", "#...# ##.## #.#.# #.#.# #...# #...# #...# ....."},
    {"N", "#...# #...# ##..# #.#.# #..## #...# #...# ....."},
    {"O", ".###. #...# #...# #...# #...# #...# .###. ....."},
    {"P", "####. #...# #...# ####. #.... #.... #.... ....."},
    {"Q", ".###. #...# #...# #...# #.#.# #..#. .##.# ....."},
    {"R", "####. #...# #...# ####. #.#.. #..#. #...# ....."},
    {"S", ".#### #.... #.... .###. ....# ....# ####. ....."},
    {"T", "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ....."},
    {"U", "#...# #...# #...# #...# #...# #...# .###. ....."},
    {"V", "#...# #...# #...# #...# #...# .#.#. ..#.. ....."},
    {"W", "#...# #...# #...# #.#.# #.#.# #.#.# .#.#. ....."},
    {"X", "#...# #...# .#.#. ..#.. .#.#. #...# #...# ....."},
    {"Y", "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#.. ....."},
    {"Z", "##### ....# ...#. ..#.. .#... #.... ##### ....."},
    {"[", ".###. .#... .#... .#... .#... .#... .###. ....."},
    {"\\", "#.... .#... .#... ..#.. ...#. ...#. ....# ....."},
    {"]", ".###. ...#. ...#. ...#. ...#. ...#. .###. ....."},
    {"^", "..#.. .#.#. #...# ..... ..... ..... ..... ....."},
    {"_", "..... ..... ..... ..... ..... ..... ..... #####"},
    {"`", ".#... ..#.. ..... ..... ..... ..... ..... ....."},
    {"a", "..... ..... .###. ....# .#### #...# .#### ....."},
    {"b", "#.... #.... #.##. ##..# #...# #...# ####. ....."},
    {"c", "..... ..... .###. #.... #.... #...# .###. ....."},
    {"d", "....# ....# .##.# #..## #...# #...# .#### ....."},
    {"e", "..... ..... .###. #...# ##### #.... .###. ....."},
    {"f", "..##. .#..# .#... ###.. .#... .#... .#... ....."},
    {"g", "..... ..... .#### #...# #...# .#### ....# .###."},
    {"h", "#.... #.... #.##. ##..# #...# #...# #...# ....."},
    {"i", "..#.. ..... .##.. ..#.. ..#.. ..#.. .###. ....."},
    {"j", "...#. ..... ..##. ...#. ...#. ...#. #..#. .##.."},
    {"k", "#.... #.... #..#. #.#.. ##... #.#.. #..#. ....."},
    {"l", ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###. ....."},
    {"m", "..... ..... ##.#. #.#.# #.#.# #...# #...# ....."},
    {"n", "..... ..... #.##. ##..# #...# #...# #...# ....."},
    {"o", "..... ..... .###. #...# #...# #...# .###. ....."},
    {"p", "..... ..... ####. #...# #...# ####. #.... #...."},
    {"q", "..... ..... .##.# #..## #...# .#### ....# ....#"},
    {"r", "..... ..... #.##. ##..# #.... #.... #.... ....."},
    {"s", "..... ..... .###. #.... .###. ....# ####. ....."},
    {"t", ".#... .#... ###.. .#... .#... .#..# ..##. ....."},
    {"u", "..... ..... #...# #...# #...# #..## .##.# ....."},
    {"v", "..... ..... #...# #...# #...# .#.#. ..#.. ....."},
    {"w", "..... ..... #...# #...# #.#.# #.#.# .#.#. ....."},
    {"x", "..... ..... #...# .#.#. ..#.. .#.#. #...# ....."},
    {"y", "..... ..... #...# #...# #...# .#### ....# .###."},
    {"z", "..... ..... ##### ...#. ..#.. .#... ##### ....."},
    {"{", "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#. ....."},
    {"|", "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ....."},
    {"}", ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#... ....."},
    {"~", "..... ..... .#... #.#.# ...#. ..... ..... ....."},
};

const char kBox[] = "##### #...# #...# #...# #...# #...# ##### .....";

// The Polish letters: a base letter and a mark, or a drawing of their own.
enum EMark : u8
{
    kAcute,
    kDotAbove,
    kOgonek,
    kOwnDrawing,
};
struct SAccented
{
    const char* utf8;
    const char* base;  // the ASCII letter under the mark, or the whole drawing
    EMark mark;
};
const SAccented kPolish[] = {
    {"ą", "a", kOgonek},
    {"ć", "c", kAcute},
    {"ę", "e", kOgonek},
    {"ł", ".##.. ..#.. ..#.# ..##. .##.. ..#.. .###. .....", kOwnDrawing},
    {"ń", "n", kAcute},
    {"ó", "o", kAcute},
    {"ś", "s", kAcute},
    {"ź", "z", kAcute},
    {"ż", "z", kDotAbove},
    {"Ą", "A", kOgonek},
    {"Ć", "C", kAcute},
    {"Ę", "E", kOgonek},
    {"Ł", "#.... #.... #.#.. ##... #.... #.... ##### .....", kOwnDrawing},
    {"Ń", "N", kAcute},
    {"Ó", "O", kAcute},
    {"Ś", "S", kAcute},
    {"Ź", "Z", kAcute},
    {"Ż", "Z", kDotAbove},
};

// A kLineHeight x kCellWidth cell: 1 where the glyph is inked.
struct SCell
{
    u8 ink[kLineHeight][kCellWidth] = {};
};

SCell CellOf(const char* rows)
{
    SCell cell;
    for (int r = 0; r < kBodyRows; ++r)
        for (int c = 0; c < kCellWidth; ++c)
            cell.ink[kAccentRows + r][c] = rows[r * (kCellWidth + 1) + c] == '#' ? 1 : 0;
    return cell;
}

const char* AsciiRows(const char* utf8)
{
    for (const SGlyphArt& g : kAscii)
        if (std::strcmp(g.utf8, utf8) == 0)
            return g.rows;
    return kBox;
}

// Capitals take their marks in the two rows above; small letters in the
// empty rows above their x-height. The ogonek hangs below the right foot.
SCell AccentedCell(const SAccented& letter)
{
    if (letter.mark == kOwnDrawing)
        return CellOf(letter.base);
    SCell cell = CellOf(AsciiRows(letter.base));
    const bool capital = letter.base[0] >= 'A' && letter.base[0] <= 'Z';
    const int top = capital ? 0 : kAccentRows;
    switch (letter.mark)
    {
    case kAcute:
        cell.ink[top][3] = 1;
        cell.ink[top + 1][2] = 1;
        break;
    case kDotAbove:
        cell.ink[top + 1][2] = 1;
        break;
    default:
        cell.ink[kLineHeight - 1][3] = 1;
        cell.ink[kLineHeight - 1][4] = 1;
        break;
    }
    return cell;
}

// The cell's inked columns (a blank cell is a 3-pixel space).
SGlyphDesc GlyphOf(const SCell& cell)
{
    int first = kCellWidth, last = -1;
    for (int r = 0; r < kLineHeight; ++r)
        for (int c = 0; c < kCellWidth; ++c)
            if (cell.ink[r][c])
            {
                first = c < first ? c : first;
                last = c > last ? c : last;
            }
    SGlyphDesc glyph;
    if (last < 0)
    {
        glyph.width = 3;
        glyph.pixels.assign(3 * kLineHeight, 0);
        return glyph;
    }
    glyph.width = static_cast<u8>(last - first + 1);
    for (int r = 0; r < kLineHeight; ++r)
        for (int c = first; c <= last; ++c)
            glyph.pixels.push_back(cell.ink[r][c]);
    return glyph;
}

std::vector<u16> Ramps()
{
    // Sixteen ink colours (white, yellow, red, green, cyan, orange, ...),
    // each followed by a shade at half brightness.
    const u16 inks[16] = {0xFFFF, 0xFFE0, 0xF800, 0x07E0, 0x07FF, 0xFC00, 0xC618, 0x841F,
                          0xF81F, 0xAFE5, 0xFD20, 0x8410, 0xFE19, 0x5AEB, 0xB723, 0x001F};
    std::vector<u16> palette(256, 0);
    for (int k = 0; k < 16; ++k)
    {
        palette[16 * k + 1] = inks[k];
        palette[16 * k + 2] = static_cast<u16>((inks[k] >> 1) & 0x7BEF);
    }
    return palette;
}
}  // namespace

std::vector<u8> FontRecordBytes(const SFontDesc& font)
{
    const u32 n = static_cast<u32>(font.glyphs.size());
    CByteWriter out;
    out.U32(font.firstWord);
    out.U16(font.countOverride >= 0 ? static_cast<u32>(font.countOverride) : n);
    out.U8(font.lineHeight).S8(font.spacing).U8(font.stored8).U8(font.stored9);
    out.U16(font.stored10).U16(font.stored12).U16(0);
    for (u32 i = 0; i < 256; ++i)
        out.U16(i < font.palette.size() ? font.palette[i] : 0);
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

SFontDesc PixelFont(u32 codePage)
{
    SFontDesc font;
    font.lineHeight = kLineHeight;
    font.spacing = 1;
    font.palette = Ramps();
    const int count = codePage == 1250 ? 224 : 96;
    for (int c = 32; c < 32 + count; ++c)
    {
        const char text[2] = {static_cast<char>(c), 0};
        font.glyphs.push_back(GlyphOf(CellOf(c == 32   ? "..... ..... ..... ..... ..... ..... ..... ....."
                                             : c < 127 ? AsciiRows(text)
                                                       : kBox)));
    }
    if (codePage != 1250)
        return font;
    for (const SAccented& letter : kPolish)
    {
        std::string bytes, error;
        if (ToCodePage(letter.utf8, 1250, &bytes, &error) && bytes.size() == 1)
            font.glyphs[static_cast<u8>(bytes[0]) - 32] = GlyphOf(AccentedCell(letter));
    }
    return font;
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
        out.width = static_cast<u8>(n < 2 ? 2 * n : n + 2);
        out.pixels.assign(static_cast<size_t>(out.width) * tall.lineHeight, 0);
        for (int r = 0; r < tall.lineHeight; ++r)
            for (int c = 0; c < out.width; ++c)
            {
                // Output columns 0 and 1 show the first source column, the
                // last two the last one, those between one each.
                const int source = c < 1 ? 0 : c - 1 >= n ? n - 1 : c - 1;
                const u8 ink = g.pixels[static_cast<size_t>(r / 2) * n + source];
                out.pixels[static_cast<size_t>(r) * out.width + c] =
                    ink == 0 ? 0 : static_cast<u8>(r * 2 < tall.lineHeight ? ink : ink + 1);
            }
    }
    return tall;
}
