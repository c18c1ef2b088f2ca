// DIR/recordfile/: a mode byte (offset mode = byte % 4), then a record file
// in that mode. Records of odd and even byte sums, an empty one, no records.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/RecordFileWriter.h"

#include <string>

void RecordFileSeeds(CSeedFolder& out)
{
    const std::vector<Bytes> records = {{1, 2, 3}, {}, {4, 5, 6, 7, 9}, Bytes(12, 0x5A)};
    for (u8 mode = 0; mode < 3; ++mode)
    {
        const std::string name = "mode" + std::to_string(mode);
        out.Put(name.c_str(), Cat({mode}, CRecordFileWriter::Build(mode, records)));
    }
    out.Put("empty", Cat({2}, CRecordFileWriter::Build(2, {})));
    Bytes cut = CRecordFileWriter::Build(1, records);
    cut.resize(cut.size() - 5);
    out.Put("cut", Cat({1}, cut));
}
