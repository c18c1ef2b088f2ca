#include "tools/demo/DemoModel.h"

#include "tools/writers/ModelWriter.h"

#include <initializer_list>
#include <utility>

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

// A flat polygon through the given points, listed as front faces are
// wound (counter-clockwise on the screen, y down).
void AddFlat(SModelPartDesc* part, std::initializer_list<std::pair<i16, i16>> points, u16 colour)
{
    SModelPolygonDesc polygon{colour, -1, {}};
    for (const auto& [x, y] : points)
    {
        polygon.vertices.push_back(static_cast<u8>(part->vertices.size()));
        part->vertices.push_back(Vertex(x, y, 0, 0));
    }
    part->polygons.push_back(polygon);
}

// A 16 x 16 texture of rows: indices[y] fills row y, with a per-row rule.
template <typename Rule> std::vector<u8> Texture(Rule rule)
{
    std::vector<u8> t(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            t[static_cast<size_t>(y) * 16 + static_cast<size_t>(x)] = static_cast<u8>(rule(x, y));
    return t;
}

}  // namespace

std::vector<DemoEntry> DemoShaftModel()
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
    // The beacon beyond the gate at the top, the climb's goal: a mast lit
    // from the left, a lamp house (its lit and shaded halves) under a cap,
    // and two beams sweeping out. It stands far behind the shaft and comes
    // into view as the view nears the top, where it shows through the
    // gate's opening above the tally's rows.
    AddQuad(&towers, -4, -176, 0, -128, 0x557, -1);
    AddQuad(&towers, 0, -176, 4, -128, 0x334, -1);
    AddFlat(&towers, {{-14, -196}, {-14, -176}, {0, -176}, {0, -196}}, 0xFD6);
    AddFlat(&towers, {{0, -196}, {0, -176}, {14, -176}, {14, -196}}, 0xC94);
    AddFlat(&towers, {{0, -210}, {-16, -196}, {16, -196}}, 0x668);
    AddFlat(&towers, {{-14, -188}, {-70, -206}, {-70, -170}}, 0xFFA);
    AddFlat(&towers, {{14, -188}, {70, -170}, {70, -206}}, 0xFFA);

    const std::vector<u32> rgb = {0x000000, 0x203040, 0x60A0E0, 0xE0F0FF};
    return {{"tdemo_s0.dat", TextureSetFile({"tdemo_m0.bmp"}, {towers})},
            {"tdemo_m0.bmp", BmpFile(16, 16, WindowIndices(), rgb, 4)}};
}

std::vector<DemoEntry> DemoTownModel()
{
    // Pyramids (two sunlit faces each) left and right of the road, far out
    // in the sand, and a radio mast of lattice panels with a red lamp.
    SModelPartDesc desert;
    for (const auto& [x, y] : {std::pair<i16, i16>{-140, 60}, {150, 380}, {-150, 700}})
    {
        const i16 top = static_cast<i16>(y), bottom = static_cast<i16>(y + 110);
        AddFlat(&desert, {{x, top}, {static_cast<i16>(x - 80), bottom}, {x, bottom}}, 0xDB7);
        AddFlat(&desert, {{x, top}, {x, bottom}, {static_cast<i16>(x + 80), bottom}}, 0xA74);
    }
    for (i16 y = 500; y < 900; y = static_cast<i16>(y + 50))
        AddQuad(&desert, 120, y, 150, static_cast<i16>(y + 50), 0, 0);
    AddFlat(&desert, {{120, 500}, {150, 500}, {150, 488}, {120, 488}}, 0xF00);
    const std::vector<u32> rgb = {0x000000, 0xC04020, 0xE0E0D0};
    const std::vector<u8> lattice = Texture(
        [](int x, int y)
        {
            if (x < 2 || x > 13)
                return 1;  // the legs
            return x == y || x == 15 - y || y == 0 ? 2 : 0;
        });
    return {{"tdemo_s1.dat", TextureSetFile({"tdemo_m1.bmp"}, {desert})},
            {"tdemo_m1.bmp", BmpFile(16, 16, lattice, rgb, 3)}};
}

std::vector<DemoEntry> DemoSeaModel()
{
    // Lighthouses of red and white bands (textured) with a lamp and its
    // beam (flat), and radar dishes on masts, on islands far off.
    SModelPartDesc coast;
    for (const auto& [x, y] : {std::pair<i16, i16>{-150, 120}, {140, 640}})
    {
        for (int band = 0; band < 4; ++band)
        {
            const i16 top = static_cast<i16>(y + 40 + band * 30);
            AddQuad(&coast, static_cast<i16>(x - 14 - band * 2), top, static_cast<i16>(x + 14 + band * 2),
                    static_cast<i16>(top + 30), 0, 0);
        }
        AddFlat(&coast,
                {{x, static_cast<i16>(y + 10)},
                 {static_cast<i16>(x - 16), static_cast<i16>(y + 24)},
                 {static_cast<i16>(x + 16), static_cast<i16>(y + 24)}},
                0x222);
        AddQuad(&coast, static_cast<i16>(x - 12), static_cast<i16>(y + 24), static_cast<i16>(x + 12),
                static_cast<i16>(y + 40), 0xFE4, -1);
        const i16 side = x < 0 ? 1 : -1;  // the beam points inward
        AddFlat(&coast,
                {{x, static_cast<i16>(y + 30)},
                 {static_cast<i16>(x + side * 120), static_cast<i16>(y + (side > 0 ? 50 : 10))},
                 {static_cast<i16>(x + side * 120), static_cast<i16>(y + (side > 0 ? 10 : 50))}},
                0xFF9);
    }
    for (const auto& [x, y] : {std::pair<i16, i16>{150, 300}, {-140, 860}})
    {
        AddQuad(&coast, static_cast<i16>(x - 4), static_cast<i16>(y + 20), static_cast<i16>(x + 4),
                static_cast<i16>(y + 90), 0x667, -1);
        // The dish: an octagon tilted toward the sky, a darker feed in the middle.
        AddFlat(&coast,
                {{static_cast<i16>(x - 12), static_cast<i16>(y - 14)},
                 {static_cast<i16>(x - 30), static_cast<i16>(y - 6)},
                 {static_cast<i16>(x - 30), static_cast<i16>(y + 6)},
                 {static_cast<i16>(x - 12), static_cast<i16>(y + 14)},
                 {static_cast<i16>(x + 12), static_cast<i16>(y + 14)},
                 {static_cast<i16>(x + 30), static_cast<i16>(y + 6)},
                 {static_cast<i16>(x + 30), static_cast<i16>(y - 6)},
                 {static_cast<i16>(x + 12), static_cast<i16>(y - 14)}},
                0xCCD);
        AddFlat(&coast,
                {{x, static_cast<i16>(y - 4)},
                 {static_cast<i16>(x - 5), static_cast<i16>(y + 4)},
                 {static_cast<i16>(x + 5), static_cast<i16>(y + 4)}},
                0x445);
    }
    const std::vector<u32> rgb = {0x000000, 0xD02818, 0xF0F0F0, 0x303040};
    const std::vector<u8> bands =
        Texture([](int x, int y) { return x == 0 || x == 15 ? 3 : (y < 8 ? 1 : 2); });
    return {{"tdemo_s2.dat", TextureSetFile({"tdemo_m2.bmp"}, {coast})},
            {"tdemo_m2.bmp", BmpFile(16, 16, bands, rgb, 4)}};
}
