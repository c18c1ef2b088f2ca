// Multiply-with-carry random stream.
#pragma once

#include "engine/Types.h"

struct RandomStream
{
    static constexpr u32 kMultiplier = 0x7527BAB1;

    u32 carry = 0;
    // The multiplier is split into 16-bit halves so that Next can form the carry from 16-by-16
    // partial products.
    u32 multiplierLow = 0;
    u32 multiplierHigh = 0;
    u32 state = 0;
    u32 multiplier = 0;

    // A seed value of 0 keeps the previous state.
    void Seed(u32 value, u32 newCarry)
    {
        carry = newCarry;
        multiplierLow = kMultiplier & 0xFFFF;
        multiplierHigh = kMultiplier >> 16;
        if (value != 0)
            state = value;
        multiplier = kMultiplier;
    }

    u32 Next()
    {
        const u32 x = state;
        const u32 xl = x & 0xFFFF, xh = x >> 16;
        const u32 lo = multiplierLow, hi = multiplierHigh;
        state = multiplier * x + carry;
        // The new carry sums the high halves of the two cross products and the high-by-high
        // product. One more is added when lo * xl plus that sum would reach 2^32, and always when
        // the sum is 0.
        u32 c = ((lo * xh) >> 16) + ((hi * xl) >> 16) + hi * xh;
        if (lo * xl >= 0u - c)
            c += 1;
        carry = c;
        return state;
    }
};
