// The level target's seeds: level files and their layer files.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"

namespace
{
// The level target's input: the level number byte, the layer file with its
// u32 length, then the level file. With `ship`, bit 31 of the length word is
// set and the ship's two speeds follow it.
Bytes LevelInput(u8 number, const Bytes& layers, const Bytes& level, const u32* ship = nullptr)
{
    CByteWriter out;
    out.U8(number).U32(static_cast<u32>(layers.size()) | (ship ? 0x80000000u : 0u));
    if (ship)
        out.U32(ship[0]).U32(ship[1]);
    return out.Bytes(layers).Bytes(level).Take();
}

SLevelObjectDesc LevelObject(u16 type, u16 templateId, const Bytes& data)
{
    SLevelObjectDesc o;
    o.type = type;
    o.templateId = templateId;
    o.data = data;
    return o;
}
}  // namespace

// Levels whose records use the fuzz target's templates (0 trigger, 1 area,
// 2 path follower, 3 depth decoration), every other type the table knows
// and ids that name no template; layers with a main layer, a parallax layer
// with a map, and one drawn at a depth the draw pass never reaches; one
// flown by a ship of the largest speeds.
void LevelSeeds(CSeedFolder& out)
{
    SLevelHeaderDesc header;
    header.startX = 120;
    header.startY = 1500;
    header.actorLayer = 4;
    header.requiredPercent[0] = 50;
    header.bannerTime = 90;
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    header.starSprite[0] = SpriteRecordBytes(5, 0, 1, &frames);
    header.starSprite[1] = SpriteRecordBytes(6, 0x40, 1);
    const Bytes placed = {0, 3, 40, 0, 200, 0};  // a byte, the layer, x and y
    std::vector<SLevelObjectDesc> objects = {
        LevelObject(38, 0, {0, 0, 0, 0, 100, 0}),
        LevelObject(34, 1, {0, 0, 0xF0, 0xFF, 50, 0}),
        LevelObject(9, 2, placed),
        LevelObject(88, 3, placed),
        LevelObject(36, 0, placed),
        LevelObject(22, 0, placed),
        LevelObject(9, 0xBADA, placed),
        LevelObject(88, 7, placed),
    };
    SLayerDesc main;
    main.mainLayer = 1;
    main.columns = 60;
    main.rows = 4;
    main.depth = 2;
    main.tiles.assign(240, 1);
    SLayerDesc far = main;
    far.mainLayer = 0;
    far.z = -256;
    far.compress = true;
    SLayerDesc hidden;
    hidden.depth = 9;
    const Bytes layers = LayerFile({main, far, hidden});
    out.Put("whole", LevelInput(1, layers, LevelFile(header, objects)));
    out.Put("no-layers", LevelInput(2, {}, LevelFile(header, objects)));
    out.Put("no-records", LevelInput(0, layers, LevelFile(SLevelHeaderDesc(), {})));
    // Every header field at an end of its range: a play area crossed from the
    // highest edges to the lowest, the largest fire term, shadow offsets and
    // scale, starts at their limits, a layer byte past the top; keys held
    // in the pattern of the top five bits.
    SLevelHeaderDesc extreme = header;
    extreme.playLeft = extreme.playTop = INT32_MAX;
    extreme.playRight = extreme.playBottom = INT32_MIN;
    extreme.value16 = 0xFFFFFFFF;
    extreme.shadowX = INT16_MIN;
    extreme.shadowY = INT16_MAX;
    extreme.startX = (1 << 22) - 1;
    extreme.startY = 1 - (1 << 22);
    extreme.flags = 0xFFFF;
    extreme.value38 = 0xFFFF;
    extreme.actorLayer = 0xFF;
    extreme.hasShadows = 0xFF;
    for (u16& percent : extreme.requiredPercent)
        percent = 0xFFFF;
    extreme.shadowScale = 0xFFFFFFFF;
    extreme.modelDepth = 0xFF;
    extreme.starPoints = extreme.transitionValue = extreme.bannerTime = 0xFFFF;
    out.Put("extreme-header", LevelInput(0xF9, layers, LevelFile(extreme, objects)));
    // The same level flown by a ship of the largest speeds, the y speed at
    // the low end of 32 bits read signed.
    const u32 fastest[2] = {0x7FFFFFFF, 0x80000000};
    out.Put("extreme-ship", LevelInput(0xF9, layers, LevelFile(extreme, objects), fastest));
    objects.resize(2);
    for (int i = 0; i < 17; ++i)
        objects.push_back(LevelObject(34, 1, {0, 0, static_cast<u8>(i), 0, 0, 0}));
    out.Put("many-areas", LevelInput(3, layers, LevelFile(header, objects)));
}
