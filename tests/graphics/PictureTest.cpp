#include "engine/CFileAccess.h"
#include "engine/CFileCommit.h"
#include "graphics/BmpWriter.h"
#include "graphics/JpegDecoder.h"
#include "tools/writers/JpegWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDataFolder.h"

namespace
{
using Bytes = std::vector<u8>;

// Four flat quadrants of a 32 x 32 picture, each a whole number of blocks,
// so the file keeps their colours almost exactly.
constexpr u8 kQuadrants[4][3] = {{200, 40, 40}, {40, 180, 60}, {30, 60, 210}, {240, 230, 120}};

Bytes QuadrantPixels()
{
    Bytes rgb;
    for (u32 y = 0; y < 32; ++y)
        for (u32 x = 0; x < 32; ++x)
        {
            const u8* c = kQuadrants[(y / 16) * 2 + x / 16];
            rgb.insert(rgb.end(), c, c + 3);
        }
    return rgb;
}

// A 16 x 8 grey ramp: pixel (x, y) is 16 x + 8 y.
Bytes GreyRamp()
{
    Bytes grey;
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 16; ++x)
            grey.push_back(static_cast<u8>(16 * x + 8 * y));
    return grey;
}

Bytes Jpeg(const Bytes& pixels, u32 w, u32 h, int components, SJpegOptions options = {})
{
    options.quality = 100;
    options.fullChroma = true;
    return WriteJpeg(pixels.data(), w, h, components, options);
}

int Field(u16 rgb444, int shift)
{
    return (rgb444 >> shift) & 15;
}

struct SDecoded
{
    bool ok = false;
    SJpegInfo info;
    Bytes pixels;
    u16 palette[kJpegMaxColours] = {};
};

SDecoded Decode(const Bytes& file, u32 capacity, u32 paletteSize = kJpegMaxColours)
{
    SDecoded d;
    d.pixels.assign(capacity + 16, 0xEE);
    d.ok = DecodeJpeg(file.data(), static_cast<u32>(file.size()), d.pixels.data(), capacity, d.palette,
                      paletteSize, &d.info);
    return d;
}
}  // namespace

// Colour and grey pictures of our writer come back within a step of the
// RGB444 fields they were made with, and every index is a palette entry.
TEST(JpegDecode, OurPicturesComeBackWithinAStep)
{
    struct SCase
    {
        const char* name;
        Bytes pixels;
        u32 w, h;
        int components;
        SJpegOptions options;
    };
    SJpegOptions progressive;
    progressive.progressive = true;
    SJpegOptions arithmetic;
    arithmetic.arithmetic = true;
    const SCase cases[] = {{"colour", QuadrantPixels(), 32, 32, 3, {}},
                           {"colour progressive", QuadrantPixels(), 32, 32, 3, progressive},
                           {"colour arithmetic", QuadrantPixels(), 32, 32, 3, arithmetic},
                           {"grey", GreyRamp(), 16, 8, 1, {}}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SDecoded d = Decode(Jpeg(c.pixels, c.w, c.h, c.components, c.options), c.w * c.h);
        ASSERT_TRUE(d.ok) << d.info.message;
        EXPECT_EQ(d.info.width, c.w);
        EXPECT_EQ(d.info.height, c.h);
        EXPECT_EQ(d.info.components, static_cast<u32>(c.components));
        for (u32 i = 0; i < c.w * c.h; ++i)
        {
            ASSERT_LT(d.pixels[i], d.info.colourCount) << "pixel " << i;
            const u16 got = d.palette[d.pixels[i]];
            for (int f = 0; f < 3; ++f)
            {
                const int want = c.pixels[i * static_cast<u32>(c.components) +
                                          (c.components == 3 ? static_cast<u32>(f) : 0)] >>
                                 4;
                EXPECT_LE(std::abs(Field(got, 8 - 4 * f) - want), 1) << "pixel " << i << " field " << f;
            }
        }
        // Nothing past the picture is written.
        for (u32 i = c.w * c.h; i < d.pixels.size(); ++i)
            ASSERT_EQ(d.pixels[i], 0xEE);
    }
}

// A grey picture's colour map has one component: each palette entry is that
// grey in all three fields. With 256 colours the library's map is the grey
// scale itself, so entry i is (i >> 4) in each field: 0x000, 0x333 for 0x37,
// 0xFFF for 255.
TEST(JpegDecode, GreyPaletteUsesTheOneComponentForAllThreeFields)
{
    const SDecoded d = Decode(Jpeg(GreyRamp(), 16, 8, 1), 128);
    ASSERT_TRUE(d.ok) << d.info.message;
    ASSERT_EQ(d.info.colourCount, 256u);
    EXPECT_EQ(d.palette[0], 0x000);
    EXPECT_EQ(d.palette[0x37], 0x333);
    EXPECT_EQ(d.palette[0x80], 0x888);
    EXPECT_EQ(d.palette[255], 0xFFF);
    for (u32 i = 0; i < 256; ++i)
        ASSERT_EQ(d.palette[i], (i >> 4) * 0x111) << i;
}

