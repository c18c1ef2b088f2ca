// The model target's seeds (DIR/model/): texture sets with the BMP they
// name. Options: model selector, depth (bit 0: 12-bit), camera x and y
// (signed, times 16), the BMP's length (u16), then the BMP and the texture
// set.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/ModelWriter.h"

namespace
{
Bytes ModelInput(u8 selector, u8 depth, u8 cameraX, u8 cameraY, const Bytes& bmp, const Bytes& set)
{
    CByteWriter out;
    out.U8(selector).U8(depth).U8(cameraX).U8(cameraY).U16(static_cast<u32>(bmp.size()));
    return out.Bytes(bmp).Bytes(set).Take();
}

SModelVertexDesc ModelVertex(i16 x, i16 y, i16 z, u8 u, u8 v)
{
    SModelVertexDesc d;
    d.x = x;
    d.y = y;
    d.z = z;
    d.u = u;
    d.v = v;
    return d;
}
}  // namespace

void ModelSeeds(CSeedFolder& out)
{
    Bytes texels(64);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<u8>(i % 4);
    const Bytes bmp = BmpFile(8, 8, texels, {0, 0xFF0000, 0x00FF00, 0x0000FF}, 4);
    SModelPartDesc part;
    // A textured quad across the left edge of the box, a flat triangle, a
    // back face and a quad far off to the right, at two depths.
    part.vertices = {ModelVertex(-160, -40, 256, 0, 0), ModelVertex(-160, 40, 256, 0, 8),
                     ModelVertex(-100, 40, 256, 8, 8),  ModelVertex(-100, -40, 256, 8, 0),
                     ModelVertex(0, 0, 512, 0, 0),      ModelVertex(0, 60, 512, 0, 0),
                     ModelVertex(60, 0, 512, 0, 0),     ModelVertex(140, 150, 256, 0, 0),
                     ModelVertex(140, 200, 256, 0, 0),  ModelVertex(300, 200, 256, 0, 0)};
    part.polygons = {
        {0, 0, {0, 1, 2, 3}}, {0xF80, -1, {4, 5, 6}}, {0x0F0, -1, {4, 6, 5}}, {0x00F, -1, {7, 8, 9}}};
    SModelPartDesc other = part;
    other.selector = 1;
    other.minX = -100;
    other.maxX = 100;
    other.polygons[0].texture = 1;  // an empty texture: the part is left out
    const Bytes set = TextureSetFile({"tex.bmp", ""}, {part, other});
    out.Put("textured-and-flat", ModelInput(0, 0, 0, 0, bmp, set));
    out.Put("camera-moved-12bit", ModelInput(1, 1, 0xFC, 0x03, bmp, set));
    out.Put("no-texture-file", ModelInput(0, 0, 0, 0, {}, set));
    Bytes cut = set;
    cut.resize(cut.size() - 6);
    out.Put("short", ModelInput(0, 0, 0, 0, bmp, cut));
}
