// The demo's boss levels (the town's fortress, the sea's battleship) climb on
// far above their map until the boss falls. The frame buffer is not cleared
// between frames: the layers must draw every pixel of the view all the way,
// or shots, palms and the head-up display leave trails over stale pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/ByteStream.h"
#include "engine/CRecordFile.h"
#include "graphics/Blit.h"
#include "graphics/CLayer.h"
#include "graphics/CLayerList.h"
#include "tests/tools/DemoLevelFixture.h"

namespace
{
// The view: 288 x 320 inside the frame buffer's 8-pixel margin.
constexpr int kViewLeft = 8, kViewTop = 8, kViewRight = 296, kViewBottom = 328;

struct DemoBossClimb : demolevel::CDemoLevelFixture, ::testing::WithParamInterface<int>
{
    DemoBossClimb() : CDemoLevelFixture(GetParam()) {}

    std::vector<u16> frame = std::vector<u16>(kFrameStride * kFrameHeight);

    // Fills the frame with `stale`, draws the layers with the view's top-left
    // at (x, y) and answers the view's pixels still `stale`, as offsets.
    std::vector<int> StalePixels(CLayerList* layers, i32 x, i32 y, u16 stale)
    {
        std::fill(frame.begin(), frame.end(), stale);
        SLayerDrawContext context;
        context.target.frame = frame.data();
        layers->Draw(x, y, context);
        std::vector<int> left;
        for (int py = kViewTop; py < kViewBottom; ++py)
            for (int px = kViewLeft; px < kViewRight; ++px)
                if (frame[py * kFrameStride + px] == stale)
                    left.push_back(py * kFrameStride + px);
        return left;
    }
};
}  // namespace

TEST_P(DemoBossClimb, TheLayersDrawTheWholeViewUpToThePlayAreasTop)
{
    // The level's layers, loaded as the game level loads them, drawing from
    // the screen's tile set.
    std::unique_ptr<CLayerList> layers(new (&app) CLayerList(&app));
    std::unique_ptr<CPlainRecordFile> file(new (&app) CPlainRecordFile(&app, 0));
    ASSERT_NE(layers, nullptr);
    ASSERT_NE(file, nullptr);
    layers->SetTileSetA(screen->TileSet());
    const std::string name = "tdemo.lls00" + std::to_string(GetParam()) + ".dat";
    ASSERT_GT(file->Load(name.c_str(), false), 0u);
    ASSERT_EQ(file->Count(), 3u);  // the backdrop, the far field, the main layer
    for (u32 i = 0; i < file->Count(); ++i)
    {
        CLayer* layer = new (&app) CLayer(&app);
        ASSERT_NE(layer, nullptr);
        CByteCursor record = file->RecordCursor(i);
        const bool loaded = layer->Load(record, true, 0);
        ASSERT_GE(layers->AppendPtr(layer), 0);
        ASSERT_TRUE(loaded) << i;
    }
    // The play area: 288 pixels wide, from the map's bottom at 1024 to a
    // million pixels (2^20) above its top. The view, 288 x 320 and allowed 8
    // pixels past the area, has its top-left at x = -8 and y from
    // 1024 - 320 - 8 = 696 up to -2^20 - 8.
    const std::vector<u8>& level = Level()->bytes;
    ASSERT_GE(level.size(), 16u);
    EXPECT_EQ(LoadU32(level.data()), 0u);
    EXPECT_EQ(LoadU32(level.data() + 4), static_cast<u32>(-(1 << 20) * 256));
    EXPECT_EQ(LoadU32(level.data() + 8), 288u * 256);
    EXPECT_EQ(LoadU32(level.data() + 12), 1024u * 256);
    constexpr i32 kLowest = 696, kHighest = -(1 << 20) - 8;
    // Climbing in steps that are no divisor of the layers' heights, so the
    // view meets them at every phase, and ending at the very top.
    for (i32 y = kLowest;; y = y - 251 > kHighest ? y - 251 : kHighest)
    {
        std::vector<int> stale = StalePixels(layers.get(), -8, y, 0xF81F);
        // A pixel a tile happens to draw in the stale colour is no gap: a
        // gap keeps a second colour too (the same view again moves no layer).
        if (!stale.empty())
        {
            const std::vector<int> again = StalePixels(layers.get(), -8, y, 0x07E0);
            std::vector<int> gaps;
            std::set_intersection(stale.begin(), stale.end(), again.begin(), again.end(),
                                  std::back_inserter(gaps));
            ASSERT_TRUE(gaps.empty())
                << "view at y " << y << ": " << gaps.size() << " pixels not drawn, the first at x "
                << gaps[0] % kFrameStride << ", y " << gaps[0] / kFrameStride;
        }
        if (y == kHighest)
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(FortressAndBattleship, DemoBossClimb, ::testing::Values(1, 2));
