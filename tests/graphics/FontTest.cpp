// Fonts: the record header, refusal of unusable records, the glyph mapping of
// both code pages, drawing with clipping, colour offsets and tags, and
// measuring. The fonts here are laid out byte by byte in the test, so every
// expected value is worked out from the record format alone.
#include "graphics/CFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/CApplication.h"
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "tools/demo/DemoFonts.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/RecordFileWriter.h"

namespace
{
// An engine whose strings speak the given code page; its text tags are the
// application's ("#PS" and a digit).
struct CCodePageEngine : CApplication
{
    CCodePageEngine() { new CHeap(this); }
    u32 GetCodePage() const override { return codePage; }
    u32 codePage = 1250;
};

// A record of n glyphs: glyph g is widths(g) wide and filled with the index
// (g % 200) + 1, except where rows are given for a glyph.
struct SHandFont
{
    u32 count = 224;
    u8 lineHeight = 3;
    i8 spacing = 1;
    std::vector<u8> widths;  // per glyph; default g % 7 + 1
    std::vector<u16> colours = std::vector<u16>(256, 0);
    u32 firstWord = 0;

    u8 Width(u32 g) const { return g < widths.size() ? widths[g] : static_cast<u8>(g % 7 + 1); }

    std::vector<u8> Bytes() const
    {
        std::vector<u8> out(528 + 5 * count, 0);
        StoreU32(&out[0], firstWord);
        StoreU16(&out[4], static_cast<u16>(count));
        out[6] = lineHeight;
        out[7] = static_cast<u8>(spacing);
        out[8] = 0xA8;
        out[9] = 0xA9;
        StoreU16(&out[10], 0x1010);
        StoreU16(&out[12], 0x1212);
        for (u32 i = 0; i < 256; ++i)
            StoreU16(&out[16 + 2 * i], colours[i]);
        for (u32 g = 0; g < count; ++g)
        {
            StoreU32(&out[528 + 4 * g], static_cast<u32>(out.size()));
            out[528 + 4 * count + g] = Width(g);
            out.insert(out.end(), static_cast<size_t>(Width(g)) * lineHeight, static_cast<u8>(g % 200 + 1));
        }
        return out;
    }
};

const u8* T(const char* text)
{
    return reinterpret_cast<const u8*>(text);
}

struct FontFixture : testing::Test
{
    CCodePageEngine engine;
    SHandFont desc;
    std::vector<u8> bytes;
    CFont* font = nullptr;

