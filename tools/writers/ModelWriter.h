// Writers for the level model: 8-bit BMP textures and texture-set files
// ("tdemo_s%d.dat") of texture names and model parts.
#pragma once

#include "engine/Types.h"

#include <string>
#include <vector>

// An 8-bit uncompressed BMP: width x height indices given top row first
// (stored bottom-up, rows exactly width bytes), the palette as 0xRRGGBB.
// coloursUsed is written to the colours-used field (0: all 256) and that many
// palette entries follow the header; importantColours fills its own field.
std::vector<u8> BmpFile(u32 width, u32 height, const std::vector<u8>& indices, const std::vector<u32>& rgb,
                        u32 coloursUsed, u32 importantColours = 0);

struct SModelVertexDesc
{
    i16 x = 0, y = 0, z = 256;
    u8 u = 0, v = 0;
};

struct SModelPolygonDesc
{
    u16 colour = 0;            // RGB444
    i8 texture = -1;           // -1: flat
    std::vector<u8> vertices;  // indices into the part's vertices
};

struct SModelPartDesc
{
    u32 selector = 0;
    i16 minX = -32768, minY = -32768, maxX = 32767, maxY = 32767;  // camera box
    std::vector<SModelVertexDesc> vertices;
    std::vector<SModelPolygonDesc> polygons;
};

// Texture names ("" leaves a texture empty), then the parts.
std::vector<u8> TextureSetFile(const std::vector<std::string>& textures,
                               const std::vector<SModelPartDesc>& parts);
