// The ground structure target's seeds: ground structures flat and in depth,
// one and two at a time, shot down early and late; one with a hidden picture
// and no hit points; one whose hit points read negative; one cut inside its
// wreck record. The input is laid out as for the ground actors (ActorInput:
// control, split, record, template).
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"

void GroundStructureSeeds(CSeedFolder& out)
{
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    SGroundStructureDesc flat;
    flat.hitPoints = 20;
    flat.explosionId = 0xFFFF;
    flat.intact = SpriteRecordBytes(1, 0, 0, &frames);
    flat.wreck = SpriteRecordBytes(2, 0, 0, &frames);
    const auto templ = [](const SGroundStructureDesc& d)
    { return TemplateParams(GroundStructureTemplateBytes(d)); };
    const Bytes record = GroundStructureObject(0, 3, 120, -60).data;
    // Damage 63 in frames 14 and 23 (the view's top at -84 and -138), two
    // structures.
    out.Put("flat-two", ActorInput(7 | 8 | (7 << 4), record, templ(flat)));
    SGroundStructureDesc deep = flat;
    deep.depth = 64 * 256;
    // Damage 27 in frames 20 and 29 (the first stands above the view's
    // shot line): down at the second.
    out.Put("deep", ActorInput(3 | (10 << 4), GroundStructureObject(0, 0, 200, -100).data, templ(deep)));
    SGroundStructureDesc hidden = flat;
    hidden.hitPoints = 0;
    hidden.intact = SpriteRecordBytes(0, 0x50, 0);
    out.Put("hidden-none", ActorInput(1 | 8 | (8 << 4), record, templ(hidden)));
    SGroundStructureDesc tough = flat;
    tough.hitPoints = 0x9000;
    out.Put("negative", ActorInput(0 | (15 << 4), record, templ(tough)));
    Bytes cut = templ(flat);
    cut.resize(cut.size() - 6);
    out.Put("wreck-cut", ActorInput(7 | (9 << 4), record, cut));
}
