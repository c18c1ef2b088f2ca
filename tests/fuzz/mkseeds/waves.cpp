// The waves target's seeds: waves of enemy ships shot down, zoomed with
// shadows, rammed on an absolute path, and naming ids of their own.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/EnemyWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/TemplateWriters.h"

namespace
{
// The target's input: the control byte, the sizes of the record data and of
// the template's parameters, then the two and the flying-ship template.
Bytes WaveInput(u8 control, const SWaveRecordDesc& record, const SWaveTemplateDesc& wave,
                const SShipTemplateDesc& ship)
{
    return ThreePartInput(control, WaveRecordData(record), TemplateParams(WaveTemplateBytes(wave)),
                          ShipTemplateBytes(ship));
}
}  // namespace

void WavesSeeds(CSeedFolder& out)
{
    SWaveRecordDesc record;
    record.layer = 3;
    record.x = 150;
    record.y = 120;
    SWaveTemplateDesc wave;
    wave.count = 3;
    wave.interval = 6;
    wave.waveScore = 500;
    wave.bonusFlag = 1;
    SShipTemplateDesc ship;
    ship.sprite = SpriteRecordBytes(1, 0x40, 0);
    ship.score = 150;
    ship.hitPoints = 3;
    ship.speed = 0x200;
    ship.fireRate = 0x2000;
    ship.weaponPower = 1;
    ship.stars = 2;
    ship.turn[0] = ship.turn[1] = ship.turn[3] = 0x40;
    ship.turn[2] = 0x400;
    out.Put("three-shot-down", WaveInput(2, record, wave, ship));

    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    SShipTemplateDesc fancy = ship;
    fancy.sprite = SpriteRecordBytes(2, 0, 0, &frames);
    fancy.exhaust = SpriteRecordBytes(0, 0, 0, &frames);
    fancy.particle = SpriteRecordBytes(1, 0x40, 0);
    fancy.flags = 0x1D;  // exhaust sprite, rotating, tilting, particles
    fancy.particle3[1] = 2;
    SWaveTemplateDesc zoomed = wave;
    zoomed.trajectory = 4;
    zoomed.scrollFlag = 1;
    zoomed.scale = 128;
    zoomed.scaleStep = 8;
    zoomed.scaleFrames = 20;
    zoomed.hasShadow = 1;
    zoomed.shadowX = -4;
    zoomed.shadowY = 6;
    zoomed.shadowScale = 200;
    record.layer = 0;
    out.Put("zoomed-shadowed", WaveInput(8, record, zoomed, fancy));

    SWaveTemplateDesc rammed = wave;
    rammed.trajectory = 2;
    rammed.count = 5;
    rammed.interval = 0;
    rammed.noContact = 1;
    rammed.activation = -40;
    out.Put("rammed-absolute-path", WaveInput(4 | 16, record, rammed, ship));
    SWaveTemplateDesc missing = wave;
    missing.trajectory = 9;
    out.Put("own-ids", WaveInput(1, record, missing, ship));
}
