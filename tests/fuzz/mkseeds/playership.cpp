// DIR/playership/: the player's ship template. A control byte (bits 0-1 fire
// mode, bit 2 pointer held, bit 3 rammed, bits 4-7 the keys' pattern), a byte
// for the pointer's place, then the template.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/TemplateWriters.h"

void PlayerShipSeeds(CSeedFolder& out)
{
    SShipTemplateDesc plain;
    plain.sprite = SpriteRecordBytes(0, 0, 0);
    plain.hitPoints = 5;
    plain.speed = plain.speedY = 0x300;
    out.Put("plain-rammed", Cat({0x38, 0}, ShipTemplateBytes(plain)));
    SShipTemplateDesc animated = plain;
    const std::vector<u32> frames = {0x10, 0x20, 0x30};
    animated.sprite = SpriteRecordBytes(1, 0, 0, &frames);
    animated.exhaust = SpriteRecordBytes(2, 0, 0, &frames);
    animated.particle = SpriteRecordBytes(2, 0, 0);
    animated.flags = 0x1D;  // exhaust sprite, rotates, tilts, exhaust particles
    animated.hitPoints = 40;
    out.Put("exhaust-automatic", Cat({0x71, 0}, ShipTemplateBytes(animated)));
    out.Put("pointer-toggle", Cat({0xA6, 90}, ShipTemplateBytes(animated)));
    out.Put("no-template", {0x0C, 0});
}
