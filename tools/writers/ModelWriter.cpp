/*
 * Writes two binary formats with CByteWriter: an 8-bit palette BMP, and the texture-set file of
 * texture names and model parts. A part's size is unknown until its polygons are written, so a
 * zero placeholder is patched once the part ends.
 */
#include "tools/writers/ModelWriter.h"

#include "tools/writers/ByteWriter.h"

std::vector<u8> BmpFile(u32 width, u32 height, const std::vector<u8>& indices, const std::vector<u32>& rgb,
                        u32 coloursUsed, u32 importantColours)
{
    // Example: coloursUsed 16 puts the pixels at 54 + 64 = 118; 0 writes 256 entries and puts them
    // at 1078.
    const u32 paletteEntries = coloursUsed == 0 ? 256 : coloursUsed;
    const u32 dataOffset = 54 + paletteEntries * 4;
    CByteWriter w;
    w.U8('B').U8('M').U32(dataOffset + width * height).U32(0).U32(dataOffset);
    w.U32(40).U32(width).U32(height).U16(1).U16(8).U32(0).U32(width * height).U32(2835).U32(2835);
    w.U32(coloursUsed).U32(importantColours);
    for (u32 i = 0; i < paletteEntries; ++i)
    {
        const u32 c = i < rgb.size() ? rgb[i] : 0;
        w.U8(c & 0xFF).U8((c >> 8) & 0xFF).U8((c >> 16) & 0xFF).U8(0);
    }
    // Counts row down from height - 1 to 0 so the bottom row is written first; indices past the
    // vector's end become 0.
    for (u32 row = height; row-- > 0;)
        for (u32 x = 0; x < width; ++x)
        {
            const size_t i = static_cast<size_t>(row) * width + x;
            w.U8(i < indices.size() ? indices[i] : 0);
        }
    return w.Take();
}

std::vector<u8> TextureSetFile(const std::vector<std::string>& textures,
                               const std::vector<SModelPartDesc>& parts)
{
    CByteWriter w;
    w.U16(static_cast<u32>(textures.size()));
    for (const std::string& name : textures)
    {
        if (name.empty())
        {
            w.U8(0);
            continue;
        }
        // The length byte counts the terminating zero, so "ab" is written as 3, 'a', 'b', 0.
        w.U8(static_cast<u32>(name.size() + 1)).CString(name);
    }
    w.Align(4);
    w.U32(static_cast<u32>(parts.size()));
    for (const SModelPartDesc& part : parts)
    {
        const size_t start = w.Size();
        w.U32(part.selector).U32(0).Zeros(4);
        w.S16(part.minX).S16(part.minY).S16(part.maxX).S16(part.maxY);
        w.U16(static_cast<u32>(part.vertices.size())).Zeros(2);
        for (const SModelVertexDesc& v : part.vertices)
            w.S16(v.x).S16(v.y).S16(v.z).U8(v.u).U8(v.v);
        w.U16(static_cast<u32>(part.polygons.size())).Zeros(2);
        for (const SModelPolygonDesc& p : part.polygons)
        {
            // Each polygon starts at an even offset in the file.
            w.Align(2);
            w.U16(p.colour).S8(p.texture).U8(static_cast<u32>(p.vertices.size()));
            for (u8 index : p.vertices)
                w.U8(index);
        }
        w.Align(2);
        // The patched size covers the whole part, from its selector to the final alignment.
        w.PatchU32(start + 4, static_cast<u32>(w.Size() - start));
    }
    return w.Take();
}
