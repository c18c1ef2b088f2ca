/*
 * Tests rotated and scaled textured drawing through CImage::DrawTo and CPolyRenderer, both end to
 * end and step by step. Draw renders a four-quadrant 16 x 16 picture into a test frame and checks
 * that no pixel outside the clip box was written. It then turns a region into text for comparison
 * with hand-checked goldens. The lower-level tests trace RotateQuad's corner arithmetic,
 * TexGradients' rejection of a degenerate triangle and ClipTextured's split of a triangle at the
 * left edge.
 */
#include "graphics/CImage.h"
#include "graphics/CPolyRenderer.h"
#include "tests/support/FrameImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A 16 x 16 picture in four quadrants: a (top left), b (top right),
// c (bottom left), d (bottom right), with a transparent pixel at (0, 0).
struct Quadrants
{
    // Owns the palette indices; image.pixels points into this vector, so a Quadrants must outlive
    // any drawing of its image.
    std::vector<u8> pixels = std::vector<u8>(256);
    // Palette entries other than 1 to 4 stay 0, which kKey reads as a blank.
    u16 palette[256] = {};
    CImage image{nullptr};
    Quadrants()
    {
        // Index is 1 + (c >= 8) + 2 * (r >= 8); for example r = 3, c = 10 gives 2 ('b'), and r =
        // 12, c = 2 gives 3 ('c').
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                pixels[static_cast<size_t>(r) * 16 + static_cast<size_t>(c)] =
                    static_cast<u8>(1 + (c >= 8) + 2 * (r >= 8));
        // Index 0 is the transparent texel, which shows as the gap at the picture's first corner
        // in every golden.
        pixels[0] = 0;
        palette[1] = 0x1111;
        palette[2] = 0x2222;
        palette[3] = 0x3333;
        palette[4] = 0x4444;
        // The image is handed pointers into q's own buffers rather than a separate allocation.
        image.pixels = pixels.data();
        image.SetPalettePtr(palette);
        image.width = 16;
        image.height = 16;
    }
};

// kKey and kSymbols pair by position: colour i becomes symbol i, and 0x0000 (untouched frame)
// becomes a space.
const std::vector<u16> kKey = {0x1111, 0x2222, 0x3333, 0x4444, 0x0000};
const std::string kSymbols = "abcd ";

// Draw takes a position, an angle, a scale and a region. An angle of 64 is a quarter turn and a
// scale of 256 is one to one. The region (rx, ry, rw, rh) is returned as text, and name labels the
// saved image on failure.
std::string Draw(int x, int y, int angle, int scale, int rx, int ry, int rw, int rh, const char* name)
{
    Quadrants q;
    CTestFrame frame;
    CPolyRenderer renderer;
    renderer.SetTarget(frame.Data());
    // The renderer and the draw target both point at the same frame data, at depth 16.
    q.image.DrawTo(SDrawTarget{frame.Data(), 16, &renderer}, x, y, angle, scale, 0);
    // Nothing may be written outside the clip box x 8..296, y 8..328.
    for (int yy = 0; yy < CTestFrame::kHeight; ++yy)
        for (int xx = 0; xx < CTestFrame::kWidth; ++xx)
        {
            // Each pixel outside x 8..296 or y 8..328 must still read 0 after the draw, whatever
            // the angle.
            if (xx < 8 || xx > 296 || yy < 8 || yy > 328)
            {
                EXPECT_EQ(frame.At(xx, yy), 0) << xx << "," << yy;
            }
        }
    const std::string text = RegionText(frame, rx, ry, rw, rh, kKey, kSymbols);
    // HasFailure covers the whole test so far, so once one expectation fails, every later Draw in
    // the same test also saves its region.
    if (testing::Test::HasFailure())
        SaveFrameRegion(frame, name, rx, ry, rw, rh);
    return text;
}

