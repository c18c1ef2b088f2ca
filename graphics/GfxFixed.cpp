/*
 * Builds the 256-entry table of truncated sines once, on SineStep's first call, through a
 * function-local static; later calls are masked lookups into it.
 */
#include "graphics/GfxFixed.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct SineTable
{
    i16 entries[256];
    SineTable()
    {
        for (int i = 0; i < 256; ++i)
            entries[i] = static_cast<i16>(std::trunc(256.0 * std::sin(2.0 * kPi * i / 256.0)));
    }
};

}  // namespace

i32 SineStep(i32 step)
{
    static const SineTable table;
    return table.entries[step & 255];
}
