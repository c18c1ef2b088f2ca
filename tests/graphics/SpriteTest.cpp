#include "graphics/CSprite.h"
#include "tests/support/FrameImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A frame-set record: u32 pixel offset (28), 4 bytes, the 20-byte header, pixels.
std::vector<u8> FrameSetRecord(u8 w, u8 h, u16 frames, u16 angle, u16 length, size_t pixelBytes)
{
    std::vector<u8> r(28 + pixelBytes);
    StoreU32(&r[0], 28);
    CFrameSetHeader head;
    head.bytesPerFrame = static_cast<u16>(w * h);
    head.frameCount = frames;
    head.angle = angle;
    head.length = length;
    head.width = w;
    head.height = h;
    head.Write(&r[8]);
    for (size_t i = 0; i < pixelBytes; ++i)
        r[28 + i] = static_cast<u8>(1 + i / (w * h));  // frame k is filled with k + 1
    return r;
}

TEST(Sprite, FrameSetRecordsAreBounded)
{
    SFrameSet set;
    std::vector<u8> r = FrameSetRecord(8, 4, 3, 0x4000, 100, 96);
    ASSERT_TRUE(ReadFrameSet(CByteCursor(r.data(), r.size()), &set));
    EXPECT_EQ(set.header.frameCount, 3);
    EXPECT_EQ(set.header.angle, 0x4000);
    EXPECT_EQ(set.pixels, r.data() + 28);
    // Three frames announced, two and a half present: two kept.
    std::vector<u8> cut = FrameSetRecord(8, 4, 3, 0, 0, 80);
    ASSERT_TRUE(ReadFrameSet(CByteCursor(cut.data(), cut.size()), &set));
    EXPECT_EQ(set.header.frameCount, 2);
    // No whole frame, a pixel offset past the end, a short header, frames smaller than the picture.
    std::vector<u8> none = FrameSetRecord(8, 4, 3, 0, 0, 31);
    EXPECT_FALSE(ReadFrameSet(CByteCursor(none.data(), none.size()), &set));
    std::vector<u8> far = FrameSetRecord(8, 4, 1, 0, 0, 32);
    StoreU32(&far[0], 1000);
    EXPECT_FALSE(ReadFrameSet(CByteCursor(far.data(), far.size()), &set));
    EXPECT_FALSE(ReadFrameSet(CByteCursor(far.data(), 20), &set));
    std::vector<u8> small = FrameSetRecord(8, 4, 1, 0, 0, 32);
    StoreU16(&small[8], 31);
    EXPECT_FALSE(ReadFrameSet(CByteCursor(small.data(), small.size()), &set));
}

TEST(Sprite, SelectFrameStaysInRange)
{
    std::vector<u8> r = FrameSetRecord(8, 4, 3, 0, 0, 96);
    SFrameSet set;
    ASSERT_TRUE(ReadFrameSet(CByteCursor(r.data(), r.size()), &set));
    CSprite s(nullptr);
    s.SetFrameSet(set, 7);
    EXPECT_EQ(s.width, 8);
    EXPECT_EQ(s.height, 4);
    s.SelectFrame(2);
    EXPECT_EQ(s.pixels[0], 3);
    s.SelectFrame(9);
    EXPECT_EQ(s.pixels, set.pixels + 64);  // the last frame
    s.SelectFrame(-4);
    EXPECT_EQ(s.pixels, set.pixels);
    s.SelectFrame(1);
    CSprite copy(s);
    EXPECT_EQ(copy.header->frameCount, 3);
    EXPECT_NE(copy.header, s.header);  // the copy holds its own header
    EXPECT_EQ(copy.pixels, s.pixels);
    s.hidden = 1;
    s.SelectFrame(2);
    EXPECT_EQ(s.pixels, set.pixels + 32);  // a hidden sprite keeps its frame
}

TEST(Sprite, RecordFlagsAndAnimationTable)
{
    // id 5, flags 0x30 (hidden, no rotation), bank 2, table of 2 commands, then one more byte.
    std::vector<u8> rec = {5, 0, 0x30, 2, 2, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0xEE};
    CByteCursor c(rec.data(), rec.size());
    CSprite s(nullptr);
    EXPECT_TRUE(s.SetFromRecord(c));
    EXPECT_EQ(s.frameSetId, 5);
    EXPECT_EQ(s.hidden, 1);
    EXPECT_EQ(s.noRotation, 1);
    EXPECT_EQ(s.header, nullptr);  // no engine, no bank
    EXPECT_EQ(s.animTable, rec.data() + 4);
    EXPECT_EQ(s.animTableSize, 12);
    EXPECT_EQ(c.pos, rec.data() + 16);
    // Bit 6: no table, the record ends at offset 4.
    std::vector<u8> plain = {0xFF, 0xFF, 0x40, 0, 9};
    CByteCursor p(plain.data(), plain.size());
    EXPECT_TRUE(s.SetFromRecord(p));
    EXPECT_EQ(s.frameSetId, -1);
    EXPECT_EQ(s.animTable, nullptr);
    EXPECT_EQ(p.pos, plain.data() + 4);
    // A table cut short.
    std::vector<u8> cut = {1, 0, 0, 0, 3, 0, 0, 0, 1, 1};
    CByteCursor k(cut.data(), cut.size());
    EXPECT_FALSE(s.SetFromRecord(k));
    EXPECT_EQ(s.animTableSize, 6);
}

