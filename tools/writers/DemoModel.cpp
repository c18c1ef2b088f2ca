#include "tools/writers/DemoModel.h"

#include "tools/writers/ModelWriter.h"

namespace
{

constexpr i16 kFar = 512;  // half speed: the model scrolls behind the shaft

// A 16 x 16 lit window: a dark frame (1), glass (2) with a bright streak (3)
// and a transparent corner notch (0).
std::vector<u8> WindowIndices()
{
    std::vector<u8> t(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool frame = x < 2 || y < 2 || x > 13 || y > 13;
            const bool streak = x + y == 14 || x + y == 15;
            t[static_cast<size_t>(y) * 16 + static_cast<size_t>(x)] = static_cast<u8>(frame    ? 1
                                                                                      : streak ? 3
                                                                                               : 2);
        }
    t[0] = 0;
    return t;
}

SModelVertexDesc Vertex(i16 x, i16 y, u8 u, u8 v)
{
    SModelVertexDesc d;
    d.x = x;
    d.y = y;
    d.z = kFar;
    d.u = u;
    d.v = v;
    return d;
}

// A quad of four new vertices, wound as front faces are: top left, bottom
// left, bottom right, top right; the texture spans it once.
void AddQuad(SModelPartDesc* part, i16 x0, i16 y0, i16 x1, i16 y1, u16 colour, i8 texture)
{
    const u8 base = static_cast<u8>(part->vertices.size());
    part->vertices.push_back(Vertex(x0, y0, 0, 0));
    part->vertices.push_back(Vertex(x0, y1, 0, 16));
    part->vertices.push_back(Vertex(x1, y1, 16, 16));
    part->vertices.push_back(Vertex(x1, y0, 16, 0));
    part->polygons.push_back(
        {colour,
         texture,
         {base, static_cast<u8>(base + 1), static_cast<u8>(base + 2), static_cast<u8>(base + 3)}});
}

}  // namespace

std::vector<DemoEntry> DemoLevelModel()
{
    // Two towers of girders (flat) carrying lit windows (textured) on either
    // side of the shaft, seen far behind it while the view climbs.
    SModelPartDesc towers;
    for (i16 y = 0; y < 1000; y += 200)
    {
        AddQuad(&towers, -170, y, -110, static_cast<i16>(y + 150), 0x235, -1);
        AddQuad(&towers, 110, static_cast<i16>(y + 60), 170, static_cast<i16>(y + 210), 0x235, -1);
        AddQuad(&towers, -156, static_cast<i16>(y + 20), -124, static_cast<i16>(y + 52), 0, 0);
        AddQuad(&towers, 124, static_cast<i16>(y + 80), 156, static_cast<i16>(y + 112), 0, 0);
    }
    // A beacon: a flat triangle at the top of the climb.
    const u8 base = static_cast<u8>(towers.vertices.size());
    towers.vertices.push_back(Vertex(0, -120, 0, 0));
    towers.vertices.push_back(Vertex(-40, -40, 0, 0));
    towers.vertices.push_back(Vertex(40, -40, 0, 0));
    towers.polygons.push_back({0xC84, -1, {base, static_cast<u8>(base + 1), static_cast<u8>(base + 2)}});

    const std::vector<u32> rgb = {0x000000, 0x203040, 0x60A0E0, 0xE0F0FF};
    return {{"tdemo_s0.dat", TextureSetFile({"tdemo_m0.bmp"}, {towers})},
            {"tdemo_m0.bmp", BmpFile(16, 16, WindowIndices(), rgb, 4)}};
}
