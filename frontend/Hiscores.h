// The hiscore tables: the ten best scores of each game length, each kept in a
// loose file of the data folder beside "game.cfg" ("hiscores0.dat" for three
// levels, "hiscores1.dat" for eight, "hiscores2.dat" for endless play) and
// read and written through the package's loose-file access, so the bytes on
// disk carry the loose-file key.
//
// A file is exactly 160 bytes: ten 16-byte records from the best down, each a
// 12-byte name (8-bit characters, zero-padded; a name of all 12 bytes has no
// terminator on disk) and the score as a little-endian u32. A file of any
// other size, a missing one or one that cannot be read whole gives the
// default table.
//
// Only the game's front end keeps scores: the results screen passes the
// player's score to InsertHiscore and the table of the current game length,
// the menu's hiscore control the table of its record.
#pragma once

#include "engine/Types.h"

struct HiscoreEntry
{
    static constexpr u32 kNameBytes = 12;  // on disk
    static constexpr u32 kRecordBytes = 16;

    // Always terminated in memory: one byte more than the disk holds.
    char name[kNameBytes + 1] = {};
    u32 score = 0;
};

struct SHiscoreTable
{
    static constexpr u32 kRows = 10;
    static constexpr u32 kFileBytes = kRows * HiscoreEntry::kRecordBytes;  // 160

    HiscoreEntry rows[kRows];
    // The entry an insert pushed out of the ten (or the new score itself when
    // it did not place); never saved.
    HiscoreEntry dropped;
};

// The name a new score's row carries until the player names it.
constexpr const char kHiscorePlaceholder[] = "~~~~~~~~";
// InsertHiscore's answer when the score did not reach the table.
constexpr int kHiscoreNoRow = -1;
constexpr u32 kHiscoreFileCount = 3;

// The file of table index: 0 and 1 name their own, any other the endless
// table's (the endless tier keeps growing past 2).
const char* HiscoreFileName(u32 index);

// Three-way order of two entries, best first: negative when a ranks above b
// (a higher score), positive when below, 0 on equal scores.
int CompareHiscores(const HiscoreEntry& a, const HiscoreEntry& b);

// Copies at most kNameBytes characters of name (null reads as empty) and
// clears the rest of the entry's name.
void SetHiscoreName(HiscoreEntry* entry, const char* name);

// The table a missing file stands for: ten names, scores 100000 down to 10000.
void DefaultHiscores(SHiscoreTable* table);

// Reads table index (HiscoreFileName) into *table, sorted best first, with an
// empty dropped slot. True when the file was taken; false when *table holds
// the defaults instead (no engine or package, a file of another size, or a
// short read).
bool LoadHiscores(CEngine* engine, SHiscoreTable* table, u32 index);

// Puts score into the ten below every equal score, with the placeholder name;
// the last entry moves to the dropped slot. Returns the new row (0..9), or
// kHiscoreNoRow when the score did not place (it is then the dropped entry and
// the ten are unchanged).
int InsertHiscore(SHiscoreTable* table, u32 score);

// Writes the ten rows to the file of table index. The old file is replaced
// only once the new one is complete, so a failed save keeps it; false then
// (or without an engine or package).
bool SaveHiscores(CEngine* engine, const SHiscoreTable& table, u32 index);

// The file image (kFileBytes, unscrambled) of the ten rows.
void EncodeHiscores(const SHiscoreTable& table, u8* image);
// The table of a file image of size bytes, sorted best first with every name
// terminated and an empty dropped slot; an image of another size gives the
// defaults and false.
bool DecodeHiscores(const u8* image, u32 size, SHiscoreTable* table);
