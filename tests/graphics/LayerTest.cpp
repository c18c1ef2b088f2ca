#include "graphics/Blit.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CLayer.h"
#include "graphics/CLayerList.h"
#include "graphics/CTileMap.h"
#include "tests/support/FrameImage.h"
#include "tools/writers/GraphicsWriters.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

// A tile map over bytes the test keeps.
struct Map
{
    std::vector<u8> bytes;
    CTileMap map;
    Map(const std::vector<i16>& tiles, int columns, int rows, bool compressed)
        : bytes(compressed ? CompressTileRows(tiles, columns, rows) : PlainRows(tiles)),
          map(nullptr, columns, rows, compressed)
    {
        CByteCursor c(bytes.data(), bytes.size());
        EXPECT_TRUE(map.SetRows(nullptr, c));
        EXPECT_EQ(c.Remaining(), 0u);
    }
    static std::vector<u8> PlainRows(const std::vector<i16>& tiles)
    {
        std::vector<u8> b;
        for (i16 t : tiles)
        {
            b.push_back(static_cast<u8>(t));
            b.push_back(static_cast<u8>(static_cast<u16>(t) >> 8));
        }
        return b;
    }
    i16 Tile(int row, int repeat, int column)
    {
        const u8* r = map.GetRow(row, repeat);
        return r ? static_cast<i16>(LoadU16(r + 2 * column)) : -9999;
    }
};

// Tiles: 1 and 2 solid opaque colours of palette 0; 3 a transparent
// diagonal of palette 1; palette numbers of tile 4 (palette 9) do not exist.
struct Tiles
{
    STileSetFiles files;
    std::vector<u16> palettes;
    STileSet set;
    Tiles()
    {
        TilePixels zero{}, one{}, two{}, diag{};
        one.fill(1);
        two.fill(2);
        for (int i = 0; i < 8; ++i)
            diag[static_cast<size_t>(i) * 8 + static_cast<size_t>(i)] = 3;
        std::array<u16, 16> p0{}, p1{};
        p0[0] = 0x0001;
        p0[1] = 0xF800;
        p0[2] = 0x07E0;
        p1[3] = 0x001F;
        files = TileSetFiles({zero, one, two, diag, one}, {0x00, 0x00, 0x00, 0x81, 0x09}, {p0, p1});
        for (size_t i = 0; i + 1 < files.pals.size(); i += 2)
            palettes.push_back(LoadU16(&files.pals[i]));
        set.tiles = files.brk.data() + 4;
        set.tileCount = LoadU32(files.brk.data());
        set.attributes = files.brkPals.data();
        set.palettes = palettes.data();
        set.paletteCount = static_cast<u32>(palettes.size() / 16);
    }
};

TEST(TileMap, VerticalRepeatAndPlainRows)
{
    std::vector<i16> tiles;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 3; ++c)
            tiles.push_back(static_cast<i16>(r * 10 + c - (c == 2 ? 200 : 0)));
    for (bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed);
        Map m(tiles, 3, 10, compressed);
        EXPECT_EQ(m.Tile(0, 3, 0), 0);
        EXPECT_EQ(m.Tile(9, 3, 1), 91);
        EXPECT_EQ(m.Tile(19, 3, 1), 91);  // rows 0..9 three times
        EXPECT_EQ(m.Tile(25, 3, 2), 52 - 200);
        EXPECT_EQ(m.map.GetRow(30, 3), nullptr);
        EXPECT_EQ(m.map.GetRow(-1, 3), nullptr);
        EXPECT_EQ(m.map.GetRow(10, 1), nullptr);
    }
}