// Goldens drawn by this renderer and checked by eye: the picture turned a
// quarter clockwise (angle 64 is drawn as 65), doubled (angle 1), and two
// turned pictures cut by the clip box. The transparent texel (0, 0) shows as
// a gap; v wraps by the height, so the last row of a turned edge may sample
// row 0 (the stray 'a').
const char* const kRot64 = "                    \n"
                           "                    \n"
                           "  ccccccccaaaaaaa   \n"
                           "  ccccccccaaaaaaaa  \n"
                           "  ccccccccaaaaaaaa  \n"
                           "  ccccccccaaaaaaaa  \n"
                           "  ccccccccaaaaaaaa  \n"
                           "  ccccccccaaaaaaaa  \n"
                           "  ccccccccaaaaaaaa  \n"
                           "  ccccccccaaaaaaaa  \n"
                           "  ddddddddbbbbbbbb  \n"
                           "  ddddddddbbbbbbbb  \n"
                           "  ddddddddbbbbbbbb  \n"
                           "  ddddddddbbbbbbbb  \n"
                           "  ddddddddbbbbbbbb  \n"
                           "  ddddddddbbbbbbbb  \n"
                           "  ddddddddbbbbbbbb  \n"
                           " addddddddbbbbbbbb  \n"
                           "                    \n"
                           "                    \n";

// Scale 512 doubles the picture to 32 x 32, centred on (100, 100): it spans columns 84..115, which
// is region columns 2..33. The single transparent texel grows to a 2 x 2 gap.
const char* const kScale512 = "                                    \n"
                              "                                    \n"
                              "    aaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "    aaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbb  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "  ccccccccccccccccdddddddddddddddd  \n"
                              "                                    \n"
                              "                                    \n";

// Drawn at x = 6 turned an eighth, so the left part of the diamond lies left of x = 8. Region
// columns 0..7 stay blank, and the clipped edge runs straight down column 8.
const char* const kClipLeft = "                        \n"
                              "                        \n"
                              "                        \n"
                              "        a               \n"
                              "        aa              \n"
                              "        aaa             \n"
                              "        aaaa            \n"
                              "        aaaab           \n"
                              "        aaabbb          \n"
                              "        abbbbbb         \n"
                              "        bbbbbbbb        \n"
                              "        bbbbbbbbb       \n"
                              "        bbbbbbbbb       \n"
                              "        bbbbbbbb        \n"
                              "        bbbbbbb         \n"
                              "        dbbbbb          \n"
                              "        ddbbb           \n"
                              "        dddb            \n"
                              "        ddd             \n"
                              "        dd              \n"
                              "                        \n"
                              "                        \n"
                              "                        \n"
                              "                        \n";

// Drawn at y = 330, below the clip box's bottom. Region rows start at y 316, so only the rows down
// to y 327 (region row 11) show any picture.
const char* const kClipBottom = "                        \n"
                                "                        \n"
                                "                        \n"
                                "                        \n"
                                "                        \n"
                                "     bbbbbb             \n"
                                "     bbbbbbbbddd        \n"
                                "     bbbbbbbbdddddddd   \n"
                                "    bbbbbbbbbdddddddd   \n"
                                "    bbbbbbbbbdddddddd   \n"
                                "    bbbbbbbbddddddddd   \n"
                                "    bbbbbbbbddddddddb   \n"
                                "                        \n"
                                "                        \n"
                                "                        \n"
                                "                        \n"
                                "                        \n"
                                "                        \n"
                                "                        \n"
                                "                        \n";

TEST(Rotate, Golden)
{
    // The region starts 10 left of and above the centre, so the turned 16 x 16 picture fills
    // columns and rows 2..17.
    EXPECT_EQ(Draw(100, 100, 64, 256, 90, 90, 20, 20, "rot64"), kRot64);
    EXPECT_EQ(Draw(100, 100, 0, 512, 82, 82, 36, 36, "scale512"), kScale512);
    EXPECT_EQ(Draw(6, 100, 32, 256, 0, 88, 24, 24, "clipLeft"), kClipLeft);
    EXPECT_EQ(Draw(150, 330, 200, 256, 138, 316, 24, 20, "clipBottom"), kClipBottom);
}

