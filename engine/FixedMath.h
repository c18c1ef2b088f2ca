// Fixed-point maths: the sine, reciprocal, arctangent and square-root tables
// and the small functions over them.
//
// Formats: 16.16 for products and square roots, 8.8 for sines and ratios,
// arctangent angles in 1/2^24 of a turn (a quarter turn is 0x400000).
// The tables are built once, on first use, from integer rules (reciprocal,
// square roots) or double precision whose results lie far from any rounding
// boundary (sine, arctangent); after that nothing here divides or touches
// floating point.
#pragma once

#include "engine/Types.h"

namespace FixedMath
{
constexpr int kSinCount = 320;     // 256 steps a turn + a quarter for the cosine
constexpr int kRecipCount = 8192;  // k = -4096..4095
constexpr int kAtan1Count = 128;
constexpr int kAtan2Count = 144;
constexpr int kAtan3Count = 212;
constexpr int kSqrt0Count = 512;
constexpr int kSqrt1Count = 512;
constexpr int kSqrt2Count = 988;
constexpr int kSqrt3Count = 1920;

constexpr i32 kQuarterTurn = 0x400000;
constexpr i32 kHalfTurn = 0x800000;
}  // namespace FixedMath

// Entry i = trunc(256 sin(2 pi i / 256)); the cosine of step i is entry i + 64.
const i16* SinTable();
// Indexed by (k + 4096) & 0x1FFF; holds trunc(65536 / k), 0 for k = 0.
const i32* RecipTable();
const u32* AtanPiece1();  // round(atan(2i / 256) * 2^24 / 2pi)
const u32* AtanPiece2();  // round(atan((256 + 16i) / 256) * 2^24 / 2pi)
const u32* AtanPiece3();  // round(atan((2560 + 64i) / 256) * 2^24 / 2pi)
const u32* SqrtPiece0();  // trunc(65536 sqrt(i / 512))
const u32* SqrtPiece1();  // trunc(65536 sqrt(h + f / 64)), h = 1..8
const u32* SqrtPiece2();  // trunc(65536 sqrt(h + f / 4)), h = 9..255
const u32* SqrtPiece3();  // trunc(65536 sqrt(256 + 2i))

// Sine and cosine of an angle step (256 a turn), 8.8.
inline i32 FixSin(i32 step)
{
    return SinTable()[static_cast<u32>(step) & 255u];
}
inline i32 FixCos(i32 step)
{
    return SinTable()[(static_cast<u32>(step) & 255u) + 64u];
}

// 65536 / k for k in -4096..4095; other k wrap into the table.
inline i32 Recip(i32 k)
{
    return RecipTable()[(static_cast<u32>(k) + 4096u) & 0x1FFFu];
}

// (a * b) >> 16 with a 64-bit product, truncated to 32 bits.
i32 FixedMul(i32 a, i32 b);

// -v for v < 1, else v (wrapping for the most negative value).
i32 FixAbs(i32 v);

struct SDigitPair
{
    u32 tens;
    u32 units;
};
// value / 10 and value % 10, for two-digit displays.
void SplitDigits(u32 value, SDigitPair& out);

// The angle whose tangent is r (8.8); negative r gives 0, r >= 16128 a
// quarter turn. The ratio is rounded down to the step of its table piece.
i32 FixAtanRatio(i32 r);

// Direction of (x, y) in 1/2^24 turns. x must lie in -4095..4095.
i32 FixAtan2(i32 y, i32 x);

// Square root of a 16.16 value, 16.16. Negative values give 0.
i32 FixSqrt(i32 v);
