#include "graphics/Blit.h"
#include "graphics/TileCopySimd.h"
#include "tests/support/FrameImage.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

constexpr int kRows = 24;

struct Frame
{
    std::vector<u16> px = std::vector<u16>(kFrameStride * kRows, 0);
    u16& At(int x, int y) { return px[static_cast<size_t>(y) * kFrameStride + static_cast<size_t>(x)]; }
    void Fill(u16 v) { px.assign(px.size(), v); }
};

// Source S and destination D split as (red, green, blue) 5-bit fields.
// S1 = 0xFFFF: (31, 31, 31) with bit 5 set.   D1 = 0x0000.
// S2 = 0xA283: (20, 10, 3).                   D2 = 0xA17F: (20, 5, 31) with bit 5 set.
struct BlendCase
{
    u8 mode;
    u16 source, dest, expected;
};
const BlendCase kBlendCases[] = {
    {kBlendCopy, 0xFFFF, 0x0000, 0xFFFF},  // copy keeps bit 5
    {kBlend75, 0xFFFF, 0x0000, 0xBDD7},    // (93 + 0) >> 2 = 23 per field
    {kBlend50, 0xFFFF, 0x0000, 0x7BCF},    // 31 >> 1 = 15 per field, bit 5 clear
    {kBlend25, 0xFFFF, 0x0000, 0x39C7},    // (31 + 0) >> 2 = 7 per field
    {kBlendAdd, 0xFFFF, 0x0000, 0xFFDF},   // 31 per field, bit 5 clear
    {kBlendSub, 0xFFFF, 0x0000, 0x0000},   // 0 - 31 floors at 0
    {kBlendCopy, 0xA283, 0xA17F, 0xA283},
    {kBlend75, 0xA283, 0xA17F, 0xA20A},   // r (60+20)>>2=20, g (30+5)>>2=8, b (9+31)>>2=10
    {kBlend50, 0xA283, 0xA17F, 0xA1D1},   // r 40>>1=20, g 15>>1=7, b 34>>1=17
    {kBlend25, 0xA283, 0xA17F, 0xA198},   // r (20+60)>>2=20, g (10+15)>>2=6, b (3+93)>>2=24
    {kBlendAdd, 0xA283, 0xA17F, 0xFBDF},  // r 40->31, g 15, b 34->31
    {kBlendSub, 0xA283, 0xA17F, 0x001C},  // r 20-20=0, g 5-10 -> 0, b 31-3=28
    {kBlendAdd, 0xA000, 0xA001, 0xF801},  // red 20+20 caps at 31, blue 0+1
    {kBlendSub, 0xA000, 0x51C9, 0x01C9},  // red 10-20 -> 0; green 7 and blue 9 untouched
};

TEST(Blit, BlendTableThroughEveryFamily)
{
    for (const BlendCase& c : kBlendCases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " S " << c.source << " D " << c.dest);
        EXPECT_EQ(BlendPixel(c.mode, c.source, c.dest), c.expected);
        const u16 pal[16] = {0x1234, c.source};
        const u8 tile[32] = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                             0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                             0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
        for (bool transparent : {false, true})
        {
            Frame f;
            f.Fill(c.dest);
            u16* end = SelectTileBlitter(16, transparent, c.mode)(&f.At(8, 8), tile, pal);
            EXPECT_EQ(end, &f.At(8, 16));
            EXPECT_EQ(f.At(8, 8), c.expected);
            EXPECT_EQ(f.At(15, 15), c.expected);
            EXPECT_EQ(f.At(16, 8), c.dest);  // the ninth column is not touched
            EXPECT_EQ(f.At(8, 16), c.dest);  // nor the ninth row
        }
        Frame f;
        f.Fill(c.dest);
        const u8 src[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        SelectSpriteBlitter(16, 0, c.mode)(&f.At(8, 8), src, pal, 1, 1, 0);
        EXPECT_EQ(f.At(8, 8), c.expected);
        EXPECT_EQ(f.At(15, 8), c.expected);
        EXPECT_EQ(f.At(16, 8), c.dest);
    }
}

