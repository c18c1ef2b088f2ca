// The sprite record target's seeds: a sprite bank and sprite records that
// animate over it.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/GraphicsWriters.h"

// Options: bits 0-1 bank mode, 2-5 the slots holding the bank, 6 by name,
// 7 direct drawing; then the u16 bank length, the bank, the sprite records.
void SpriteRecordSeeds(CSeedFolder& out)
{
    const Bytes bank = SpriteBankFile(FrameSets());
    const Bytes head = {0, static_cast<u8>(bank.size()), static_cast<u8>(bank.size() >> 8)};
    // Frames 0 and 1 for two ticks each, three times round, then frame 0 held.
    const std::vector<u32> loop = {0x00020000, 0x00020100, 0x40000003, 0x83000000};
    // Frames 2, 1, 0; an event value, an offset, the end mark.
    const std::vector<u32> mixed = {0x00010200, 0x00010100, 0x84000007, 0x85000010, 0x00030000, 0xC0000000};
    const Bytes records =
        Cat(Cat(SpriteRecordBytes(0, 0, 0, &loop), SpriteRecordBytes(1, 0x20, 1, nullptr)),
            Cat(SpriteRecordBytes(2, 0, 1, &mixed, 9), SpriteRecordBytes(-1, 0, 0, nullptr)));
    Bytes twoSlots = Cat(head, Cat(bank, records));
    twoSlots[0] = 4 | 8;
    out.Put("two-slots", twoSlots);
    Bytes byName = twoSlots;
    byName[0] = 0x3C | 0x40 | 0x80;
    out.Put("by-name-direct", byName);
    Bytes hidden = Cat(
        head, Cat(bank, Cat(SpriteRecordBytes(1, 0x10, 0, nullptr), SpriteRecordBytes(2, 0x30, 3, &loop))));
    hidden[0] = 4 | 32;
    out.Put("hidden-slots-0-3", hidden);
    Bytes noBank = {0x3C, 0, 0};
    out.Put("no-bank", Cat(noBank, records));
}
