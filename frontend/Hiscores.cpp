#include "frontend/Hiscores.h"

#include "engine/ByteStream.h"
#include "engine/CEngine.h"
#include "engine/CPakFile.h"

namespace
{
const char* const kFileNames[kHiscoreFileCount] = {"hiscores0.dat", "hiscores1.dat", "hiscores2.dat"};

const char* const kDefaultNames[SHiscoreTable::kRows] = {"ZARNIX", "ORION", "VEGA",   "LYRA",  "RIGEL",
                                                         "ALTAIR", "DENEB", "SIRIUS", "CYGNI", "POLARIS"};

constexpr u32 kDefaultTopScore = 100000;
constexpr u32 kDefaultScoreStep = 10000;

void ClearEntry(HiscoreEntry* entry)
{
    *entry = HiscoreEntry();
}

// Best first; equal scores keep their order, so an insert can go below them.
void SortRows(SHiscoreTable* table)
{
    HiscoreEntry* rows = table->rows;
    for (u32 i = 1; i < SHiscoreTable::kRows; ++i)
    {
        const HiscoreEntry moving = rows[i];
        u32 j = i;
        for (; j > 0 && CompareHiscores(rows[j - 1], moving) > 0; --j)
            rows[j] = rows[j - 1];
        rows[j] = moving;
    }
}

// One record: the name is taken up to its first zero and at most its 12
// bytes, whatever follows; the terminator is ours.
void ReadEntry(CByteCursor& c, HiscoreEntry* entry)
{
    ClearEntry(entry);
    bool ended = false;
    for (u32 i = 0; i < HiscoreEntry::kNameBytes; ++i)
    {
        const u8 ch = ReadU8(c);
        ended = ended || ch == 0;
        if (!ended)
            entry->name[i] = static_cast<char>(ch);
    }
    entry->score = ReadU32(c);
}
}  // namespace

const char* HiscoreFileName(u32 index)
{
    return kFileNames[index < kHiscoreFileCount ? index : kHiscoreFileCount - 1];
}

int CompareHiscores(const HiscoreEntry& a, const HiscoreEntry& b)
{
    // Compared, not subtracted: a difference of scores 2^31 or more apart has
    // the wrong sign as an int.
    if (a.score > b.score)
        return -1;
    return a.score < b.score ? 1 : 0;
}

void SetHiscoreName(HiscoreEntry* entry, const char* name)
{
    bool ended = name == nullptr;
    for (u32 i = 0; i <= HiscoreEntry::kNameBytes; ++i)
    {
        ended = ended || i == HiscoreEntry::kNameBytes || name[i] == 0;
        entry->name[i] = ended ? 0 : name[i];
    }
}

void DefaultHiscores(SHiscoreTable* table)
{
    for (u32 i = 0; i < SHiscoreTable::kRows; ++i)
    {
        SetHiscoreName(&table->rows[i], kDefaultNames[i]);
        table->rows[i].score = kDefaultTopScore - i * kDefaultScoreStep;
    }
    ClearEntry(&table->dropped);
}

void EncodeHiscores(const SHiscoreTable& table, u8* image)
{
    for (u32 i = 0; i < SHiscoreTable::kRows; ++i)
    {
        u8* record = image + i * HiscoreEntry::kRecordBytes;
        const HiscoreEntry& row = table.rows[i];
        bool ended = false;
        for (u32 k = 0; k < HiscoreEntry::kNameBytes; ++k)
        {
            ended = ended || row.name[k] == 0;
            record[k] = ended ? 0 : static_cast<u8>(row.name[k]);
        }
        StoreU32(record + HiscoreEntry::kNameBytes, row.score);
    }
}

bool DecodeHiscores(const u8* image, u32 size, SHiscoreTable* table)
{
    if (!image || size != SHiscoreTable::kFileBytes)
    {
        DefaultHiscores(table);
        return false;
    }
    CByteCursor c(image, size);
    for (HiscoreEntry& row : table->rows)
        ReadEntry(c, &row);
    ClearEntry(&table->dropped);
    // The file is written best first, but one edited by hand need not be.
    SortRows(table);
    return true;
}

bool LoadHiscores(CEngine* engine, SHiscoreTable* table, u32 index)
{
    if (!engine || !engine->package)
    {
        DefaultHiscores(table);
        return false;
    }
    const char* name = HiscoreFileName(index);
    u8 image[SHiscoreTable::kFileBytes];
    u32 got = 0;
    // Any other size is a damaged file; the read is bounded by the image
    // anyway, and a file that shrank in between reads short.
    if (engine->package->FileSize(name) == SHiscoreTable::kFileBytes)
        got = engine->package->ReadFile(name, image, SHiscoreTable::kFileBytes);
    return DecodeHiscores(image, got, table);
}

int InsertHiscore(SHiscoreTable* table, u32 score)
{
    HiscoreEntry entry;
    SetHiscoreName(&entry, kHiscorePlaceholder);
    entry.score = score;
    // Below every equal score: a tie does not push an older entry down.
    u32 row = 0;
    while (row < SHiscoreTable::kRows && CompareHiscores(table->rows[row], entry) <= 0)
        ++row;
    if (row == SHiscoreTable::kRows)
    {
        table->dropped = entry;
        return kHiscoreNoRow;
    }
    table->dropped = table->rows[SHiscoreTable::kRows - 1];
    for (u32 i = SHiscoreTable::kRows - 1; i > row; --i)
        table->rows[i] = table->rows[i - 1];
    table->rows[row] = entry;
    return static_cast<int>(row);
}

bool SaveHiscores(CEngine* engine, const SHiscoreTable& table, u32 index)
{
    if (!engine || !engine->package)
        return false;
    u8 image[SHiscoreTable::kFileBytes];
    EncodeHiscores(table, image);
    // WriteFile writes a temporary file and renames it over the old one
    // through the engine's file commit, so the old table survives a failure.
    return engine->package->WriteFile(HiscoreFileName(index), image, SHiscoreTable::kFileBytes);
}