TEST(Blit, ShadowDarkensWhereIndexIsSetWhateverThePalette)
{
    // D = 0xA17F: (20, 5, 31) -> (60>>2, 15>>2, 93>>2) = (15, 3, 23) = 0x78D7, bit 5 clear.
    Frame f;
    f.Fill(0xA17F);
    const u8 src[8] = {0, 9, 0, 0, 255, 0, 0, 1};
    SelectSpriteBlitter(16, 1, 200)(&f.At(8, 8), src, nullptr, 1, 1, 0);  // blend ignored, palette unread
    const u16 expected[8] = {0xA17F, 0x78D7, 0xA17F, 0xA17F, 0x78D7, 0xA17F, 0xA17F, 0x78D7};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(f.At(8 + x, 8), expected[x]) << x;
}

TEST(Blit, TileNibbleOrderAndTransparency)
{
    const u16 pal[16] = {0xAAAA, 0x1111, 0x2222, 0x3333, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF};
    u8 tile[32] = {};
    tile[0] = 0x21;   // row 0: pixel 0 = 1, pixel 1 = 2
    tile[1] = 0x03;   // pixel 2 = 3, pixel 3 = 0
    tile[31] = 0xF0;  // row 7: pixel 6 = 0, pixel 7 = 15
    Frame f;
    f.Fill(0x5555);
    DrawTileCopy(&f.At(0, 0), tile, pal);
    EXPECT_EQ(f.At(0, 0), 0x1111);
    EXPECT_EQ(f.At(1, 0), 0x2222);
    EXPECT_EQ(f.At(2, 0), 0x3333);
    EXPECT_EQ(f.At(3, 0), 0xAAAA);  // an opaque tile draws index 0 with its colour
    EXPECT_EQ(f.At(6, 7), 0xAAAA);
    EXPECT_EQ(f.At(7, 7), 0xFFFF);

    f.Fill(0x5555);
    DrawTileCopyT(&f.At(0, 0), tile, pal);
    EXPECT_EQ(f.At(0, 0), 0x1111);
    EXPECT_EQ(f.At(1, 0), 0x2222);
    EXPECT_EQ(f.At(3, 0), 0x5555);  // index 0 skipped
    EXPECT_EQ(f.At(6, 7), 0x5555);
    EXPECT_EQ(f.At(7, 7), 0xFFFF);

    f.Fill(0x5555);
    DrawTileNone(&f.At(0, 0), tile, pal, 0x1234);
    EXPECT_EQ(f.At(0, 0), 0x5555);
}

// The shuffling copies against the plain loop, on tiles that put every index
// in every column, index 0 (transparent) at both ends of rows, and palettes
// whose colours differ in both bytes, placed where a layer puts its outermost
// tiles: at each edge of the frame buffer, for every fine offset's extremes.
TEST(Blit, WideTileCopiesDrawWhatThePlainLoopDraws)
{
#if defined(__x86_64__) || defined(__i386__)
    ASSERT_NE(SimdTileCopy(false), nullptr)
        << "this processor lacks SSSE3: the wide copies cannot be checked";
#else
    if (!SimdTileCopy(false))
        GTEST_SKIP() << "no wide tile copy on this target";
#endif
    std::vector<std::array<u8, 32>> tiles;
    auto pack = [&](auto index)
    {
        std::array<u8, 32> t{};
        for (int p = 0; p < 64; ++p)
            t[static_cast<size_t>(p / 2)] |= static_cast<u8>((index(p % 8, p / 8) & 15) << (p % 2 ? 4 : 0));
        tiles.push_back(t);
    };
    pack([](int x, int y) { return x + 3 * y; });                               // each index in each column
    pack([](int x, int y) { return x == 0 || x == 7 || y == 3 ? 0 : x + y; });  // holes at the row ends
    pack([](int x, int y) { return (x + y) & 1 ? 15 : 0; });                    // a checker of 0 and 15
    pack([](int, int) { return 0; });
    u16 ramp[16], extremes[16];
    for (int i = 0; i < 16; ++i)
    {
        ramp[i] = static_cast<u16>(0x0103 * i + 0x8040);  // both bytes change, bit 5 and bit 15 vary
        extremes[i] = static_cast<u16>(i % 2 ? 0xFFFF : 0x0000);
    }
    const int xs[] = {0, 7, 288, 295, 296}, ys[] = {0, 7, 320, 327, 328};
    for (bool transparent : {false, true})
    {
        const TileBlitter plain = transparent ? DrawTileCopyT : DrawTileCopy;
        const TileBlitter wide = SimdTileCopy(transparent);
        for (size_t t = 0; t < tiles.size(); ++t)
            for (const u16* pal : {ramp, extremes})
                for (int y : ys)
                    for (int x : xs)
                    {
                        SCOPED_TRACE(testing::Message() << "transparent " << transparent << " tile " << t
                                                        << " at " << x << "," << y);
                        CTestFrame expected, got;
                        for (size_t i = 0; i < expected.pixels.size(); ++i)
                            expected.pixels[i] = got.pixels[i] = static_cast<u16>(i * 0x9E37);
                        EXPECT_EQ(plain(&expected.At(x, y), tiles[t].data(), pal), &expected.At(x, y + 8));
                        EXPECT_EQ(wide(&got.At(x, y), tiles[t].data(), pal), &got.At(x, y + 8));
                        ASSERT_EQ(got.pixels, expected.pixels);
                    }
    }
    // The plain loop's colours are pinned above; one of the wide copy's by hand:
    // tile 0 row 1 pixel 2 is index 2 + 3 = 5, ramp[5] = 0x0103 * 5 + 0x8040 = 0x854F.
    CTestFrame f;
    SimdTileCopy(false)(&f.At(8, 8), tiles[0].data(), ramp);
    EXPECT_EQ(f.At(10, 9), 0x854F);
}

