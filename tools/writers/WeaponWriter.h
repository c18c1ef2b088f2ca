// Writer of the weapon file "tware_weaps.dat": u32 0, then fifteen blocks in
// kind order, each a u32 block size (counting the size field itself)
// followed by the kind's weapon record.
//
// A record: u32 bullet explosion id, u32 fire interval for levels 0..4, u32
// damage for levels 0..4, then the kind's tail. The tail is written in the
// kind's row order up to its sprite records (which a test adds through
// `extra` when it needs them): the speed row and the four drop chances where
// the kind has them, every other row filled with `fill`, fill + 1, ...
#pragma once

#include "engine/Types.h"

#include <array>
#include <vector>

struct SWeaponDesc
{
    u32 bulletExplosion = 0;
    std::array<u32, 5> fireInterval = {};
    std::array<u32, 5> damage = {};
    std::array<u32, 5> speed = {};   // kinds with a shot speed row
    std::array<u32, 4> chance = {};  // kinds that can be dropped as bonuses
    u32 fill = 0;                    // first value of the other rows
    std::vector<u8> extra;           // appended after the tail's rows
    bool rawTail = false;            // write only `extra` as the tail
};

// One record of the given kind (0..14).
std::vector<u8> WeaponRecordBytes(int kind, const SWeaponDesc& desc);
// The whole file from one description per kind 0..14 (missing ones are
// written as empty records).
std::vector<u8> WeaponFile(const std::vector<SWeaponDesc>& kinds);

// The file around records given as bytes: the u32 head (not read by the game),
// then one block a record, each a u32 size counting itself and the record.
std::vector<u8> WeaponFile(const std::vector<std::vector<u8>>& records, u32 head = 0);