// A smaller palette gets a picture of at most that many colours, and
// nothing is written past it.
TEST(JpegDecode, PaletteSizeBoundsTheColours)
{
    const SDecoded d = Decode(Jpeg(QuadrantPixels(), 32, 32, 3), 1024, 8);
    ASSERT_TRUE(d.ok) << d.info.message;
    EXPECT_LE(d.info.colourCount, 8u);
    for (u32 i = 0; i < 1024; ++i)
        ASSERT_LT(d.pixels[i], d.info.colourCount);
    for (u32 i = 8; i < kJpegMaxColours; ++i)
        ASSERT_EQ(d.palette[i], 0);
    EXPECT_FALSE(Decode(Jpeg(QuadrantPixels(), 32, 32, 3), 1024, kJpegMinColours - 1).ok);
    EXPECT_FALSE(Decode(Jpeg(QuadrantPixels(), 32, 32, 3), 1024, kJpegMaxColours + 1).ok);
}

// A buffer one byte short is refused before anything is written; the size is
// still reported, and without a buffer only the header is read.
TEST(JpegDecode, BufferTooSmallIsRefused)
{
    const Bytes file = Jpeg(QuadrantPixels(), 32, 32, 3);
    const SDecoded shortBuffer = Decode(file, 32 * 32 - 1);
    EXPECT_FALSE(shortBuffer.ok);
    EXPECT_EQ(shortBuffer.info.width, 32u);
    EXPECT_EQ(shortBuffer.info.height, 32u);
    EXPECT_EQ(shortBuffer.info.colourCount, 0u);
    for (u8 b : shortBuffer.pixels)
        ASSERT_EQ(b, 0xEE);
    EXPECT_TRUE(Decode(file, 32 * 32).ok);

    CJpegDecoder decoder;
    EXPECT_TRUE(decoder.ReadHeader(file.data(), static_cast<u32>(file.size())));
    EXPECT_EQ(decoder.Info().width, 32u);
    EXPECT_EQ(decoder.Info().height, 32u);
    u8 pixels[32 * 32];
    EXPECT_FALSE(decoder.Decode(file.data(), static_cast<u32>(file.size()), nullptr, sizeof pixels));
    ASSERT_TRUE(decoder.Decode(file.data(), static_cast<u32>(file.size()), pixels, sizeof pixels));
    EXPECT_GE(decoder.Info().colourCount, 4u);
    EXPECT_EQ(Field(decoder.Palette()[pixels[0]], 8), 200 >> 4);
}

// Truncated, damaged and foreign data fail quietly: false, a message, and
// nothing on stderr (the library's own handler would print and end the program).
TEST(JpegDecode, TruncatedDamagedAndGarbageDataAreRefused)
{
    const Bytes good = Jpeg(QuadrantPixels(), 32, 32, 3);
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + static_cast<long>(n)); };
    // The middle of the coded data: half way from the scan header's end to the file's.
    size_t scanStart = 0;
    for (size_t i = 0; i + 3 < good.size() && scanStart == 0; ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xDA)
            scanStart = i + 2 + (good[i + 2] << 8 | good[i + 3]);
    ASSERT_GT(scanStart, 0u);
    const size_t scanMiddle = (scanStart + good.size()) / 2;
    Bytes noQuant = good;  // the quantisation tables (DQT) made comments (COM)
    for (size_t i = 0; i + 1 < scanStart; ++i)
        if (noQuant[i] == 0xFF && noQuant[i + 1] == 0xDB)
            noQuant[i + 1] = 0xFE;
    Bytes twelveBit = good;  // the frame's precision byte set to 12
    for (size_t i = 0; i + 4 < twelveBit.size(); ++i)
        if (twelveBit[i] == 0xFF && twelveBit[i + 1] == 0xC0)
        {
            twelveBit[i + 4] = 12;
            break;
        }
    Bytes scanHole = good;  // the coded data broken by an end marker (0xFF 0xD9)
    scanHole[scanMiddle] = 0xFF;
    scanHole[scanMiddle + 1] = 0xD9;
    Bytes garbage;
    for (u32 i = 0; i < 600; ++i)
        garbage.push_back(static_cast<u8>(i * 37 + (i >> 3)));
    Bytes garbageAfterStart = garbage;
    garbageAfterStart[0] = 0xFF;
    garbageAfterStart[1] = 0xD8;
    const Bytes cmyk = Jpeg(Bytes(8 * 8 * 4, 0x40), 8, 8, 4);

    struct SCase
    {
        const char* name;
        Bytes file;
    };
    const SCase cases[] = {{"empty", {}},
                           {"start marker only", cut(2)},
                           {"cut in the header", cut(100)},
                           {"cut in the scan", cut(scanMiddle)},
                           {"end marker missing", cut(good.size() - 2)},
                           {"no quantisation table", noQuant},
                           {"12-bit samples", twelveBit},
                           {"end marker inside the scan", scanHole},
                           {"garbage", garbage},
                           {"garbage after a start marker", garbageAfterStart},
                           {"CMYK", cmyk}};
    ASSERT_FALSE(cmyk.empty());
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        SDecoded d = Decode(c.file, 32 * 32);
        if (c.file.empty())  // a null pointer with no bytes
            d.ok = DecodeJpeg(nullptr, 0, d.pixels.data(), 1024, d.palette, 256, &d.info);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.info.colourCount, 0u);
        EXPECT_EQ(printed, "");
        for (size_t i = 32 * 32; i < d.pixels.size(); ++i)
            ASSERT_EQ(d.pixels[i], 0xEE);
    }
    // The decoder says why.
    const SDecoded cutShort = Decode(cut(scanMiddle), 32 * 32);
    EXPECT_STRNE(cutShort.info.message, "");
}

