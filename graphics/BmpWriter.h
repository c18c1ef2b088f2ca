// Indexed pictures written as Windows BMP files: a 14-byte file header, a
// 40-byte info header, the palette as blue, green, red, 0 and the rows from
// the bottom up, each padded to a multiple of 4 bytes.
#pragma once

#include "engine/Types.h"

// The file's length in bytes; 0 when the picture cannot be written: a side
// not positive, bitsPerPixel not 1, 2, 4 or 8, colourCount not from 1 to
// 2^bitsPerPixel, or a file past 2 GiB.
u32 BmpFileSize(i32 width, i32 height, i32 bitsPerPixel, i32 colourCount);

// Lays the file out in out[0..capacity). pixels holds one value a byte, row
// by row from the top (the picture stands upright in the file); only the low
// bitsPerPixel bits of each value are kept. palette holds colourCount entries
// of 4 bytes: red, green, blue and one ignored. False when BmpFileSize is 0
// or above capacity, or a pointer is null.
bool EncodeBmp(u8* out, u32 capacity, const u8* pixels, i32 width, i32 height, i32 bitsPerPixel,
               i32 colourCount, const u8* palette);

// Writes the picture as the file `name` of the data folder, through the
// engine's file writer: a temporary file first, renamed over the old one once
// all its bytes are out, so a failed write leaves the old file as it was.
// False when the picture cannot be written or the file not made.
bool WriteBmpFile(const char* name, const u8* pixels, i32 width, i32 height, i32 bitsPerPixel,
                  i32 colourCount, const u8* palette);
