#include "engine/FixedMath.h"

#include "engine/FixedOps.h"

#include <cmath>

namespace
{
using namespace FixedMath;

// floor(sqrt(n)), exact for every n the tables need (n < 2^45).
u32 IntSqrt(u64 n)
{
    u64 r = static_cast<u64>(std::sqrt(static_cast<double>(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return static_cast<u32>(r);
}

// Arctangent of t in 1/2^24 turns, rounded to nearest.
u32 AtanUnits(double t)
{
    const double kTwoPi = 6.283185307179586476925286766559;
    return static_cast<u32>(std::lround(std::atan(t) * 16777216.0 / kTwoPi));
}

struct STables
{
    i16 sine[kSinCount];
    i32 recip[kRecipCount];
    u32 atan1[kAtan1Count];
    u32 atan2[kAtan2Count];
    u32 atan3[kAtan3Count];
    u32 sqrt0[kSqrt0Count];
    u32 sqrt1[kSqrt1Count];
    u32 sqrt2[kSqrt2Count];
    u32 sqrt3[kSqrt3Count];

    STables()
    {
        const double kTwoPi = 6.283185307179586476925286766559;
        for (int i = 0; i < kSinCount; ++i)
            sine[i] = static_cast<i16>(std::trunc(256.0 * std::sin(kTwoPi * i / 256.0)));

        // C++ integer division truncates toward zero, as the table wants.
        for (int k = -4096; k < 4096; ++k)
            recip[(k + 4096) & 0x1FFF] = k == 0 ? 0 : 65536 / k;

        for (int i = 0; i < kAtan1Count; ++i)
            atan1[i] = AtanUnits((2.0 * i) / 256.0);
        for (int i = 0; i < kAtan2Count; ++i)
            atan2[i] = AtanUnits((256.0 + 16.0 * i) / 256.0);
        for (int i = 0; i < kAtan3Count; ++i)
            atan3[i] = AtanUnits((2560.0 + 64.0 * i) / 256.0);

        // 65536 sqrt(x) = sqrt(2^32 x); each x below is a fraction whose
        // denominator divides 2^32, so every entry is an integer square root.
        for (u64 i = 0; i < kSqrt0Count; ++i)
            sqrt0[i] = IntSqrt(i << 23);  // 2^32 i / 512
        for (u64 j = 0; j < kSqrt1Count; ++j)
        {
            const u64 h = j / 64 + 1, f = j % 64;
            sqrt1[j] = IntSqrt((64 * h + f) << 26);  // 2^32 (h + f / 64)
        }
        for (u64 j = 0; j < kSqrt2Count; ++j)
        {
            const u64 h = j / 4 + 9, f = j % 4;
            sqrt2[j] = IntSqrt((4 * h + f) << 30);  // 2^32 (h + f / 4)
        }
        for (u64 i = 0; i < kSqrt3Count; ++i)
            sqrt3[i] = IntSqrt((256 + 2 * i) << 32);
    }
};

const STables& Tables()
{
    static const STables tables;
    return tables;
}
}  // namespace

const i16* SinTable()
{
    return Tables().sine;
}
const i32* RecipTable()
{
    return Tables().recip;
}
const u32* AtanPiece1()
{
    return Tables().atan1;
}
const u32* AtanPiece2()
{
    return Tables().atan2;
}
const u32* AtanPiece3()
{
    return Tables().atan3;
}
const u32* SqrtPiece0()
{
    return Tables().sqrt0;
}
const u32* SqrtPiece1()
{
    return Tables().sqrt1;
}
const u32* SqrtPiece2()
{
    return Tables().sqrt2;
}
const u32* SqrtPiece3()
{
    return Tables().sqrt3;
}

i32 FixedMul(i32 a, i32 b)
{
    return MulShift(a, b, 16);
}

i32 FixAbs(i32 v)
{
    return v < 1 ? WrapNeg(v) : v;
}

void SplitDigits(u32 value, SDigitPair& out)
{
    out.tens = value / 10;
    out.units = value % 10;
}

i32 FixAtanRatio(i32 r)
{
    if (r < 0)
        return 0;
    if (r < 256)
        return static_cast<i32>(AtanPiece1()[r / 2]);
    if (r < 2560)
        return static_cast<i32>(AtanPiece2()[(r - 256) / 16]);
    if (r < 16128)
        return static_cast<i32>(AtanPiece3()[(r - 2560) / 64]);
    return kQuarterTurn;
}

i32 FixAtan2(i32 y, i32 x)
{
    if (x == 0)
    {
        if (y > 0)
            return kQuarterTurn;
        return y == 0 ? 0 : -kQuarterTurn;
    }
    // The quotient wraps in 32 bits as it did on the phone; only a y
    // far outside the playfield could make it do so.
    if (x > 0)
    {
        const i32 q = WrapMul(y, Recip(x));
        return y >= 0 ? FixAtanRatio(Sar(q, 8)) : -FixAtanRatio(Sar(WrapNeg(q), 8));
    }
    const i32 q = WrapMul(y, Recip(WrapNeg(x)));
    return y >= 0 ? kHalfTurn - FixAtanRatio(Sar(q, 8)) : FixAtanRatio(Sar(WrapNeg(q), 8)) - kHalfTurn;
}

i32 FixSqrt(i32 v)
{
    if (v < 0)
        return 0;  // no root; the lookups below would leave the tables
    const i32 h = v >> 16;
    if (h == 0)
        return static_cast<i32>(SqrtPiece0()[2 * ((v >> 8) & 255) + ((v & 255) != 0 ? 1 : 0)]);
    if (h <= 8)
        return static_cast<i32>(SqrtPiece1()[(h - 1) * 64 + ((v >> 10) & 63)]);
    if (h <= 255)
        return static_cast<i32>(SqrtPiece2()[(h - 9) * 4 + ((v >> 14) & 3)]);
    if (h <= 4095)
        return static_cast<i32>(SqrtPiece3()[(h - 256) / 2]);
    return FixedMul(401, v) + 0x290000;
}