TEST(TileMap, CacheEvictsTheFarthestRow)
{
    std::vector<i16> tiles;
    for (int r = 0; r < 40; ++r)
        tiles.push_back(static_cast<i16>(r + 1));
    Map m(tiles, 1, 40, true);
    ASSERT_EQ(m.map.SlotCount(), 26);
    for (int r = 0; r < 26; ++r)
        EXPECT_EQ(m.Tile(r, 1, 0), r + 1);
    EXPECT_EQ(m.map.SlotRow(25), 25);
    // Row 26: every slot is taken; row 0 (slot 0) is the farthest.
    EXPECT_EQ(m.Tile(26, 1, 0), 27);
    EXPECT_EQ(m.map.SlotRow(0), 26);
    // Row 39: now row 1 (slot 1) is the farthest.
    EXPECT_EQ(m.Tile(39, 1, 0), 40);
    EXPECT_EQ(m.map.SlotRow(1), 39);
    // Row 13 is cached: nothing moves. Row 0 again: row 39 (slot 1) is the farthest.
    EXPECT_TRUE(m.map.HasDecoded(13, 1));
    EXPECT_TRUE(m.map.HasDecoded(53, 2));  // row 13 of the repeat
    EXPECT_FALSE(m.map.HasDecoded(0, 1));
    EXPECT_EQ(m.Tile(13, 1, 0), 14);
    EXPECT_EQ(m.Tile(0, 1, 0), 1);
    EXPECT_EQ(m.map.SlotRow(1), 0);
    EXPECT_TRUE(m.map.HasDecoded(0, 1));
    EXPECT_FALSE(m.map.HasDecoded(39, 1));
    EXPECT_TRUE(m.map.HasDecoded(40, 1));  // no such row: answered at once

    // A tie keeps the lower slot: with rows 0..12 (slots 0..12) and 26..38
    // (slots 13..25) cached, row 19 is 19 from both row 0 and row 38.
    Map t(tiles, 1, 40, true);
    for (int r = 0; r <= 12; ++r)
        t.Tile(r, 1, 0);
    for (int r = 26; r <= 38; ++r)
        t.Tile(r, 1, 0);
    EXPECT_EQ(t.Tile(19, 1, 0), 20);
    EXPECT_EQ(t.map.SlotRow(0), 19);
    EXPECT_EQ(t.map.SlotRow(25), 38);
}

TEST(TileMap, CompressedRowsAreClampedToTheirBlock)
{
    // Two rows of 4; row 0's data claims a run of 4095 and row 1 starts past the block.
    const std::vector<u16> words = {0, 2, 9, 0xBFFF, 0x0005};
    std::vector<u8> bytes;
    for (u16 w : words)
    {
        bytes.push_back(static_cast<u8>(w));
        bytes.push_back(static_cast<u8>(w >> 8));
    }
    CTileMap map(nullptr, 4, 2, true);
    CByteCursor c(bytes.data(), bytes.size());
    map.SetRows(nullptr, c);  // the block is cut short: what is there is used
    const u8* row0 = map.GetRow(0, 1);
    ASSERT_NE(row0, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LoadU16(row0 + 2 * i), 5);
    const u8* row1 = map.GetRow(1, 1);
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(LoadU16(row1), 0);

    // Plain rows cut short: only whole rows are handed out.
    CTileMap plain(nullptr, 2, 3, false);
    CByteCursor p(bytes.data(), 9);
    EXPECT_FALSE(plain.SetRows(nullptr, p));
    EXPECT_NE(plain.GetRow(1, 1), nullptr);
    EXPECT_EQ(plain.GetRow(2, 1), nullptr);
}

