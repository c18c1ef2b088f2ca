#include "graphics/CImage.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/CSprite.h"
#include "tests/support/FrameImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A w x h picture whose pixel (c, r) is index (r * 16 + c) % 255 + 1 (c, r mod 16),
// drawn through a palette where colour i is 0x1000 + i.
struct Picture
{
    std::vector<u8> pixels;
    u16 palette[256];
    CImage image{nullptr};

    Picture(int w, int h)
    {
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                pixels.push_back(static_cast<u8>(((r & 15) * 16 + (c & 15)) % 255 + 1));
        for (int i = 0; i < 256; ++i)
            palette[i] = static_cast<u16>(0x1000 + i);
        image.pixels = pixels.data();
        image.SetPalettePtr(palette);
        image.width = static_cast<u8>(w);
        image.height = static_cast<u8>(h);
    }
    u16 Colour(int c, int r) const
    {
        return palette[pixels[static_cast<size_t>(r) * image.width + static_cast<size_t>(c)]];
    }
};

struct Drawn
{
    CTestFrame frame;
    SDrawTarget Target() { return SDrawTarget{frame.Data(), 16, nullptr}; }
    // The bounding box of every pixel that is not 0.
    void Bounds(int* x0, int* y0, int* x1, int* y1) const
    {
        *x0 = *y0 = 1 << 20;
        *x1 = *y1 = -1;
        for (int y = 0; y < CTestFrame::kHeight; ++y)
            for (int x = 0; x < CTestFrame::kWidth; ++x)
                if (frame.At(x, y) != 0)
                {
                    *x0 = std::min(*x0, x);
                    *y0 = std::min(*y0, y);
                    *x1 = std::max(*x1, x);
                    *y1 = std::max(*y1, y);
                }
    }
};

struct ClipCase
{
    const char* name;
    int w, h, x, y;
    int dx0, dy0, dx1, dy1;  // drawn box in the frame buffer (inclusive)
    int sx0, sy0;            // source pixel drawn at the box's top-left
};

TEST(Image, StraightDrawClipsAtEachEdge)
{
    const ClipCase cases[] = {
        // Centre (100, 100): left = 100 - 16 = 84, top = 100 - 8 = 92.
        {"inside", 32, 16, 100, 100, 84, 92, 115, 107, 0, 0},
        // left = -16 moves right by 16 + 8 = 24 to 8; right stays 16: one group.
        {"left", 32, 16, 0, 100, 8, 92, 15, 107, 24, 0},
        // left = -3 moves by 0 + 8 = 8 to 5; right = 29: three groups, 5..28.
        {"leftSmall", 32, 16, 13, 100, 5, 92, 28, 107, 8, 0},
        // right = 316 moves left by (12 & ~7) + 8 = 16 to 300: columns 284..299.
        {"right", 32, 16, 300, 100, 284, 92, 299, 107, 0, 0},
        // top = -6 is cut to 0: source rows 6.. drawn from row 0; bottom = 10.
        {"top", 32, 16, 100, 2, 84, 0, 115, 9, 0, 6},
        // bottom = 340 is cut to 336: rows 324..335.
        {"bottom", 32, 16, 100, 332, 84, 324, 115, 335, 0, 0},
    };
    for (const ClipCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Picture pic(c.w, c.h);
        Drawn d;
        pic.image.DrawTo(d.Target(), c.x, c.y, 0, 256, 0);
        int x0, y0, x1, y1;
        d.Bounds(&x0, &y0, &x1, &y1);
        EXPECT_EQ(x0, c.dx0);
        EXPECT_EQ(y0, c.dy0);
        EXPECT_EQ(x1, c.dx1);
        EXPECT_EQ(y1, c.dy1);
        EXPECT_EQ(d.frame.At(c.dx0, c.dy0), pic.Colour(c.sx0, c.sy0));
        EXPECT_EQ(d.frame.At(c.dx1, c.dy1), pic.Colour(c.sx0 + c.dx1 - c.dx0, c.sy0 + c.dy1 - c.dy0));
    }
}

