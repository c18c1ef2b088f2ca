// Explosion templates: the records of "wybuchy.dat". A template gives the
// emitter its interval, spread and lifetime, and the pieces it drops their
// debris, trails and up to three sprites.
//
// Record layout (little-endian): u8 debris count, u8 trail interval, u8 trail
// length, u8 piece flags (bit 0, 1, 2: first, second, third sprite shown);
// u32 debris speed (24.8), u32 debris damping (x/256 a frame), u32 trail
// damping (low 16 bits used); u32 spread x, u32 spread y (pixels); u32 kept,
// not used; u16 emitter interval; u8 use-the-creator's-spread; one byte not
// read; u32 emitter lifetime (0: never ends by itself); then five sprite
// records: first sprite, debris, trail, second sprite, third sprite.
#pragma once

#include "engine/ByteStream.h"

class CRecordFile;

struct SExplosionTemplate
{
    static constexpr size_t kHeadSize = 36;  // where the sprite records start
    static constexpr u8 kFirstShown = 1;
    static constexpr u8 kSecondShown = 2;
    static constexpr u8 kThirdShown = 4;

    u8 debrisCount = 0;
    u8 trailInterval = 0;
    u8 trailLength = 0;
    u8 pieceFlags = 0;
    u32 debrisSpeed = 0;
    u32 debrisDamping = 0;
    u32 trailDamping = 0;
    u32 spreadX = 0, spreadY = 0;
    u32 keptWord = 0;  // byte 24: kept by the emitter, never read again
    u16 interval = 0;
    u8 useCreatorSpread = 0;
    u32 lifetime = 0;
    // Each sprite record exactly, from its first byte to its end.
    CByteCursor first, debris, trail, second, third;
};

// Reads a template from a cursor bounded by the record's end. False, with
// nothing promised about `out`, when the head or any of the five sprite
// records does not fit: such a template makes no explosion.
bool ReadExplosionTemplate(CByteCursor record, SExplosionTemplate* out);

// One sprite record (i16 id, u8 flags, u8 bank, the animation table unless
// flag bit 6) taken off the front of `c`, bounded to its own bytes; an
// overrun cursor when the record does not fit.
CByteCursor TakeSpriteRecord(CByteCursor& c);

// Record `index` of a loaded "wybuchy.dat", bounded by the record's size:
// from its start to the next record's start (in the file's data) or the
// file's end. An overrun, empty cursor for a missing file, an index past the
// count, or the "none" ids 0xFFFF and 0xBADA.
CByteCursor ExplosionTemplateRecord(const CRecordFile* file, u32 index);
