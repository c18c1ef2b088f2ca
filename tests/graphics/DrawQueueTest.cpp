#include "engine/CEngine.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "tests/support/FrameImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

struct QueueFixture : testing::Test
{
    std::unique_ptr<u8[]> storage = std::make_unique<u8[]>(sizeof(CDrawQueue));
    CDrawQueue* queue = ::new (storage.get()) CDrawQueue(nullptr);
    std::vector<u8> pixels = std::vector<u8>(64, 1);
    u16 palette[256] = {};
    CSprite sprite{static_cast<CEngine*>(nullptr)};

    QueueFixture()
    {
        palette[1] = 0x1234;
        sprite.SetPalettePtr(palette);
        sprite.SetSingleFrame(1, 8, 8, pixels.data());
    }
    ~QueueFixture() override { queue->~CDrawQueue(); }
};

TEST_F(QueueFixture, FullLayersDropSilently)
{
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(queue->Add(&sprite, 3, 100, 100, 0, 256, 0) & 0xFF, 1u);
    EXPECT_EQ(queue->Count(3), 256);
    EXPECT_EQ(queue->Add(&sprite, 3, 100, 100, 0, 256, 0) & 0xFF, 1u);  // the 257th
    EXPECT_EQ(queue->AddScreen(&sprite, 3, 100, 100, 0) & 0xFF, 1u);
    EXPECT_EQ(queue->Count(3), 256);
    for (int i = 0; i < 101; ++i)
        ASSERT_EQ(queue->AddScreen(&sprite, 8, 10, 10, 0) & 0xFF, 1u);
    EXPECT_EQ(queue->Count(8), 100);  // the 101st dropped
    EXPECT_EQ(queue->Count(7), 0);
}

// A layer that does not exist draws nothing, so it answers "not drawn" for
// a sprite on screen, hidden or without pixels alike.
TEST_F(QueueFixture, LayersThatDoNotExistAnswerNotDrawn)
{
    // A shadow on "layer - 1" of layer 0 comes as 255.
    for (int layer : {9, 255, -1})
    {
        EXPECT_EQ(queue->Add(&sprite, layer, 100, 100, 0, 256, 1) & 0xFF, 0u) << layer;
        EXPECT_EQ(queue->AddScreen(&sprite, layer, 100, 100, 1) & 0xFF, 0u) << layer;
        EXPECT_EQ(queue->AddScreenScaled(&sprite, layer, 100, 100, 3, 300, 1) & 0xFF, 0u) << layer;
        sprite.hidden = 1;
        EXPECT_EQ(queue->Add(&sprite, layer, 100, 100, 0, 256, 1) & 0xFF, 0u) << layer;
        sprite.hidden = 0;
        queue->ClearLayer(layer);
    }
    EXPECT_EQ(queue->Add(&sprite, 8, 100, 100, 0, 256, 1) & 0xFF, 1u);  // the top layer exists
    queue->ClearLayer(8);
    for (int i = 0; i < CDrawQueue::kLayerCount; ++i)
        EXPECT_EQ(queue->Count(i), 0);
}

TEST_F(QueueFixture, HiddenAndOffScreenAnswers)
{
    // An 8 x 8 sprite is on screen while x - 4 <= 304 (camera 0).
    EXPECT_EQ(queue->Add(&sprite, 0, 308, 100, 0, 256, 0) & 0xFF, 1u);
    EXPECT_EQ(queue->Add(&sprite, 0, 309, 100, 0, 256, 0) & 0xFF, 0u);
    EXPECT_EQ(queue->Count(0), 1);
    sprite.hidden = 1;
    EXPECT_EQ(queue->Add(&sprite, 0, 100, 100, 0, 256, 0) & 0xFF, 1u);
    EXPECT_EQ(queue->Add(&sprite, 0, 400, 100, 0, 256, 0) & 0xFF, 0u);
    EXPECT_EQ(queue->AddScreen(&sprite, 0, 100, 100, 0) & 0xFF, 1u);
    EXPECT_EQ(queue->Count(0), 1);
    // Not hidden and without pixels: 1, nothing queued, no visibility test.
    sprite.hidden = 0;
    sprite.pixels = nullptr;
    EXPECT_EQ(queue->Add(&sprite, 0, 4000, 100, 0, 256, 0) & 0xFF, 1u);
    EXPECT_EQ(queue->Count(0), 1);
}

