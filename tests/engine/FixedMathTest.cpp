#include "engine/FixedMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace FixedMath;

TEST(FixedMath, SineEntries)
{
    struct Case
    {
        int i;
        i16 v;
    };
    const Case cases[] = {
        {0, 0},     {1, 6},                 // 256 sin(2pi/256) = 6.28: truncated
        {16, 97},                           // 256 sin(22.5 deg) = 97.97: truncated, not rounded to 98
        {32, 181},                          // 256 sin(45 deg) = 181.02
        {63, 255},                          // 256 sin(88.59 deg) = 255.92
        {64, 256},  {96, 181},   {128, 0},  // sin(pi) is 1.2e-16 in doubles: still 0
        {129, -6},                          // toward zero: -6.28 gives -6, not -7
        {144, -97}, {160, -181}, {192, -256}, {256, 0},  // the repeated quarter: entries 256..319 = 0..63
        {288, 181}, {319, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SinTable()[c.i], c.v) << "entry " << c.i;
    EXPECT_EQ(FixCos(0), 256);
    EXPECT_EQ(FixCos(128), -256);
    EXPECT_EQ(FixSin(256 + 64), 256);  // steps wrap at a turn
    EXPECT_EQ(FixSin(-64), -256);
}

TEST(FixedMath, ReciprocalEntries)
{
    struct Case
    {
        i32 k;
        i32 v;
    };
    const Case cases[] = {
        {1, 65536},   {-1, -65536}, {2, 32768}, {3, 21845},  // 21845.33
        {-3, -21845},                                        // toward zero, not -21846
        {7, 9362},                                           // 9362.29
        {4095, 16},                                          // 16.004
        {-4096, -16}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Recip(c.k), c.v) << "k " << c.k;
    // Placement: k = -4096 at index 0, k = 0 at 4096, k = 4095 at 8191.
    EXPECT_EQ(RecipTable()[0], -16);
    EXPECT_EQ(RecipTable()[4096], 0);
    EXPECT_EQ(RecipTable()[4097], 65536);
    EXPECT_EQ(RecipTable()[8191], 16);
}

// One unit is 1/2^24 turn, so an angle a in radians is a * 2^24 / 2pi
// = a * 2670176.8577 units.
TEST(FixedMath, ArctangentEntries)
{
    EXPECT_EQ(AtanPiece1()[0], 0u);
    EXPECT_EQ(AtanPiece1()[1], 20860u);      // atan(2/256) = 0.0078123 rad -> 20860.33
    EXPECT_EQ(AtanPiece1()[64], 1238021u);   // atan(0.5) = 0.4636476 rad -> 1238021.12
    EXPECT_EQ(AtanPiece1()[127], 2086681u);  // atan(254/256) = 0.7814766 rad -> 2086680.77
    EXPECT_EQ(AtanPiece2()[0], 0x200000u);   // atan(1) is an eighth of a turn
    EXPECT_EQ(AtanPiece2()[143], 3926508u);  // atan(2544/256) = 1.4705050 rad -> 3926508.45
    EXPECT_EQ(AtanPiece3()[0], 3928171u);    // atan(10) = 1.4711277 rad -> 3928171.07
    EXPECT_EQ(AtanPiece3()[211], 4151755u);  // atan(16064/256) = 1.5548614 rad -> 4151754.98
}

TEST(FixedMath, SquareRootEntries)
{
    EXPECT_EQ(SqrtPiece0()[0], 0u);
    EXPECT_EQ(SqrtPiece0()[1], 2896u);        // 65536 sqrt(1/512) = 2896.31
    EXPECT_EQ(SqrtPiece0()[2], 4096u);        // 65536 / 16
    EXPECT_EQ(SqrtPiece0()[128], 32768u);     // sqrt(1/4)
    EXPECT_EQ(SqrtPiece0()[511], 65471u);     // 65536 sqrt(511/512) = 65471.97
    EXPECT_EQ(SqrtPiece1()[0], 65536u);       // h = 1, f = 0
    EXPECT_EQ(SqrtPiece1()[64], 92681u);      // 65536 sqrt(2) = 92681.90
    EXPECT_EQ(SqrtPiece1()[511], 196437u);    // h = 8, f = 63: 65536 sqrt(8.984375) = 196437.26
    EXPECT_EQ(SqrtPiece2()[0], 196608u);      // h = 9: 65536 * 3
    EXPECT_EQ(SqrtPiece2()[1], 199319u);      // 65536 sqrt(9.25) = 199319.96
    EXPECT_EQ(SqrtPiece3()[0], 1048576u);     // 65536 * 16
    EXPECT_EQ(SqrtPiece3()[1919], 4193279u);  // 65536 sqrt(4094) = 4193279.87
}

// Every sine and arctangent entry against long double, and the double value
// must sit well clear of the truncation or rounding boundary so that a libm
// one ulp off could not change an entry.
TEST(FixedMath, TranscendentalTablesFollowTheirRules)
{
    const long double kTwoPi = 6.283185307179586476925286766559L;
    for (int i = 0; i < kSinCount; ++i)
    {
        const long double s = 256.0L * std::sin(kTwoPi * i / 256.0L);
        EXPECT_EQ(SinTable()[i], static_cast<i16>(std::trunc(s))) << i;
        if (i % 64 != 0)
        {
            const long double frac = std::fabs(s - std::trunc(s));
            EXPECT_GT(frac, 1e-6L) << i;
            EXPECT_LT(frac, 1.0L - 1e-6L) << i;
        }
    }
    auto checkAtan = [&](const u32* piece, int count, long double base, long double step)
    {
        for (int i = 0; i < count; ++i)
        {
            const long double a = std::atan((base + step * i) / 256.0L) * 16777216.0L / kTwoPi;
            EXPECT_EQ(piece[i], static_cast<u32>(std::floor(a + 0.5L))) << i;
            EXPECT_GT(std::fabs(a - std::floor(a) - 0.5L), 1e-6L) << i;
        }
    };
    checkAtan(AtanPiece1(), kAtan1Count, 0, 2);
    checkAtan(AtanPiece2(), kAtan2Count, 256, 16);
    checkAtan(AtanPiece3(), kAtan3Count, 2560, 64);
}

TEST(FixedMath, SmallFunctions)
{
    EXPECT_EQ(FixedMul(0x20000, 0x30000), 0x60000);  // 2 * 3
    EXPECT_EQ(FixedMul(-0x8000, 0x10001), -0x8001);  // -32768.5 / 65536 floors to -0x8001
    EXPECT_EQ(FixedMul(0x40000000, 0x40000), 0);     // 2^48 >> 16 = 2^32, truncated to 32 bits
    EXPECT_EQ(FixAbs(-5), 5);
    EXPECT_EQ(FixAbs(0), 0);
    EXPECT_EQ(FixAbs(7), 7);
    EXPECT_EQ(FixAbs(INT_MIN), INT_MIN);
    SDigitPair d{};
    SplitDigits(47, d);
    EXPECT_EQ(d.tens, 4u);
    EXPECT_EQ(d.units, 7u);
    SplitDigits(0xFFFFFFFFu, d);  // unsigned: 429496729 and 5
    EXPECT_EQ(d.tens, 429496729u);
    EXPECT_EQ(d.units, 5u);
}

TEST(FixedMath, AtanRatioPieces)
{
    struct Case
    {
        i32 r;
        i32 v;
    };
    const Case cases[] = {
        {-1, 0},
        {INT_MIN, 0},
        {0, 0},
        {3, 20860},        // 3 / 2 = entry 1 of piece 1
        {255, 2086681},    // piece 1 entry 127
        {256, 0x200000},   // piece 2 entry 0
        {271, 0x200000},   // (271 - 256) / 16 = 0: rounded down to the step
        {2559, 3926508},   // piece 2 entry 143
        {2560, 3928171},   // piece 3 entry 0
        {16127, 4151755},  // piece 3 entry 211
        {16128, kQuarterTurn},
        {INT_MAX, kQuarterTurn},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixAtanRatio(c.r), c.v) << "r " << c.r;
}

TEST(FixedMath, Atan2Quadrants)
{
    // 5 * Recip(5) = 5 * 13107 = 65535; >> 8 = 255: piece 1 entry 127, just
    // short of an eighth of a turn.
    const i32 a = 2086681;
    struct Case
    {
        i32 y, x, v;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, kQuarterTurn},
        {-1, 0, -kQuarterTurn},
        {0, -5, kHalfTurn},
        {0, 5, 0},
        {5, 5, a},
        {-5, 5, -a},
        {5, -5, kHalfTurn - a},
        {-5, -5, a - kHalfTurn},
        {1, 4095, 0},            // 1 * 16 >> 8 = 0
        {100, 1, kQuarterTurn},  // 100 * 65536 >> 8 = 25600, past the table
        {-100, -1, kQuarterTurn - kHalfTurn},
        // 3 * 32768 >> 8 = 384: piece 2 at (384 - 256) / 16 = 8, atan(1.5)
        // = 0.9827937 rad -> 2624233.06
        {3, 2, 2624233},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixAtan2(c.y, c.x), c.v) << c.y << "," << c.x;
}