    void Make()
    {
        bytes = desc.Bytes();
        font = CFont::Create(&engine, CByteCursor(bytes.data(), bytes.size()));
        ASSERT_NE(font, nullptr);
    }
    ~FontFixture() override { delete font; }
};

TEST_F(FontFixture, HeaderValuesAndDigitWidth)
{
    desc.firstWord = 0x12345678;
    desc.spacing = -2;
    desc.colours[1] = 0xF800;
    desc.colours[255] = 0x07E0;
    desc.widths.assign(224, 4);
    desc.widths[19] = 9;   // '3'
    desc.widths[26] = 12;  // ':' is not a digit
    Make();
    EXPECT_EQ(font->FirstByte(), 0x78);
    EXPECT_EQ(font->GlyphCount(), 224);
    EXPECT_EQ(font->LineHeight(), 3);
    EXPECT_EQ(font->Spacing(), -2);
    EXPECT_EQ(font->Stored8(), 0xA8);
    EXPECT_EQ(font->Stored9(), 0xA9);
    EXPECT_EQ(font->Stored10(), 0x1010);
    EXPECT_EQ(font->Stored12(), 0x1212);
    EXPECT_EQ(font->Palette()[1], 0xF800);
    EXPECT_EQ(font->Palette()[255], 0x07E0);
    EXPECT_EQ(font->DigitWidth(), 9);
    EXPECT_FALSE(font->fixedDigits);
}

TEST_F(FontFixture, TwelveBitDisplaysGetThePaletteConverted)
{
    engine.bitsPerPixel = 12;
    desc.colours[1] = 0xF800;  // red 31 -> 15
    desc.colours[2] = 0x8410;  // 16, 32, 16 -> 8, 8, 8
    Make();
    EXPECT_EQ(font->Palette()[1], 0x0F00);
    EXPECT_EQ(font->Palette()[2], 0x0888);
    EXPECT_EQ(LoadU16(&bytes[16 + 2]), 0xF800);  // the record itself is left alone
}

TEST(Font, UnusableRecordsAreRefused)
{
    const SHandFont good;
    const std::vector<u8> base = good.Bytes();
    struct Case
    {
        const char* what;
        std::vector<u8> bytes;
    };
    std::vector<Case> cases;
    SHandFont none;
    none.count = 0;  // the last glyph would be glyph -1
    cases.push_back({"no glyphs", none.Bytes()});
    SHandFont noNine;
    noNine.count = 25;  // glyphs up to '8' only
    cases.push_back({"no digit 9", noNine.Bytes()});
    cases.push_back({"no palette", std::vector<u8>(base.begin(), base.begin() + 527)});
    cases.push_back({"widths cut", std::vector<u8>(base.begin(), base.begin() + 528 + 5 * 224 - 1)});
    cases.push_back({"last glyph cut", std::vector<u8>(base.begin(), base.end() - 1)});
    std::vector<u8> far = base;
    StoreU32(&far[528 + 4 * 40], static_cast<u32>(base.size()));  // glyph 40 starts at the end
    cases.push_back({"glyph past the end", far});
    for (const Case& c : cases)
    {
        EXPECT_FALSE(CFont::Check(CByteCursor(c.bytes.data(), c.bytes.size()))) << c.what;
        EXPECT_EQ(CFont::Create(nullptr, CByteCursor(c.bytes.data(), c.bytes.size())), nullptr) << c.what;
    }
    SHandFont digitsOnly;
    digitsOnly.count = 26;
    const std::vector<u8> smallest = digitsOnly.Bytes();
    EXPECT_TRUE(CFont::Check(CByteCursor(smallest.data(), smallest.size())));
    EXPECT_TRUE(CFont::Check(CByteCursor(base.data(), base.size())));
}

TEST(Font, FontSetGivesNoFontForRefusedRecordsOrIndicesPastTheCount)
{
    CCodePageEngine engine;
    SHandFont bad;
    bad.count = 3;
    const std::vector<u8> file = CRecordFileWriter::Build(0, {SHandFont().Bytes(), bad.Bytes()});
    CFontSet set(&engine);
    ASSERT_TRUE(set.LoadFromMemory(file.data(), file.size(), true));
    EXPECT_EQ(set.Count(), 2u);
    ASSERT_NE(set.GetFont(0), nullptr);
    EXPECT_EQ(set.GetFont(0)->GlyphCount(), 224);
    EXPECT_EQ(set.GetFont(1), nullptr);
    EXPECT_EQ(set.GetFont(2), nullptr);
    EXPECT_EQ(set.GetFont(CRecordFile::kNone), nullptr);
}

TEST_F(FontFixture, BytesAbove127MapByCodePage)
{
    Make();
    u8 bitmap[16] = {};
    // 0xB9: glyph 185 - 32 = 153 under 1250 (153 % 7 + 1 = 7 wide, index 154);
    // glyph 185 - 160 = 25 under 1252 (5 wide, index 26).
    const struct
    {
        u32 codePage;
        u8 byte;
        int glyph, width, index;
    } rows[] = {
        {1250, 0xB9, 153, 7, 154},
        {1252, 0xB9, 25, 5, 26},
        {1250, 'A', 33, 6, 34},
        {1252, 'A', 33, 6, 34},
        {1252, 0xA0, 0, 1, 1},
        {1252, 0x85, 223, 7, 24},  // (133 - 160) mod 256 = 229: past the font, so
                                   // the last glyph
        {1250, 0x05, 223, 7, 24},  // (5 - 32) mod 256 = 229 likewise
        {0, 0xB9, 153, 7, 154},    // no string tables: as 1250
    };
    for (const auto& row : rows)
    {
        engine.codePage = row.codePage;
        std::memset(bitmap, 0, sizeof bitmap);
        EXPECT_EQ(font->GlyphOf(row.byte), row.glyph) << row.codePage << " " << int(row.byte);
        EXPECT_EQ(font->DrawChar(nullptr, bitmap, row.byte, 0, 0, 16, 1), row.width);
        EXPECT_EQ(bitmap[0], row.index);
        EXPECT_EQ(bitmap[row.width - 1], row.index);
        EXPECT_EQ(bitmap[row.width], 0);
    }
}

TEST_F(FontFixture, GlyphsClipRowByRowAndPixelByPixel)
{
    desc.lineHeight = 4;
    Make();
    // 'A' is glyph 33: 6 wide, every pixel 34. Its top two rows lie above
    // the 8 x 3 bitmap and its two leftmost columns left of it.
    std::vector<u8> bitmap(8 * 3, 0);
    EXPECT_EQ(font->DrawChar(nullptr, bitmap.data(), 'A', -2, -2, 8, 3), 6);
    const std::vector<u8> expected = {
        34, 34, 34, 34, 0, 0, 0, 0,  // glyph row 2, columns 2..5
        34, 34, 34, 34, 0, 0, 0, 0,  // glyph row 3
        0,  0,  0,  0,  0, 0, 0, 0,
    };
    EXPECT_EQ(bitmap, expected);
    // Past the right and bottom edges.
    std::fill(bitmap.begin(), bitmap.end(), 0);
    font->DrawChar(nullptr, bitmap.data(), 'A', 5, 1, 8, 3);
    const std::vector<u8> corner = {
        0, 0, 0, 0, 0, 0,  0,  0,   //
        0, 0, 0, 0, 0, 34, 34, 34,  //
        0, 0, 0, 0, 0, 34, 34, 34,
    };
    EXPECT_EQ(bitmap, corner);
}

TEST_F(FontFixture, RowsOfAGlyphLandInOrder)
{
    desc.lineHeight = 4;
    bytes = desc.Bytes();
    // Glyph 33 ('A', 6 wide): row r holds r + 1 in every pixel.
    const u32 at = LoadU32(&bytes[528 + 4 * 33]);
    for (u32 r = 0; r < 4; ++r)
        std::memset(&bytes[at + 6 * r], static_cast<int>(r + 1), 6);
    font = CFont::Create(&engine, CByteCursor(bytes.data(), bytes.size()));
    ASSERT_NE(font, nullptr);
    std::vector<u8> bitmap(6 * 2, 0);
    font->DrawChar(nullptr, bitmap.data(), 'A', 0, -2, 6, 2);
    EXPECT_EQ(bitmap, std::vector<u8>({3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4}));
}

TEST_F(FontFixture, ColourOffsetWrapsAndHighlightAddsThirtyTwo)
{
    Make();
    STextPen pen;
    pen.colourOffset = 250;
    u8 bitmap[32] = {};
    // 'A' (index 34) + 250 wraps to 28.
    font->DrawChar(&pen, bitmap, 'A', 0, 0, 32, 1);
    EXPECT_EQ(bitmap[0], 28);
    // "AAA" with characters [1, 2) highlighted: 34 + 16, 34 + 48, 34 + 16.
    pen.colourOffset = 16;
    pen.highlightStart = 1;
    pen.highlightEnd = 2;
    std::memset(bitmap, 0, sizeof bitmap);
    EXPECT_EQ(font->DrawString(&pen, bitmap, T("AAA"), 0, 0, 32, 1), 20);
    EXPECT_EQ(bitmap[0], 50);
    EXPECT_EQ(bitmap[7], 82);
    EXPECT_EQ(bitmap[14], 50);
    EXPECT_EQ(bitmap[6], 0);  // the spacing column
}

TEST_F(FontFixture, FixedDigitsAreCentredInTheirCells)
{
    desc.widths.assign(224, 3);
    desc.widths[17] = 1;  // '1'
    desc.widths[24] = 7;  // '8': the digit width
    Make();
    font->fixedDigits = true;
    u8 bitmap[16] = {};
    // '1' is shifted right by (7 - 1) >> 1 = 3 and advances 7.
    EXPECT_EQ(font->DrawChar(nullptr, bitmap, '1', 0, 0, 16, 1), 7);
    EXPECT_EQ(bitmap[3], 18);
    EXPECT_EQ(bitmap[2] + bitmap[4], 0);
    EXPECT_EQ(font->MeasureString(T("11")), 15);
    EXPECT_EQ(font->MeasureString(T("1A")), 11);  // letters keep their width
    font->fixedDigits = false;
    EXPECT_EQ(font->MeasureString(T("11")), 3);
}

TEST_F(FontFixture, MeasuredWidthIsTheDrawnWidth)
{
    Make();
    const char* texts[] = {"", "A", "AB", "Hello, world", "0123456789", "a\rb", "\xB9\xEA"};
    for (const bool fixed : {false, true})
    {
        font->fixedDigits = fixed;
        for (const char* text : texts)
        {
            std::vector<u8> bitmap(256 * 3, 0);
            const int drawn = font->DrawString(nullptr, bitmap.data(), T(text), 0, 0, 256, 3);
            EXPECT_EQ(font->MeasureString(T(text)), drawn) << text;
            // Glyphs here are inked whole, so the last inked column is the
            // drawn width less one (a narrow digit ends inside its cell).
            int last = -1;
            for (int x = 0; x < 256; ++x)
                if (bitmap[x])
                    last = x;
            if (!fixed)
            {
                EXPECT_EQ(last + 1, drawn > 0 ? drawn : 0) << text;
            }
        }
    }
    // Worked by hand: "AB" is 6 + 1 + 7; the empty text is -spacing.
    EXPECT_EQ(font->MeasureString(T("AB")), 14);
    EXPECT_EQ(font->MeasureString(T("")), -1);
    // Bytes below 32 add nothing when measured.
    EXPECT_EQ(font->MeasureString(T("A\x01\nB")), 14);
}

TEST_F(FontFixture, LinesAndBoxMeasure)
{
    Make();
    // 'A' 6 wide, 'B' 7 wide, spacing 1, line height 3.
    int w = 0, h = 0;
    font->MeasureBox(T("AB\nABAB"), &w, &h);
    EXPECT_EQ(w, 29);  // 4 x (1 + width) = 30, less one spacing
    EXPECT_EQ(h, 6);
    font->MeasureBox(T(""), &w, &h);
    EXPECT_EQ(w, 0);  // nothing to take the spacing from
    EXPECT_EQ(h, 3);
    font->MeasureBox(T("A\n\n"), &w, &h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 9);
    // Byte 10 starts the next line at the start x, one line height down.
    std::vector<u8> bitmap(16 * 6, 0);
    EXPECT_EQ(font->DrawString(nullptr, bitmap.data(), T("A\nB"), 2, 0, 16, 6), 7);
    EXPECT_EQ(bitmap[2], 34);
    EXPECT_EQ(bitmap[3 * 16 + 2], 35);
    EXPECT_EQ(bitmap[3 * 16 + 8], 35);
    EXPECT_EQ(bitmap[3 * 16 + 9], 0);
}

TEST_F(FontFixture, ColourTagRecoloursTheRestAndDrawsNothing)
{
    Make();
    STextPen pen;
    std::vector<u8> bitmap(16, 0);
    // The tag adds one spacing and no width: 'H' (glyph 40, 6 wide, index
    // 41) at x = 1, 'i' (glyph 73, 4 wide, index 74) at x = 8; both + 48.
    EXPECT_EQ(font->DrawString(&pen, bitmap.data(), T("#PS3Hi"), 0, 0, 16, 1), 12);
    EXPECT_EQ(pen.colourOffset, 48);
    const std::vector<u8> expected = {0, 89, 89, 89, 89, 89, 89, 0, 122, 122, 122, 122, 0, 0, 0, 0};
    EXPECT_EQ(bitmap, expected);
    // Measured, the tag adds nothing at all.
    EXPECT_EQ(font->MeasureString(T("#PS3Hi")), 11);
    // Without a pen the tag still draws nothing.
    std::fill(bitmap.begin(), bitmap.end(), 0);
    EXPECT_EQ(font->DrawString(nullptr, bitmap.data(), T("#PS3H"), 0, 0, 16, 1), 7);
    EXPECT_EQ(bitmap[1], 41);
    // A '#' not followed by "PS" and a digit is dropped; the rest is drawn.
    std::fill(bitmap.begin(), bitmap.end(), 0);
    pen.colourOffset = 0;
    EXPECT_EQ(font->DrawString(&pen, bitmap.data(), T("#H"), 0, 0, 16, 1), 7);
    EXPECT_EQ(bitmap[1], 41);
    // "PS" without a digit stay letters: 'P' 7 and 'S' 3 wide.
    EXPECT_EQ(font->MeasureString(T("#PS")), 11);
}

TEST(Font, FontsLiveOnTheEngineHeap)
{
    SHandFont desc;
    const std::vector<u8> bytes = desc.Bytes();
    CFont* font = CFont::Create(nullptr, CByteCursor(bytes.data(), bytes.size()));
    EXPECT_EQ(font, nullptr);  // nothing to allocate on
    CCodePageEngine engine;
    font = CFont::Create(&engine, CByteCursor(bytes.data(), bytes.size()));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GlyphOf(0xB9), 153);
    delete font;
}