TEST(Sprite, DirectionFromHeader)
{
    CSprite s(nullptr);
    i32 dx, dy;
    s.GetDirection(&dx, &dy);
    EXPECT_EQ(dx, 2560);
    EXPECT_EQ(dy, 2560);
    std::vector<u8> pix(32, 1);
    s.SetSingleFrame(1, 8, 4, pix.data());
    // angle byte 64: theta = ((-0x4000 >> 8) + 64) & 255 = 0: cos 256, sin 0.
    CFrameSetHeader h = *s.header;
    h.angle = 0x4000;
    h.length = 100;
    SFrameSet set{h, pix.data()};
    s.SetFrameSet(set, 0);
    s.GetDirection(&dx, &dy);
    EXPECT_EQ(dx, 100);
    EXPECT_EQ(dy, 0);
    // angle 0: theta = 64: cos = sin(128) = 0, sin(64) = 256.
    h.angle = 0;
    s.SetFrameSet(SFrameSet{h, pix.data()}, 0);
    s.GetDirection(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 100);
    // angle 0xE000: theta = ((-57344 >> 8) + 64) & 255 = (-224 + 64) & 255 = 96:
    // cos = sin(160) = trunc(256 sin 225 deg) = -181, sin(96) = trunc(256 sin 135 deg) = 181.
    h.angle = 0xE000;
    s.SetFrameSet(SFrameSet{h, pix.data()}, 0);
    s.GetDirection(&dx, &dy);
    EXPECT_EQ(dx, -71);  // -181 * 100 >> 8 = -70.7 -> -71 (arithmetic shift)
    EXPECT_EQ(dy, 70);   // 181 * 100 >> 8 = 70
}

TEST(Sprite, OnScreenUsesHalfSizes)
{
    std::vector<u8> pix(20 * 10, 1);
    CSprite s(nullptr);
    s.SetSingleFrame(1, 20, 10, pix.data());
    EXPECT_TRUE(s.IsOnScreenAt(-10, 50, 0, 0));
    EXPECT_FALSE(s.IsOnScreenAt(-11, 50, 0, 0));
    EXPECT_TRUE(s.IsOnScreenAt(314, 50, 0, 0));
    EXPECT_FALSE(s.IsOnScreenAt(315, 50, 0, 0));
    EXPECT_TRUE(s.IsOnScreenAt(1000, 341, 1000, 0));
    EXPECT_FALSE(s.IsOnScreenAt(1000, 342, 1000, 0));
    EXPECT_FALSE(s.IsOnScreenAt(50, -6, 0, 0));
    // Point tests: within 10 of the centre across, 5 down.
    EXPECT_TRUE(s.ContainsPoint(110, 45, 100, 50));
    EXPECT_FALSE(s.ContainsPoint(111, 50, 100, 50));
    EXPECT_FALSE(s.ContainsPoint(100, 44, 100, 50));
    EXPECT_TRUE(s.ContainsX(90, 100));
}

TEST(Sprite, WholeFrameBlitRejectsPartialFits)
{
    std::vector<u8> pix(16, 0);
    pix[1] = 3;
    u16 pal[256] = {};
    pal[3] = 0x4321;
    CSprite s(nullptr);
    s.SetPalettePtr(pal);
    s.SetSingleFrame(1, 4, 4, pix.data());
    std::vector<u16> buf(40 * 20, 0);
    s.DrawFrameTo16(10, 5, 0, buf.data(), 40, 40, 20);
    EXPECT_EQ(buf[5 * 40 + 11], 0x4321);
    EXPECT_EQ(buf[5 * 40 + 10], 0);
    buf.assign(buf.size(), 0);
    s.DrawFrameTo16(36, 5, 0, buf.data(), 40, 40, 20);  // x >= 40 - 4
    s.DrawFrameTo16(-1, 5, 0, buf.data(), 40, 40, 20);
    s.DrawFrameTo16(3, 16, 0, buf.data(), 40, 40, 20);
    for (u16 v : buf)
        EXPECT_EQ(v, 0);
    std::vector<u8> small(6 * 3, 0);
    s.DrawFrameTo8(0, 4, 2, small.data(), 6, 3);  // (1, 0) lands at (5, 2); the rest is clipped
    EXPECT_EQ(small[2 * 6 + 5], 3);
}

}  // namespace
