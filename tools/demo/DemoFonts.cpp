/*
 * Builds the demo's bitmap fonts from 5 × 8 drawings held as text. Each character becomes an SCell
 * of 10 rows: two rows for marks, then the drawing. Polish letters are built from a base letter
 * plus a mark, or from their own drawing. PixelFont trims each cell to its inked columns.
 * PlatedFont instead keeps whole 6-pixel cells on a plate colour, and PopupPanelFont replaces
 * eight of those glyphs with frame pieces. OutlinedFont rings any font's ink with an outline
 * colour. DemoGameFonts and DemoMenuFonts pack these variants into font files.
 */
#include "tools/demo/DemoFonts.h"

#include "tools/writers/StringTableWriter.h"

#include <cstring>
#include <string>

namespace
{
constexpr int kAccentRows = 2;  // above the letters
constexpr int kBodyRows = 8;    // 7 for the letters, 1 for descenders
constexpr int kLineHeight = kAccentRows + kBodyRows;
constexpr int kCellWidth = 5;

struct SGlyphArt
{
    const char* utf8;
    // Each row is 5 characters plus a space, so row r starts at character r × 6.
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

// Drawn for any byte that has no drawing of its own.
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
    // Rows 0-1 stay empty except for marks on capitals; the drawing occupies rows 2 to 9.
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
    // This is a linear search by exact string; an unknown character gets the box.
    for (const SGlyphArt& g : kAscii)
        if (std::strcmp(g.utf8, utf8) == 0)
            return g.rows;
    return kBox;
}

// Capitals take their marks in the two rows above; small letters in the
// empty rows above their x-height. The ogonek hangs below the right foot.
SCell AccentedCell(const SAccented& letter)
{
    // A letter with its own drawing takes no mark.
    if (letter.mark == kOwnDrawing)
        return CellOf(letter.base);
    SCell cell = CellOf(AsciiRows(letter.base));
    const bool capital = letter.base[0] >= 'A' && letter.base[0] <= 'Z';
    // For example, "Ó" puts its acute in accent rows 0-1, while "ó" puts it in body rows 0-1 (cell
    // rows 2-3), which are blank in "o".
    const int top = capital ? 0 : kAccentRows;
    switch (letter.mark)
    {
    case kAcute:
        // The acute is two pixels: column 3 above, column 2 below, a stroke slanting down to the
        // left.
        cell.ink[top][3] = 1;
        cell.ink[top + 1][2] = 1;
        break;
    case kDotAbove:
        cell.ink[top + 1][2] = 1;
        break;
    default:
        // Only the ogonek reaches this case. It fills columns 3-4 of the descender row for both
        // capitals and small letters.
        cell.ink[kLineHeight - 1][3] = 1;
        cell.ink[kLineHeight - 1][4] = 1;
        break;
    }
    return cell;
}

// The cell's inked columns (a blank cell is a 3-pixel space).
SGlyphDesc GlyphOf(const SCell& cell)
{
    // All ten rows are scanned, so a mark that sticks out past the base letter widens the glyph.
    int first = kCellWidth, last = -1;
    for (int r = 0; r < kLineHeight; ++r)
        for (int c = 0; c < kCellWidth; ++c)
            if (cell.ink[r][c])
            {
                first = c < first ? c : first;
                last = c > last ? c : last;
            }
    SGlyphDesc glyph;
    // A cell with no ink becomes a blank glyph 3 pixels wide; byte 32, the space, gets this.
    if (last < 0)
    {
        glyph.width = 3;
        glyph.pixels.assign(3 * kLineHeight, 0);
        return glyph;
    }
    // For example, "!" inks only column 2, giving width 1, and "i" inks columns 1-3, giving width
    // 3.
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
    // There are 16 ramps of 16 entries. Only entries 1 (ink) and 2 (shade) of each ramp are set;
    // the rest stay 0.
    std::vector<u16> palette(256, 0);
    for (int k = 0; k < 16; ++k)
    {
        palette[16 * k + 1] = inks[k];
        // This halves each field of the 5-6-5 colour. The mask clears the bits that the shift
        // moves from red into green and from green into blue. For example, 0xFFFF becomes 0x7BEF.
        palette[16 * k + 2] = static_cast<u16>((inks[k] >> 1) & 0x7BEF);
    }
    return palette;
}

// The cells of the glyphs for bytes 32 .. 32 + count - 1; with count 224
// the Polish letters at their code-page-1250 bytes.
std::vector<SCell> Cells(int count)
{
    std::vector<SCell> cells;
    for (int c = 32; c < 32 + count; ++c)
    {
        const char text[2] = {static_cast<char>(c), 0};
        // Byte 32 is drawn blank, bytes 33-126 use their drawings, and 127 and above get the box.
        cells.push_back(CellOf(c == 32   ? "..... ..... ..... ..... ..... ..... ..... ....."
                               : c < 127 ? AsciiRows(text)
                                         : kBox));
    }
    // With 96 cells (bytes 32-127), the Polish letters are not placed.
    if (count < 224)
        return cells;
    for (const SAccented& letter : kPolish)
    {
        std::string bytes, error;
        // A letter whose conversion fails, or yields more than one byte, leaves that byte's box in
        // place.
        if (ToCodePage(letter.utf8, 1250, &bytes, &error) && bytes.size() == 1)
            cells[static_cast<u8>(bytes[0]) - 32] = AccentedCell(letter);
    }
    return cells;
}

// A glyph of the whole cell and one column more, every pixel drawn: ink 1
// where the cell is inked, else 2, the plate.
SGlyphDesc PlatedGlyphOf(const SCell& cell)
{
    SGlyphDesc glyph;
    // The extra sixth column is plate, which fills the gap that spacing 0 would otherwise leave
    // between letters.
    glyph.width = kCellWidth + 1;
    for (int r = 0; r < kLineHeight; ++r)
        for (int c = 0; c <= kCellWidth; ++c)
            glyph.pixels.push_back(c < kCellWidth && cell.ink[r][c] ? 1 : 2);
    return glyph;
}

// The pixel font's letters on a plate: every glyph 6 pixels wide, spacing
// 0, so that a text is one block of plate, a line of it 10 pixels tall and
// 6 a letter; the palette's ramps as the pixel font's, their second entry
// (16k + 2) the plate for every ink.
SFontDesc PlatedFont(u16 plate)
{
    SFontDesc font;
    font.lineHeight = kLineHeight;
    font.spacing = 0;
    font.palette = Ramps();
    for (int k = 0; k < 16; ++k)
        font.palette[16 * static_cast<size_t>(k) + 2] = plate;
    for (const SCell& cell : Cells(224))
        font.glyphs.push_back(PlatedGlyphOf(cell));
    return font;
}

// A piece of a frame round a block of plated glyphs: plate with a line of
// ink 3 along the given edges of the glyph.
SGlyphDesc FramePiece(bool top, bool bottom, bool left, bool right)
{
    SGlyphDesc glyph;
    glyph.width = kCellWidth + 1;
    for (int r = 0; r < kLineHeight; ++r)
        for (int c = 0; c <= kCellWidth; ++c)
        {
            const bool line = (top && r == 0) || (bottom && r == kLineHeight - 1) || (left && c == 0) ||
                              (right && c == kCellWidth);
            glyph.pixels.push_back(line ? 3 : 2);
        }
    return glyph;
}
}  // namespace