TEST(Layer, PositionAndClip)
{
    Map m(std::vector<i16>(40 * 10, 1), 40, 10, false);
    CLayer layer(nullptr, &m.map);
    // z = 0 scrolls 1:1: camera x 100, layer at x 0: map column 0 at x -100;
    // first column = (152 - 252) >> 3 = -13, fine x = -252 & 7 = 4.
    EXPECT_EQ(layer.ScrollFactor(), 128);
    ASSERT_TRUE(layer.Clip(100, 0));
    EXPECT_EQ(layer.FirstColumn(), -13);
    EXPECT_EQ(layer.FineX(), 4);
    // z = -256 scrolls at half speed: r = 65536 / 512 = 128, factor 64, origin x = (128 * -152) >> 8 = -76.
    layer.SetPosition(0, 0, -256);
    EXPECT_EQ(layer.ScrollFactor(), 64);
    ASSERT_TRUE(layer.Clip(37, 0));
    // sx = -76 - (64 * 37 >> 7) = -94: first column (152 - 94) >> 3 = 7, fine x = 2.
    EXPECT_EQ(layer.FirstColumn(), 7);
    EXPECT_EQ(layer.FineX(), 2);
    // Off screen: first row above 42, or the end column below 0.
    layer.SetPosition(0, 400, 0);
    EXPECT_FALSE(layer.Clip(0, 0));
    layer.SetPosition(-400, 0, 0);
    EXPECT_FALSE(layer.Clip(0, 0));
}