TEST(FontWriter, PixelFontsHoldThePolishLettersAtTheir1250Bytes)
{
    CCodePageEngine engine;
    const std::vector<u8> file = FontFile({PixelFont(1250), PixelFont(1252)});
    CFontSet set(&engine);
    ASSERT_NE(set.LoadFromMemory(file.data(), file.size(), true), nullptr);
    CFont* polish = set.GetFont(0);
    CFont* western = set.GetFont(1);
    ASSERT_NE(polish, nullptr);
    ASSERT_NE(western, nullptr);
    EXPECT_EQ(polish->GlyphCount(), 224);
    EXPECT_EQ(western->GlyphCount(), 96);
    EXPECT_EQ(polish->LineHeight(), 10);
    // 'l' is drawn 3 wide (".##.." to ".###."), 0xB3 ('ł') 4 wide.
    EXPECT_EQ(polish->Advance('l'), 3);
    EXPECT_EQ(polish->Advance(0xB3), 4);
    // 'ż' (0xBF) is 'z' with a dot two rows above its x-height: the dot sits
    // in row 3 of the glyph, column 2 of 5, where 'z' has nothing.
    std::vector<u8> z(5 * 10, 0), zDot(5 * 10, 0);
    polish->DrawChar(nullptr, z.data(), 'z', 0, 0, 5, 10);
    polish->DrawChar(nullptr, zDot.data(), 0xBF, 0, 0, 5, 10);
    int differences = 0;
    for (size_t i = 0; i < z.size(); ++i)
        differences += z[i] != zDot[i];
    EXPECT_EQ(differences, 1);
    EXPECT_EQ(zDot[3 * 5 + 2], 1);
    // Every glyph is inked with index 1 only.
    std::vector<u8> all(256 * 10, 0);
    polish->DrawString(nullptr, all.data(), T("Zazolc gesla jazn \xAF\xF3\xB3\xE6"), 0, 0, 256, 10);
    for (const u8 v : all)
        EXPECT_LE(v, 1);
}

