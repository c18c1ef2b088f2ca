#include "tools/writers/GraphicsWriters.h"
#include "graphics/CTileMap.h"

#include <gtest/gtest.h>

using Bytes = std::vector<u8>;

TEST(GraphicsWriters, FrameSetRecordLayout)
{
    SFrameSetDesc set;
    set.width = 2;
    set.height = 2;
    set.angle = 0x1234;
    set.length = 9;
    set.frames = {{1, 2, 3, 4}};
    // Pixel offset 28; 4 zero bytes; bytesPerFrame 4, 1 frame, angle, length; 6 unread
    // bytes; width, height, byte 16 = 0; 3 bytes; then the pixels.
    EXPECT_EQ(FrameSetRecordBytes(set), (Bytes{28, 0, 0, 0, 0, 0, 0, 0, 4, 0, 1, 0, 0x34, 0x12, 9, 0,
                                               0,  0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 1,    2,    3, 4}));
    const Bytes bank = SpriteBankFile({set, set});
    EXPECT_EQ(LoadU32(bank.data()), bank.size());  // total size
    EXPECT_EQ(LoadU32(bank.data() + 4), 2u);       // records
    EXPECT_EQ(LoadU32(bank.data() + 8), 16u);      // offset mode 0: from the file start
    EXPECT_EQ(LoadU32(bank.data() + 12), 16u + 32u);
}

TEST(GraphicsWriters, SpriteRecordsAndTables)
{
    const std::vector<u32> anim = {0x01020304};
    EXPECT_EQ(SpriteRecordBytes(-2, 0x70, 3, &anim, 9),
              (Bytes{0xFE, 0xFF, 0x30, 3, 1, 9, 0, 0, 4, 3, 2, 1}));  // bit 6 cleared: a table follows
    EXPECT_EQ(SpriteRecordBytes(5, 0x10, 1), (Bytes{5, 0, 0x50, 1}));
}

TEST(GraphicsWriters, TileSetNibbleOrder)
{
    TilePixels t{};
    t[0] = 1;
    t[1] = 2;
    t[63] = 15;
    const STileSetFiles f = TileSetFiles({t}, {0x85}, {{0x1111, 0x2222}});
    ASSERT_EQ(f.brk.size(), 4u + 32u);
    EXPECT_EQ(LoadU32(f.brk.data()), 1u);
    EXPECT_EQ(f.brk[4], 0x21);  // low nibble the left pixel
    EXPECT_EQ(f.brk[35], 0xF0);
    EXPECT_EQ(f.brkPals, Bytes{0x85});
    ASSERT_EQ(f.pals.size(), 32u);
    EXPECT_EQ(f.pals[2], 0x22);
}

TEST(GraphicsWriters, CompressedRows)
{
    // [7, 7, 7]: a fill run 0xB003 0x0007, one skip run of 3, a pad byte; rowStart {0, 3}.
    EXPECT_EQ(CompressTileRows({7, 7, 7}, 3, 1), (Bytes{0, 0, 3, 0, 0x03, 0xB0, 7, 0, 3, 0}));
    // [5, 6, 7, -3]: an ascending run 0x9003 0x0005, the literal 0x7FFD, then skip 3 and set
    // bit 15 on one tile (0x81); rowStart {0, 4}.
    const std::vector<i16> tiles = {5, 6, 7, -3};
    const Bytes packed = CompressTileRows(tiles, 4, 1);
    EXPECT_EQ(packed, (Bytes{0, 0, 4, 0, 0x03, 0x90, 5, 0, 0xFD, 0x7F, 0x03, 0x81}));
    Bytes row(8);
    DecodeTileRow(packed.data() + 4, packed.size() - 4, 4, row.data());
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(static_cast<i16>(LoadU16(&row[2 * i])), tiles[i]);
}

TEST(GraphicsWriters, LayerRecordSizes)
{
    SLayerDesc l;
    l.columns = 2;
    l.rows = 2;
    EXPECT_EQ(LayerRecordBytes(l).size(), 40u);  // main word, flags, colour, x y z, repeats, 3 x u16, 2 bytes
    l.gameLevel = false;
    EXPECT_EQ(LayerRecordBytes(l).size(), 36u);
    l.tiles = {1, 2, 3, 4};
    const Bytes plain = LayerRecordBytes(l);
    EXPECT_EQ(plain.size(), 36u + 8u);
    EXPECT_EQ(LoadU32(plain.data()), 1u);  // flags: has a map
}

TEST(GraphicsWriters, RefuseWhatTheirFieldsCannotHold)
{
    EXPECT_EQ(AnimTableBytes(std::vector<u32>(255, 0)).size(), 4u + 255 * 4);
    EXPECT_TRUE(AnimTableBytes(std::vector<u32>(256, 0)).empty());
    // Alternating tiles compress to literals: far more than 65535 words.
    std::vector<i16> tiles(300 * 300);
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i] = static_cast<i16>((i * 7919) % 30000 + 1);
    EXPECT_TRUE(CompressTileRows(tiles, 300, 300).empty());
    EXPECT_FALSE(CompressTileRows(std::vector<i16>(16, 3), 4, 4).empty());
}
