// Explosion templates read from hand-made bytes: every field, the five sprite
// records' bounds, and every way a record can be cut short.
#include "scene/ExplosionTemplate.h"
#include "engine/CRecordFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// 36 head bytes, then five sprite records of 4, 12, 4, 4 and 16 bytes.
const std::vector<u8> kTemplate = {
    3,    2,    4,    5,                 // debris count, trail interval, trail length, flags
    0x00, 0x03, 0x00, 0x00,              // debris speed 0x300
    0xF0, 0x00, 0x00, 0x00,              // debris damping 240
    0xC0, 0x00, 0x01, 0x00,              // trail damping 0x100C0
    0x0C, 0x00, 0x00, 0x00,              // spread x 12
    0x07, 0x00, 0x00, 0x00,              // spread y 7
    0xEF, 0xBE, 0xAD, 0xDE,              // kept word
    0x02, 0x01,                          // interval 0x102
    0x01, 0x99,                          // use the creator's spread; a byte not read
    0x28, 0x00, 0x00, 0x00,              // lifetime 40
    0x00, 0x00, 0x40, 0x00,              // 36: first sprite, no table
    0x01, 0x00, 0x00, 0x00, 1, 0, 0, 0,  // 40: debris sprite, a table of one command
    0x00, 0x00, 0x00, 0x01,              //
    0xFF, 0xFF, 0x40, 0x00,              // 52: trail: the empty record
    0x02, 0x00, 0x40, 0x01,              // 56: second sprite
    0x03, 0x00, 0x10, 0x02, 2, 0, 0, 0,  // 60: third sprite, a table of two commands
    0x04, 0x03, 0x02, 0x01, 8, 7, 6, 5,  //
};

void ExpectRecord(const CByteCursor& c, const std::vector<u8>& data, size_t at, size_t size)
{
    EXPECT_FALSE(c.overrun);
    EXPECT_EQ(c.pos, data.data() + at);
    EXPECT_EQ(c.Remaining(), size);
}

TEST(ExplosionTemplate, ReadsEveryField)
{
    ASSERT_EQ(kTemplate.size(), 76u);
    SExplosionTemplate t;
    ASSERT_TRUE(ReadExplosionTemplate(CByteCursor(kTemplate.data(), kTemplate.size()), &t));
    EXPECT_EQ(t.debrisCount, 3);
    EXPECT_EQ(t.trailInterval, 2);
    EXPECT_EQ(t.trailLength, 4);
    EXPECT_EQ(t.pieceFlags, 5);
    EXPECT_EQ(t.debrisSpeed, 0x300u);
    EXPECT_EQ(t.debrisDamping, 240u);
    EXPECT_EQ(t.trailDamping, 0x100C0u);
    EXPECT_EQ(t.spreadX, 12u);
    EXPECT_EQ(t.spreadY, 7u);
    EXPECT_EQ(t.keptWord, 0xDEADBEEFu);
    EXPECT_EQ(t.interval, 0x102);
    EXPECT_EQ(t.useCreatorSpread, 1);
    EXPECT_EQ(t.lifetime, 40u);
    ExpectRecord(t.first, kTemplate, 36, 4);
    ExpectRecord(t.debris, kTemplate, 40, 12);
    ExpectRecord(t.trail, kTemplate, 52, 4);
    ExpectRecord(t.second, kTemplate, 56, 4);
    ExpectRecord(t.third, kTemplate, 60, 16);
    // Bytes after the last record belong to nothing.
    std::vector<u8> longer = kTemplate;
    longer.resize(100, 0xAB);
    ASSERT_TRUE(ReadExplosionTemplate(CByteCursor(longer.data(), longer.size()), &t));
    ExpectRecord(t.third, longer, 60, 16);
}

TEST(ExplosionTemplate, EveryShortRecordIsRefused)
{
    SExplosionTemplate t;
    for (size_t n = 0; n < kTemplate.size(); ++n)
        EXPECT_FALSE(ReadExplosionTemplate(CByteCursor(kTemplate.data(), n), &t)) << n;
    CByteCursor overrun;
    overrun.overrun = true;
    EXPECT_FALSE(ReadExplosionTemplate(overrun, &t));
    // A table length whose second byte is set (0x0102 words) runs far past the record.
    std::vector<u8> wide = kTemplate;
    wide[61 + 4] = 1;
    EXPECT_FALSE(ReadExplosionTemplate(CByteCursor(wide.data(), wide.size()), &t));
}

TEST(ExplosionTemplate, SpriteRecordsTakeTheirOwnBytes)
{
    struct Case
    {
        std::vector<u8> bytes;
        size_t size;  // 0: refused
    };
    const Case cases[] = {
        {{0, 0, 0x40, 0, 9, 9}, 4},               // no table
        {{0, 0, 0x00, 0, 0, 0, 0, 0, 9}, 4 + 4},  // a table without commands
        {{0, 0, 0x00, 0, 1, 0, 0, 0, 1, 2, 3, 4}, 12},
        {{0, 0, 0x00, 0, 1, 0, 0, 0, 1, 2, 3}, 0},  // the command cut short
        {{0, 0, 0x00, 0, 1}, 0},                    // the table's length cut short
        {{0, 0, 0x40}, 0},
        {{}, 0},
    };
    for (const Case& c : cases)
    {
        CByteCursor from(c.bytes.data(), c.bytes.size());
        const CByteCursor r = TakeSpriteRecord(from);
        EXPECT_EQ(r.overrun, c.size == 0) << c.bytes.size();
        EXPECT_EQ(from.overrun, c.size == 0) << c.bytes.size();
        EXPECT_EQ(r.Remaining(), c.size) << c.bytes.size();
        if (c.size)
        {
            EXPECT_EQ(from.pos, c.bytes.data() + c.size);
        }
    }
}

// A record file (offsets from the file start) whose records are stored out of
// index order: record 0 at 30 (6 bytes), record 1 at 20 (4), record 2 at 24 (6).
TEST(ExplosionTemplate, RecordsAreBoundedByTheNextRecord)
{
    const std::vector<u8> file = {36, 0, 0, 0, 3, 0, 0, 0, 30, 0, 0, 0, 20, 0, 0, 0, 24, 0,
                                  0,  0, 1, 1, 1, 1, 2, 2, 2,  2, 2, 2, 0,  0, 0, 0, 0,  0};
    CPlainRecordFile records(nullptr, 0);
    ASSERT_NE(records.LoadFromMemory(file.data(), file.size(), false), nullptr);
    ExpectRecord(ExplosionTemplateRecord(&records, 0), file, 30, 6);
    ExpectRecord(ExplosionTemplateRecord(&records, 1), file, 20, 4);
    ExpectRecord(ExplosionTemplateRecord(&records, 2), file, 24, 6);
    for (const u32 none : {3u, 0xFFFFu, 0xBADAu, 0xFFFFFFFFu})
    {
        const CByteCursor c = ExplosionTemplateRecord(&records, none);
        EXPECT_TRUE(c.overrun) << none;
        EXPECT_EQ(c.Remaining(), 0u);
    }
    EXPECT_TRUE(ExplosionTemplateRecord(nullptr, 0).overrun);
}

}  // namespace
