// The record-by-name target's seeds: record files of every offset mode and
// a sprite bank, loaded every way the target offers.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/RecordFileWriter.h"

// Options: bits 0-1 mode, 2 create, 3 system heap, 4 method 2, 5 "levels.pak",
// 6 loose file, 7 absent name.
void RecordByNameSeeds(CSeedFolder& out)
{
    const std::vector<Bytes> records = {{1, 2, 3}, {}, {4, 5, 6, 7, 8, 9, 10, 11}, Bytes(40, 0x5A)};
    out.Put("mode0-stored", Cat({0 | 4}, CRecordFileWriter::Build(0, records)));
    out.Put("mode1-method2", Cat({1 | 4 | 16}, CRecordFileWriter::Build(1, records)));
    out.Put("mode2-named-system", Cat({2 | 8 | 32}, CRecordFileWriter::Build(2, records)));
    out.Put("mode2-loose", Cat({2 | 4 | 64}, CRecordFileWriter::Build(2, records)));
    out.Put("bank-method2", Cat({0 | 4 | 16}, SpriteBankFile(FrameSets())));
    out.Put("no-records", Cat({2 | 4}, CRecordFileWriter::Build(2, {})));
}