TEST(FixedMath, SqrtByIntegerPart)
{
    struct Case
    {
        i32 v, root;
    };
    const Case cases[] = {
        {0, 0},
        {1, 2896},              // below 1/256: the half-step entry, sqrt(1/512)
        {0x100, 0x1000},        // sqrt(1/256) = 1/16
        {0x101, 5016},          // 1/256 and a little: entry 2 + 1, 65536 sqrt(3/512) = 5016.55
        {0x4000, 0x8000},       // sqrt(1/4) = 1/2
        {0x10000, 0x10000},     // sqrt(1) = 1
        {0x40000, 0x20000},     // sqrt(4) = 2
        {0x20000, 92681},       // sqrt(2)
        {0x90000, 0x30000},     // sqrt(9) = 3: piece 2
        {0x93FFF, 0x30000},     // fraction below 1/4 reads the same entry
        {0x1000000, 0x100000},  // sqrt(256) = 16: piece 3
        {0x1010000, 0x100000},  // 257: (257 - 256) / 2 = entry 0 again
        {0x10000000, 4329472},  // 4096: 401 * 4096 + 0x290000 = 1642496 + 2686976
        {INT_MAX, 15826943},    // (401 * 0x7FFFFFFF) >> 16 = 13139967, + 2686976
        {-1, 0},
        {INT_MIN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixSqrt(c.v), c.root) << std::hex << c.v;
}

// A root never falls as its argument grows, across every piece boundary and
// the straight line past 4096.0; a wrong index within a piece would show.
TEST(FixedMath, SqrtNeverFalls)
{
    i32 previous = 0;
    for (i64 v = 0; v <= INT_MAX; v += 251)
    {
        const i32 r = FixSqrt(static_cast<i32>(v));
        ASSERT_GE(r, previous) << std::hex << v;
        previous = r;
    }
    const i32 edges[] = {0xFF,    0x100,    0xFFFF,    0x10000,   0x8FFFF,
                         0x90000, 0xFFFFFF, 0x1000000, 0xFFFFFFF, 0x10000000};
    for (i32 v : edges)
        EXPECT_LE(FixSqrt(v), FixSqrt(v + 1)) << std::hex << v;
}