TEST_F(QueueFixture, EntriesKeepTheirFields)
{
    EXPECT_EQ(queue->Add(&sprite, 2, 2, 300, 77, 300, 0x81), 1u);
    queue->AddScreenScaled(&sprite, 2, -12, 70000, 5, 512, 1);
    const DrawQueueEntry* e = queue->Entries(2);
    EXPECT_EQ(e[0].x, 2);
    EXPECT_EQ(e[0].y, 300);
    EXPECT_EQ(e[0].angle, 77);
    EXPECT_EQ(e[0].scale, 300);
    EXPECT_EQ(e[0].flags, 0x01);  // world entry: bit 7 clear
    EXPECT_EQ(e[1].flags, 0x81);
    EXPECT_EQ(e[1].scale, 512);
    EXPECT_EQ(e[1].x, -12);
    EXPECT_EQ(e[1].y, static_cast<i16>(70000 - 65536));  // positions are kept as 16 bits
}

TEST_F(QueueFixture, WorldEntriesSubtractTheCamera)
{
    CTestFrame frame;
    SDrawTarget target{frame.Data(), 16, nullptr};
    queue->Add(&sprite, 4, 100, 100, 0, 256, 0);  // centred at 100 - 40 = 60
    queue->AddScreen(&sprite, 4, 100, 200, 0);    // centred at 100 whatever the camera
    queue->DrawLayer(4, target, 40, 0);
    // An 8 x 8 sprite centred at c covers c - 4 .. c + 3.
    EXPECT_EQ(frame.At(55, 100), 0);
    EXPECT_EQ(frame.At(56, 100), 0x1234);
    EXPECT_EQ(frame.At(63, 100), 0x1234);
    EXPECT_EQ(frame.At(64, 100), 0);
    EXPECT_EQ(frame.At(96, 200), 0x1234);
    EXPECT_EQ(frame.At(95, 200), 0);
}

// An engine whose view stands where the test puts it.
struct CViewEngine : CEngine
{
    i32 viewX = 0, viewY = 0;
    bool GetViewOrigin(i32* x, i32* y) const override
    {
        *x = viewX;
        *y = viewY;
        return true;
    }
};

// World entries keep 16 bits of their position; they are drawn at their
// distance from the camera wherever the two stand, also past +-32767 pixels
// (a ship started 40000 pixels down the level was queued at -25536 and drawn
// 65456 pixels above the view).
TEST_F(QueueFixture, WorldEntriesFarOutAreDrawnWhereTheyAre)
{
    const struct
    {
        i32 x, y, cameraX, cameraY;
    } cases[] = {
        {100, 100, 40, 0},                 // near the origin, as before
        {40060, 40100, 40000, 39920},      // past i16 on both axes
        {-40000, -40000, -40060, -40120},  // past i16 below
        {32800, 32700, 32700, 32600},      // straddling 32767
        {-32700, -32800, -32760, -32900},  // straddling -32768
        {4194300, -4194200, 4194240, -4194300},
    };
    for (const auto& c : cases)
    {
        CViewEngine engine;
        engine.viewX = c.cameraX;
        engine.viewY = c.cameraY;
        CSprite far{&engine};
        far.SetPalettePtr(palette);
        far.SetSingleFrame(1, 8, 8, pixels.data());
        queue->ClearLayer(4);
        ASSERT_EQ(queue->Add(&far, 4, c.x, c.y, 0, 256, 0) & 0xFF, 1u) << c.x;
        ASSERT_EQ(queue->Count(4), 1) << c.x;
        CTestFrame frame;
        SDrawTarget target{frame.Data(), 16, nullptr};
        queue->DrawLayer(4, target, c.cameraX, c.cameraY);
        const int cx = c.x - c.cameraX, cy = c.y - c.cameraY;  // the sprite's centre in the frame
        EXPECT_EQ(frame.At(cx - 4, cy - 4), 0x1234) << c.x;
        EXPECT_EQ(frame.At(cx + 3, cy + 3), 0x1234) << c.x;
        EXPECT_EQ(frame.At(cx - 5, cy), 0) << c.x;
        EXPECT_EQ(frame.At(cx + 4, cy), 0) << c.x;
        EXPECT_EQ(CDrawQueue::ViewOffset(static_cast<i16>(c.x), c.cameraX), cx) << c.x;
    }
}

TEST_F(QueueFixture, SuspendedClearKeepsTheFrozenScene)
{
    for (int layer = 0; layer < CDrawQueue::kLayerCount; ++layer)
        queue->AddScreen(&sprite, layer, 10, 10, 0);
    queue->ClearLayers(0x001, true);
    EXPECT_EQ(queue->Count(8), 0);
    for (int layer = 0; layer < 8; ++layer)
        EXPECT_EQ(queue->Count(layer), 1) << layer;
    queue->ClearLayers(0x005, false);
    EXPECT_EQ(queue->Count(0), 0);
    EXPECT_EQ(queue->Count(1), 1);
    EXPECT_EQ(queue->Count(2), 0);
    queue->ClearLayers(0x1FF);  // no engine: not suspended
    for (int layer = 0; layer < CDrawQueue::kLayerCount; ++layer)
        EXPECT_EQ(queue->Count(layer), 0);
}

}  // namespace
