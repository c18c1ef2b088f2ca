// Fuzz target for the hiscore files: a table loaded from a file of any bytes,
// a score put into it, the table saved and loaded again.
//
// Input: the table index (one byte), the score to insert (u32, low byte
// first), then the file as it lies on disk. A file of any size but 160 bytes
// must give the default table; a 160-byte file must give its ten records
// (names cut at their first zero or 12 bytes), best first, equal scores in
// file order. The insert must keep the order and put out only the eleventh;
// the saved table must load back unchanged. The rest of the input is also
// decoded straight from its buffer, which holds exactly its bytes.
#include "frontend/Hiscores.h"
#include "engine/ByteStream.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct SRecord
{
    std::string name;
    u32 score;
};

// The file's records read here on their own: unscrambled, the name up to its
// first zero within 12 bytes, the score low byte first; best first, stable.
std::vector<SRecord> Expected(const u8* file)
{
    std::vector<SRecord> records;
    for (u32 r = 0; r < 10; ++r)
    {
        const u8* p = file + r * 16;
        std::string name;
        for (u32 i = 0; i < 12 && (p[i] ^ 0xE3) != 0; ++i)
            name.push_back(static_cast<char>(p[i] ^ 0xE3));
        u32 score = 0;
        for (u32 i = 0; i < 4; ++i)
            score |= static_cast<u32>(p[12 + i] ^ 0xE3) << (8 * i);
        records.push_back({name, score});
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const SRecord& a, const SRecord& b) { return a.score > b.score; });
    return records;
}

bool SameEntry(const HiscoreEntry& a, const HiscoreEntry& b)
{
    return std::strcmp(a.name, b.name) == 0 && a.score == b.score;
}

bool SameRows(const SHiscoreTable& a, const SHiscoreTable& b)
{
    for (u32 i = 0; i < SHiscoreTable::kRows; ++i)
        if (!SameEntry(a.rows[i], b.rows[i]))
            return false;
    return true;
}

// Every name terminated within its 12 bytes, the rows best first.
void CheckShape(const SHiscoreTable& t)
{
    for (u32 i = 0; i < SHiscoreTable::kRows; ++i)
    {
        if (t.rows[i].name[HiscoreEntry::kNameBytes] != 0)
            std::abort();
        if (i > 0 && CompareHiscores(t.rows[i - 1], t.rows[i]) > 0)
            std::abort();
    }
}

void CheckLoad(CApplication& engine, u32 index, const u8* file, size_t size, SHiscoreTable* t)
{
    const bool taken = LoadHiscores(&engine, t, index);
    if (taken != (size == SHiscoreTable::kFileBytes))
        std::abort();
    if (!taken)
    {
        SHiscoreTable defaults;
        DefaultHiscores(&defaults);
        if (!SameRows(*t, defaults))
            std::abort();
        return;
    }
    const std::vector<SRecord> expected = Expected(file);
    for (u32 i = 0; i < SHiscoreTable::kRows; ++i)
        if (expected[i].name != t->rows[i].name || expected[i].score != t->rows[i].score)
            std::abort();
    if (t->dropped.score != 0 || t->dropped.name[0] != 0)
        std::abort();
    CheckShape(*t);
}

void CheckInsert(SHiscoreTable* t, u32 score)
{
    const SHiscoreTable before = *t;
    const int row = InsertHiscore(t, score);
    if (std::strcmp(t->dropped.name, row == kHiscoreNoRow ? kHiscorePlaceholder : before.rows[9].name) != 0)
        std::abort();
    if (row == kHiscoreNoRow)
    {
        if (score > before.rows[9].score || !SameRows(*t, before) || t->dropped.score != score)
            std::abort();
        return;
    }
    if (row < 0 || row >= static_cast<int>(SHiscoreTable::kRows) || t->rows[row].score != score ||
        std::strcmp(t->rows[row].name, kHiscorePlaceholder) != 0 || t->dropped.score != before.rows[9].score)
        std::abort();
    // Above the row nothing moved; below it every row moved down by one.
    for (int i = 0; i < static_cast<int>(SHiscoreTable::kRows); ++i)
        if (i != row && !SameEntry(t->rows[i], before.rows[i < row ? i : i - 1]))
            std::abort();
    CheckShape(*t);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size < 5)
        return 0;
    CApplication& engine = FuzzEngine();
    const u32 index = data[0];
    const u32 score = LoadU32(data + 1);
    const u8* file = data + 5;
    const size_t fileSize = size - 5;

    const char* name = HiscoreFileName(index);
    if (!FuzzWriteFile(name, file, fileSize))
        std::abort();
    SHiscoreTable table;
    CheckLoad(engine, index, file, fileSize, &table);
    CheckInsert(&table, score);

    if (!SaveHiscores(&engine, table, index))
        std::abort();
    SHiscoreTable again;
    if (!LoadHiscores(&engine, &again, index) || !SameRows(again, table) || again.dropped.score != 0)
        std::abort();

    // Straight from the input's own buffer: nothing read past its end.
    SHiscoreTable decoded;
    if (DecodeHiscores(file, static_cast<u32>(fileSize), &decoded) != (fileSize == SHiscoreTable::kFileBytes))
        std::abort();
    CheckShape(decoded);
    return 0;
}
