// Little-endian pieces for the data files tests lay out by hand. Kept apart
// from the writers in tools/ so that a test's bytes never come from the
// code whose reader it checks.
#pragma once

#include "engine/Types.h"

#include <cstddef>
#include <vector>

// Appends the low 8, 16 or 32 bits of v, low byte first.
inline void Put8(std::vector<u8>& b, u32 v)
{
    b.push_back(static_cast<u8>(v));
}
inline void Put16(std::vector<u8>& b, u32 v)
{
    Put8(b, v);
    Put8(b, v >> 8);
}
inline void Put32(std::vector<u8>& b, u32 v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Overwrites the bytes at offset at (they must already be there).
inline void Put16(std::vector<u8>& b, size_t at, u32 v)
{
    b[at] = static_cast<u8>(v);
    b[at + 1] = static_cast<u8>(v >> 8);
}
inline void Put32(std::vector<u8>& b, size_t at, u32 v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}