// Every scan of a progressive picture is a pass over the whole picture: a
// grey picture of 128 scans decodes, a colour one of 380 is refused (the
// limit is 256), so a small file cannot hold the decoder for long.
TEST(JpegDecode, PicturesOfTooManyScansAreRefused)
{
    SJpegOptions manyScans;
    manyScans.scanPerCoefficient = true;
    const SDecoded grey = Decode(Jpeg(GreyRamp(), 16, 8, 1, manyScans), 128);
    EXPECT_TRUE(grey.ok) << grey.info.message;
    const SDecoded colour = Decode(Jpeg(QuadrantPixels(), 32, 32, 3, manyScans), 1024);
    EXPECT_FALSE(colour.ok);
    EXPECT_STREQ(colour.info.message, "more than 256 scans");
    // The same colour picture in the library's usual ten scans decodes.
    SJpegOptions progressive;
    progressive.progressive = true;
    EXPECT_TRUE(Decode(Jpeg(QuadrantPixels(), 32, 32, 3, progressive), 1024).ok);
}

namespace
{
// The 3 x 2 picture at 8 bits with 2 colours, worked out by hand.
const u8 kTwoColourPalette[8] = {0x10, 0x20, 0x30, 0xAA, 0xFF, 0x80, 0x01, 0x55};
const u8 kThreeByTwo[6] = {0, 1, 1, 1, 0, 0};  // top row 0 1 1, bottom row 1 0 0

const Bytes kThreeByTwoFile = {
    'B',  'M',  70,   0, 0, 0,        // file size 54 + 8 + 8
    0,    0,    0,    0,              // reserved
    62,   0,    0,    0,              // pixels at 54 + 4 x 2
    40,   0,    0,    0,              // info header size
    3,    0,    0,    0,              // width
    2,    0,    0,    0,              // height, positive: bottom row first
    1,    0,    8,    0,              // one plane, 8 bits
    0,    0,    0,    0,              // no compression
    8,    0,    0,    0,              // image bytes: 2 rows of 4
    0,    0,    0,    0, 0, 0, 0, 0,  // no resolution
    2,    0,    0,    0,              // colours used
    2,    0,    0,    0,              // colours important
    0x30, 0x20, 0x10, 0,              // colour 0 as blue, green, red, 0 (0xAA dropped)
    0x01, 0x80, 0xFF, 0,              // colour 1 (its fourth byte 0x55 dropped)
    1,    0,    0,    0,              // bottom row and its pad byte
    0,    1,    1,    0,              // top row
};

Bytes Encode(const u8* pixels, i32 w, i32 h, i32 bits, i32 colours, const u8* palette)
{
    const u32 size = BmpFileSize(w, h, bits, colours);
    Bytes out(size);
    if (size == 0 || !EncodeBmp(out.data(), size, pixels, w, h, bits, colours, palette))
        return {};
    return out;
}

// The pixel bytes of a file (after the given data offset).
Bytes PixelBytes(const Bytes& file, size_t offset)
{
    return Bytes(file.begin() + static_cast<long>(offset), file.end());
}
}  // namespace

TEST(BmpWriter, ThreeByTwoAtEightBitsByHand)
{
    EXPECT_EQ(BmpFileSize(3, 2, 8, 2), 70u);
    EXPECT_EQ(Encode(kThreeByTwo, 3, 2, 8, 2, kTwoColourPalette), kThreeByTwoFile);
}

