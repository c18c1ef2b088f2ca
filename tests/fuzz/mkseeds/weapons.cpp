// The weapons target's seeds (DIR/weapons/): the draw layer of every
// weapon's shots, an option byte (bits 0-2 the power level, bits 3-4 the
// firing period), then "tware_weaps.dat". Weapon files: every kind with
// distinct rows and chances, drawn, one with extra bytes behind the rows, one
// with bare record heads and one cut inside a block.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/WeaponWriter.h"

namespace
{
Bytes WeaponInput(u8 layer, u8 options, const Bytes& file)
{
    return Cat({layer, options}, file);
}
}  // namespace

void WeaponsSeeds(CSeedFolder& out)
{
    std::vector<SWeaponDesc> kinds(15);
    for (u32 kind = 0; kind < 15; ++kind)
    {
        SWeaponDesc& d = kinds[kind];
        d.bulletExplosion = 0x10000 | kind;
        d.fill = 100 * kind;
        for (u32 i = 0; i < 5; ++i)
        {
            d.fireInterval[i] = 12 - 2 * i;
            d.damage[i] = 10 * (i + 1);
            d.speed[i] = 0x300 + 0x80 * i;
        }
        for (u32 i = 0; i < 4; ++i)
            d.chance[i] = 100 + 50 * i;
    }
    out.Put("all-kinds", WeaponInput(3, 2, WeaponFile(kinds)));
    // Every kind's sprite records, animated and plain, and its particle ones.
    const std::vector<u32> script = {0x01000002u, 0x80000000u};
    std::vector<SWeaponDesc> drawn = kinds;
    for (SWeaponDesc& d : drawn)
        for (u32 level = 0; level < 5; ++level)
        {
            d.sprites.push_back(level & 1 ? SpriteRecordBytes(0, 0x40, 0)
                                          : SpriteRecordBytes(0, 0, 0, &script));
            d.particles.push_back(SpriteRecordBytes(1, 0x40, 0));
        }
    out.Put("with-sprites", WeaponInput(3, 4 | 1 << 3, WeaponFile(drawn)));
    out.Put("with-sprites-top-layer", WeaponInput(8, 0 | 2 << 3, WeaponFile(drawn)));
    for (SWeaponDesc& d : kinds)
        d.extra = {8, 0, 8, 0, 1, 2, 3, 4};
    out.Put("with-extra", WeaponInput(0, 3, WeaponFile(kinds)));
    for (SWeaponDesc& d : kinds)
        d.rawTail = true;
    out.Put("heads-only", WeaponInput(5, 1 | 3 << 3, WeaponFile(kinds)));
    Bytes cut = WeaponFile(kinds);
    cut.resize(cut.size() / 2);
    out.Put("cut", WeaponInput(2, 4, cut));
}
