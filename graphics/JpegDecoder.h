// JPEG pictures held in memory, decoded through libjpeg into 8-bit palette
// indices and a palette of RGB444 colours (colour quantisation, Floyd-Steinberg
// dither). Failures are return values: a damaged, truncated or unsupported
// picture, or one larger than the caller's buffer, gives false and never ends
// the program or prints anything.
#pragma once

#include "engine/Types.h"

struct jpeg_common_struct;

// The most colours a decode makes, and the fewest a palette may hold (the
// two-pass quantiser's floor).
constexpr u32 kJpegMaxColours = 256;
constexpr u32 kJpegMinColours = 8;

// What a decode learnt: the size is set once the header is read, also when
// the pixels are then refused, so a caller can size its buffer.
struct SJpegInfo
{
    u32 width = 0;
    u32 height = 0;
    u32 components = 0;      // colour components before quantisation: 1 grey, 3 RGB
    u32 colourCount = 0;     // palette entries set (after a decode that succeeded)
    char message[200] = {};  // the library's words for the failure, if it gave any
};

// Decodes the JPEG file data[0..length) into width x height palette indices,
// row by row from the top, at pixels[0..capacity), and its colours as RGB444
// at palette[0..paletteSize) (paletteSize from kJpegMinColours to
// kJpegMaxColours; the picture gets at most that many colours). With pixels
// null only the header is read (info gets the size) and the result is false.
// False when the data is not a complete, undamaged 8-bit grey or colour JPEG,
// or when width x height exceeds capacity; the pixels and palette may then be
// partly written, but never past capacity or paletteSize.
bool DecodeJpeg(const u8* data, u32 length, u8* pixels, u32 capacity, u16* palette, u32 paletteSize,
                SJpegInfo* info);

// libjpeg's error exit for DecodeJpeg: keeps the library's message and jumps
// back into the decode, which destroys the decompressor and returns false.
[[noreturn]] void JpegErrorExit(jpeg_common_struct* cinfo);

// The picture decoder over DecodeJpeg: keeps the palette and what the last
// decode learnt.
class CJpegDecoder
{
public:
    // Decodes as DecodeJpeg does into the decoder's own palette.
    bool Decode(const u8* data, u32 length, u8* pixels, u32 capacity);
    // Reads the header only; true when it could be read (Info() has the size).
    bool ReadHeader(const u8* data, u32 length);

    const SJpegInfo& Info() const { return m_info; }
    const u16* Palette() const { return m_palette; }

private:
    SJpegInfo m_info;
    u16 m_palette[kJpegMaxColours] = {};
};
