#include "graphics/CTileMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<u8> Bytes(const std::vector<u16>& words, const std::vector<u8>& flagRuns = {})
{
    std::vector<u8> b;
    for (u16 w : words)
    {
        b.push_back(static_cast<u8>(w));
        b.push_back(static_cast<u8>(w >> 8));
    }
    b.insert(b.end(), flagRuns.begin(), flagRuns.end());
    return b;
}

std::vector<u16> Decode(const std::vector<u8>& data, int columns)
{
    std::vector<u8> out(static_cast<size_t>(columns) * 2 + 2, 0xEE);
    DecodeTileRow(data.data(), data.size(), columns, out.data());
    EXPECT_EQ(out[static_cast<size_t>(columns) * 2], 0xEE) << "wrote past the row";
    std::vector<u16> tiles;
    for (int i = 0; i < columns; ++i)
        tiles.push_back(LoadU16(&out[2 * static_cast<size_t>(i)]));
    return tiles;
}

struct RowCase
{
    const char* name;
    std::vector<u16> words;
    std::vector<u8> flags;
    int columns;
    std::vector<u16> tiles;
};

TEST(TileRow, DecodeExamples)
{
    const RowCase cases[] = {
        {"fill", {0xB003, 0x0007}, {}, 3, {7, 7, 7}},
        {"group", {0xC203, 0x9002, 0x0005}, {}, 6, {5, 6, 5, 6, 5, 6}},
        {"literals", {0x0001, 0x7FFF, 0x0000}, {}, 3, {1, 0x7FFF, 0}},
        {"zeros", {0x0004, 0x8002, 0x0009}, {}, 4, {4, 0, 0, 9}},
        {"ascending", {0x9003, 0x0010}, {}, 3, {0x10, 0x11, 0x12}},
        {"descending", {0xA003, 0x0010}, {}, 3, {0x10, 0x0F, 0x0E}},
        // Skip 2, then bit 15 on tiles 2, 3 and 4.
        {"flagRuns", {0xB006, 0x0001}, {0x02, 0x83}, 6, {1, 1, 0x8001, 0x8001, 0x8001, 1}},
        // A run longer than the row is clamped to it; a group likewise.
        {"longRun", {0xBFFF, 0x0003}, {}, 4, {3, 3, 3, 3}},
        {"longGroup", {0xC1FF, 0x0002}, {}, 5, {2, 2, 2, 2, 2}},
        // Data that ends early leaves the rest empty; a run without its value makes nothing.
        {"short", {0x0005, 0x9004}, {}, 4, {5, 0, 0, 0}},
        // Zero-length commands and zero run bytes make no tiles but still advance.
        {"zeroRuns", {0x8000, 0xC000, 0x0002, 0x0003}, {0x00, 0x00, 0x81}, 2, {0x8002, 3}},
        // A nested group command inside a group is skipped.
        {"nested", {0xC202, 0xC101, 0x0008}, {}, 3, {8, 8, 0}},
    };
    for (const RowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(Bytes(c.words, c.flags), c.columns), c.tiles);
    }
}

TEST(TileRow, GroupCutByTheDataEnd)
{
    // L = 5 words announced but only one present.
    EXPECT_EQ(Decode(Bytes({0xC502, 0x0004}), 3), (std::vector<u16>{4, 4, 0}));
}

}  // namespace
