/*
 * Lays out an indexed picture as a BMP image in memory and can write it to a file. BmpFileSize
 * checks the inputs and gives the exact byte count. EncodeBmp uses that count to check its buffer
 * before writing the headers, palette and packed rows. WriteBmpFile allocates that many bytes,
 * encodes into them, writes them out and frees them.
 */
#include "graphics/BmpWriter.h"

#include "engine/CFileAccess.h"
#include "engine/CHeap.h"

namespace
{
constexpr u32 kFileHeaderBytes = 14;
constexpr u32 kInfoHeaderBytes = 40;
constexpr u32 kPaletteEntryBytes = 4;
constexpr u64 kMaxFileBytes = 0x7FFFFFFF;  // the header's sizes are read as signed by some readers

bool DepthAllowed(i32 bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8;
}

u32 RowBytes(i32 width, i32 bits)
{
    // Bits per row rounded up to a multiple of 32, then given in bytes: width 10 at 4 bits gives
    // (40 + 31) >> 5 = 2 words, 8 bytes. The u64 product cannot overflow.
    return static_cast<u32>(((static_cast<u64>(width) * static_cast<u64>(bits) + 31) >> 5) * 4);
}

// Little-endian, as the BMP header fields are stored.
void Put16(u8*& p, u32 v)
{
    *p++ = static_cast<u8>(v);
    *p++ = static_cast<u8>(v >> 8);
}

void Put32(u8*& p, u32 v)
{
    Put16(p, v & 0xFFFF);
    Put16(p, v >> 16);
}

// One row: values packed from the high bits of each byte down, a last
// partial byte's pixels kept at its top as the format reads them, then zero
// padding to rowBytes.
u8* PackRow(u8* p, const u8* row, u32 width, u32 bits, u32 rowBytes)
{
    const u32 mask = (1u << bits) - 1;
    u8* const start = p;
    u32 acc = 0;
    u32 held = 0;
    for (u32 x = 0; x < width; ++x)
    {
        // Pixels enter from the right, so the first pixel of a byte ends up in its top bits.
        acc = (acc << bits) | (row[x] & mask);
        held += bits;
        if (held == 8)
        {
            *p++ = static_cast<u8>(acc);
            acc = 0;
            held = 0;
        }
    }
    if (held != 0)
        *p++ = static_cast<u8>(acc << (8 - held));
    while (static_cast<u32>(p - start) < rowBytes)
        *p++ = 0;
    return p;
}
}  // namespace

u32 BmpFileSize(i32 width, i32 height, i32 bitsPerPixel, i32 colourCount)
{
    if (width <= 0 || height <= 0 || !DepthAllowed(bitsPerPixel) || colourCount < 1 ||
        colourCount > (1 << bitsPerPixel))
        return 0;
    // Example: 10 x 2 at 4 bits with 16 colours is 14 + 40 + 64 + 8 * 2 = 134 bytes.
    const u64 size = kFileHeaderBytes + kInfoHeaderBytes +
                     kPaletteEntryBytes * static_cast<u64>(colourCount) +
                     static_cast<u64>(RowBytes(width, bitsPerPixel)) * static_cast<u64>(height);
    return size > kMaxFileBytes ? 0 : static_cast<u32>(size);
}

bool EncodeBmp(u8* out, u32 capacity, const u8* pixels, i32 width, i32 height, i32 bitsPerPixel,
               i32 colourCount, const u8* palette)
{
    const u32 fileSize = BmpFileSize(width, height, bitsPerPixel, colourCount);
    // Every bad dimension, depth or colour count arrives here as a size of 0 from BmpFileSize.
    if (fileSize == 0 || fileSize > capacity || out == nullptr || pixels == nullptr || palette == nullptr)
        return false;
    const u32 colours = static_cast<u32>(colourCount);
    const u32 rowBytes = RowBytes(width, bitsPerPixel);
    const u32 dataOffset = kFileHeaderBytes + kInfoHeaderBytes + kPaletteEntryBytes * colours;

    u8* p = out;
    *p++ = 'B';
    *p++ = 'M';
    Put32(p, fileSize);
    Put32(p, 0);
    Put32(p, dataOffset);

    Put32(p, kInfoHeaderBytes);
    Put32(p, static_cast<u32>(width));
    Put32(p, static_cast<u32>(height));  // positive: the rows run from the bottom up
    Put16(p, 1);                         // planes
    Put16(p, static_cast<u32>(bitsPerPixel));
    Put32(p, 0);  // no compression
    Put32(p, rowBytes * static_cast<u32>(height));
    Put32(p, 0);  // resolutions: none given
    Put32(p, 0);
    Put32(p, colours);
    Put32(p, colours);

    for (u32 i = 0; i < colours; ++i)
    {
        // Input entries are red, green, blue; the file takes blue, green, red, then a zero byte.
        const u8* entry = palette + i * kPaletteEntryBytes;
        *p++ = entry[2];
        *p++ = entry[1];
        *p++ = entry[0];
        *p++ = 0;
    }

    const u32 w = static_cast<u32>(width);
    // y runs from height - 1 down to 0, so the top source row is written last, as a positive
    // height requires.
    for (u32 y = static_cast<u32>(height); y-- > 0;)
        p = PackRow(p, pixels + static_cast<u64>(y) * w, w, static_cast<u32>(bitsPerPixel), rowBytes);
    return true;
}

bool WriteBmpFile(const char* name, const u8* pixels, i32 width, i32 height, i32 bitsPerPixel,
                  i32 colourCount, const u8* palette)
{
    const u32 size = BmpFileSize(width, height, bitsPerPixel, colourCount);
    if (size == 0 || name == nullptr)
        return false;
    u8* image = static_cast<u8*>(CountedAlloc(size));
    if (image == nullptr)
        return false;
    bool written = EncodeBmp(image, size, pixels, width, height, bitsPerPixel, colourCount, palette);
    if (written)
    {
        CFileAccess files;  // key 0: the bytes as they are
        written = files.Write(name, image, size);
    }
    // Runs on both the success path and the failed-write path.
    CountedFree(image);
    return written;
}
