// The polygon renderer's level model: projection, clipping and back faces
// worked out by hand on tiny models, flat and textured fill pixels, the BMP
// texture reader's colour count, and models that are refused, have parts
// left out, or name vertices that are not there.
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "engine/FixedMath.h"
#include "graphics/CImage.h"
#include "graphics/CPolyRenderer.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/ModelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int kW = 304, kH = 336;
constexpr u16 kBack = 0x0841;

SPolyVertex V(i32 x, i32 y)
{
    SPolyVertex v;
    v.x = x;
    v.y = y;
    CPolyRenderer::SetOutcode(&v);
    return v;
}

// --- Projection, clipping, back faces ----------------------------------------

struct ProjectCase
{
    i32 x, y, z, cameraX, cameraY;
    i32 sx, sy;
};

TEST(PolyModelMath, ProjectionDividesByDepthAboutTheFrameCentre)
{
    const ProjectCase cases[] = {
        {10, 20, 256, 0, 0, 162, 188},    // r = 256: one to one
        {100, -40, 512, 0, 0, 202, 148},  // r = 128: half the distance from the centre
        {60, 10, 256, 50, 10, 162, 168},  // relative to the camera
        {-30, 64, 128, 0, 0, 92, 296},    // r = 512: twice
    };
    for (const ProjectCase& c : cases)
    {
        SPolyVertex v;
        ASSERT_TRUE(CPolyRenderer::Project(c.x, c.y, c.z, c.cameraX, c.cameraY, &v));
        EXPECT_EQ(v.x, c.sx) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(v.y, c.sy) << c.x << "," << c.y << "," << c.z;
    }
    SPolyVertex v;
    EXPECT_FALSE(CPolyRenderer::Project(0, 0, 0, 0, 0, &v));
    EXPECT_FALSE(CPolyRenderer::Project(0, 0, -5, 0, 0, &v));
    EXPECT_FALSE(CPolyRenderer::Project(0, 0, 4096, 0, 0, &v));
}

TEST(PolyModelMath, ATriangleStraddlingTheLeftEdgeBecomesAQuadrilateral)
{
    // A(0,10) B(16,10) C(16,26): A is outside. A-B crosses x = 8 at t = 8/16,
    // y = 10; C-A crosses at t = 8/16, y = (26 + 10) / 2 = 18.
    const SPolyVertex in[3] = {V(0, 10), V(16, 10), V(16, 26)};
    SPolyVertex out[CPolyRenderer::kMaxClipVertices];
    ASSERT_EQ(CPolyRenderer::ClipFlat(in, 3, out), 4);
    const i32 expect[4][2] = {{8, 10}, {16, 10}, {16, 26}, {8, 18}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(out[i].x, expect[i][0]) << i;
        EXPECT_EQ(out[i].y, expect[i][1]) << i;
        EXPECT_EQ(out[i].outcode, 0) << i;
    }
}

TEST(PolyModelMath, ATriangleLeftOfTheBoxIsClippedAway)
{
    const SPolyVertex in[3] = {V(0, 10), V(7, 10), V(7, 30)};
    SPolyVertex out[CPolyRenderer::kMaxClipVertices];
    EXPECT_EQ(CPolyRenderer::ClipFlat(in, 3, out), 0);
}

TEST(PolyModelMath, EachCoordinateIsCutThroughTheTableWhereThatIsExactToThePixel)
{
    // A(ax, ay) B(40, 60) C(40, 140), cut at x = 8: A-B walked from A, C-A
    // from C. Where the span along x times the change of y is at most 65536,
    // the table's shortfall on t moves y by less than a pixel, and y is cut
    // through the table, t = (8 - pa) x trunc(65536 / span), y = ((65536 -
    // t) x first + t x second) >> 16; elsewhere exactly, y = first +
    // floor((8 - pa) x (second - first) / span).
    // - A(-993, 88): A-B spans 1033 and falls 28 (28924): t = 1001 x 63 =
    //   63063, y = (2473 x 88 + 63063 x 60) >> 16 = 61, a pixel from the
    //   true 60.87's floor, as the table gives it; C-A spans -1033 and rises
    //   52 (53716): t = -32 x -63 = 2016, y = (63520 x 140 + 2016 x 88) >> 16
    //   = 138.
    // - A(-980, 320): A-B spans 1020 and rises 260 (265200): the table's t =
    //   988 x 64 = 63232 would give 69, the exact cut gives 320 + floor(988 x
    //   -260 / 1020) = 320 + floor(-251.84) = 68; C-A spans -1020 and changes
    //   by 180 (183600): 140 + floor(-32 x 180 / -1020) = 140 + 5 = 145.
    // - A(-1500, 100): A-B spans 1540 and falls 40 (61600): t = 1508 x 42 =
    //   63336, y = (2200 x 100 + 63336 x 60) >> 16 = 61; C-A: t = -32 x -42 =
    //   1344, y = (64192 x 140 + 1344 x 100) >> 16 = 139.
    const struct
    {
        i32 ax, ay;
        i32 yAB, yCA;
    } cuts[] = {{-993, 88, 61, 138}, {-980, 320, 68, 145}, {-1500, 100, 61, 139}};
    SPolyVertex in[3] = {V(0, 0), V(40, 60), V(40, 140)};
    SPolyVertex out[CPolyRenderer::kMaxClipVertices];
    for (const auto& c : cuts)
    {
        in[0] = V(c.ax, c.ay);
        ASSERT_EQ(CPolyRenderer::ClipFlat(in, 3, out), 4) << c.ax;
        const i32 expect[4][2] = {{8, c.yAB}, {40, 60}, {40, 140}, {8, c.yCA}};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(out[i].x, expect[i][0]) << c.ax << " " << i;
            EXPECT_EQ(out[i].y, expect[i][1]) << c.ax << " " << i;
        }
    }
    // The table holds 1 / k for k in -4096..4095: A-B may span 4095
    // (A at -4055), not 4096 (A at -4056); nor can a cut far up the frame.
    const struct
    {
        i32 ax, ay;
        int count;
    } reach[] = {{-4055, 100, 4}, {-4056, 100, 0}, {20, -4100, 0}, {20, 4500, 0}};
    for (const auto& r : reach)
    {
        in[0] = V(r.ax, r.ay);
        EXPECT_EQ(CPolyRenderer::ClipFlat(in, 3, out), r.count) << r.ax << "," << r.ay;
        EXPECT_EQ(CPolyRenderer::ClipTextured(in, 3, out), r.count) << r.ax << "," << r.ay;
    }
}