TEST(Layer, TileAtAWorldPoint)
{
    // 3 columns x 2 rows, tile word = 10 x row + column + 1.
    Map m({1, 2, 3, 11, 12, 13}, 3, 2, false);
    CLayer layer(nullptr, &m.map);
    struct Case
    {
        i32 layerX, layerY, x, y;
        int tile;  // 0: no tile
    };
    const Case cases[] = {
        {16, 8, 16, 8, 1},
        {16, 8, 16 + 8 * 2 + 7, 8 + 8 + 3, 13},  // column 2, row 1
        {16, 8, 15, 8, 0},                       // left of the layer
        {16, 8, 16, 7, 0},                       // above it
        {16, 8, 16 + 24, 8, 0},                  // one column past the right edge
        {16, 8, 16, 8 + 16, 0},                  // one row past the bottom
        // A layer far to the left: the distance does not wrap into the map.
        {-2000000000, 0, 2000000000, 0, 0},
        {-2000000000, -2000000000, 2000000000, 2000000000, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        layer.SetPosition(c.layerX, c.layerY, 0);
        const u8* t = layer.TileAt(c.x, c.y);
        EXPECT_EQ(t ? LoadU16(t) : 0, c.tile);
    }
}

TEST(Layer, VerticalWrapJumpsUpByTheHeight)
{
    SLayerDesc desc;
    desc.flags = CLayer::kWrapVertical;
    desc.y = 100;
    desc.columns = 4;
    desc.rows = 10;
    std::vector<u8> rec = LayerRecordBytes(desc);
    CLayer layer(nullptr);
    CByteCursor c(rec.data(), rec.size());
    ASSERT_TRUE(layer.Load(c, true, 0));
    EXPECT_TRUE(layer.Clip(0, 100));
    EXPECT_EQ(layer.Y(), 100);
    layer.Clip(0, 99);  // one pixel above the top
    EXPECT_EQ(layer.Y(), 20);

    // z = 255: r = 65536 / 1, origin y = (65536 x (y - 168)) >> 8 = 256 x (y - 168);
    // y = -8388000 puts it at -2147371008, and the jump by 20000 rows
    // (160000 pixels) takes it below -2^31, where it wraps.
    desc.y = -8388000;
    desc.z = 255;
    desc.rows = 20000;
    desc.columns = 1;
    rec = LayerRecordBytes(desc);
    CLayer deep(nullptr);
    CByteCursor d(rec.data(), rec.size());
    ASSERT_TRUE(deep.Load(d, true, 0));
    deep.Clip(0, -8388001);
    EXPECT_EQ(deep.Y(), -8388000 - 160000);
}

TEST(Layer, RecordFieldsAndDetail)
{
    SLayerDesc desc;
    desc.mainLayer = 1;
    desc.red = 0xFF;
    desc.green = 0x80;
    desc.blue = 0x0F;
    desc.x = 16;
    desc.verticalRepeat = 2;
    desc.horizontalRepeat = 5;
    desc.columns = 3;
    desc.rows = 2;
    desc.depth = 6;
    desc.blend = 4;
    desc.detail = 2;
    desc.tiles = {1, 2, 3, 4, 5, 6};
    for (bool compress : {false, true})
    {
        desc.compress = compress;
        std::vector<u8> rec = LayerRecordBytes(desc);
        rec.push_back(0xAB);
        CLayer layer(nullptr);
        CByteCursor c(rec.data(), rec.size());
        // No engine heap: the map is not made, but its rows are stepped over.
        EXPECT_TRUE(layer.Load(c, true, 2));
        EXPECT_EQ(c.Remaining(), 1u);
        EXPECT_TRUE(layer.IsMainLayer());
        EXPECT_EQ(layer.PixelWidth(), 24);
        EXPECT_EQ(layer.FillColour(), 0xF800 | (0x80 << 3) | 0x01);  // (R & F8) << 8 | (G & FC) << 3 | B >> 3
        EXPECT_EQ(layer.GetDepth(), 6);
        EXPECT_EQ(layer.Blend(), 4);
        EXPECT_EQ(layer.VerticalRepeat(), 2);
        EXPECT_EQ(layer.Flags() & 3u, compress ? 3u : 1u);
    }
    // Detail 2 above a setting of 1: disabled, reading stops after the detail byte.
    desc.gameLevel = false;
    std::vector<u8> rec = LayerRecordBytes(desc);
    CLayer layer(nullptr);
    CByteCursor c(rec.data(), rec.size());
    EXPECT_FALSE(layer.Load(c, false, 1));
    EXPECT_EQ(c.pos, rec.data() + 36);  // 4 + 4 + 12 + 8 + 6 + 2 bytes: no main-layer word
    EXPECT_FALSE(layer.Clip(0, 0));
}

TEST(Layer, TileNumbersAndSetsAreChecked)
{
    Tiles t;
    // Tile words: 1, 0 (skipped), 3 (transparent), 99 (no such tile), 4 (no such palette), -1 (set B
    // unbound).
    Map m({1, 0, 3, 99, 4, -1}, 6, 1, false);
    CLayer layer(nullptr, &m.map);
    CLayerList list(nullptr);
    list.SetTileSetA(t.set);
    CTestFrame frame;
    frame.Fill(0x5555);
    layer.SetPosition(8, 8, 0);  // map column 0 at frame-buffer x 8 with the camera at 0
    ASSERT_TRUE(layer.Clip(0, 0));
    EXPECT_EQ(layer.FineX(), 0);
    EXPECT_EQ(layer.FirstColumn(), 1);
    layer.DrawTiles(list, SDrawTarget{frame.Data(), 16, nullptr});
    EXPECT_EQ(frame.At(8, 8), 0xF800);   // tile 1
    EXPECT_EQ(frame.At(16, 8), 0x5555);  // tile 0 skipped
    EXPECT_EQ(frame.At(24, 8), 0x001F);  // tile 3: the diagonal
    EXPECT_EQ(frame.At(25, 8), 0x5555);
    EXPECT_EQ(frame.At(32, 8), 0x5555);  // tile 99
    EXPECT_EQ(frame.At(40, 8), 0x5555);  // palette 9
    EXPECT_EQ(frame.At(48, 8), 0x5555);  // set B
    // Drawing tile 0 draws tile 0 of set A (opaque, colour 0x0001); a
    // transparent copy of it would draw nothing.
    layer.SetFlags(layer.Flags() | CLayer::kDrawTileZero);
    layer.DrawTiles(list, SDrawTarget{frame.Data(), 16, nullptr});
    EXPECT_EQ(frame.At(16, 8), 0x0001);
    EXPECT_EQ(frame.At(48, 8), 0x5555);
}

// A back layer at half speed (checkers of tiles 1 and 2) under a front layer
// at full speed (sparse transparent diagonals, compressed rows).
struct Scene
{
    Tiles tiles;
    std::unique_ptr<Map> back, front;
    std::optional<CLayer> backLayer, frontLayer;
    CLayerList list{nullptr};
    Scene()
    {
        std::vector<i16> b, f;
        for (int r = 0; r < 44; ++r)
            for (int c = 0; c < 24; ++c)
                b.push_back(static_cast<i16>(1 + ((r / 2 + c / 2) & 1)));
        for (int r = 0; r < 44; ++r)
            for (int c = 0; c < 40; ++c)
                f.push_back(static_cast<i16>((r + c) % 5 == 0 ? 3 : 0));
        back = std::make_unique<Map>(b, 24, 44, false);
        front = std::make_unique<Map>(f, 40, 44, true);
        backLayer.emplace(nullptr, &back->map);
        frontLayer.emplace(nullptr, &front->map);
        backLayer->SetPosition(0, 0, -256);
        frontLayer->SetDepth(1);
        list.SetTileSetA(tiles.set);
        list.AppendPtr(&*frontLayer);  // list order does not matter across depths
        list.AppendPtr(&*backLayer);
    }
    ~Scene() { list.RemoveAll(); }
};

struct HookLog : CLayerDrawHooks
{
    std::string log;
    void DrawHud(int d) override { log += "h" + std::to_string(d); }
    int ModelDepth() override { return 2; }
    void DrawModel(i32, i32) override { log += "m"; }
    void UpdateTransition(int d) override { log += "t" + std::to_string(d); }
};

TEST(LayerList, ParallaxSceneAtTwoCameras)
{
    // Back layer (z = -256, depth 0): r = 128, factor 64, origin (-76, -84).
    //   Camera (0, 0): map (0, 0) at (152 - 76, 168 - 84) = (76, 84).
    //   Camera (37, 21): sx = -76 - (64*37 >> 7) = -94, sy = -84 - (64*21 >> 7) = -94:
    //   first column (152 - 94) >> 3 = 7, fine 2 -> x 58; first row (168 - 94) >> 3 = 9, fine 2 -> y 74.
    // Front layer (z = 0, depth 1): map tile (c, r) at (8c - cx, 8r - cy); tile 3 where (r + c) % 5 == 0.
    struct Probe
    {
        int x, y;
        u16 colour;
    };
    struct Case
    {
        i32 cx, cy;
        u32 hash;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {0,
         0,
         0xaf923805u,
         {{76, 84, 0xF800},
          {75, 84, 0},
          {76, 83, 0},
          {92, 84, 0x07E0},
          {0, 0, 0x001F},
          {1, 1, 0x001F},
          {1, 0, 0},
          {80, 120, 0x001F}}},
        {37, 21, 0x2d57cd71u, {{58, 74, 0xF800}, {57, 74, 0}, {58, 73, 0}, {19, 3, 0x001F}, {20, 3, 0}}},
    };
    Scene scene;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.cx);
        CTestFrame frame;
        SLayerDrawContext ctx;
        ctx.target = SDrawTarget{frame.Data(), 16, nullptr};
        scene.list.Draw(k.cx, k.cy, ctx);
        for (const Probe& p : k.probes)
            EXPECT_EQ(frame.At(p.x, p.y), p.colour) << p.x << "," << p.y;
        EXPECT_EQ(frame.Hash(0, 0, CTestFrame::kWidth, CTestFrame::kHeight), k.hash);
        if (testing::Test::HasFailure())
            SaveFrameRegion(frame, "parallax_" + std::to_string(k.cx), 0, 0, CTestFrame::kWidth,
                            CTestFrame::kHeight);
    }
}