// The pop-up's fonts (fonts.dat's fonts 2 and 3): every glyph a 6 x 10
// block, spacing 0, so that "Yes" is 18 pixels of one block. "Y" ("#...#",
// "#...#", ".#.#.", "..#..", ...) drawn at (0, 0): its rows 0 and 1 (above
// the letters) all plate (2), row 2 ink (1) in columns 0 and 4, plate in 1..3
// and in the sixth column; the 1250 byte 0xF1 ('n' with an acute) is as
// wide. The palettes: ink 1 white and 97 (colour 6, "#PS6") grey, the
// plate 2 and 98 dark blue behind the panel, red-orange behind a button.
// In the panel font '{' is the frame's top-left corner: line (3, light
// blue) along its top row and left column, plate elsewhere; '_' a bottom
// edge, its row 9 line.
TEST(FontWriter, PopupFontsDrawLettersOnPlates)
{
    CCodePageEngine engine;
    const std::vector<u8> file = FontFile({PopupPanelFont(), PopupButtonFont()});
    CFontSet set(&engine);
    ASSERT_NE(set.LoadFromMemory(file.data(), file.size(), true), nullptr);
    CFont* panel = set.GetFont(0);
    CFont* button = set.GetFont(1);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(button, nullptr);
    for (CFont* font : {panel, button})
    {
        EXPECT_EQ(font->LineHeight(), 10);
        EXPECT_EQ(font->Spacing(), 0);
        EXPECT_EQ(font->Advance('i'), 6);
        EXPECT_EQ(font->Advance(0xF1), 6);
        EXPECT_EQ(font->MeasureString(T("Yes")), 18);
        EXPECT_EQ(font->Palette()[1], 0xFFFF);
        EXPECT_EQ(font->Palette()[97], 0xC618);
    }
    EXPECT_EQ(panel->Palette()[2], 0x10A8);
    EXPECT_EQ(panel->Palette()[98], 0x10A8);
    EXPECT_EQ(button->Palette()[2], 0xD180);
    EXPECT_EQ(panel->Palette()[3], 0xAD7F);
    EXPECT_EQ(panel->Palette()[99], 0xAD7F);

    std::vector<u8> y(6 * 10, 0);
    button->DrawChar(nullptr, y.data(), 'Y', 0, 0, 6, 10);
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ(y[c], 2) << c;
        EXPECT_EQ(y[6 + c], 2) << c;
        EXPECT_EQ(y[2 * 6 + c], c == 0 || c == 4 ? 1 : 2) << c;
    }
    for (const u8 v : y)
        EXPECT_TRUE(v == 1 || v == 2);

    std::vector<u8> corner(6 * 10, 0), edge(6 * 10, 0);
    panel->DrawChar(nullptr, corner.data(), '{', 0, 0, 6, 10);
    panel->DrawChar(nullptr, edge.data(), '_', 0, 0, 6, 10);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 6; ++c)
        {
            EXPECT_EQ(corner[static_cast<size_t>(r) * 6 + c], r == 0 || c == 0 ? 3 : 2) << r << "," << c;
            EXPECT_EQ(edge[static_cast<size_t>(r) * 6 + c], r == 9 ? 3 : 2) << r << "," << c;
        }
}