TEST(Blit, SpriteRowsAdvanceBySkipAndStride)
{
    // A 24-wide source drawn as 2 rows of 1 group from column 8 (skip 16).
    u8 src[48] = {};
    for (int i = 0; i < 48; ++i)
        src[i] = static_cast<u8>(i);
    u16 pal[256];
    for (int i = 0; i < 256; ++i)
        pal[i] = static_cast<u16>(0x100 + i);
    Frame f;
    DrawSpriteCopy(&f.At(8, 2), src + 8, pal, 2, 1, 16);
    EXPECT_EQ(f.At(8, 2), 0x108);
    EXPECT_EQ(f.At(15, 2), 0x10F);
    EXPECT_EQ(f.At(8, 3), 0x120);  // second row starts at source 8 + 8 + 16 = 32
    EXPECT_EQ(f.At(15, 3), 0x127);
    EXPECT_EQ(f.At(8, 4), 0);

    // Index 0 is transparent; a group of zeros leaves the destination untouched.
    f.Fill(0x7777);
    const u8 zeros[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0};
    DrawSpriteAdd(&f.At(0, 0), zeros, pal, 1, 2, 0);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(f.At(x, 0), x == 9 ? BlendPixel(kBlendAdd, pal[5], 0x7777) : 0x7777) << x;

    // A row count of 0 draws nothing.
    f.Fill(0x7777);
    DrawSpriteCopy(&f.At(0, 0), src + 1, pal, 0, 1, 0);
    EXPECT_EQ(f.At(0, 0), 0x7777);
}

TEST(Blit, TwelveBitTableDrawsOnlyOpaqueCopyTiles)
{
    const u16 pal[16] = {0x0F00, 0x00F0};
    u8 tile[32];
    for (u8& b : tile)
        b = 0x11;
    const u8 src[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (u8 mode = 0; mode < kBlendCount; ++mode)
    {
        Frame f;
        f.Fill(0x0123);
        SelectSpriteBlitter(12, 0, mode)(&f.At(0, 0), src, pal, 1, 1, 0);
        SelectSpriteBlitter(12, 1, mode)(&f.At(0, 0), src, pal, 1, 1, 0);
        SelectTileBlitter(12, true, mode)(&f.At(0, 0), tile, pal);
        if (mode != 0)
            SelectTileBlitter(12, false, mode)(&f.At(0, 0), tile, pal);
        EXPECT_EQ(f.At(0, 0), 0x0123) << int(mode);
    }
    Frame f;
    SelectTileBlitter(12, false, kBlendCopy)(&f.At(0, 0), tile, pal);
    EXPECT_EQ(f.At(7, 7), 0x00F0);
}

TEST(Blit, BlendOutsideRangeSelectsNothing)
{
    EXPECT_EQ(SelectTileBlitter(16, false, 6), nullptr);
    EXPECT_EQ(SelectTileBlitter(12, true, 255), nullptr);
    EXPECT_EQ(SelectSpriteBlitter(16, 0, 6), nullptr);
    EXPECT_NE(SelectSpriteBlitter(16, 1, 6), nullptr);  // the shadow ignores the blend
}

}  // namespace
