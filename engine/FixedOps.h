// Two's-complement integer helpers.
//
// The engine's fixed-point code shifts negative values and lets 32-bit sums
// and products wrap, as the phone's compiler did. C++ leaves those undefined
// (or implementation-defined), so every such operation goes through here.
#pragma once

#include "engine/Types.h"

#include <cstdint>

// Left shift of a signed value, bits past bit 31 lost: Shl(-3, 8) == -768.
inline i32 Shl(i32 v, int s)
{
    return static_cast<i32>(static_cast<u32>(v) << s);
}

// Arithmetic right shift (rounds toward minus infinity): Sar(-1, 4) == -1.
inline i32 Sar(i32 v, int s)
{
    return v < 0 ? ~static_cast<i32>(~static_cast<u32>(v) >> s) : v >> s;
}
inline i64 Sar64(i64 v, int s)
{
    return v < 0 ? ~static_cast<i64>(~static_cast<u64>(v) >> s) : v >> s;
}

// Wrapping 32-bit arithmetic.
inline i32 WrapAdd(i32 a, i32 b)
{
    return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b));
}
inline i32 WrapSub(i32 a, i32 b)
{
    return static_cast<i32>(static_cast<u32>(a) - static_cast<u32>(b));
}
inline i32 WrapMul(i32 a, i32 b)
{
    return static_cast<i32>(static_cast<u32>(a) * static_cast<u32>(b));
}
inline i32 WrapNeg(i32 a)
{
    return static_cast<i32>(0u - static_cast<u32>(a));
}

// A 64-bit value held within the 32-bit range (a sum or product worked out
// wide whose result must not wrap): Hold32(i64{1} << 40) == INT32_MAX.
inline i32 Hold32(i64 v)
{
    return static_cast<i32>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
}

// (a * b) >> s with a 64-bit product, result truncated to 32 bits.
inline i32 MulShift(i32 a, i32 b, int s)
{
    return static_cast<i32>(static_cast<u32>(Sar64(static_cast<i64>(a) * b, s)));
}
