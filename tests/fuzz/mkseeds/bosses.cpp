// The bosses target's seeds: bosses with parts (a hatch, an open gun, a last
// group) shot down, fleeing as they climb and rammed; one without parts and
// one whose record is cut.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/EnemyWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"

void BossesSeeds(CSeedFolder& out)
{
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    const std::vector<u32> hatchScript = {0x01000102, 0xC0000000};
    SBossPartDesc part;
    part.baseX = -24;
    part.baseY = 8;
    part.gunX = 2;
    part.gunY = -3;
    part.gun = SpriteRecordBytes(2, 0x40, 0);
    part.hatch = SpriteRecordBytes(1, 0, 0, &hatchScript);
    part.base = SpriteRecordBytes(0, 0, 0, &frames);
    part.destroyedBase = SpriteRecordBytes(1, 0, 0, &frames);
    part.smoke = SpriteRecordBytes(0, 0, 0, &frames);
    part.score = 250;
    part.gunFrameMode = 1;
    part.hitPoints = 12;
    part.weaponLevel = 2;
    part.baseFireRate = 0x4000;
    part.gunDistance = 10;
    part.driftRandomness = 40;
    part.driftMax = 1000;
    part.smokeInterval = 3;
    SBossPartDesc open = part;
    open.hatch = SpriteRecordBytes(1, 0x50, 0);  // hidden: no hatch
    open.baseX = 24;
    open.group = 1;
    open.weaponKind = 3;
    SBossPartDesc last = part;
    last.group = 3;
    last.weaponKind = 10;
    last.gunFrameMode = 0;
    last.gun = SpriteRecordBytes(2, 0, 0, &frames);
    SBossRecordDesc boss;
    boss.parts = {part, open, last};
    boss.sprite = SpriteRecordBytes(2, 0, 0, &frames);
    boss.wreck = SpriteRecordBytes(1, 0, 0, &frames);
    boss.hitPoints = 40;
    SBossTemplateDesc t;
    t.speed = 0x180;
    t.trajectoryId = 0;
    t.activation = 60;
    t.score = 5000;
    t.shadowX = -8;
    t.shadowY = 12;
    t.shadowFlag = 1;
    t.wreckLayer = 1;
    t.shadowScale = 200;
    t.musicFlag = 1;
    t.contactFlag = 1;
    const auto templ = [](const SBossTemplateDesc& d) { return TemplateParams(BossTemplateBytes(d)); };
    // The target's input: a control byte, the two split bytes, the level
    // record's data, the template from its offset 8 and the boss record.
    const Bytes record = BossObject(0, 3, 150, 40).data;
    out.Put("shot-down", ThreePartInput(1 | (1 << 2) | (7 << 5), record, templ(t), BossRecordBytes(boss)));
    SBossTemplateDesc flees = t;
    flees.fleeTime = 30;
    flees.scrollFlag = 1;
    flees.trajectoryId = 1;
    flees.shadowScale = 256;
    out.Put("flees-climbing",
            ThreePartInput(0, BossObject(0, 0, 100, 20).data, templ(flees), BossRecordBytes(boss)));
    out.Put("rammed", ThreePartInput(2 | (3 << 5), record, templ(t), BossRecordBytes(boss)));
    SBossRecordDesc bare;
    bare.hitPoints = 3;
    out.Put("no-parts", ThreePartInput(3 | (2 << 5), record, templ(t), BossRecordBytes(bare)));
    Bytes cut = BossRecordBytes(boss);
    cut.resize(cut.size() / 2);
    out.Put("record-cut", ThreePartInput(3 | (7 << 5), record, templ(t), cut));
}