TEST(LayerList, DepthOrderCallsTheHooks)
{
    Scene scene;
    HookLog hooks;
    CTestFrame frame;
    SLayerDrawContext ctx;
    ctx.target = SDrawTarget{frame.Data(), 16, nullptr};
    ctx.hooks = &hooks;
    scene.list.Draw(0, 0, ctx);
    EXPECT_EQ(hooks.log, "h0t0h1t1h2mt2h3t3h4t4h5t5h6t6h7t7h8t8");
}

// A back layer of solid tile 1 (red) under a front layer at the next depth
// holding a 3 x 3 block of solid tile 2 at map cells (2..4, 2..4) and the
// transparent tile 3 at (6, 2); both at z = 0, so with the camera at (0, 0)
// map cell (c, r) lies at (x + 8c, y + 8r). Between the two, the hooks mark
// a bar across the block's bottom edge in place, and the probe keeps the
// frame as the back layer left it, to see which of its tiles were drawn.
struct CoverProbe : CLayerDrawHooks
{
    CTestFrame* frame = nullptr;
    bool inPlace = true;
    std::vector<u16> beneath;
    void DrawHud(int depth) override
    {
        if (depth != 0)
            return;
        beneath = frame->pixels;
        Mark(frame);
    }
    bool DrawsInPlace(int) override { return inPlace; }
    static void Mark(CTestFrame* f)
    {
        for (int y = 40; y < 56; ++y)
            for (int x = 10; x < 70; ++x)
                f->At(x, y) = BlendPixel(kBlend50, 0x001F, f->At(x, y));
    }
};

