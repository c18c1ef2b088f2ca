// The explosion template writer against bytes worked out by hand.
#include "tools/writers/ExplosionWriters.h"
#include "tools/writers/GraphicsWriters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

SExplosionTemplateDesc Desc()
{
    SExplosionTemplateDesc d;
    d.debrisCount = 3;
    d.trailInterval = 2;
    d.trailLength = 4;
    d.pieceFlags = 5;
    d.debrisSpeed = 0x300;
    d.debrisDamping = 240;
    d.trailDamping = 0x100C0;
    d.spreadX = 12;
    d.spreadY = 7;
    d.keptWord = 0xDEADBEEF;
    d.interval = 0x102;
    d.useCreatorSpread = 1;
    d.unreadByte = 0x99;
    d.lifetime = 40;
    const std::vector<u32> one = {0x01000000};
    const std::vector<u32> two = {0x01020304, 0x05060708};
    d.first = SpriteRecordBytes(0, 0, 0);
    d.debris = SpriteRecordBytes(1, 0, 0, &one);
    // d.trail stays empty: the writer puts the empty record there.
    d.second = SpriteRecordBytes(2, 0, 1);
    d.third = SpriteRecordBytes(3, 0x10, 2, &two);
    return d;
}

TEST(ExplosionWriters, TemplateBytes)
{
    const std::vector<u8> expected = {
        3,    2,    4,    5,    0x00, 0x03, 0x00, 0x00, 0xF0, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x01, 0x00,
        0x0C, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0xEF, 0xBE, 0xAD, 0xDE, 0x02, 0x01, 0x01, 0x99,
        0x28, 0x00, 0x00, 0x00,                                               // head ends at 36
        0x00, 0x00, 0x40, 0x00,                                               // first
        0x01, 0x00, 0x00, 0x00, 1,    0,    0,    0,    0,    0,    0,    1,  // debris
        0xFF, 0xFF, 0x40, 0x00,                                               // trail: the empty record
        0x02, 0x00, 0x40, 0x01,                                               // second
        0x03, 0x00, 0x10, 0x02, 2,    0,    0,    0,    4,    3,    2,    1,    8,    7,    6,    5,  // third
    };
    EXPECT_EQ(ExplosionTemplateBytes(Desc()), expected);
}

TEST(ExplosionWriters, TemplateFileHeads)
{
    SExplosionTemplateDesc small;  // 36 head bytes and five empty records: 56 bytes
    const std::vector<u8> two = ExplosionTemplateFile({small, small});
    ASSERT_EQ(two.size(), 16u + 112u);
    const std::vector<u8> head = {128, 0, 0, 0, 2, 0, 0, 0, 16, 0, 0, 0, 72, 0, 0, 0};
    EXPECT_EQ(std::vector<u8>(two.begin(), two.begin() + 16), head);
    EXPECT_EQ(two[16 + 1], 1);      // trail interval 1 by default
    EXPECT_EQ(two[16 + 9], 1);      // debris damping 256 (bytes 8 to 11)
    EXPECT_EQ(two[16 + 36], 0xFF);  // the empty first record
    // Offset mode 2 counts from the end of the table.
    const std::vector<u8> mode2 = ExplosionTemplateFile({small, small}, 2);
    const std::vector<u8> head2 = {128, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 56, 0, 0, 0};
    EXPECT_EQ(std::vector<u8>(mode2.begin(), mode2.begin() + 16), head2);
}

}  // namespace
