// The game-play screen's template writers against bytes worked out by hand.
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/WeaponWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<u8>;

TEST(TemplateWriters, ShipTemplateBytes)
{
    SShipTemplateDesc d;
    d.sprite = SpriteRecordBytes(5, 0, 1);  // no table: flag 0x40
    d.explosionId = 7;
    d.score = 0x1234;
    d.collisionDamage = 0x00051234;
    d.flags = 0x15;
    d.fireRate = 30;
    d.fireRateTerm = 0xFFFE;
    d.skipped = 0xBBAA;
    d.exhaust = SpriteRecordBytes(6, 0, 2);
    d.speed = 0x280;
    d.speedY = 0x300;
    d.weaponKind = 3;
    d.weaponPower = 2;
    d.stars = 0x0109;
    d.hitPoints = 100;
    d.particle3[0] = 1;
    d.particle3[1] = 2;
    d.particle3[2] = 3;
    for (u32 i = 0; i < 4; ++i)
        d.turn[i] = 4 + i;
    // d.particle stays empty: the "none" record (id -1, no table).
    const Bytes expected = {0x05, 0x00, 0x40, 0x01, 0x07, 0x00, 0x34, 0x12, 0x34, 0x12, 0x05, 0x00,
                            0x15, 0x00, 0x1E, 0x00, 0xFE, 0xFF, 0xAA, 0xBB, 0x06, 0x00, 0x40, 0x02,
                            0x80, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00,
                            0x09, 0x01, 0x64, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                            0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,
                            0x06, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x40, 0x00};
    EXPECT_EQ(ShipTemplateBytes(d), expected);
}

TEST(TemplateWriters, RawAndWeaponFiles)
{
    // Total 19, two records, offsets 16 and 18 from the file start.
    const Bytes raw = {0x13, 0, 0, 0, 2, 0, 0, 0, 0x10, 0, 0, 0, 0x12, 0, 0, 0, 0xA1, 0xA2, 0xA3};
    EXPECT_EQ(RawTemplateFile({{0xA1, 0xA2}, {0xA3}}), raw);
    // Head 0x11223344; a 2-byte record (block size 6), an empty one (size 4).
    const Bytes weapons = {0x44, 0x33, 0x22, 0x11, 6, 0, 0, 0, 0xC1, 0xC2, 4, 0, 0, 0};
    EXPECT_EQ(WeaponFile({{0xC1, 0xC2}, {}}, 0x11223344), weapons);
}
}  // namespace
