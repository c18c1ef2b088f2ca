// DIR/explosion/: a control byte (bit 0 low detail, bits 1-4 the view
// origin, bits 5-7 the creator's spread), then one explosion template.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/ExplosionWriters.h"
#include "tools/writers/GraphicsWriters.h"

// Each seed is one control byte followed by a template from ExplosionTemplateBytes. For example,
// 0x4A (binary 0100 1010) gives bit 0 = 0, so full detail; view origin (0x4A >> 1) & 15 = 5; and
// spread 0x4A >> 5 = 2.
void ExplosionSeeds(CSeedFolder& out)
{
    // This four-word animation script is shared by most of the sprite records below, so only the
    // flags and the first two arguments differ between seeds.
    const std::vector<u32> loop = {0x00020000, 0x00020100, 0x40000003, 0x83000000};
    SExplosionTemplateDesc full;
    full.debrisCount = 5;
    full.trailInterval = 2;
    full.trailLength = 3;
    full.pieceFlags = 7;
    full.debrisSpeed = 3 << 8;
    full.debrisDamping = 240;
    full.trailDamping = 200;
    full.spreadX = 20;
    full.spreadY = 12;
    full.interval = 4;
    full.lifetime = 30;
    full.first = SpriteRecordBytes(0, 0, 0, &loop);
    full.debris = SpriteRecordBytes(1, 0, 1, &loop);
    full.trail = SpriteRecordBytes(2, 0x20, 0);
    full.second = SpriteRecordBytes(1, 0, 0);
    full.third = SpriteRecordBytes(2, 0, 1, &loop);
    out.Put("full", Cat({0x4A}, ExplosionTemplateBytes(full)));
    SExplosionTemplateDesc busy = full;
    busy.debrisCount = 6;
    busy.trailLength = 4;
    busy.debrisSpeed = 0x380;
    busy.spreadX = 0;
    busy.interval = 1;
    busy.second = SpriteRecordBytes(0, 0x20, 1, &loop);

    // 0x25 sets bit 0, so low detail, with view origin (0x25 >> 1) & 15 = 2 and spread 1.
    out.Put("busy-low-detail", Cat({0x25}, ExplosionTemplateBytes(busy)));
    SExplosionTemplateDesc commands = full;
    commands.first = SpriteRecordBytes(2, 0, 0, &kEveryCommand);
    commands.trail = SpriteRecordBytes(0, 0, 1, &kEveryCommand);
    commands.keptWord = 3;
    commands.lifetime = 14;
    // 0x19 gives low detail, view origin 12 and spread 0, while two records run every script
    // command.
    out.Put("every-command", Cat({0x19}, ExplosionTemplateBytes(commands)));
    SExplosionTemplateDesc quick = commands;
    quick.useCreatorSpread = 1;
    quick.pieceFlags = 5;
    quick.interval = 0;
    quick.debrisCount = 1;
    quick.third = SpriteRecordBytes(1, 0x30, 1, &kEveryCommand);
    // 0xFE leaves bit 0 clear and sets every view and spread bit, so view origin is 15 and spread
    // is 7, alongside useCreatorSpread.
    out.Put("quick-creator", Cat({0xFE}, ExplosionTemplateBytes(quick)));
    // Sprite flags of every bit across the five records.
    SExplosionTemplateDesc flagged = full;
    flagged.first = SpriteRecordBytes(0, 0x81, 0, &loop);
    flagged.debris = SpriteRecordBytes(1, 0x12, 1, &loop);
    flagged.trail = SpriteRecordBytes(2, 0x24, 0, &loop);
    flagged.second = SpriteRecordBytes(0, 0x08, 1, &loop);
    flagged.third = SpriteRecordBytes(1, 0x04, 0);
    out.Put("flagged", Cat({0x61}, ExplosionTemplateBytes(flagged)));
    SExplosionTemplateDesc creator = full;
    creator.useCreatorSpread = 1;
    creator.pieceFlags = 2;
    // A lifetime of 0, together with an empty trail record, checks the reader with zero and empty
    // fields.
    creator.lifetime = 0;
    creator.trail.clear();
    out.Put("creator", Cat({0xE5}, ExplosionTemplateBytes(creator)));
    // A default descriptor, so every count is zero and every sprite record is empty.
    out.Put("empty", Cat({0x10}, ExplosionTemplateBytes(SExplosionTemplateDesc())));
    Bytes cut = ExplosionTemplateBytes(full);
    // Cutting the template to its first 50 bytes ends the input in the middle of the template.
    cut.resize(50);
    out.Put("cut", Cat({0x03}, cut));
}
