#include "tools/writers/TrajectoryWriter.h"

#include <gtest/gtest.h>

using Bytes = std::vector<u8>;

// One relative, looping curve written byte by byte: count word 4 | 1, flags
// 1 | 2, restart 3, two zero bytes; weight 7; step 0x8000; 2 frames; then the
// points to the file's order: from, to, pull toward from, pull toward to.
TEST(TrajectoryWriter, RecordBytesByHand)
{
    STrajDesc path;
    path.relative = true;
    path.loop = true;
    path.restart = 3;
    path.countLowBits = 1;
    STrajCurveDesc curve = TrajCurve({-1, 2, 1}, {0, 0, 0}, {1, 1, 0}, {300, -300, 2}, 2);
    curve.weight = 7;
    path.curves = {curve};
    const Bytes expected = {
        0x05, 0x00, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00,  // head
        0x07, 0x00, 0x00, 0x00,                          // weight
        0x00, 0x80, 0x00, 0x00,                          // step 65536 / 2
        0x02, 0x00,                                      // frames
        0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00,  // from (-1, 2), flags 1
        0x2C, 0x01, 0xD4, 0xFE, 0x00, 0x00, 0x02, 0x00,  // to (300, -300), flags 2
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // pull toward from (0, 0)
        0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,  // pull toward to (1, 1)
    };
    EXPECT_EQ(TrajectoryRecordBytes(path), expected);

    // The file: total 8 + 4 + 50 = 62, one record at byte 12 (from the file start).
    Bytes file = {0x3E, 0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0};
    file.insert(file.end(), expected.begin(), expected.end());
    EXPECT_EQ(TrajectoryFile({path}), file);
}

// Two curves: every table holds both curves before the next table starts.
TEST(TrajectoryWriter, TablesRunOverEveryCurve)
{
    STrajDesc path;
    path.curves = {TrajCurve({1, 0, 0}, {}, {}, {2, 0, 0}, 3), TrajCurve({3, 0, 0}, {}, {}, {4, 0, 0}, 4)};
    const Bytes b = TrajectoryRecordBytes(path);
    ASSERT_EQ(b.size(), 8u + 2 * 42);
    EXPECT_EQ(b[0], 8);                               // 2 curves x 4
    EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 24),  // steps 21845 and 16384
              (Bytes{0x55, 0x55, 0, 0, 0x00, 0x40, 0, 0}));
    EXPECT_EQ(Bytes(b.begin() + 24, b.begin() + 28), (Bytes{3, 0, 4, 0}));  // frames
    EXPECT_EQ(b[28], 1);                                                    // curve 0's from
    EXPECT_EQ(b[36], 2);                                                    // curve 0's to
    EXPECT_EQ(b[60], 3);                                                    // curve 1's from
    EXPECT_EQ(b[68], 4);                                                    // curve 1's to
    EXPECT_EQ(TrajectoryRecordBytes(STrajDesc{}), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
}