// Smaller depths pack the first pixel of a byte in its high bits; a last
// partial byte keeps its pixels at the top; each row is padded to 4 bytes.
TEST(BmpWriter, PacksSmallDepthsHighBitsFirst)
{
    u8 palette[16 * 4] = {};
    // 4 bits, 3 x 2: top row 1 2 3, bottom row 0xA 0xB 0xC.
    const u8 nibbles[6] = {1, 2, 3, 0xA, 0xB, 0xC};
    const Bytes four = Encode(nibbles, 3, 2, 4, 16, palette);
    ASSERT_EQ(four.size(), 54u + 64 + 8);
    EXPECT_EQ(four[10], 54 + 64);
    EXPECT_EQ(four[28], 4);
    EXPECT_EQ(PixelBytes(four, 54 + 64), (Bytes{0xAB, 0xC0, 0, 0, 0x12, 0x30, 0, 0}));

    // 1 bit, 10 x 1: 1 0 1 1 0 0 1 0 | 1 1 -> 0xB2, 0xC0, pad to 4.
    const u8 bits[10] = {1, 0, 1, 1, 0, 0, 1, 0, 1, 1};
    const Bytes one = Encode(bits, 10, 1, 1, 2, palette);
    ASSERT_EQ(one.size(), 54u + 8 + 4);
    EXPECT_EQ(PixelBytes(one, 62), (Bytes{0xB2, 0xC0, 0, 0}));

    // 2 bits, 5 x 1: 3 0 1 2 | 3 -> 0xC6, 0xC0, pad. A value wider than the
    // depth keeps only its low bits (7 -> 3) and leaves its neighbours alone.
    const u8 pairs[5] = {7, 0, 1, 2, 3};
    const Bytes two = Encode(pairs, 5, 1, 2, 4, palette);
    EXPECT_EQ(PixelBytes(two, 54 + 16), (Bytes{0xC6, 0xC0, 0, 0}));
}

TEST(BmpWriter, RefusesWhatItCannotWrite)
{
    struct SCase
    {
        i32 w, h, bits, colours;
    };
    const SCase refused[] = {{0, 2, 8, 2},   {3, 0, 8, 2},  {-3, 2, 8, 2}, {3, -2, 8, 2},
                             {3, 2, 3, 2},   {3, 2, 16, 2}, {3, 2, 0, 2},  {3, 2, 8, 0},
                             {3, 2, 8, 257}, {3, 2, 4, 17}, {3, 2, 1, 3},  {65536, 65536, 8, 2}};
    for (const SCase& c : refused)
        EXPECT_EQ(BmpFileSize(c.w, c.h, c.bits, c.colours), 0u)
            << c.w << " x " << c.h << " at " << c.bits << " with " << c.colours;
    u8 out[70];
    EXPECT_FALSE(EncodeBmp(out, 69, kThreeByTwo, 3, 2, 8, 2, kTwoColourPalette));
    EXPECT_FALSE(EncodeBmp(out, 70, nullptr, 3, 2, 8, 2, kTwoColourPalette));
    EXPECT_FALSE(EncodeBmp(out, 70, kThreeByTwo, 3, 2, 8, 2, nullptr));
    EXPECT_FALSE(EncodeBmp(nullptr, 70, kThreeByTwo, 3, 2, 8, 2, kTwoColourPalette));
}

namespace
{
class CFailingCommit : public CFileCommit
{
public:
    bool Replace(const char*, const char*) override { return false; }
};
}  // namespace

// The file goes through a temporary file renamed into place; a failed rename
// or an unwritable place is reported and leaves the old file as it was.
TEST(BmpWriter, WritesThroughATemporaryFileAndReportsFailure)
{
    CTempDataFolder folder;
    ASSERT_TRUE(WriteBmpFile("shot.bmp", kThreeByTwo, 3, 2, 8, 2, kTwoColourPalette));
    EXPECT_EQ(folder.ReadRaw("shot.bmp"), kThreeByTwoFile);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("shot.bmp.tmp")));

    CFailingCommit failing;
    SetFileCommit(&failing);
    const u8 other[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(WriteBmpFile("shot.bmp", other, 3, 2, 8, 2, kTwoColourPalette));
    SetFileCommit(nullptr);
    EXPECT_EQ(folder.ReadRaw("shot.bmp"), kThreeByTwoFile);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("shot.bmp.tmp")));

    EXPECT_FALSE(WriteBmpFile("no-such-folder/shot.bmp", kThreeByTwo, 3, 2, 8, 2, kTwoColourPalette));
    EXPECT_FALSE(WriteBmpFile("bad.bmp", kThreeByTwo, 3, 2, 5, 2, kTwoColourPalette));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("bad.bmp")));
}
