// Graphics through the engine object: sprite banks, the engine heap, the
// engine's draw queue, frame buffer and renderer, and layers loaded from
// our layer files.
#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "graphics/CAnimSequencer.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CLayer.h"
#include "graphics/CLayerList.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/CSprite.h"
#include "graphics/CTileMap.h"
#include "tests/support/FrameImage.h"
#include "tools/writers/GraphicsWriters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct EngineGraphics : testing::Test
{
    std::vector<u8> bankData;  // kept by the test: the bank does not own it
    std::vector<u8> layerData;
    CApplication app;

    EngineGraphics()
    {
        new CHeap(&app);
        app.frameBuffer = static_cast<u16*>(CountedAlloc(CApplication::kFrameBufferBytes));
        std::fill(app.frameBuffer, app.frameBuffer + 304 * 336, 0);
        app.renderer = new CPolyRenderer;
        app.renderer->engine = &app;
        app.renderer->SetTarget(app.frameBuffer);
        app.drawQueue = new (&app) CDrawQueue(&app);
        // Bank 1: frame set 0 is 8 x 8 in two frames (1s then 2s), hit box angle 0x4000 length 50.
        SFrameSetDesc set;
        set.width = 8;
        set.height = 8;
        set.angle = 0x4000;
        set.length = 50;
        set.frames = {std::vector<u8>(64, 1), std::vector<u8>(64, 2)};
        bankData = SpriteBankFile({set});
        auto* bank = new (&app) CPlainRecordFile(&app, 0);
        bank->LoadFromMemory(bankData.data(), bankData.size(), false);
        app.spriteBanks[1] = bank;
    }
    ~EngineGraphics() override { app.popup = nullptr; }
    u16 Pixel(int x, int y) const { return app.frameBuffer[y * 304 + x]; }
};

TEST_F(EngineGraphics, SpriteFromBankRecord)
{
    const std::vector<u32> anim = {0x01020001};  // passes 1, 2 ticks, frames 0..1
    std::vector<u8> rec = SpriteRecordBytes(0, 0, 1, &anim);
    CSprite s(&app);
    CByteCursor c(rec.data(), rec.size());
    ASSERT_TRUE(s.SetFromRecord(c));
    ASSERT_NE(s.header, nullptr);
    EXPECT_EQ(s.FrameCount(), 2);
    EXPECT_EQ(s.width, 8);
    i32 dx, dy;
    s.GetDirection(&dx, &dy);
    EXPECT_EQ(dx, 50);  // angle byte 64: theta 0, cos 256
    EXPECT_EQ(dy, 0);
    CAnimSequencer seq(&app);
    seq.Start(s.animTable, s.animTableSize);
    std::vector<int> frames;
    for (int i = 0; i < 7; ++i)
    {
        s.SelectFrame(static_cast<int>(seq.CurrentFrame() & 0xFF));
        frames.push_back(s.pixels[0]);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2, 2, 2, 1}));
}

TEST_F(EngineGraphics, BankAccessorsRejectBadBanksAndIds)
{
    SFrameSet set;
    EXPECT_TRUE(LookupFrameSet(&app, 0, 1, &set));
    EXPECT_FALSE(LookupFrameSet(&app, 1, 1, &set));   // past the count
    EXPECT_FALSE(LookupFrameSet(&app, -1, 1, &set));  // negative id
    EXPECT_FALSE(LookupFrameSet(&app, 0, 0, &set));   // unloaded bank
    EXPECT_FALSE(LookupFrameSet(&app, 0, 4, &set));   // no bank 4
    EXPECT_FALSE(LookupFrameSet(&app, 0, -1, &set));
    std::vector<u8> rec = SpriteRecordBytes(0, 0, 7, nullptr);
    CSprite s(&app);
    CByteCursor c(rec.data(), rec.size());
    EXPECT_TRUE(s.SetFromRecord(c));
    EXPECT_EQ(s.header, nullptr);
    EXPECT_EQ(s.pixels, nullptr);
    EXPECT_EQ(s.Draw(0, 100, 100, 0) & 0xFF, 1u);  // nothing to draw: answered 1, not queued
    EXPECT_EQ(app.drawQueue->Count(0), 0);
}

TEST_F(EngineGraphics, QueueDrawsIntoTheEngineFrameBuffer)
{
    std::vector<u8> rec = SpriteRecordBytes(0, 0x20, 1, nullptr);  // no rotation
    CSprite s(&app);
    CByteCursor c(rec.data(), rec.size());
    ASSERT_TRUE(s.SetFromRecord(c));
    u16 pal[256] = {};
    pal[1] = 0x1234;
    pal[2] = 0x4321;
    s.SetPalettePtr(pal);
    EXPECT_EQ(s.DrawRotated(3, 50, 60, 64, 256, 0) & 0xFF, 1u);  // queued unrotated
    EXPECT_EQ(app.drawQueue->Entries(3)[0].angle, 0);
    EXPECT_EQ(s.DrawScreenRotated(3, 150, 60, 64, 512, 0) & 0xFF, 1u);
    EXPECT_EQ(app.drawQueue->Entries(3)[1].scale, 256);  // a screen entry of a no-rotation sprite is unscaled
    app.drawQueue->DrawLayer(3);
    EXPECT_EQ(Pixel(46, 56), 0x1234);
    EXPECT_EQ(Pixel(53, 63), 0x1234);
    EXPECT_EQ(Pixel(54, 63), 0);
    EXPECT_EQ(Pixel(146, 56), 0x1234);
    // A rotated sprite goes through the renderer.
    s.noRotation = 0;
    s.SelectFrame(1);
    app.drawQueue->ClearLayers(0x1FF);
    s.DrawScreenRotated(5, 200, 200, 64, 256, 0);
    app.drawQueue->DrawLayer(5);
    EXPECT_EQ(Pixel(200, 200), 0x4321);
}