TEST(PolyModelMath, AFarEdgeIsCutAtItsTrueCrossingFromEitherEnd)
{
    // A(-3567, -3407) to B(289, 449) rises 3856 over 3856: it crosses x = 8 at
    // y = -3407 + (8 + 3567) = 168. From A: y = -3407 + floor(3575 x 3856 /
    // 3856) = 168, u = 0 + floor(3575 x 240 / 3856) = floor(222.51) = 222,
    // v = 100 + floor(3575 x -100 / 3856) = 100 + floor(-92.71) = 7. From B:
    // y = 449 + floor(-281 x -3856 / -3856) = 168, u = 240 + floor(-281 x
    // -240 / -3856) = 240 + floor(-17.49) = 222, v = 0 + floor(-281 x 100 /
    // -3856) = floor(7.29) = 7. The table's cuts missed by many pixels, each
    // its own way: from A, t = 3575 x trunc(65536 / 3856) = 3575 x 16 = 57200
    // (60760 true), y = (8336 x -3407 + 57200 x 449) >> 16 = -42; from B,
    // t = -281 x -16 = 4496, y = (61040 x 449 + 4496 x -3407) >> 16 = 184.
    SPolyVertex a = V(-3567, -3407), b = V(289, 449);
    a.v = 100;
    b.u = 240;
    const SPolyVertex c = V(-3567, 449);
    const SPolyVertex orders[2][3] = {{a, b, c}, {b, a, c}};
    for (const auto& in : orders)
    {
        SPolyVertex out[CPolyRenderer::kMaxClipVertices];
        const int n = CPolyRenderer::ClipTextured(in, 3, out);
        const SPolyVertex* cut = nullptr;
        for (int i = 0; i < n; ++i)
            if (out[i].x == 8 && out[i].y < 300)
                cut = &out[i];
        ASSERT_NE(cut, nullptr) << in[0].x;
        EXPECT_EQ(cut->y, 168) << in[0].x;
        EXPECT_EQ(cut->u, 222) << in[0].x;
        EXPECT_EQ(cut->v, 7) << in[0].x;
    }
}

TEST(PolyModelMath, BackFacesAreTheReversedWinding)
{
    // (y2 - y1)(x1 - x0) - (y1 - y0)(x2 - x1): -100 front, +100 back, 0 edge on.
    const SPolyVertex front[3] = {V(0, 0), V(10, 10), V(10, 0)};
    const SPolyVertex back[3] = {V(0, 0), V(10, 0), V(10, 10)};
    const SPolyVertex line[3] = {V(0, 0), V(5, 5), V(10, 10)};
    EXPECT_TRUE(CPolyRenderer::FrontFacing(front));
    EXPECT_FALSE(CPolyRenderer::FrontFacing(back));
    EXPECT_FALSE(CPolyRenderer::FrontFacing(line));
}

struct GradientCase
{
    i32 x[3], y[3], u[3], v[3];
    bool drawn;
    i32 dudx, dvdx;
};