SFontDesc PixelFont(u32 codePage)
{
    SFontDesc font;
    font.lineHeight = kLineHeight;
    font.spacing = 1;
    font.palette = Ramps();
    // Code page 1250 gets all 224 cells, bytes 32-255, with the Polish letters. Any other code
    // page gets bytes 32-127.
    for (const SCell& cell : Cells(codePage == 1250 ? 224 : 96))
        font.glyphs.push_back(GlyphOf(cell));
    return font;
}

SFontDesc PopupPanelFont()
{
    SFontDesc font = PlatedFont(kDemoPopupPlate);
    // Ink 3, the frame pieces' line, takes the panel frame colour in every ramp.
    for (int k = 0; k < 16; ++k)
        font.palette[16 * static_cast<size_t>(k) + 3] = kDemoPopupFrame;
    const struct
    {
        char c;
        bool top, bottom, left, right;
    } pieces[] = {
        {'{', true, false, true, false},  {'^', true, false, false, false}, {'}', true, false, false, true},
        {'[', false, false, true, false}, {']', false, false, false, true}, {'<', false, true, true, false},
        {'_', false, true, false, false}, {'>', false, true, false, true},
    };
    for (const auto& p : pieces)
        font.glyphs[static_cast<size_t>(p.c - 32)] = FramePiece(p.top, p.bottom, p.left, p.right);
    return font;
}