TEST_F(EngineGraphics, SuspendedClearKeepsLayersZeroToSeven)
{
    std::vector<u8> pixels(64, 1);
    CSprite s(&app);
    s.SetSingleFrame(1, 8, 8, pixels.data());
    for (int layer = 0; layer < 9; ++layer)
        s.DrawScreen(layer, 20, 20, 0);
    app.popup = reinterpret_cast<CGameObject*>(&s);  // any pop-up
    app.drawQueue->ClearLayers(0x001);
    EXPECT_EQ(app.drawQueue->Count(0), 1);
    EXPECT_EQ(app.drawQueue->Count(7), 1);
    EXPECT_EQ(app.drawQueue->Count(8), 0);
    app.popup = nullptr;
    app.drawQueue->ClearLayers(0x001);
    EXPECT_EQ(app.drawQueue->Count(0), 0);
}

TEST_F(EngineGraphics, OwnedPalettesHoldTwoHundredFiftySixColours)
{
    std::vector<u16> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[static_cast<size_t>(i)] = static_cast<u16>(i * 3);
    CSprite s(&app);
    ASSERT_TRUE(s.SetPalette(256, colours.data()));
    EXPECT_EQ(s.paletteCapacity, 256);
    EXPECT_EQ(s.palette[255], 765);
    CSprite copy(s);
    EXPECT_NE(copy.palette, s.palette);
    EXPECT_EQ(copy.palette[255], 765);
    EXPECT_EQ(copy.paletteCapacity, 256);
    ASSERT_TRUE(s.SetPalette(16, colours.data() + 1));  // fits: the block is kept
    EXPECT_EQ(s.palette[0], 3);
    s.DropPalette(colours.data());
    EXPECT_EQ(s.palette, colours.data());
    EXPECT_EQ(s.paletteCapacity, 0);
}

TEST_F(EngineGraphics, LayersLoadedFromALayerFile)
{
    // Two layers: compressed rows at depth 2 and a detail-3 layer that a setting of 1 disables.
    SLayerDesc a;
    a.columns = 4;
    a.rows = 3;
    a.depth = 2;
    a.x = 8;
    a.y = 8;
    a.tiles = {1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1};
    a.compress = true;
    SLayerDesc b = a;
    b.detail = 3;
    b.compress = false;
    layerData = LayerFile({a, b});
    CPlainRecordFile file(nullptr, 0);
    ASSERT_NE(file.LoadFromMemory(layerData.data(), layerData.size(), false), nullptr);
    auto* list = new (&app) CLayerList(&app);
    for (u32 i = 0; i < file.Count(); ++i)
    {
        auto* layer = new (&app) CLayer(&app);
        CByteCursor c = file.RecordCursor(i);
        EXPECT_EQ(layer->Load(c, true, 1), i == 0);
        list->AppendPtr(layer);
    }
    TilePixels solid{};
    solid.fill(1);
    STileSetFiles files = TileSetFiles({solid, solid}, {0, 0}, {{0, 0x7777}});
    std::vector<u16> pals = {0, 0x7777, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    STileSet set;
    set.tiles = files.brk.data() + 4;
    set.tileCount = 2;
    set.attributes = files.brkPals.data();
    set.palettes = pals.data();
    set.paletteCount = 1;
    list->SetTileSetA(set);
    list->Draw(0, 0);
    EXPECT_EQ(Pixel(8, 8), 0x7777);
    EXPECT_EQ(Pixel(39, 15), 0x7777);
    EXPECT_EQ(Pixel(16, 16), 0x7777);
    EXPECT_EQ(Pixel(24, 16), 0);  // tile 0 of row 1
    EXPECT_EQ(Pixel(40, 8), 0);
    delete list;  // deletes its layers and their maps
}

TEST_F(EngineGraphics, MainLayerLeavesItsWidthInTheEngine)
{
    // Main-layer word 1: the width in pixels (columns x 8) goes to the
    // engine; other layers and menu records (no main-layer word) leave it.
    struct Step
    {
        bool gameLevel;
        u8 mainLayer;
        u16 columns;
        u16 widthAfter;
    };
    const Step steps[] = {
        {true, 1, 40, 320},  // 40 x 8
        {true, 0, 5, 320},   // not a main layer
        {true, 2, 7, 320},   // only flag 1 marks a main layer
        {true, 1, 3, 24},    // the last main layer read wins
        {false, 1, 9, 24},   // menu record: the first word is the flags
    };
    app.mainLayerWidth = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.columns);
        SLayerDesc d;
        d.gameLevel = step.gameLevel;
        d.mainLayer = step.mainLayer;
        d.columns = step.columns;
        d.rows = 1;
        std::vector<u8> rec = LayerRecordBytes(d);
        CLayer layer(&app);
        CByteCursor c(rec.data(), rec.size());
        EXPECT_TRUE(layer.Load(c, step.gameLevel, 0));
        EXPECT_EQ(app.mainLayerWidth, step.widthAfter);
    }
}

}  // namespace