TEST(LayerList, OpaqueTilesAboveLeaveOutOnlyTheTilesTheyHideWhole)
{
    constexpr u16 kRed = 0xF800, kBackground = 0x5555;
    struct Point
    {
        int x, y;
        bool backDrawn;
    };
    struct Case
    {
        const char* name;
        i32 frontX, frontY;
        bool inPlace, frontHidden;
        u8 frontBlend;
        std::vector<Point> points;
    };
    // The back layer lies at (12, 12): its tiles start at 12 + 8k.
    const Case cases[] = {
        // Aligned: the block covers [28, 52) both ways; the transparent tile
        // and the empty cells beside the block hide nothing.
        {"aligned",
         12,
         12,
         true,
         false,
         kBlendCopy,
         {{28, 28, false}, {51, 51, false}, {54, 34, true}, {61, 31, true}}},
        // Block 3 right and 2 down, at [31, 55) x [30, 54): the back tiles at
        // 36 and 44 lie inside it; those at 28 straddle its left and top
        // edges, those at 52 its right and bottom ones.
        {"3 right, 2 down",
         15,
         14,
         true,
         false,
         kBlendCopy,
         {{36, 36, false}, {51, 51, false}, {33, 40, true}, {40, 33, true}}},
        // Block 3 left and 2 up, at [25, 49) x [26, 50): tiles at 28 and 36
        // inside, at 44 not.
        {"3 left, 2 up",
         9,
         10,
         true,
         false,
         kBlendCopy,
         {{28, 28, false}, {43, 43, false}, {46, 30, true}, {30, 46, true}}},
        // Whatever lies between does not keep to its pixels, or the block is
        // not drawn, or drawn blended: nothing is left out.
        {"not in place", 12, 12, false, false, kBlendCopy, {{30, 30, true}}},
        {"front hidden", 12, 12, true, true, kBlendCopy, {{30, 30, true}}},
        {"front blended", 12, 12, true, false, kBlend50, {{30, 30, true}}},
    };
    Tiles tiles;
    std::vector<i16> backTiles(40 * 44, 1), frontTiles(40 * 44, 0);
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c)
            frontTiles[static_cast<size_t>(r) * 40 + static_cast<size_t>(c)] = 2;
    frontTiles[2 * 40 + 6] = 3;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        Map back(backTiles, 40, 44, false), front(frontTiles, 40, 44, true);
        CLayer backLayer(nullptr, &back.map), frontLayer(nullptr, &front.map);
        backLayer.SetPosition(12, 12, 0);
        frontLayer.SetPosition(k.frontX, k.frontY, 0);
        frontLayer.SetDepth(1);
        frontLayer.hidden = k.frontHidden ? 1 : 0;
        frontLayer.SetBlend(k.frontBlend);
        CLayerList list(nullptr);
        list.SetTileSetA(tiles.set);
        list.AppendPtr(&backLayer);
        list.AppendPtr(&frontLayer);

        CTestFrame frame;
        frame.Fill(kBackground);
        CoverProbe probe;
        probe.frame = &frame;
        probe.inPlace = k.inPlace;
        SLayerDrawContext ctx;
        ctx.target = SDrawTarget{frame.Data(), 16, nullptr};
        ctx.hooks = &probe;
        list.Draw(0, 0, ctx);
        list.RemoveAll();
        ASSERT_EQ(probe.beneath.size(), frame.pixels.size()) << "the probe never looked";
        for (const Point& p : k.points)
            EXPECT_EQ(probe.beneath[static_cast<size_t>(p.y * CTestFrame::kWidth + p.x)],
                      p.backDrawn ? kRed : kBackground)
                << p.x << "," << p.y;

        // Every layer drawn whole, one after the other: the same picture.
        CTestFrame expected;
        expected.Fill(kBackground);
        const SDrawTarget target{expected.Data(), 16, nullptr};
        ASSERT_TRUE(backLayer.Clip(0, 0));
        backLayer.DrawTiles(list, target);
        CoverProbe::Mark(&expected);
        if (!k.frontHidden && frontLayer.Clip(0, 0))
            frontLayer.DrawTiles(list, target);
        EXPECT_EQ(frame.pixels, expected.pixels);
        const u16 block = k.frontHidden ? kRed : BlendPixel(k.frontBlend, 0x07E0, kRed);
        EXPECT_EQ(frame.At(40, 38), block);
        EXPECT_EQ(frame.At(12, 50), BlendPixel(kBlend50, 0x001F, kRed));  // the mark shows beside the block
    }
}