TEST(Image, StraightDrawRejectsOutsideTheMargin)
{
    // bottom < 8, top >= 328, right < 8, left >= 296.
    const int positions[][2] = {{100, -1}, {100, 336}, {-1, 100}, {304, 100}};
    for (const auto& p : positions)
    {
        Picture pic(16, 16);
        Drawn d;
        pic.image.DrawTo(d.Target(), p[0], p[1], 0, 256, 0);
        int x0, y0, x1, y1;
        d.Bounds(&x0, &y0, &x1, &y1);
        EXPECT_EQ(x1, -1) << p[0] << "," << p[1];
    }
}

TEST(Image, DirectDrawIsClippedToTheFrameBuffer)
{
    Picture pic(16, 16);
    Drawn d;
    pic.image.DrawTo(d.Target(), 296, 330, 0, 256, CImage::kDrawDirect);
    int x0, y0, x1, y1;
    d.Bounds(&x0, &y0, &x1, &y1);
    EXPECT_EQ(x0, 296);
    EXPECT_EQ(y0, 330);
    EXPECT_EQ(x1, 303);
    EXPECT_EQ(y1, 335);
    EXPECT_EQ(d.frame.At(303, 335), pic.Colour(7, 5));
    Drawn e;
    pic.image.DrawTo(e.Target(), -10, -3, 0, 256, CImage::kDrawDirect);
    EXPECT_EQ(e.frame.At(0, 0), pic.Colour(10, 3));
    EXPECT_EQ(e.frame.At(5, 12), pic.Colour(15, 15));
    EXPECT_EQ(e.frame.At(6, 12), 0);
}

TEST(Image, BlendedImagesDrawStraightAndUnscaled)
{
    Picture pic(16, 16);
    pic.image.blend = 2;
    Drawn rotated, straight;
    CPolyRenderer renderer;
    renderer.SetTarget(rotated.frame.Data());
    pic.image.DrawTo(SDrawTarget{rotated.frame.Data(), 16, &renderer}, 100, 100, 64, 512, 0);
    pic.image.DrawTo(straight.Target(), 100, 100, 0, 256, 0);
    EXPECT_EQ(rotated.frame.pixels, straight.frame.pixels);
    // 0x1001 is (red 2, green 0, blue 1); half over black: (1, 0, 0).
    EXPECT_EQ(straight.frame.At(92, 92), 0x0800);
}

TEST(Image, HitFlashSequence)
{
    Picture pic(8, 8);
    pic.image.flashPeriod = 3;
    pic.image.flashCountdown = 3;
    pic.image.flashToggles = 4;
    const char* expected = "oowwwooowwwooooo";
    for (int i = 0; expected[i]; ++i)
    {
        const u16* p = pic.image.GetPalette();
        EXPECT_EQ(p == kWhitePalette ? 'w' : 'o', expected[i]) << i;
        EXPECT_TRUE(p == kWhitePalette || p == pic.palette);
    }
    // A countdown without phases left ends the flash: the phase count does
    // not wrap from 0 to 255 (which would flash for 255 more phases).
    pic.image.flashCountdown = 2;
    pic.image.flashToggles = 0;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pic.image.GetPalette(), pic.palette) << i;
    EXPECT_EQ(pic.image.flashToggles, 0);
    EXPECT_EQ(pic.image.flashCountdown, 0);
}

TEST(Image, ShadowDrawModeDarkens)
{
    Picture pic(8, 8);
    pic.pixels[0] = 0;
    Drawn d;
    d.frame.Fill(0xFFFF);
    pic.image.DrawTo(d.Target(), 100, 100, 0, 256, CImage::kDrawShadow);
    EXPECT_EQ(d.frame.At(96, 96), 0xFFFF);  // index 0
    EXPECT_EQ(d.frame.At(97, 96), 0xBDD7);  // 31 * 3 >> 2 = 23 per field
}

}  // namespace