TEST(PolyModelMath, TextureGradientsByHand)
{
    // d = (x0 - x2)(y1 - y2) - (x1 - x2)(y0 - y2); dudx = ((u0 - u2)(y1 - y2) -
    // (u1 - u2)(y0 - y2)) x 65536 / d, truncated toward zero.
    constexpr i32 kMax = 0x7FFFFFFF, kMin = -0x7FFFFFFF - 1;
    const GradientCase cases[] = {
        // d = -64, du = -64, dv = 0: one texel a pixel across.
        {{0, 0, 8}, {0, 8, 0}, {0, 0, 8}, {0, 8, 0}, true, 65536, 0},
        // d = -56, du = -24, dv = -8: 28086.86 and 9362.29 truncated.
        {{0, 0, 7}, {0, 8, 0}, {0, 0, 3}, {0, 0, 1}, true, 28086, 9362},
        // du = +24: -28086.86 truncates up to -28086, not down.
        {{0, 0, 7}, {0, 8, 0}, {0, 0, -3}, {0, 0, 0}, true, -28086, 0},
        // First and third vertex the same: d = 0.
        {{5, 9, 5}, {5, 1, 5}, {0, 8, 8}, {0, 0, 8}, false, 0, 0},
        // A one-pixel sliver: d = 1, du = 255255 and dv = -255000 ask for more
        // than 16.16 holds; the gradients stop at its ends.
        {{1, 1, 0}, {1000, 1001, 0}, {255, 0, 0}, {0, 255, 0}, true, kMax, kMin},
    };
    for (const GradientCase& c : cases)
    {
        SPolyVertex v[3];
        for (int i = 0; i < 3; ++i)
        {
            v[i].x = c.x[i];
            v[i].y = c.y[i];
            v[i].u = c.u[i];
            v[i].v = c.v[i];
        }
        i32 dudx = 0, dvdx = 0;
        ASSERT_EQ(CPolyRenderer::TexGradients(v, &dudx, &dvdx), c.drawn) << c.x[2];
        if (!c.drawn)
            continue;
        EXPECT_EQ(dudx, c.dudx) << c.x[2];
        EXPECT_EQ(dvdx, c.dvdx) << c.x[2];
    }
}

TEST(PolyModelMath, RotateQuadTurnsTheCornersByHand)
{
    struct Case
    {
        i32 angle, hw, hh;
        i32 x[4], y[4];
    };
    // Corners from the centre (100, 50); sine and cosine 256 = 1, sums >> 8.
    const Case cases[] = {
        // s = 0, c = 256.
        {0, 10, 5, {110, 90, 90, 110}, {45, 45, 55, 55}},
        // s = 256, c = 0: corner 0 (+hh, +hw), 1 (+hh, -hw), 2 (-hh, -hw), 3 (-hh, +hw).
        {64, 10, 5, {105, 105, 95, 95}, {60, 40, 40, 60}},
        // s = c = 181, hw 3, hh 1: sums 724, -362, -724, 362 and 362, -724,
        // -362, 724, shifted arithmetically (-362 >> 8 = -2, -724 >> 8 = -3).
        {32, 3, 1, {102, 98, 97, 101}, {51, 47, 48, 52}},
    };
    ASSERT_EQ(FixSin(32), 181);
    ASSERT_EQ(FixCos(32), 181);
    for (const Case& c : cases)
    {
        SPolyVertex v[4];
        for (SPolyVertex& corner : v)
        {
            corner.x = 100;
            corner.y = 50;
        }
        CPolyRenderer::RotateQuad(v, c.angle, c.hw, c.hh);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(v[i].x, c.x[i]) << c.angle << " corner " << i;
            EXPECT_EQ(v[i].y, c.y[i]) << c.angle << " corner " << i;
        }
    }
}

// --- Fills on a frame ----------------------------------------------------------

SPolyVertex F(i32 x, i32 y)
{
    SPolyVertex v;
    v.x = x << 16;
    v.y = y << 16;
    return v;
}

std::vector<std::pair<int, int>> Painted(const std::vector<u16>& frame)
{
    std::vector<std::pair<int, int>> at;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (frame[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] != kBack)
                at.emplace_back(x, y);
    return at;
}

TEST(PolyModelFill, FlatSquareCoversItsTopLeftRule)
{
    std::vector<u16> frame(kW * kH, kBack);
    CPolyRenderer renderer;
    renderer.SetTarget(frame.data());
    const SPolyVertex square[4] = {F(10, 10), F(10, 14), F(14, 14), F(14, 10)};
    renderer.FillFlat(square, 4, 0x1234);
    const auto painted = Painted(frame);
    ASSERT_EQ(painted.size(), 16u);
    for (const auto& p : painted)
    {
        EXPECT_TRUE(p.first >= 10 && p.first < 14 && p.second >= 10 && p.second < 14)
            << p.first << "," << p.second;
        EXPECT_EQ(frame[static_cast<size_t>(p.second * kW + p.first)], 0x1234);
    }
}

