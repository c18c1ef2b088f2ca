// The two pixel layouts the screen effects work on, as three fields each:
// RGB565 is read as red bits 11-15, green 6-10 and blue 0-4 (bit 5, the low
// bit of the display's green, is written 0), RGB444 as bits 8-11, 4-7, 0-3.
// Each effect's per-pixel code is written once over these and instantiated
// for both depths.
#pragma once

#include "engine/Types.h"

struct SRgb565
{
    static constexpr int kBits = 5;
    static constexpr u32 kMax = 31;
    static constexpr int kShift[3] = {11, 6, 0};
    static constexpr u16 kHalfMask = 0x7BCF;  // each field halved, bit 5 clear
    static constexpr int kWhiteHeat = 200;    // burn: heat from which a pixel is white
    static constexpr int kFirstBurnRow = 8;

    static u32 Field(u16 p, int c) { return (p >> kShift[c]) & kMax; }
    static u16 Pack(u32 r, u32 g, u32 b) { return static_cast<u16>(r << 11 | g << 6 | b); }
    // Line darkening: each field to (f >> 2) << 1.
    static u32 Darken(u32 f) { return (f >> 2) << 1; }
    // A field's top 4 bits, and 4 bits written back in their place.
    static u32 Top4(u32 f) { return f >> 1; }
    static u32 FromTop4(u32 v) { return v << 1; }
    // Glitch: channel c shown as green.
    static u16 Channel(u16 p, int c)
    {
        if (c == 0)
            return static_cast<u16>((p >> 5) & 0x780);
        if (c == 1)
            return static_cast<u16>(p & 0x780);
        return static_cast<u16>((p & 0x1E) << 6);
    }
    static u32 Luminance(u16 p) { return (3 * (Field(p, 0) + Field(p, 1)) + 2 * Field(p, 2)) | 7; }
};

struct SRgb444
{
    static constexpr int kBits = 4;
    static constexpr u32 kMax = 15;
    static constexpr int kShift[3] = {8, 4, 0};
    static constexpr u16 kHalfMask = 0x0777;
    static constexpr int kWhiteHeat = 128;
    static constexpr int kFirstBurnRow = 1;

    static u32 Field(u16 p, int c) { return (p >> kShift[c]) & kMax; }
    static u16 Pack(u32 r, u32 g, u32 b) { return static_cast<u16>(r << 8 | g << 4 | b); }
    static u32 Darken(u32 f) { return f >> 1; }
    static u32 Top4(u32 f) { return f; }
    static u32 FromTop4(u32 v) { return v; }
    static u16 Channel(u16 p, int c)
    {
        if (c == 0)
            return static_cast<u16>((p >> 4) & 0xF0);
        if (c == 1)
            return static_cast<u16>(p & 0xF0);
        return static_cast<u16>((p & 0x0F) << 4);
    }
    static u32 Luminance(u16 p) { return ((2 * Field(p, 2) + 3 * (Field(p, 0) + Field(p, 1))) * 2) | 31; }
};

// Each field halved: the field shifted right by one.
template <class Format> inline u16 Halve(u16 p)
{
    return static_cast<u16>((p >> 1) & Format::kHalfMask);
}

// Channel c (0 red, 1 green, 2 blue) of a 0xRRGGBB colour in the format's
// field width: its top bits.
template <class Format> inline u32 ColourField(u32 colour, int c)
{
    return ((colour >> (16 - 8 * c)) & 0xFF) >> (8 - Format::kBits);
}
