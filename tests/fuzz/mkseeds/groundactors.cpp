// The ground actors target's seeds: a control byte, the split byte, the
// level record from its offset 6 and the template (or bonus record) from its
// offset 8.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/EnemyWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"

// Ground targets on a path, in depth without one, with a homing weapon and
// one cut inside its sprite records; bonuses that burst and that follow a
// path; a star in depth with a burst and one without.
void GroundActorsSeeds(CSeedFolder& out)
{
    // These three frame words feed every animated sprite record in this file.
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    SGroundTargetDesc target;
    target.trajectoryId = 0;
    target.speed = 0x180;
    target.weaponLevel = 2;
    target.bonusFlag = 1;
    target.starCount = 3;
    target.hitPoints = 20;
    target.baseFireRate = 34400;
    target.turretFrameMode = 1;
    target.activation = 40;
    target.gunDistance = 12;
    target.score = 150;
    target.exhaustInterval = 3;
    target.driftRandomness = 40;
    target.driftMax = 1000;
    target.smokeInterval = 4;
    target.body = SpriteRecordBytes(0, 0, 0, &frames);
    target.base = SpriteRecordBytes(1, 0x40, 0);
    target.turret = SpriteRecordBytes(2, 0x40, 0);
    target.wreck = SpriteRecordBytes(1, 0, 0, &frames);
    target.smoke = SpriteRecordBytes(0, 0, 0, &frames);
    target.exhaust = SpriteRecordBytes(2, 0, 0, &frames);
    // Each seed passes the writer's template through TemplateParams, the part the input carries
    // after the split byte.
    const auto templ = [](const SGroundTargetDesc& d)
    { return TemplateParams(GroundTargetTemplateBytes(d)); };
    const Bytes record = GroundTargetObject(0, 3, 120, 60).data;
    // The low bits pick the actor: 0 for ground targets, 1 for bonuses, 2 for stars and 3 for
    // vehicles and humans, as the seeds below use them. The fields at bit 2 and bit 5 vary from
    // seed to seed. Here 0 | (1 << 2) | (7 << 5) = 0xE4.
    out.Put("target-path", ActorInput(0 | (1 << 2) | (7 << 5), record, templ(target)));
    SGroundTargetDesc deep = target;
    // A depth of 16384, with no path (0xFFFF), a wreck below and a shock wave, tests the target in
    // depth.
    deep.depth = 64 * 256;
    deep.trajectoryId = 0xFFFF;
    deep.wreckBelow = 1;
    deep.shockWave = 1;
    out.Put("target-depth",
            ActorInput(0 | (2 << 2) | (3 << 5), GroundTargetObject(0, 0, 200, 80).data, templ(deep)));
    SGroundTargetDesc homing = target;
    homing.weaponKind = 3;
    homing.trajectoryId = 2;
    // Control 0 leaves both upper fields zero, while weapon kind 3 and path 2 change the template.
    out.Put("target-homing", ActorInput(0, record, templ(homing)));
    Bytes cut = templ(target);
    // Dropping the last ten bytes leaves the template short, while the level record stays whole.
    cut.resize(cut.size() - 10);
    out.Put("target-cut", ActorInput(0 | (7 << 5), record, cut));

    SBonusDesc bonus;
    bonus.flags = 0x05;
    bonus.speed = 0x180;
    bonus.sprite = SpriteRecordBytes(0, 0, 0, &frames);
    bonus.second = SpriteRecordBytes(1, 0x40, 0);
    bonus.secondFlag = 1;
    bonus.trajectoryId = 1;
    bonus.kind = 2;
    // A bonus has no template, so the bonus record goes in the template's place, and the two bytes
    // {40, 24} stand as its level record.
    out.Put("bonus-burst", ActorInput(1, {40, 24}, BonusRecordBytes(bonus)));
    // The same descriptor is reused, so this seed differs only in its flags (0x05 becomes 0x06)
    // and its path, with an empty level record.
    bonus.flags = 0x06;
    bonus.trajectoryId = 0;
    out.Put("bonus-path", ActorInput(1, {}, BonusRecordBytes(bonus)));
    // Stars take no template at all; one star seed has a two-byte record and one has none.
    out.Put("star-depth", ActorInput(2, {0x00, 0x40}, {}));
    out.Put("star-first", ActorInput(2, {}, {}));

    // Ground vehicles and humans: control value 3; the record's unread first
    // byte picks the human when odd.
    SGroundVehicleDesc vehicle;
    vehicle.trajectoryId = 0;
    vehicle.speed = 0x180;
    vehicle.weaponLevel = 2;
    vehicle.bonusFlag = 1;
    vehicle.starCount = 2;
    vehicle.hullHitPoints = 12;
    vehicle.turretHitPoints = 6;
    vehicle.baseFireRate = 34400;
    vehicle.turretFrameMode = 1;
    vehicle.activation = 40;
    vehicle.gunDistance = 12;
    vehicle.score = 250;
    vehicle.exhaustInterval = 3;
    vehicle.driftRandomness = 40;
    vehicle.driftMax = 1000;
    vehicle.smokeInterval = 4;
    vehicle.hull = SpriteRecordBytes(0, 0, 0, &frames);
    vehicle.base = SpriteRecordBytes(1, 0x40, 0);
    vehicle.turret = SpriteRecordBytes(2, 0x40, 0);
    vehicle.hullWreck = SpriteRecordBytes(1, 0, 0, &frames);
    vehicle.turretWreck = SpriteRecordBytes(2, 0, 0, &frames);
    vehicle.smoke = SpriteRecordBytes(0, 0, 0, &frames);
    vehicle.exhaust = SpriteRecordBytes(2, 0, 0, &frames);
    const auto vehicleTempl = [](const SGroundVehicleDesc& d)
    { return TemplateParams(GroundVehicleTemplateBytes(d)); };
    const Bytes vehicleRecord = GroundVehicleObject(0, 3, 120, 60).data;
    // 3 | (1 << 2) | (1 << 5) = 39 selects the vehicle and human kind, with 1 in each upper field.
    out.Put("vehicle-path", ActorInput(3 | (1 << 2) | (1 << 5), vehicleRecord, vehicleTempl(vehicle)));
    SGroundVehicleDesc stopper = vehicle;
    stopper.stopFlag = 1;
    stopper.depth = 64 * 256;
    stopper.wreckBelow = 1;
    stopper.shockWave = 1;
    // The stopper also sets its turret hit points to 0xFFFF, at the top of the u16 range.
    stopper.turretHitPoints = 0xFFFF;
    // 3 | (2 << 2) | (7 << 5) = 235, given a flat level record at (200, 80).
    out.Put("vehicle-stop", ActorInput(3 | (2 << 2) | (7 << 5), GroundVehicleObject(0, 0, 200, 80).data,
                                       vehicleTempl(stopper)));
    Bytes vehicleCut = vehicleTempl(vehicle);
    // As with the target, dropping ten bytes leaves the vehicle template short.
    vehicleCut.resize(vehicleCut.size() - 10);
    out.Put("vehicle-cut", ActorInput(3 | (7 << 5), vehicleRecord, vehicleCut));

    SHumanDesc human;
    human.trajectoryId = 0;
    human.hitPoints = 5;
    human.speed = 0x80;
    human.activation = 40;
    human.rescueScore = 1000;
    human.killScore = -500;
    human.walking = SpriteRecordBytes(0, 0, 0, &frames);
    human.dead = SpriteRecordBytes(1, 0, 0, &frames);
    Bytes humanRecord = HumanObject(0, 4, 150, 60).data;
    // The byte is set after HumanObject builds the record, so it is odd whatever that writer put
    // there.
    humanRecord[0] = 1;  // odd: a human
    out.Put("human-shot", ActorInput(3 | (7 << 5), humanRecord, TemplateParams(HumanTemplateBytes(human))));
    // The same human is reused with 100 hit points and path 1, and control 3 | (1 << 5) = 35.
    human.hitPoints = 100;
    human.trajectoryId = 1;
    out.Put("human-rescued",
            ActorInput(3 | (1 << 5), humanRecord, TemplateParams(HumanTemplateBytes(human))));
}