TEST(PolyModelFill, FlatTriangleRowsEndAtTheCeilingOfEachEdge)
{
    // (20,20) (20,24) (24,20): rows 20..23, row y runs from 20 to 44 - y.
    std::vector<u16> frame(kW * kH, kBack);
    CPolyRenderer renderer;
    renderer.SetTarget(frame.data());
    const SPolyVertex tri[3] = {F(20, 20), F(20, 24), F(24, 20)};
    renderer.FillFlat(tri, 3, 0x00FF);
    std::vector<std::pair<int, int>> expect;
    for (int y = 20; y < 24; ++y)
        for (int x = 20; x < 44 - y; ++x)
            expect.emplace_back(x, y);
    std::sort(expect.begin(), expect.end(),
              [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    EXPECT_EQ(Painted(frame), expect);
}

// A 20 x 2 texture: row 0 holds 1..20, row 1 100..119; colour i is 0x1000 + i.
struct WideTexture
{
    u8 pixels[40];
    u16 palette[256];
    CImage image{nullptr};
    WideTexture()
    {
        for (int i = 0; i < 20; ++i)
        {
            pixels[i] = static_cast<u8>(i + 1);
            pixels[20 + i] = static_cast<u8>(100 + i);
        }
        pixels[3] = 0;  // transparent
        for (int i = 0; i < 256; ++i)
            palette[i] = static_cast<u16>(0x1000 + i);
        image.pixels = pixels;
        image.SetPalettePtr(palette);
        image.width = 20;
        image.height = 2;
    }
};

TEST(PolyModelFill, TexturedRowByModeAndAWidthThatIsNoPowerOfTwo)
{
    // One row, x 10..13, u 0..3 along it, v = 1 (the second row). A width of
    // 20 has no shift: the index is ((v >> 16) & 1) + (u >> 16) = 1 + u, so the
    // row reads texels 1..4 of the first row (2, 3, 0, 5), never 100..103.
    WideTexture tex;
    SPolyVertex quad[4] = {F(10, 10), F(10, 11), F(14, 11), F(14, 10)};
    for (SPolyVertex& q : quad)
        q.v = 1 << 16;
    quad[2].u = quad[3].u = 4 << 16;
    struct Case
    {
        int mode;
        u16 expect[4];
    };
    constexpr u16 kDark = 0x78D7;  // 0xA17F at three quarters a field (565 layout)
    const Case cases[] = {
        {0, {0x1002, 0x1003, 0xA17F, 0x1005}},
        {1, {kDark, kDark, 0xA17F, kDark}},
        {2, {0xA17F, 0xA17F, 0xA17F, 0xA17F}},
    };
    for (const Case& c : cases)
    {
        std::vector<u16> frame(kW * kH, 0xA17F);
        CPolyRenderer renderer;
        renderer.SetTarget(frame.data());
        renderer.FillTextured(quad, 4, 65536, 0, &tex.image, c.mode);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(frame[static_cast<size_t>(10 * kW + 10 + x)], c.expect[x]) << c.mode << " x " << x;
        const auto touched = std::count_if(frame.begin(), frame.end(), [](u16 p) { return p != 0xA17F; });
        EXPECT_EQ(touched, c.mode == 2 ? 0 : 3) << c.mode;
    }
}

TEST(PolyModelFill, ShadowDarkensEachFieldOfTheEnginesDepth)
{
    // The row of the test above (texels 2, 3, 0, 5) in shadow mode over four
    // different pixels. At 12 bits the fields are bits 8-11, 4-7 and 0-3, each
    // becomes (f * 3) >> 2 and bits 12-15 are dropped:
    //   0x0FA5: F A 5 -> 11 7 3 = 0x0B73;  0xF8C4: 8 C 4 -> 6 9 3 = 0x0693;
    //   0x0123: 1 2 3 -> 0 1 2 = 0x0012.
    // At 16 bits the same pixels split 5-5-5 at bits 11, 6 and 0:
    //   0x0FA5: 1 30 5 -> 0 22 3 = 0x0583;  0xF8C4: 31 3 4 -> 23 2 3 = 0xB883;
    //   0x0123: 0 4 3 -> 0 3 2 = 0x00C2.
    // x 12 reads the transparent texel and keeps its pixel at both depths.
    WideTexture tex;
    SPolyVertex quad[4] = {F(10, 10), F(10, 11), F(14, 11), F(14, 10)};
    for (SPolyVertex& q : quad)
        q.v = 1 << 16;
    quad[2].u = quad[3].u = 4 << 16;
    const u16 under[4] = {0x0FA5, 0xF8C4, 0x0FFF, 0x0123};
    struct Case
    {
        u8 depth;
        u16 expect[4];
    };
    const Case cases[] = {
        {12, {0x0B73, 0x0693, 0x0FFF, 0x0012}},
        {16, {0x0583, 0xB883, 0x0FFF, 0x00C2}},
    };
    for (const Case& c : cases)
    {
        std::vector<u16> frame(kW * kH, kBack);
        std::copy(under, under + 4, frame.begin() + 10 * kW + 10);
        CEngine engine;
        engine.bitsPerPixel = c.depth;
        CPolyRenderer renderer;
        renderer.engine = &engine;
        renderer.SetTarget(frame.data());
        renderer.FillTextured(quad, 4, 65536, 0, &tex.image, 1);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(frame[static_cast<size_t>(10 * kW + 10 + x)], c.expect[x])
                << "depth " << int(c.depth) << " x " << x;
        const auto elsewhere = std::count(frame.begin(), frame.end(), kBack);
        EXPECT_EQ(elsewhere, kW * kH - 4) << int(c.depth);
    }
}

// --- The model from the package ---------------------------------------------

// 8 x 8 texture: index (x + y) % 5, so 0 (transparent) where x + y is 0, 5, 10.
std::vector<u8> TextureIndices()
{
    std::vector<u8> t(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            t[static_cast<size_t>(y) * 8 + static_cast<size_t>(x)] = static_cast<u8>((x + y) % 5);
    return t;
}

const std::vector<u32> kRgb = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
// The same colours at 16 bits, worked out by hand: ((R>>3)<<11)|((G>>3)<<6)|(B>>3).
const u16 k565[5] = {0x0000, 0xF800, 0x07C0, 0x001F, 0x8410};

struct ModelPackage : testing::Test
{
    CTempDataFolder folder;
    CEngine engine;
    std::vector<u16> frame = std::vector<u16>(kW * kH, kBack);
    CPolyRenderer renderer;

    ModelPackage()
    {
        new CHeap(&engine);
        engine.bitsPerPixel = 16;
        renderer.engine = &engine;
        renderer.SetTarget(frame.data());
    }
    ~ModelPackage() override { renderer.FreeTextureSet(); }
    bool Open(const std::vector<std::pair<std::string, std::vector<u8>>>& entries)
    {
        if (!folder.WritePackage(entries))
            return false;
        delete engine.package;
        engine.package = new CPakFile();
        return engine.package->Open(&engine);
    }
    bool OpenWithTexture() { return Open({{"tex.bmp", BmpFile(8, 8, TextureIndices(), kRgb, 5)}}); }
    // The file handed over as the game hands it: on the engine heap.
    bool Load(const std::vector<u8>& file)
    {
        u8* data = static_cast<u8*>(EngineAllocEx(static_cast<u32>(file.size()), false));
        if (!data)
            return false;
        std::memcpy(data, file.data(), file.size());
        return renderer.LoadTextureSet(data, static_cast<u32>(file.size()));
    }
    u16 Px(int x, int y) const { return frame[static_cast<size_t>(y) * kW + static_cast<size_t>(x)]; }
};

// World coordinates at z = 256 that land on frame pixel (x, y) with the camera at 0, 0.
SModelVertexDesc At(i32 x, i32 y, u8 u = 0, u8 v = 0)
{
    SModelVertexDesc d;
    d.x = static_cast<i16>(x - 152);
    d.y = static_cast<i16>(y - 168);
    d.z = 256;
    d.u = u;
    d.v = v;
    return d;
}

// A textured 8 x 8 quad at (20, 20) and a flat triangle at (40, 40).
SModelPartDesc TwoPolygons()
{
    SModelPartDesc part;
    part.vertices = {At(20, 20, 0, 0), At(20, 28, 0, 8), At(28, 28, 8, 8), At(28, 20, 8, 0),
                     At(40, 40),       At(40, 44),       At(44, 40)};
    part.polygons = {{0, 0, {0, 1, 2, 3}}, {0xF80, -1, {4, 5, 6}}};
    return part;
}

TEST_F(ModelPackage, DrawsTexturedAndFlatPolygonsPixelForPixel)
{
    ASSERT_TRUE(OpenWithTexture());
    ASSERT_TRUE(Load(TextureSetFile({"tex.bmp"}, {TwoPolygons()})));
    ASSERT_EQ(renderer.TextureCount(), 1);
    ASSERT_EQ(renderer.PartCount(), 1);
    renderer.DrawModel(0, 0);
    // dudx = 1, dvdx = 0: pixel (20 + i, 20 + j) shows texel (i, j).
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
        {
            const int index = (i + j) % 5;
            EXPECT_EQ(Px(20 + i, 20 + j), index == 0 ? kBack : k565[index]) << i << "," << j;
        }
    // RGB444 0xF80 widened: (15 << 12) | (8 << 7) | (0 << 1).
    EXPECT_EQ(Px(40, 40), 0xF400);
    EXPECT_EQ(Px(43, 40), 0xF400);
    EXPECT_EQ(Px(40, 43), 0xF400);
    EXPECT_EQ(Px(43, 43), kBack);
    EXPECT_EQ(Painted(frame).size(), 64u - 12u + 10u);  // 12 transparent texels, 4+3+2+1 flat
}

TEST_F(ModelPackage, SelectorCameraBoxAndWindingDecideWhatIsDrawn)
{
    ASSERT_TRUE(OpenWithTexture());
    SModelPartDesc part = TwoPolygons();
    part.selector = 2;
    part.minX = -10;
    part.maxX = 10;
    part.minY = 0;
    part.maxY = 0;
    SModelPartDesc reversed = TwoPolygons();
    std::reverse(reversed.polygons[0].vertices.begin(), reversed.polygons[0].vertices.end());
    std::reverse(reversed.polygons[1].vertices.begin(), reversed.polygons[1].vertices.end());
    reversed.selector = 3;
    ASSERT_TRUE(Load(TextureSetFile({"tex.bmp"}, {part, reversed})));
    renderer.DrawModel(0, 0);  // selector 0 matches neither
    EXPECT_TRUE(Painted(frame).empty());
    engine.modelSelector = 2;
    renderer.DrawModel(11, 0);  // outside the camera box
    EXPECT_TRUE(Painted(frame).empty());
    engine.modelSelector = 3;  // back faces only
    renderer.DrawModel(0, 0);
    EXPECT_TRUE(Painted(frame).empty());
    engine.modelSelector = 2;
    renderer.DrawModel(10, 0);  // the box's bound is inside; the view moves 10 left
    EXPECT_EQ(Px(30, 40), 0xF400);
    EXPECT_EQ(Px(40, 40), kBack);
}

TEST_F(ModelPackage, ClipsToTheBox)
{
    ASSERT_TRUE(OpenWithTexture());
    SModelPartDesc part;
    // A flat square from (0, 0) to (20, 20): only x, y 8..19 are inside.
    part.vertices = {At(0, 0), At(0, 20), At(20, 20), At(20, 0)};
    part.polygons = {{0x00F, -1, {0, 1, 2, 3}}};
    ASSERT_TRUE(Load(TextureSetFile({}, {part})));
    renderer.DrawModel(0, 0);
    const auto painted = Painted(frame);
    EXPECT_EQ(painted.size(), 12u * 12u);
    EXPECT_EQ(Px(8, 8), 0x001E);
    EXPECT_EQ(Px(19, 19), 0x001E);
    EXPECT_EQ(Px(7, 8), kBack);
}

TEST_F(ModelPackage, APolygonReachingFarOutsideIsClippedOrDroppedWhole)
{
    ASSERT_TRUE(OpenWithTexture());
    // A flat band over rows 20..39 from x = -1500 to 40: its long edges are
    // level, so the cut at x = 8 leaves x 8..39 whatever the table's
    // rounding. The same band from -4100 has edges the table cannot cut.
    const i32 lefts[] = {-1500, -4100};
    for (const i32 left : lefts)
    {
        std::fill(frame.begin(), frame.end(), kBack);
        SModelPartDesc part;
        part.vertices = {At(left, 20), At(left, 40), At(40, 40), At(40, 20)};
        part.polygons = {{0x00F, -1, {0, 1, 2, 3}}};
        ASSERT_TRUE(Load(TextureSetFile({}, {part})));
        renderer.DrawModel(0, 0);
        if (left == -1500)
        {
            EXPECT_EQ(Painted(frame).size(), 32u * 20u);
            EXPECT_EQ(Px(8, 20), 0x001E);
            EXPECT_EQ(Px(39, 39), 0x001E);
            EXPECT_EQ(Px(40, 20), kBack);
            EXPECT_EQ(Px(8, 40), kBack);
        }
        else
            EXPECT_TRUE(Painted(frame).empty());
        renderer.FreeTextureSet();
    }
}

// Two triangles A C B and A B D, A and B on a diagonal x = y - offset,
// C below it and D above: together they cover the clip box (x 8..295, y
// 8..327) up to B's column and row. The first
// walks the shared edge from B, the second from A; the edge is cut where it
// crosses the frame's left edge (x = 8) and its bottom edge (y = 328).
// - Far: A(-3567, -3407) B(289, 449) C(-3567, 449) D(289, -3407), the edge
//   x = y - 160 crosses x = 8 at y = 168. Its span of 3856 is cut exactly
//   from both ends (the table's cuts, at y = -42 from A and 184 from B, left
//   some 27,000 pixels between the two unpainted); at y = 328 its span of 281
//   in y times its 281 in x is past what the table cuts to the pixel, so x
//   is cut exactly there too, at 168.
// - Near: A(-492, -300) B(501, 693) C(-492, 693) D(501, -300), the edge x =
//   y - 192 crosses x = 8 at y = 200; its span of 993 times its rise of 993
//   is cut exactly (the table's cuts, y = 192 from A and 207 from B, left
//   some 2,000 pixels unpainted).
TEST_F(ModelPackage, TwoPolygonsSharingAnEdgeMeetOnIt)
{
    ASSERT_TRUE(OpenWithTexture());
    const struct
    {
        const char* name;
        i32 a[2], b[2];
        i32 offset;
    } pairs[] = {{"far", {-3567, -3407}, {289, 449}, 160}, {"near", {-492, -300}, {501, 693}, 192}};
    const std::vector<std::vector<u8>> polygons = {{0, 2, 1}, {0, 1, 3}};  // A C B, A B D
    for (const auto& pair : pairs)
    {
        std::vector<std::vector<u16>> frames;
        for (const std::vector<u8>& polygon : polygons)
        {
            std::fill(frame.begin(), frame.end(), kBack);
            SModelPartDesc part;
            part.vertices = {At(pair.a[0], pair.a[1]), At(pair.b[0], pair.b[1]), At(pair.a[0], pair.b[1]),
                             At(pair.b[0], pair.a[1])};
            part.polygons = {{0x00F, -1, polygon}};
            ASSERT_TRUE(Load(TextureSetFile({}, {part})));
            renderer.DrawModel(0, 0);
            renderer.FreeTextureSet();
            frames.push_back(frame);
        }
        const i32 right = std::min(pair.b[0], 296), bottom = std::min(pair.b[1], 328);
        int gaps = 0, outside = 0;
        for (int y = 0; y < kH; ++y)
        {
            int beyond[2] = {0, 0}, both = 0;
            for (int x = 0; x < kW; ++x)
            {
                const size_t at = static_cast<size_t>(y) * kW + static_cast<size_t>(x);
                const bool lower = frames[0][at] != kBack;
                const bool upper = frames[1][at] != kBack;
                const bool inside = x >= 8 && x < right && y >= 8 && y < bottom;
                gaps += inside && !lower && !upper;
                outside += !inside && (lower || upper);
                both += lower && upper;
                beyond[0] += lower && x >= y - pair.offset;  // on or right of the edge
                beyond[1] += upper && x < y - pair.offset;
            }
            EXPECT_EQ(beyond[0], 0) << pair.name << " row " << y;
            EXPECT_EQ(beyond[1], 0) << pair.name << " row " << y;
            EXPECT_EQ(both, 0) << pair.name << " row " << y;
        }
        EXPECT_EQ(gaps, 0) << pair.name;
        EXPECT_EQ(outside, 0) << pair.name;
    }
}

TEST_F(ModelPackage, DegenerateTexturedPolygonIsNotDrawn)
{
    ASSERT_TRUE(OpenWithTexture());
    SModelPartDesc part;
    part.vertices = {At(20, 20), At(20, 28, 0, 8), At(20, 20), At(28, 20, 8, 0)};
    part.polygons = {{0, 0, {0, 1, 2, 3}}};
    ASSERT_TRUE(Load(TextureSetFile({"tex.bmp"}, {part})));
    renderer.DrawModel(0, 0);
    EXPECT_TRUE(Painted(frame).empty());
}

// --- The BMP texture reader ----------------------------------------------------

TEST_F(ModelPackage, BmpColourCountIsTheColoursUsedField)
{
    std::vector<u32> rgb(256);
    for (u32 i = 0; i < 256; ++i)
        rgb[i] = i == 0 ? 0 : 0xFF0000;
    struct Case
    {
        u32 used, important;
        int entry;
        u16 expect;
    };
    // Red 0xFF -> (0xFF >> 3) << 11 = 0xF800; a colour not read stays 0.
    const Case cases[] = {
        {4, 2, 3, 0xF800},  // past the important colours: still read
        {32, 2, 24, 0xF800},
        {32, 2, 40, 0x0000},  // past the colours used: black
        {0, 2, 255, 0xF800},  // 0 means all 256
    };
    for (const Case& c : cases)
    {
        CImage image(&engine);
        const std::vector<u8> file = BmpFile(8, 8, TextureIndices(), rgb, c.used, c.important);
        ASSERT_TRUE(renderer.DecodeBmp(file.data(), static_cast<u32>(file.size()), &image));
        EXPECT_EQ(image.width, 8);
        EXPECT_EQ(image.height, 8);
        ASSERT_NE(image.palette, nullptr);
        EXPECT_EQ(image.palette[c.entry], c.expect) << c.used << " " << c.entry;
    }
    // Rows are stored bottom-up and read top row first.
    CImage image(&engine);
    const std::vector<u8> file = BmpFile(8, 8, TextureIndices(), rgb, 5);
    ASSERT_TRUE(renderer.DecodeBmp(file.data(), static_cast<u32>(file.size()), &image));
    EXPECT_EQ(image.pixels[1], 1);
    EXPECT_EQ(image.pixels[8 * 7 + 1], 3);
}

TEST_F(ModelPackage, BmpAt12BitsAndDamagedBmpsAreRefused)
{
    engine.bitsPerPixel = 12;
    CImage image(&engine);
    const std::vector<u8> good = BmpFile(8, 8, TextureIndices(), {0x000000, 0x123456}, 2);
    ASSERT_TRUE(renderer.DecodeBmp(good.data(), static_cast<u32>(good.size()), &image));
    EXPECT_EQ(image.palette[1], 0x135);  // (0x12 & 0xF0) << 4 | (0x34 & 0xF0) | 0x56 >> 4
    auto patched = [&](size_t at, u32 value)
    {
        std::vector<u8> f = good;
        f[at] = static_cast<u8>(value);
        f[at + 1] = static_cast<u8>(value >> 8);
        f[at + 2] = static_cast<u8>(value >> 16);
        f[at + 3] = static_cast<u8>(value >> 24);
        return f;
    };
    std::vector<u8> shortRows = good;
    shortRows.resize(good.size() - 1);
    std::vector<u8> shortPalette = BmpFile(8, 8, TextureIndices(), {}, 2);
    shortPalette.resize(54 + 4);
    const std::vector<std::vector<u8>> bad = {
        shortRows,                 // the last row is cut short
        shortPalette,              // two colours used, one stored
        patched(18, 0),            // width 0
        patched(18, 256),          // too wide for the image
        patched(22, 0xFFFFFFF8u),  // top-down (negative height)
        patched(10, 0xFFFFFFF0u),  // pixel data past the end
        patched(28, 4),            // 4 bits a pixel
        patched(30, 1),            // compressed
        std::vector<u8>(good.begin(), good.begin() + 40),
    };
    for (size_t i = 0; i < bad.size(); ++i)
    {
        CImage fresh(&engine);
        EXPECT_FALSE(renderer.DecodeBmp(bad[i].data(), static_cast<u32>(bad[i].size()), &fresh)) << i;
        EXPECT_EQ(fresh.pixels, nullptr) << i;
    }
}

// --- Refused and damaged models --------------------------------------------------

TEST_F(ModelPackage, ModelsThatDoNotFitTheirFileAreRefused)
{
    ASSERT_TRUE(OpenWithTexture());
    const std::vector<u8> good = TextureSetFile({"tex.bmp"}, {TwoPolygons()});
    ASSERT_TRUE(Load(good));
    // Offsets: texture count 0, entry 2..10, padding to 12, part count 12,
    // the part at 16 (size at 20, vertex count at 36, vertices at 40, the
    // polygon count at 40 + 7 x 8 = 96).
    auto patched16 = [&](size_t at, u32 value)
    {
        std::vector<u8> f = good;
        f[at] = static_cast<u8>(value);
        f[at + 1] = static_cast<u8>(value >> 8);
        return f;
    };
    auto patched32 = [&](size_t at, u32 value)
    {
        std::vector<u8> f = patched16(at, value & 0xFFFF);
        f[at + 2] = static_cast<u8>(value >> 16);
        f[at + 3] = static_cast<u8>(value >> 24);
        return f;
    };
    std::vector<u8> cut = good;
    cut.resize(good.size() - 2);
    std::vector<u8> bigPolygon = good;
    bigPolygon[100 + 3] = 200;  // the first polygon's vertex count runs past the part
    const std::vector<std::vector<u8>> bad = {
        cut,                   // the last part is cut short
        patched16(0, 0xFFFF),  // more texture entries than bytes
        patched32(12, 2),      // two parts
        patched32(12, 0x10000000u),
        patched32(20, 10),  // smaller than a part's header
        patched32(20, 0x7FFFFFFFu),
        patched16(36, 60),  // vertices run past the part
        patched16(96, 30),  // polygons run past the part
        bigPolygon,
        std::vector<u8>(good.begin(), good.begin() + 1),
    };
    for (size_t i = 0; i < bad.size(); ++i)
    {
        EXPECT_FALSE(Load(bad[i])) << i;
        EXPECT_FALSE(renderer.HasModel()) << i;
        EXPECT_EQ(renderer.TextureCount(), 0) << i;
        renderer.DrawModel(0, 0);
    }
    EXPECT_TRUE(Painted(frame).empty());
    EXPECT_TRUE(Load(good));
}

TEST_F(ModelPackage, PartsThatCannotBeDrawnAreLeftOut)
{
    ASSERT_TRUE(OpenWithTexture());
    SModelPartDesc missingIndex = TwoPolygons();
    missingIndex.polygons[0].texture = 3;  // only texture 0 and 1 exist
    SModelPartDesc emptyTexture = TwoPolygons();
    emptyTexture.polygons[0].texture = 1;  // named "" in the file
    SModelPartDesc missingFile = TwoPolygons();
    missingFile.polygons[0].texture = 2;  // "none.bmp" is not in the package
    SModelPartDesc tooMany = TwoPolygons();
    tooMany.vertices.resize(CPolyRenderer::kMaxPartVertices + 1, At(50, 50));
    SModelPartDesc flatDepth = TwoPolygons();
    flatDepth.vertices[2].z = 0;
    ASSERT_TRUE(Load(TextureSetFile({"tex.bmp", "", "none.bmp"},
                                    {missingIndex, emptyTexture, missingFile, tooMany, flatDepth})));
    EXPECT_EQ(renderer.TextureCount(), 3);
    EXPECT_EQ(renderer.PartCount(), 0);
    EXPECT_FALSE(renderer.HasModel());
    ASSERT_TRUE(Load(TextureSetFile({"tex.bmp", "", "none.bmp"}, {missingIndex, TwoPolygons()})));
    EXPECT_EQ(renderer.PartCount(), 1);
}

TEST_F(ModelPackage, PolygonsNamingMissingVerticesOrFarPointsDrawNothing)
{
    ASSERT_TRUE(OpenWithTexture());
    SModelPartDesc part = TwoPolygons();
    part.polygons[0].vertices[2] = 7;                                            // one past the last vertex
    part.polygons[1].vertices = {4, 5};                                          // two vertices
    part.polygons.push_back({0x0F0, -1, {4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6}});  // twelve
    SModelPartDesc far;
    far.vertices = {At(10, 10), At(10, 30), At(30000, 30), At(30, 10)};
    far.vertices[2].z = 1;  // projects beyond what the clipper can cut
    far.polygons = {{0x00F, -1, {0, 1, 2, 3}}};
    ASSERT_TRUE(Load(TextureSetFile({"tex.bmp"}, {part, far})));
    EXPECT_EQ(renderer.PartCount(), 2);
    renderer.DrawModel(0, 0);
    EXPECT_TRUE(Painted(frame).empty());
}

TEST_F(ModelPackage, NullLoadsNothingAndTheMenuDrawsNothing)
{
    EXPECT_TRUE(renderer.LoadTextureSet(nullptr, 0));
    EXPECT_FALSE(renderer.HasModel());
    renderer.DrawModel(0, 0);
    EXPECT_TRUE(Painted(frame).empty());
}

}  // namespace
