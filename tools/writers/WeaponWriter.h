// Writer of the weapon file "tware_weaps.dat": u32 0, then fifteen blocks in
// kind order, each a u32 block size (counting the size field itself)
// followed by the kind's weapon record.
//
// A record: u32 bullet explosion id, u32 fire interval for levels 0..4, u32
// damage for levels 0..4, then the kind's tail in its row order: the speed
// row and the four drop chances where the kind has them; every other row
// from `rows` in order (u32 rows as five u32, half-word rows as five u16 with
// or without 2 bytes of padding, the beam-argument byte of kind 12 as the
// row's first value with 3 bytes of padding), or, past the rows given, filled
// with `fill`, fill + 1, ...; then the shot (or beam) sprite records and, for
// kinds 3, 8, 10 and 11, the particle sprite records, as given (none when the
// lists are empty); then `extra`.
#pragma once

#include "engine/Types.h"

#include <array>
#include <vector>

struct SWeaponDesc
{
    u32 bulletExplosion = 0;
    std::array<u32, 5> fireInterval = {};
    std::array<u32, 5> damage = {};
    std::array<u32, 5> speed = {};           // kinds with a shot speed row
    std::array<u32, 4> chance = {};          // kinds that can be dropped as bonuses
    u32 fill = 0;                            // first value of the other rows not in `rows`
    std::vector<std::array<u32, 5>> rows;    // the other rows, in the kind's order
    std::vector<std::vector<u8>> sprites;    // shot or beam sprite records, one a level
    std::vector<std::vector<u8>> particles;  // particle sprite records (kinds 3, 8, 10, 11)
    std::vector<u8> extra;                   // appended after the tail's rows
    bool rawTail = false;                    // write only `extra` as the tail
};

// One record of the given kind (0..14).
std::vector<u8> WeaponRecordBytes(int kind, const SWeaponDesc& desc);
// The whole file from one description per kind 0..14 (missing ones are
// written as empty records).
std::vector<u8> WeaponFile(const std::vector<SWeaponDesc>& kinds);

// The file around records given as bytes: the u32 head (not read by the game),
// then one block a record, each a u32 size counting itself and the record.
std::vector<u8> WeaponFile(const std::vector<std::vector<u8>>& records, u32 head = 0);
