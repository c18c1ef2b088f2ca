// The game-play screen target's seeds: the screen's five files, each behind
// its u32 length: weapons, ships, bonuses, bosses, object templates.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/EnemyWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/WeaponWriter.h"

void GameScreenSeeds(CSeedFolder& out)
{
    std::vector<Bytes> weapons;
    // Kind k gives k % 4 + 1 bytes, each equal to k; for example, kind 6 gives three bytes of 6
    // and kind 12 gives one byte of 12.
    for (u8 kind = 0; kind < 15; ++kind)
        weapons.push_back(Bytes(kind % 4 + 1, kind));
    SShipTemplateDesc plain;
    plain.score = 100;
    plain.hitPoints = 20;
    SShipTemplateDesc animated = plain;
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    animated.sprite = SpriteRecordBytes(3, 0, 1, &frames);
    animated.exhaust = SpriteRecordBytes(4, 0, 2, &frames);
    animated.flags = 0x1D;
    // The same two-ship file is used in every seed here, including the "actors" seed at the end.
    const Bytes ships = ShipTemplateFile({plain, animated});
    const Bytes bonuses = RawTemplateFile({{1, 2, 3}, {4}});
    const Bytes bosses = RawTemplateFile({{5, 6, 7, 8}}, 1);
    // The middle template is empty, so the reader meets a zero-length entry between two non-empty
    // ones.
    const Bytes objects = RawTemplateFile({{9}, {}, {10, 11}}, 2);
    out.Put("whole", LengthPrefixed({WeaponFile(weapons), ships, bonuses, bosses, objects}));
    // Keeps only kinds 0 to 2, so the reader gets fewer weapon kinds than the 15 written above.
    weapons.resize(3);
    // The bonus file and the object template file are empty, while the weapons, ships and bosses
    // are present.
    out.Put("few-weapons", LengthPrefixed({WeaponFile(weapons), ships, {}, bosses, {}}));
    // Five zero-length files: each length prefix is present, but no file has any data.
    out.Put("no-files", LengthPrefixed({{}, {}, {}, {}, {}}));

    // Files the played level's actors use: templates 0-5 a ground target, a
    // vehicle, a human, a structure, a boss and a wave, each drawn from bank
    // 1, and weapons that shoot drawn shots.
    const Bytes still = SpriteRecordBytes(1, 0, 1, &frames);
    // Each of the 15 kinds gets the same values at all five levels; sprites and particles gain one
    // record per level, so each kind ends with five of each.
    std::vector<SWeaponDesc> kinds(15);
    for (SWeaponDesc& d : kinds)
        for (u32 level = 0; level < 5; ++level)
        {
            d.fireInterval[level] = 6;
            d.damage[level] = 4;
            d.speed[level] = 0x400;
            d.sprites.push_back(still);
            d.particles.push_back(SpriteRecordBytes(2, 0x40, 1));
        }
    SGroundTargetDesc target;
    // This is the same 0xFFFF path value that the generic actors' "follower-no-path" seed uses;
    // the vehicle, human, boss and wave below use it too.
    target.trajectoryId = 0xFFFF;
    target.weaponKind = 4;
    target.hitPoints = 30;
    target.baseFireRate = 34400;
    target.activation = 400;
    target.score = 50;
    target.bonusFlag = 1;
    target.body = still;
    SGroundVehicleDesc vehicle;
    vehicle.trajectoryId = 0xFFFF;
    vehicle.weaponKind = 6;
    vehicle.hullHitPoints = 20;
    vehicle.turretHitPoints = 10;
    vehicle.baseFireRate = 34400;
    vehicle.activation = 400;
    vehicle.hull = vehicle.turret = still;
    SHumanDesc human;
    human.trajectoryId = 0xFFFF;
    human.hitPoints = 1;
    human.activation = 400;
    human.walking = still;
    SGroundStructureDesc structure;
    structure.hitPoints = 40;
    structure.intact = structure.wreck = still;
    SBossTemplateDesc boss;
    boss.trajectoryId = 0xFFFF;
    boss.activation = 400;
    SBossPartDesc part;
    part.gun = part.base = still;
    part.weaponKind = 3;
    part.hitPoints = 10;
    part.baseFireRate = 34400;
    SBossRecordDesc bossRecord;
    bossRecord.parts = {part};
    bossRecord.sprite = still;
    bossRecord.hitPoints = 50;
    SWaveTemplateDesc wave;
    wave.shipTemplate = 1;
    wave.trajectory = 0xFFFF;
    wave.count = 3;
    wave.interval = 10;
    wave.activation = 400;
    SBonusDesc bonus;
    bonus.flags = 4;
    bonus.sprite = still;
    // The order of this list gives the template numbers 0 to 5; reordering it would change which
    // actor each template number means.
    const Bytes templates = RawTemplateFile(
        {GroundTargetTemplateBytes(target), GroundVehicleTemplateBytes(vehicle), HumanTemplateBytes(human),
         GroundStructureTemplateBytes(structure), BossTemplateBytes(boss), WaveTemplateBytes(wave)});
    // Unlike the raw placeholder files above, the bonus and boss files here are built from
    // descriptors; the ship file is shared with the earlier seeds.
    out.Put("actors", LengthPrefixed(
                          {WeaponFile(kinds), ships, BonusFile({bonus}), BossFile({bossRecord}), templates}));
}
