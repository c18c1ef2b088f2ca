// The hiscores target's seeds: hiscore files with the score to insert.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/HiscoreWriter.h"

#include <string>

namespace
{
// Hiscore files as our writer makes them, after the target's option bytes:
// the table index and the score to insert (low byte first).
Bytes HiscoreInput(CSeedFolder& out, u8 index, u32 score, const std::vector<SHiscoreRow>& rows)
{
    Bytes file;
    std::string error;
    if (!WriteHiscoreFile(rows, &file, &error))
        out.Fail(error);
    return CByteWriter().U8(index).U32(score).Bytes(file).Take();
}
}  // namespace

void HiscoresSeeds(CSeedFolder& out)
{
    std::vector<SHiscoreRow> ladder;
    for (u32 i = 0; i < 10; ++i)
        ladder.push_back({"PILOT" + std::to_string(i), 100000 - i * 10000});
    out.Put("ladder", HiscoreInput(out, 0, 55000, ladder));
    out.Put("endless-tier", HiscoreInput(out, 5, 10000, ladder));
    // Twelve-letter names, scores on both sides of 2^31, unsorted, ties.
    const std::vector<SHiscoreRow> edges = {
        {"ABCDEFGHIJKL", 0x504F4E4D},
        {"LOW", 0},
        {"TOP", 0x80000000u},
        {"MAX", 0x7FFFFFFFu},
        {"~~~~~~~~", 70000},
        {"FF", 0xFFFFFFFFu},
        {"TIE", 70000},
        {"", 1},
        {"a.b 9", 2},
        {"Z", 0},
    };
    out.Put("edges", HiscoreInput(out, 1, 0x80000000u, edges));
    Bytes cut = HiscoreInput(out, 2, 1, ladder);
    cut.pop_back();
    out.Put("short", cut);
    out.Put("absent", Bytes{2, 123, 0, 0, 0});
}