// Random layer lists drawn three ways: with hooks that keep to each pixel and
// say so (tiles hidden under the next layer's opaque copies are left out),
// with the same hooks saying nothing (nothing is left out), and one layer
// after another drawn whole. Every frame must be the same, and the first way
// must really leave tiles out in some of them.
struct SLayerSketch
{
    std::vector<i16> tiles;
    int columns, rows;
    bool compressed, hidden;
    i32 x, y, z;
    u16 depth;
    u32 flags;
    u8 blend;
};

// Marks each pixel from itself alone at every depth, and keeps the frame as
// it was before each mark, to see whether anything was left out beneath.
struct CInPlaceMarks : CLayerDrawHooks
{
    CTestFrame* frame = nullptr;
    bool tell = true;
    std::vector<u32> seen;  // a hash of the frame before each mark
    void DrawHud(int depth) override
    {
        if (depth > 3)  // no layer lies deeper
            return;
        u32 hash = 2166136261u;
        for (u16 p : frame->pixels)
            hash = (hash ^ p) * 16777619u;
        seen.push_back(hash);
        for (int y = 100; y < 200; ++y)  // a band across the view
            for (int x = 0; x < CTestFrame::kWidth; ++x)
                frame->At(x, y) = static_cast<u16>(frame->At(x, y) ^ (0x0841u * static_cast<u32>(depth + 1)));
    }
    bool DrawsInPlace(int) override { return tell; }
};

struct SLayerWorld
{
    std::vector<std::unique_ptr<Map>> maps;
    std::deque<CLayer> layers;  // the layers' own operator new takes an engine
    CLayerList list{nullptr};
    SLayerWorld(const std::vector<SLayerSketch>& sketches, const STileSet& set)
    {
        list.SetTileSetA(set);
        list.SetTileSetB(set);
        for (const SLayerSketch& k : sketches)
        {
            maps.push_back(std::make_unique<Map>(k.tiles, k.columns, k.rows, k.compressed));
            CLayer& layer = layers.emplace_back(nullptr, &maps.back()->map);
            layer.SetPosition(k.x, k.y, k.z);
            layer.SetDepth(k.depth);
            layer.SetFlags(layer.Flags() | k.flags);  // keeps the map not owned
            layer.SetBlend(k.blend);
            layer.hidden = k.hidden ? 1 : 0;
            list.AppendPtr(&layer);
        }
    }
    ~SLayerWorld() { list.RemoveAll(); }
};

