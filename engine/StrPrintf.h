// The engine's own formatted printing: file names ("%s.lvl%03d.dat") and
// displayed numbers, 8-bit text, no floating point.
//
// A compact printf subset with a few rules of its own:
//   - a null string prints "<NULL>";
//   - %p is zero-padded to 8 hex digits when no width is given;
//   - "%" followed by an unknown letter prints both; a "%" ending the format prints "%";
//   - 'h' reads the argument as 16 bits; 'l', 'L' or no qualifier read 32 bits,
//     so pass int or unsigned (not long) for every number;
//   - a zero value always prints its digit ("%.0d" of 0 is "0"), and "#" adds
//     "0" or "0x" to every octal or hex value, 0 included.
// Output is bounded by the caller's capacity: the text is cut there and always
// terminated (capacity 0 writes nothing). After a cut the remaining arguments
// are still read, and %n stores the count actually written so far.
#pragma once

#include "engine/Types.h"

#include <cstdarg>

// Flags of StrNumber.
enum StrFlags : u32
{
    kStrZeroPad = 1,   // pad with '0' (ignored with kStrLeft)
    kStrSigned = 2,    // value is signed (two's complement in 64 bits)
    kStrPlus = 4,      // '+' before non-negative signed values
    kStrSpace = 8,     // ' ' before non-negative signed values
    kStrLeft = 16,     // left-justify in the width
    kStrSpecial = 32,  // "0" prefix for octal, "0x" for hex
    kStrUpper = 64,    // upper-case digits
};

// Formats into buffer (capacity bytes including the terminating zero) and
// returns the number of characters written, not counting the zero.
int StrPrintf(char* buffer, size_t capacity, const char* format, ...);
int StrVPrintf(char* buffer, size_t capacity, const char* format, va_list args);

// Writes one integer (no terminating zero), at most capacity characters, and
// returns the position after it; null (nothing written) for a base outside
// 2..36. width and precision are -1 when not given.
char* StrNumber(char* out, size_t capacity, u64 value, int base, int width, int precision, u32 flags);

// Length of text, at most max (0 for null).
size_t StrNLen(const char* text, size_t max);

// Lower-cases 'A'..'Z' in place; other bytes are left alone.
void StrLower(char* text);
