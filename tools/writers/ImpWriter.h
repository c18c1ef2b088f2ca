// Builds "IMP\n" archive images from our own files, for the IMP decoder's
// tests and fuzz seeds. It does not try to compress well; it exists to put
// every feature of the format into a stream: literal and match blocks,
// matches through each distance table, recent-distance codes, default and
// coded length sets, several table groups, stored blocks, window sizes,
// delta regions, the 16- and 32-bit call filters, solid chains, and the
// header, entry and file checks.
#pragma once

#include "engine/Types.h"

#include <string>
#include <utility>
#include <vector>

struct SImpToken
{
    enum EKind : u8
    {
        kLiteral,
        kMatch,
        kDelta,
        kSwitch
    };
    EKind kind = kLiteral;
    u8 value = 0;         // literal byte, or the delta distance (0-7)
    u32 length = 0;       // match length
    u32 distance = 0;     // match distance
    i32 distSymbol = -1;  // force a distance symbol (0 and 1: the recent distances)
    bool use285 = false;  // code the length with symbol 285 (lengths 1-32)

    static SImpToken Literal(u8 b)
    {
        SImpToken t;
        t.value = b;
        return t;
    }
    static SImpToken Match(u32 len, u32 dist, i32 sym = -1)
    {
        SImpToken t;
        t.kind = kMatch;
        t.length = len;
        t.distance = dist;
        t.distSymbol = sym;
        return t;
    }
    static SImpToken Delta(u8 d)
    {
        SImpToken t;
        t.kind = kDelta;
        t.value = d;
        return t;
    }
    static SImpToken Switch()
    {
        SImpToken t;
        t.kind = kSwitch;
        return t;
    }
};

// One block of a chain as it is coded.
struct SImpBlock
{
    u8 type = 1;                  // 1, 3: Huffman-coded; 0, 2: stored
    u8 mode = 2;                  // number of distance tables (1-3)
    bool defaultLengths = false;  // table group count 0
    u8 row = 0;                   // window size (blocks after the first)
    u8 col = 0;
    bool last = false;
    std::vector<SImpToken> tokens;  // kSwitch tokens start the next table group
    std::vector<u8> stored;
    i64 lengthField = -1;  // unpacked length written (default: the real one)
    std::vector<u8> raw;   // when not empty: the block's bytes as they stand
};

struct SImpChainOptions
{
    u32 blockSize = 65536;  // bytes of decoded output per block
    u8 type = 1;            // block type of every block (0-3)
    std::vector<u8> types;  // per block, overriding type (cycled)
    u8 mode = 2;
    bool defaultLengths = false;
    u8 groups = 1;  // table groups per coded block (switches spread over its tokens)
    u8 row = 0;
    u8 col = 0;
    bool matches = true;
    bool use285 = false;                           // lengths 11-32 through symbol 285
    std::vector<std::pair<u32, u8>> deltaMarkers;  // (position in the chain's output, distance)
    std::vector<SImpBlock> manualBlocks;           // when not empty: these blocks, as given
};

struct SImpFileSpec
{
    std::string name = "file";
    std::vector<u8> data;
    u8 flags = 0;  // entry byte 11: 2 = 16-bit call filter, 4 = 32-bit call filter
    u16 method = 0;
    u32 chain = 0;        // files of one chain are solid, in this order
    u16 fieldLength = 0;  // length of the field after the local header
    u8 extraA = 0;        // sizes of the entry's unread fields
    u16 extraB = 0;
    u32 crcXor = 0;    // damage the stored CRC
    u16 checkXor = 0;  // damage the entry check
    i64 positionOverride = -1;
};

struct SImpArchiveSpec
{
    std::vector<SImpFileSpec> files;
    std::vector<SImpChainOptions> chains;  // by chain number (missing: defaults)
    std::vector<u32> directoryOrder;       // entry order by file index (default: file order)
    u32 junk = 0;                          // bytes before the signature
    u16 flags = 0;
    u16 headerCheckXor = 0;
    bool storedDirectory = false;
    u32 entriesPerDirectoryBlock = 0;  // 0: as many as fit in 8192 bytes
    bool defaultDirectoryLengths = false;
};

struct SImpImage
{
    std::vector<u8> bytes;
    std::vector<u8> expected;  // the files' data in directory order
    u32 base = 0;
    u32 directoryOffset = 0;       // archive offset
    std::vector<u32> chainStarts;  // image offsets
};

// The CRC-32 of the ZIP standard.
u32 ImpCrc32(const u8* data, size_t size);

// Encodes the 32- or 16-bit call filter's inverse: the decoder's filter
// turns the result back into data.
std::vector<u8> ImpEncodeCalls(const std::vector<u8>& data, u8 flags);

// One coded block: first tells whether it opens its chain; fillBefore is the
// number of bytes the decoder holds before it (after the window).
std::vector<u8> ImpEncodeBlock(const SImpBlock& block, bool first, u32 fillBefore);

SImpImage BuildImpImage(const SImpArchiveSpec& spec);

// An image holding one file with the default options: what a package entry
// of method 3 or 4 holds.
std::vector<u8> ImpPackFile(const std::vector<u8>& data, const std::string& name);