TEST(LayerList, LeavingHiddenTilesOutNeverChangesTheFrame)
{
    std::mt19937 rng(20261213);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Tiles tiles;
    int framesWithTilesLeftOut = 0;
    for (int round = 0; round < 80; ++round)
    {
        std::vector<SLayerSketch> sketches(static_cast<size_t>(pick(2, 4)));
        for (SLayerSketch& k : sketches)
        {
            k.columns = pick(0, 3) ? pick(30, 50) : pick(1, 40);
            k.rows = pick(0, 3) ? pick(30, 60) : pick(1, 40);
            k.compressed = pick(0, 1) == 1;
            k.hidden = pick(0, 7) == 0;
            k.x = pick(-40, 40);
            k.y = pick(-40, 40);
            const i32 zs[] = {0, 0, 0, 64, -256};
            k.z = zs[pick(0, 4)];
            k.depth = static_cast<u16>(pick(0, 3));
            k.flags = (pick(0, 3) == 0 ? u32{CLayer::kWrapVertical} : 0u) |
                      (pick(0, 3) == 0 ? u32{CLayer::kDrawTileZero} : 0u);
            k.blend = static_cast<u8>(pick(0, 4) == 0 ? pick(1, 6) : 0);
            // Mostly opaque tiles 1 and 2; some empty, transparent (3), of a
            // palette that does not exist (4), or of set B (negative).
            const i16 kinds[] = {1, 1, 2, 2, 1, 0, 3, 4, -1, -3};
            k.tiles.resize(static_cast<size_t>(k.columns) * static_cast<size_t>(k.rows));
            for (i16& t : k.tiles)
                t = kinds[pick(0, 9)];
        }
        SLayerWorld told(sketches, tiles.set), untold(sketches, tiles.set), whole(sketches, tiles.set);
        CTestFrame toldFrame, untoldFrame, wholeFrame;
        for (CTestFrame* f : {&toldFrame, &untoldFrame, &wholeFrame})
            f->Fill(0x5A5A);
        CInPlaceMarks toldMarks, untoldMarks, wholeMarks;
        toldMarks.frame = &toldFrame;
        untoldMarks.frame = &untoldFrame;
        untoldMarks.tell = false;
        wholeMarks.frame = &wholeFrame;
        for (int frameNumber = 0; frameNumber < 3; ++frameNumber)
        {
            const i32 cameraX = pick(-60, 60), cameraY = pick(0, 3) ? pick(-60, 60) : pick(-400, 700);
            toldMarks.seen.clear();
            untoldMarks.seen.clear();
            for (auto [world, marks] : {std::pair{&told, &toldMarks}, std::pair{&untold, &untoldMarks}})
            {
                SLayerDrawContext ctx;
                ctx.target = SDrawTarget{marks->frame->Data(), 16, nullptr};
                ctx.hooks = marks;
                world->list.Draw(cameraX, cameraY, ctx);
            }
            const SDrawTarget target{wholeFrame.Data(), 16, nullptr};
            for (u16 depth = 0; depth <= 8; ++depth)
            {
                for (CLayer& layer : whole.layers)
                    if (layer.GetDepth() == depth && !layer.hidden && layer.Clip(cameraX, cameraY))
                        layer.DrawTiles(whole.list, target);
                wholeMarks.DrawHud(depth);
            }
            ASSERT_EQ(toldFrame.pixels, wholeFrame.pixels) << "round " << round << ", frame " << frameNumber;
            ASSERT_EQ(untoldFrame.pixels, wholeFrame.pixels)
                << "round " << round << ", frame " << frameNumber;
            if (toldMarks.seen != untoldMarks.seen)
                ++framesWithTilesLeftOut;
        }
    }
    EXPECT_GE(framesWithTilesLeftOut, 30) << "too few frames left a tile out to show anything";
}

}  // namespace