SFontDesc PopupButtonFont()
{
    // The same plate font, in the button colour. It has no frame pieces, so ink 3 keeps the value
    // 0 that Ramps gave it.
    return PlatedFont(kDemoPopupButton);
}

SFontDesc OutlinedFont(const SFontDesc& font)
{
    SFontDesc out = font;
    out.lineHeight = static_cast<u8>(font.lineHeight + 2);
    // Every glyph grows by 2 and the spacing shrinks by 2, so width plus spacing matches the
    // source font. For example, width 3 with spacing 1 becomes width 5 with spacing -1.
    out.spacing = static_cast<i8>(font.spacing - 2);
    for (size_t k = 0; k < 16; ++k)
        out.palette[16 * k + kDemoOutlineInk] = kDemoOutline;
    const int h = font.lineHeight;
    for (size_t i = 0; i < font.glyphs.size(); ++i)
    {
        const SGlyphDesc& g = font.glyphs[i];
        const int w = g.width;
        const auto ink = [&](int x, int y) -> u8
        { return x < 0 || y < 0 || x >= w || y >= h ? 0 : g.pixels[static_cast<size_t>(y) * w + x]; };
        SGlyphDesc& o = out.glyphs[i];
        o.width = static_cast<u8>(w + 2);
        o.pixels.assign(static_cast<size_t>(o.width) * out.lineHeight, 0);
        for (int y = 0; y < out.lineHeight; ++y)
            for (int x = 0; x < o.width; ++x)
            {
                // The source is shifted one pixel right and down, leaving room for the ring on
                // every side.
                u8 index = ink(x - 1, y - 1);
                // Empty pixels with any inked neighbour among the eight around them become
                // outline. The scan stops at the first inked neighbour found.
                for (int dy = -1; dy <= 1 && index == 0; ++dy)
                    for (int dx = -1; dx <= 1 && index == 0; ++dx)
                        if (const u8 near = ink(x - 1 + dx, y - 1 + dy))
                            index = static_cast<u8>((near & 0xF0) | kDemoOutlineInk);
                o.pixels[static_cast<size_t>(y) * o.width + static_cast<size_t>(x)] = index;
            }
    }
    return out;
}

// The game's large font is tall but narrow (7-pixel letters): the results
// screen sets two title words side by side with their middles 40 to 65
// pixels apart, which twice-wide 10-pixel letters overrun. Both game fonts
// are outlined: their texts stand over the levels' bright ground too.
std::vector<u8> DemoGameFonts()
{
    const SFontDesc small = PixelFont(1250);
    // Four fonts in this order: outlined small, outlined tall, popup panel and popup button.
    return FontFile(
        {OutlinedFont(small), OutlinedFont(TallFont(small)), PopupPanelFont(), PopupButtonFont()});
}

std::vector<u8> DemoMenuFonts()
{
    const SFontDesc small = PixelFont(1250);
    // The menu fonts are not outlined: the small font doubled, then the small font itself.
    return FontFile({ScaledFont(small, 2), small});
}
