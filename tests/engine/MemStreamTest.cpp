#include "engine/CMemStream.h"

#include <gtest/gtest.h>

TEST(MemStream, ReadStopsAtSizeWithWholeElements)
{
    const u8 data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CMemStream s(static_cast<const void*>(data), 10, 7);
    EXPECT_EQ(s.Flag(), 7);
    u8 out[12] = {};
    EXPECT_EQ(s.Read(out, 2, 3), 3u);  // bytes 0-5
    EXPECT_FALSE(s.Overflow());
    EXPECT_EQ(s.Position(), 6u);
    EXPECT_EQ(s.Read(out, 3, 2), 1u);  // only bytes 6-8 make a whole element
    EXPECT_TRUE(s.Overflow());
    EXPECT_EQ(s.Position(), 9u);
    EXPECT_EQ(out[2], 8);
    EXPECT_EQ(s.Read(out, 1, 1), 1u);  // a read that fits clears the flag
    EXPECT_FALSE(s.Overflow());
    EXPECT_EQ(s.Read(out, 1, 1), 0u);
    EXPECT_TRUE(s.Overflow());
}

TEST(MemStream, WriteIsBoundedBySize)
{
    u8 buffer[8] = {};
    CMemStream s(static_cast<void*>(buffer), 6);
    const u8 src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(s.Write(src, 4, 1), 1u);
    EXPECT_FALSE(s.Overflow());
    EXPECT_EQ(s.Write(src, 1, 4), 2u);  // two bytes of room left
    EXPECT_TRUE(s.Overflow());
    EXPECT_EQ(s.Position(), 6u);
    EXPECT_EQ(buffer[5], 2);
    EXPECT_EQ(buffer[6], 0);  // nothing past the size
    EXPECT_EQ(s.Write(src, 1, 1), 0u);
    EXPECT_TRUE(s.Overflow());
    // A huge count does not wrap around the size check.
    s.Seek(0, 2);
    EXPECT_EQ(s.Write(src, 0x10000, 0x10001), 0u);
    EXPECT_TRUE(s.Overflow());
}

TEST(MemStream, ReadOnlyStreamRefusesWrites)
{
    const u8 data[4] = {9, 9, 9, 9};
    CMemStream s(static_cast<const void*>(data), 4);
    const u8 one = 1;
    EXPECT_EQ(s.Write(&one, 1, 1), 0u);
    EXPECT_TRUE(s.Overflow());
    EXPECT_EQ(data[0], 9);
}

TEST(MemStream, SeekOrigins)
{
    u8 buffer[16] = {};
    CMemStream s(static_cast<void*>(buffer), 16);
    s.Seek(5, 2);
    EXPECT_EQ(s.Position(), 5u);
    s.Seek(3, 0);
    EXPECT_EQ(s.Position(), 8u);
    s.Seek(-2, 0);
    EXPECT_EQ(s.Position(), 6u);
    s.Seek(99, 1);  // to the end; the offset is not used
    EXPECT_EQ(s.Position(), 16u);
    s.Seek(40, 2);  // past the end: reads and writes move nothing
    u8 b = 0;
    EXPECT_EQ(s.Read(&b, 1, 1), 0u);
    EXPECT_TRUE(s.Overflow());
    EXPECT_EQ(s.Write(&b, 1, 1), 0u);
}