TEST(Rotate, RotateQuadCorners)
{
    // Angle 1: s = trunc(256 sin(2 pi / 256)) = 6, c = trunc(256 cos(2 pi / 256)) = 255; hw = hh = 16.
    // Corner 0: x + (255*16 + 6*16) >> 8 = +16, y + (6*16 - 255*16) >> 8 = -3984 >> 8 = -16.
    // Corner 1: x + (96 - 4080) >> 8 = -16, y + -(4080 + 96) >> 8 = -17 (arithmetic shift).
    // Corner 2: x - 4176 >> 8 = -17, y + (4080 - 96) >> 8 = 15.  Corner 3: +15, +16.
    SPolyVertex v[4];
    // All four vertices start at the centre (100, 100); RotateQuad adds each corner's offset to
    // them in place.
    for (SPolyVertex& p : v)
        p.x = p.y = 100;
    CPolyRenderer::RotateQuad(v, 1, 16, 16);
    // Each entry is 100 plus the offsets traced above, for example corner 1 = (100 - 16, 100 - 17)
    // = (84, 83).
    const int expected[4][2] = {{116, 84}, {84, 83}, {83, 115}, {115, 116}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_EQ(v[i].y, expected[i][1]) << i;
    }
}

TEST(Rotate, DegenerateAndOffScreenQuadsDrawNothing)
{
    // A zero-size picture is degenerate; one whose corners all lie left of x = 8 is rejected.
    EXPECT_EQ(Draw(100, 100, 5, 0, 80, 80, 40, 40, "zeroScale"),
              RegionText(CTestFrame(), 80, 80, 40, 40, kKey, kSymbols));
    // At x = -20 the picture's corners reach at most about x = -9, all left of the clip box's x =
    // 8.
    EXPECT_EQ(Draw(-20, 100, 5, 256, 0, 80, 40, 40, "offLeft"),
              RegionText(CTestFrame(), 0, 80, 40, 40, kKey, kSymbols));
    SPolyVertex same[3];
    same[0].x = same[2].x = 10;
    same[1].x = 20;
    same[1].y = 5;
    i32 du, dv;
    // Only the return value is checked; du and dv are not read after a rejection.
    EXPECT_FALSE(CPolyRenderer::TexGradients(same, &du, &dv));  // first and third vertices equal
}

TEST(Rotate, ClipSplitsATriangleAtTheLeftEdge)
{
    // (0, 20) lies left of x = 8; the edges to (16, 20) and (16, 36) cross x = 8 halfway.
    SPolyVertex in[3], out[CPolyRenderer::kMaxClipVertices];
    in[0].x = 0;
    in[0].y = 20;
    in[0].u = 0;
    in[1].x = 16;
    in[1].y = 20;
    in[1].u = 32;
    in[2].x = 16;
    in[2].y = 36;
    in[2].u = 32;
    // Outcodes are set on each input vertex before clipping; in[0], at x = 0, is the one left of x
    // = 8.
    for (SPolyVertex& v : in)
        CPolyRenderer::SetOutcode(&v);
    EXPECT_EQ(in[0].outcode, CPolyRenderer::kLeftOf);
    const int n = CPolyRenderer::ClipTextured(in, 3, out);
    // ASSERT stops the test here so that the loop below never reads out entries past n.
    ASSERT_EQ(n, 4);
    // Edge 0-1 enters at t = (8 - 0) * 65536 / 16 = 32768: y = (32768*20 + 32768*20) >> 16 = 20, u = 16.
    // Edge 2-0 leaves at t = (8 - 16) * (65536 / -16) = 32768: y = (36 + 20) / 2 = 28, u = 16.
    const int expected[4][3] = {{8, 20, 16}, {16, 20, 32}, {16, 36, 32}, {8, 28, 16}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(out[i].x, expected[i][0]) << i;
        EXPECT_EQ(out[i].y, expected[i][1]) << i;
        EXPECT_EQ(out[i].u, expected[i][2]) << i;
        // Every output vertex lies inside the box, so each outcode must come back cleared.
        EXPECT_EQ(out[i].outcode, 0) << i;
    }
}

}  // namespace
