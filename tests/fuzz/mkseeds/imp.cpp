// The IMP target's seeds: a long text in several blocks, the one long input
// among them, so that the target's fuzzing starts at full length, and images
// of other shapes: call filters with delta markers, tables of the default
// lengths, junk before the signature and two chains, three distance tables
// with several table groups, one solid chain with a stored directory.
#include "tests/fuzz/mkseeds/SeedWriters.h"

#include "tools/writers/ImpWriter.h"

namespace
{
Bytes LongBlocks()
{
    SImpArchiveSpec spec;
    SImpFileSpec file;
    file.name = "long";
    file.data = LongText();
    spec.files.push_back(file);
    SImpChainOptions chain;
    chain.blockSize = 8192;  // several blocks, each with its tables
    spec.chains.push_back(chain);
    return BuildImpImage(spec).bytes;
}

void ShapeSeeds(CSeedFolder& out)
{
    const Bytes text = LongText();
    const Bytes head(text.begin(), text.begin() + 1500);
    const Bytes tail(text.begin() + 1500, text.begin() + 3000);
    auto file = [](const char* name, const Bytes& data, u8 flags, u32 chain)
    {
        SImpFileSpec f;
        f.name = name;
        f.data = data;
        f.flags = flags;
        f.chain = chain;
        return f;
    };
    // Code-like bytes: a call opcode (0xE8) every few bytes, before near and
    // far operands, for the call filters to turn back.
    Bytes code;
    for (u32 i = 0; i < 2000; ++i)
        code.push_back(static_cast<u8>(i % 9 == 0 ? 0xE8 : i % 9 == 4 && i % 4 == 0 ? 0xFF : (i * 31) >> 3));
    SImpArchiveSpec calls;
    calls.files = {file("calls", code, 4, 0), file("text", head, 0, 0)};
    SImpChainOptions blocks;
    blocks.blockSize = 512;
    // Markers that replace an empty region, start before their distance,
    // switch the filter off and on again, and cross block ends.
    blocks.deltaMarkers = {{0, 0}, {0, 4}, {2, 6}, {100, 3}, {700, 0}, {900, 5}, {1300, 1}, {2600, 7}};
    calls.chains = {blocks};
    out.Put("blocks_delta_calls32", BuildImpImage(calls).bytes);
    SImpArchiveSpec defaults;
    defaults.files = {file("a", head, 0, 0), file("b", tail, 0, 0)};
    SImpChainOptions plainTables;
    plainTables.defaultLengths = true;
    defaults.chains = {plainTables};
    defaults.defaultDirectoryLengths = true;
    out.Put("default_lengths", BuildImpImage(defaults).bytes);
    SImpArchiveSpec junk;
    junk.junk = 37;
    junk.files = {file("one", head, 0, 0), file("two", tail, 0, 1)};
    SImpChainOptions stored;
    stored.type = 0;
    junk.chains = {SImpChainOptions(), stored};
    out.Put("junk_two_chains", BuildImpImage(junk).bytes);
    SImpArchiveSpec groups;
    groups.files = {file("groups", Cat(head, tail), 0, 0)};
    SImpChainOptions three;
    three.mode = 3;
    three.groups = 3;
    three.use285 = true;
    three.row = 1;
    three.col = 2;
    three.blockSize = 1024;
    groups.chains = {three};
    out.Put("mode3_groups", BuildImpImage(groups).bytes);
    SImpArchiveSpec solid;
    solid.files = {file("first", code, 2, 0), file("second", tail, 2, 0)};
    solid.storedDirectory = true;
    out.Put("solid_calls16_stored_dir", BuildImpImage(solid).bytes);
}
}  // namespace

void ImpSeeds(CSeedFolder& out)
{
    out.Put("long-blocks", LongBlocks());
    ShapeSeeds(out);
}