// The tall font: rows doubled, first and last columns doubled, spacing kept.
// "T" (5 wide: a full top bar, a stem in column 2) becomes 7 wide: the bar
// fills rows 4 and 5 (its small row 2), the stem columns 3 rows 6..17; rows
// 10 on take the darker index 2. "I" (3 wide) becomes 5, "!" (1) becomes 2.
TEST(FontWriter, TallFontDoublesRowsAndOnlyTheOuterColumns)
{
    CCodePageEngine engine;
    const std::vector<u8> file = FontFile({TallFont(PixelFont(1250))});
    CFontSet set(&engine);
    ASSERT_NE(set.LoadFromMemory(file.data(), file.size(), true), nullptr);
    CFont* tall = set.GetFont(0);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->LineHeight(), 20);
    EXPECT_EQ(tall->Spacing(), 1);
    EXPECT_EQ(tall->Advance('T'), 7);
    EXPECT_EQ(tall->Advance('M'), 7);
    EXPECT_EQ(tall->Advance('I'), 5);
    EXPECT_EQ(tall->Advance('!'), 2);
    EXPECT_EQ(tall->Advance(0xD1), 7);  // 'Ń': 'N' with its accent inside the cell
    // 7 + 1 + 5 + 1 + 7.
    EXPECT_EQ(tall->MeasureString(T("TIM")), 21);
    std::vector<u8> t(7 * 20, 0);
    tall->DrawChar(nullptr, t.data(), 'T', 0, 0, 7, 20);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 7; ++c)
        {
            const bool bar = r == 4 || r == 5;
            const bool stem = c == 3 && r >= 6 && r <= 17;
            const u8 expected = !(bar || stem) ? 0 : r < 10 ? 1 : 2;
            EXPECT_EQ(t[static_cast<size_t>(r) * 7 + c], expected) << r << "," << c;
        }
}
}  // namespace
