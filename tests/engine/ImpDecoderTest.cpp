#include "engine/CEngine.h"
#include "engine/CImpDecoder.h"
#include "tools/writers/ImpWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

// Independent bitwise CRC-32 for the hand-assembled image.
u32 BitwiseCrc(const u8* p, size_t n)
{
    u32 c = 0xFFFFFFFFu;
    while (n--)
    {
        c ^= *p++;
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

struct Result
{
    i32 code;  // the negative status, or on success the bytes written
    std::vector<u8> out;
};

Result DecodeImage(const std::vector<u8>& image, size_t dstSize)
{
    auto decoder = std::make_unique<std::aligned_storage_t<sizeof(CImpDecoder), alignof(CImpDecoder)>>();
    CImpDecoder* d = ::new (decoder.get()) CImpDecoder();
    Result r;
    r.out.assign(dstSize + 16, 0xCD);  // the tail is a guard
    const i32 status =
        d->Decode(image.data(), r.out.data(), static_cast<u32>(image.size()), static_cast<u32>(dstSize));
    EXPECT_LE(status, kImpOk) << "success is 0, failures are negative";
    EXPECT_LE(d->Written(), dstSize);
    r.code = status < 0 ? status : static_cast<i32>(d->Written());
    d->~CImpDecoder();
    for (size_t i = dstSize; i < r.out.size(); ++i)
        EXPECT_EQ(r.out[i], 0xCD) << "written past the destination at " << i;
    r.out.resize(dstSize);
    return r;
}

Result DecodeImage(const SImpImage& img)
{
    return DecodeImage(img.bytes, img.expected.size());
}

std::vector<u8> Text(size_t n, u32 seed)
{
    static const char* kWords[] = {"zarnix ", "ship ",  "laser ", "wave ", "boss ",
                                   "bonus ",  "score ", "\n",     "a",     "e"};
    std::mt19937 rng(seed);
    std::vector<u8> v;
    while (v.size() < n)
    {
        const char* w = kWords[rng() % 10];
        v.insert(v.end(), w, w + std::strlen(w));
        if (rng() % 7 == 0)
            v.push_back(static_cast<u8>(rng()));
    }
    v.resize(n);
    return v;
}

SImpFileSpec File(std::vector<u8> data, const char* name = "file.bin", u32 chain = 0)
{
    SImpFileSpec f;
    f.name = name;
    f.data = std::move(data);
    f.chain = chain;
    return f;
}

// Eleven literal bytes of a local header whose field is empty.
std::vector<SImpToken> LocalHeaderTokens()
{
    std::vector<SImpToken> t;
    for (int i = 0; i < 11; ++i)
        t.push_back(SImpToken::Literal(i == 4 || i == 5 ? 0 : static_cast<u8>(0x40 + i)));
    return t;
}

}  // namespace

TEST(ImpCrc, CheckValue)
{
    const u8 digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    CImpCrc crc;
    EXPECT_EQ(crc.Of(digits, 9), 0xCBF43926u);
    EXPECT_EQ(ImpCrc32(digits, 9), 0xCBF43926u);
    EXPECT_EQ(BitwiseCrc(digits, 9), 0xCBF43926u);
}

// One file "xyxyx" in one default-length block, written bit by bit.
//
// Default lengths, output end 16 <= 8192: literal/length codes of 8 bits for
// 0-243 (codes 0-243), 9 bits from 488 (244-255 get 488-499, 257 gets 500),
// 10 bits from (488 + 16) * 2 = 1008 (261-265 get 1008-1012); distance table
// 0: four 4-bit codes 0-3 then 5-bit codes from 8; table 1: two 3-bit codes,
// then 4-bit codes from (0 + 2) * 2 = 4 (symbol 3 gets 5).
// Stream (codes most significant bit first, fields least significant first):
//   type 1 (1000) last 1 (1) L=16 P=15, 5 skipped bits, mode 2 (01), g=0
//   literal 0x00           00000000
//   length 10: sym 265     1111110100   distance 1: table 0 sym 2   0010
//   literal 'x' (120)      01111000     literal 'y' (121)           01111001
//   length 2: sym 257      111110100    distance 2: table 1 sym 3   0101
//   literal 'x'            01111000
// 117 bits, packed from bit 0 of each byte: 15 bytes.
TEST(ImpDecoder, HandAssembledImage)
{
    const u8 block[15] = {0x11, 0x02, 0x00, 0x1E, 0x00, 0x00, 0x08, 0x00,
                          0xFC, 0x42, 0x1E, 0x9E, 0x5F, 0xD4, 0x03};
    // Stored directory block: type 0, size 39, P = 6 + 39 = 45.
    const u8 dirHeader[6] = {0xE0, 0x04, 0x00, 0x5A, 0x00, 0x00};
    std::vector<u8> img(42, 0);
    std::memcpy(img.data(), "IMP\n", 4);
    img.insert(img.end(), block, block + 15);  // chain at 42
    img[4] = 57;                               // directory at 42 + 15
    img[8] = 1;                                // one entry
    const u8 magic[6] = {'I', 'M', 'P', 'D', 'E', 0};
    img.insert(img.end(), magic, magic + 6);
    img.insert(img.end(), dirHeader, dirHeader + 6);
    std::vector<u8> entry(39, 0);
    entry[4] = 42 - 6;  // chain offset less 6
    entry[16] = 5;      // size
    const u8 data[5] = {'x', 'y', 'x', 'y', 'x'};
    const u32 crc = BitwiseCrc(data, 5);
    for (int k = 0; k < 4; ++k)
        entry[20 + k] = static_cast<u8>(crc >> (8 * k));
    entry[26] = 1;  // name length
    entry[38] = 'a';
    const u32 check = BitwiseCrc(entry.data(), entry.size());
    entry[36] = static_cast<u8>(check);
    entry[37] = static_cast<u8>(check >> 8);
    img.insert(img.end(), entry.begin(), entry.end());
    const u32 hc = BitwiseCrc(img.data(), 42);
    img[40] = static_cast<u8>(hc);
    img[41] = static_cast<u8>(hc >> 8);
    ASSERT_EQ(img.size(), 108u);

    const Result r = DecodeImage(img, 5);
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(std::string(r.out.begin(), r.out.end()), "xyxyx");

    // The same block through the writer gives the same bytes.
    SImpBlock b;
    b.last = true;
    b.defaultLengths = true;
    b.tokens = {SImpToken::Literal(0),   SImpToken::Match(10, 1), SImpToken::Literal('x'),
                SImpToken::Literal('y'), SImpToken::Match(2, 2),  SImpToken::Literal('x')};
    EXPECT_EQ(ImpEncodeBlock(b, true, 0), std::vector<u8>(block, block + 15));
}

struct RoundTrip
{
    const char* name;
    std::function<SImpArchiveSpec()> make;
};

TEST(ImpDecoder, RoundTripsEveryFeature)
{
    auto one = [](std::vector<u8> data, SImpChainOptions o)
    {
        SImpArchiveSpec s;
        s.files.push_back(File(std::move(data)));
        s.chains.push_back(o);
        return s;
    };
    const std::vector<RoundTrip> cases = {
        {"literal block",
         [&]
         {
             SImpChainOptions o;
             o.matches = false;
             return one(Text(700, 1), o);
         }},
        {"matches, coded lengths", [&] { return one(Text(5000, 2), {}); }},
        {"default lengths, end under 8192",
         [&]
         {
             SImpChainOptions o;
             o.defaultLengths = true;
             return one(Text(6000, 3), o);
         }},
        {"default lengths, end over 8192",
         [&]
         {
             SImpChainOptions o;
             o.defaultLengths = true;
             o.blockSize = 12000;
             return one(Text(30000, 4), o);
         }},
        {"mode 1",
         [&]
         {
             SImpChainOptions o;
             o.mode = 1;
             return one(Text(9000, 5), o);
         }},
        {"mode 3",
         [&]
         {
             SImpChainOptions o;
             o.mode = 3;
             std::vector<u8> d = Text(30000, 6);
             for (size_t i = 20000; i + 3 < d.size(); i += 97)  // length-3 matches near and far
                 std::memcpy(&d[i], &d[i - 9000 - (i % 5000)], 3);
             return one(d, o);
         }},
        {"several groups",
         [&]
         {
             SImpChainOptions o;
             o.groups = 7;
             return one(Text(20000, 7), o);
         }},
        {"several blocks, row 0 window",
         [&]
         {
             SImpChainOptions o;
             o.blockSize = 30000;
             o.row = 0;
             o.col = 0;
             std::vector<u8> d = Text(150000, 8);
             std::memcpy(&d[100000], &d[20000], 5000);  // beyond the window: literals
             return one(d, o);
         }},
        {"several blocks, row 1 col 7",
         [&]
         {
             SImpChainOptions o;
             o.blockSize = 40000;
             o.row = 1;
             o.col = 7;
             return one(Text(200000, 9), o);
         }},
        {"several blocks, row 2 col 3",
         [&]
         {
             SImpChainOptions o;
             o.blockSize = 50000;
             o.row = 2;
             o.col = 3;
             std::vector<u8> d = Text(300000, 10);
             std::memcpy(&d[250000], &d[5000], 20000);  // 245000 back, within 262144
             return one(d, o);
         }},
        {"stored and coded block types",
         [&]
         {
             SImpChainOptions o;
             o.blockSize = 3000;
             o.types = {0, 1, 2, 3};
             return one(Text(20000, 11), o);
         }},
        {"long matches and symbol 286",
         [&]
         {
             std::vector<u8> d(70000, 0);
             const std::vector<u8> t = Text(3000, 12);
             d.insert(d.end(), t.begin(), t.end());
             return one(d, {});
         }},
        {"symbol 285",
         [&]
         {
             SImpChainOptions o;
             o.use285 = true;
             return one(Text(20000, 13), o);
         }},
        {"delta regions",
         [&]
         {
             SImpChainOptions o;
             o.blockSize = 4000;
             std::vector<u8> d(16000);
             for (size_t i = 0; i < d.size(); ++i)
                 d[i] = static_cast<u8>(i * 3 + (i / 7) * (i / 7));
             o.deltaMarkers = {{3, 1},    {500, 2},  {900, 0},  {1200, 4}, {4000, 7},
                               {6000, 1}, {6000, 3}, {8000, 1}, {12001, 5}};
             return one(d, o);
         }},
        {"more delta regions in one block than any fixed list would hold",
         [&]
         {
             SImpChainOptions o;
             o.blockSize = 8000;
             std::vector<u8> d(8000);
             for (size_t i = 0; i < d.size(); ++i)
                 d[i] = static_cast<u8>(i * 7 + i / 3);
             for (u32 at = 1; at < 7000; at += 3)
                 o.deltaMarkers.push_back({at, static_cast<u8>(at % 8)});
             return one(d, o);
         }},
        {"delta regions across stored blocks",
         [&]
         {
             SImpChainOptions o;
             o.blockSize = 2000;
             o.types = {1, 0, 3, 2, 1};
             std::vector<u8> d(10000);
             for (size_t i = 0; i < d.size(); ++i)
                 d[i] = static_cast<u8>(i * 5);
             o.deltaMarkers = {{0, 1}, {4500, 2}, {8000, 1}};
             return one(d, o);
         }},
        {"solid chain, second chain, reversed directory",
         [&]
         {
             SImpArchiveSpec s;
             s.files = {File(Text(3000, 14), "a"), File(Text(70000, 15), "b"), File(Text(10, 16), "c"),
                        File(Text(5000, 17), "d", 1)};
             s.files[1].fieldLength = 300;
             SImpChainOptions o;
             o.blockSize = 20000;
             s.chains = {o, {}};
             s.directoryOrder = {3, 2, 1, 0, 1};
             return s;
         }},
        {"empty file among others",
         [&]
         {
             SImpArchiveSpec s;
             s.files = {File(Text(100, 18), "a"), File({}, "empty"), File(Text(100, 19), "b")};
             return s;
         }},
        {"16-bit call filter",
         [&]
         {
             std::vector<u8> d = Text(40000, 20);
             for (size_t i = 0; i < d.size(); i += 61)
                 d[i] = 0xE8;
             d[16380] = 0xE8;         // operand split across staging chunks
             d[d.size() - 2] = 0xE8;  // operand incomplete at the end
             SImpArchiveSpec s = one(d, {});
             s.files[0].flags = 2;
             return s;
         }},
        {"32-bit call filter",
         [&]
         {
             std::vector<u8> d = Text(40000, 21);
             std::mt19937 rng(22);
             for (size_t i = 10; i + 5 < d.size(); i += 37)
             {
                 d[i] = 0xE8;
                 const i32 v = static_cast<i32>(rng() % 3 == 0 ? rng() : rng() % 80000 - 40000);
                 std::memcpy(&d[i + 1], &v, 4);
             }
             d[16378] = 0xE8;
             d.back() = 0xE8;  // the last byte
             SImpArchiveSpec s = one(d, {});
             s.files[0].flags = 4;
             return s;
         }},
        {"junk prefix",
         [&]
         {
             SImpArchiveSpec s = one(Text(2000, 23), {});
             s.junk = 1000;
             return s;
         }},
        {"stored directory, one entry per block",
         [&]
         {
             SImpArchiveSpec s;
             for (int i = 0; i < 5; ++i)
                 s.files.push_back(File(Text(200 + i, 24 + i), "f"));
             s.storedDirectory = true;
             s.entriesPerDirectoryBlock = 1;
             return s;
         }},
        {"coded directory, default lengths, long fields",
         [&]
         {
             SImpArchiveSpec s;
             for (int i = 0; i < 40; ++i)
             {
                 s.files.push_back(File(Text(50, 40 + i), "some/long/path/name.dat"));
                 s.files.back().extraA = 17;
                 s.files.back().extraB = 300;
             }
             s.defaultDirectoryLengths = true;
             return s;
         }},
    };
    for (const RoundTrip& c : cases)
    {
        const SImpImage img = BuildImpImage(c.make());
        const Result r = DecodeImage(img);
        EXPECT_EQ(r.code, static_cast<i32>(img.expected.size())) << c.name;
        EXPECT_TRUE(r.out == img.expected) << c.name;
    }
}

TEST(ImpDecoder, PackedFileOfAPackageEntry)
{
    const std::vector<u8> data = Text(100000, 51);
    const std::vector<u8> image = ImpPackFile(data, "level.dat");
    EXPECT_LT(image.size(), data.size());
    const Result r = DecodeImage(image, data.size());
    EXPECT_EQ(r.code, static_cast<i32>(data.size()));
    EXPECT_TRUE(r.out == data);
}

TEST(ImpDecoder, JunkPrefixDecodesTheSame)
{
    SImpArchiveSpec s;
    s.files.push_back(File(Text(3000, 50)));
    const SImpImage plain = BuildImpImage(s);
    std::vector<u8> junk(5000, 0x49);  // 'I' everywhere, never followed by "MP\n"
    junk.insert(junk.end(), plain.bytes.begin(), plain.bytes.end());
    const Result r = DecodeImage(junk, plain.expected.size());
    EXPECT_EQ(r.code, static_cast<i32>(plain.expected.size()));
    EXPECT_TRUE(r.out == plain.expected);
    // Beyond the first 32768 bytes the signature is not searched for.
    std::vector<u8> far(40000, 0);
    far.insert(far.end(), plain.bytes.begin(), plain.bytes.end());
    EXPECT_EQ(DecodeImage(far, plain.expected.size()).code, kImpNoSignature);
}

TEST(ImpDecoder, DamagedImagesGiveTheirCodes)
{
    SImpArchiveSpec s;
    s.files = {File(Text(1000, 60), "a"), File(Text(1000, 61), "b")};
    {
        SImpArchiveSpec d = s;
        d.headerCheckXor = 1;
        EXPECT_EQ(DecodeImage(BuildImpImage(d)).code, kImpBadStream);
    }
    {
        SImpArchiveSpec d = s;
        d.flags = 1 | 4;
        EXPECT_EQ(DecodeImage(BuildImpImage(d)).code, kImpFlag0);
        d.flags = 4;
        EXPECT_EQ(DecodeImage(BuildImpImage(d)).code, kImpFlag2);
        d.flags = 2;  // other bits are not refused
        EXPECT_EQ(DecodeImage(BuildImpImage(d)).code, 2000);
    }
    {
        SImpArchiveSpec d = s;
        d.files[1].checkXor = 0x8000;
        EXPECT_EQ(DecodeImage(BuildImpImage(d)).code, kImpBadDirectory);
    }
    {
        // A CRC mismatch is reported, and the files after it are still written.
        SImpArchiveSpec d = s;
        d.files[0].crcXor = 1;
        const SImpImage img = BuildImpImage(d);
        const Result r = DecodeImage(img);
        EXPECT_EQ(r.code, kImpBadCrc);
        EXPECT_TRUE(r.out == img.expected);
    }
    {
        SImpArchiveSpec d = s;
        d.files[1].method = 267;
        EXPECT_EQ(DecodeImage(BuildImpImage(d)).code, kImpUnsupportedMethod);
        d.files[1].method = 0xF000 | 266;  // only the low 12 bits count
        EXPECT_EQ(DecodeImage(BuildImpImage(d)).code, 2000);
    }
    {
        // A zero-size file must carry CRC 0.
        SImpArchiveSpec d;
        d.files = {File({}, "empty")};
        EXPECT_EQ(DecodeImage(BuildImpImage(d)).code, 0);
        d.files[0].crcXor = 5;
        EXPECT_EQ(DecodeImage(BuildImpImage(d)).code, kImpBadCrc);
    }
    {
        // Too small a destination: a short write, nothing past its end.
        const SImpImage img = BuildImpImage(s);
        EXPECT_EQ(DecodeImage(img.bytes, 1500).code, kImpDestinationFull);
    }
}

TEST(ImpDecoder, SignatureAndHeaderFailures)
{
    EXPECT_EQ(DecodeImage(std::vector<u8>{}, 0).code, kImpNoSignature);
    std::vector<u8> small = {'I', 'M', 'P', '\n', 1, 2, 3};
    EXPECT_EQ(DecodeImage(small, 0).code, kImpShortHeader);
    small.insert(small.begin(), 0);  // signature not at the start, under 42 bytes
    EXPECT_EQ(DecodeImage(small, 0).code, kImpNoSignature);
    EXPECT_EQ(DecodeImage(std::vector<u8>(100, 'I'), 0).code, kImpNoSignature);

    SImpArchiveSpec none;  // no entries: nothing to do
    EXPECT_EQ(DecodeImage(BuildImpImage(none)).code, 0);
}

TEST(ImpDecoder, RejectsBadDistances)
{
    auto image = [](std::vector<SImpToken> tail, u8 mode, std::vector<u8> data = {'h', 'e', 'l', 'l', 'o'})
    {
        SImpArchiveSpec s;
        s.files.push_back(File(std::move(data)));
        SImpChainOptions o;
        SImpBlock b;
        b.last = true;
        b.mode = mode;
        b.tokens = LocalHeaderTokens();
        b.tokens.insert(b.tokens.end(), tail.begin(), tail.end());
        o.manualBlocks = {b};
        s.chains = {o};
        return BuildImpImage(s);
    };
    using T = SImpToken;
    // The recent distances start at 0 in every block.
    EXPECT_EQ(DecodeImage(image({T::Literal('h'), T::Match(4, 0, 0)}, 2)).code, kImpBadDistance);
    EXPECT_EQ(DecodeImage(image({T::Literal('h'), T::Match(4, 0, 1)}, 2)).code, kImpBadDistance);
    // Further back than the 12 bytes decoded so far.
    EXPECT_EQ(DecodeImage(image({T::Literal('h'), T::Match(4, 13)}, 2)).code, kImpBadDistance);
    EXPECT_EQ(DecodeImage(image({T::Literal('h'), T::Match(2, 13)}, 2)).code, kImpBadDistance);
    EXPECT_EQ(DecodeImage(image({T::Literal('h'), T::Match(3, 13)}, 3)).code, kImpBadDistance);
    // Exactly as far back as the output's start is fine: at output position
    // 12 a distance of 12 copies the local header's first two bytes.
    const SImpImage ok = image({T::Literal('h'), T::Match(2, 12)}, 2, {'h', 0x40, 0x41});
    const Result r = DecodeImage(ok);
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.out == ok.expected);
    // A length-2 match in a block with one distance table has no table to use.
    EXPECT_EQ(
        DecodeImage(
            image({T::Literal('h'), T::Literal('e'), T::Literal('l'), T::Match(2, 1), T::Literal('o')}, 1))
            .code,
        kImpBadStream);
}

TEST(ImpDecoder, ChainEndingEarlyIsReported)
{
    SImpArchiveSpec s;
    s.files.push_back(File({'h', 'e', 'l', 'l', 'o'}));
    SImpChainOptions o;
    SImpBlock b;
    b.last = true;
    b.tokens = LocalHeaderTokens();
    b.tokens.push_back(SImpToken::Literal('h'));
    o.manualBlocks = {b};
    s.chains = {o};
    EXPECT_EQ(DecodeImage(BuildImpImage(s)).code, kImpShortFile);
}

TEST(ImpDecoder, TruncatedAndFlippedImagesStayInBounds)
{
    SImpArchiveSpec s;
    s.files = {File(Text(3000, 70), "a"), File(Text(500, 71), "b", 1)};
    s.files[1].flags = 4;
    SImpChainOptions o;
    o.blockSize = 1000;
    o.types = {1, 0, 3};
    o.deltaMarkers = {{50, 1}, {1500, 2}};
    s.chains = {o, {}};
    const SImpImage img = BuildImpImage(s);
    ASSERT_EQ(DecodeImage(img).code, 3500);
    for (size_t n = 0; n < img.bytes.size(); ++n)
    {
        const std::vector<u8> cut(img.bytes.begin(), img.bytes.begin() + n);
        EXPECT_LT(DecodeImage(cut, img.expected.size()).code, 0) << n;
    }
    std::mt19937 rng(12345);
    for (int i = 0; i < 3000; ++i)
    {
        std::vector<u8> bad = img.bytes;
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int f = 0; f < flips; ++f)
            bad[rng() % bad.size()] ^= static_cast<u8>(1u << (rng() % 8));
        const Result r = DecodeImage(bad, img.expected.size());
        EXPECT_LE(r.code, 3500);
    }
}

namespace
{

// One file whose chain is the given blocks; the file's data is what the
// decoder must give back.
SImpImage ManualImage(std::vector<u8> data, u8 flags, std::vector<SImpBlock> blocks)
{
    SImpArchiveSpec s;
    s.files.push_back(File(std::move(data)));
    s.files[0].flags = flags;
    SImpChainOptions o;
    o.manualBlocks = std::move(blocks);
    s.chains = {o};
    return BuildImpImage(s);
}

SImpBlock StoredBlock(std::vector<u8> body, bool last = true)
{
    static const u8 kLocal[11] = {1, 2, 3, 4, 0, 0, 7, 8, 9, 10, 11};
    SImpBlock b;
    b.type = 0;
    b.last = last;
    b.stored.assign(kLocal, kLocal + 11);
    b.stored.insert(b.stored.end(), body.begin(), body.end());
    return b;
}

}  // namespace

// Operands worked out by hand, file size Z = 16:
//   0xE8 at 0, o = 1:  x = 10 (0 <= x < Z)    -> 10 - 1 = 9
//   0xE8 at 5, o = 6:  x = -3 (-o <= x < 0)   -> Z - o - x - 1 = 16 - 6 + 3 - 1 = 12
//   0xE8 at 10, o = 11: x = 100 (x >= Z)       -> unchanged
//   0xE8 at 15: the last byte, no operand      -> unchanged
TEST(ImpDecoder, CallFilterOperandsByHand)
{
    const SImpImage img32 = ManualImage(
        {0xE8, 9, 0, 0, 0, 0xE8, 12, 0, 0, 0, 0xE8, 100, 0, 0, 0, 0xE8}, 4,
        {StoredBlock({0xE8, 10, 0, 0, 0, 0xE8, 0xFD, 0xFF, 0xFF, 0xFF, 0xE8, 100, 0, 0, 0, 0xE8})});
    Result r = DecodeImage(img32);
    EXPECT_EQ(r.code, 16);
    EXPECT_TRUE(r.out == img32.expected);

    // 16-bit, Z = 8: at 0, o = 1: 5 -> 4; at 4, o = 5: 2 -> 2 - 5 = 0xFFFD;
    // at 7 (the last byte) unchanged. The byte 0x90 between is not examined.
    const SImpImage img16 = ManualImage({0xE8, 4, 0, 0x90, 0xE8, 0xFD, 0xFF, 0xE8}, 2,
                                        {StoredBlock({0xE8, 5, 0, 0x90, 0xE8, 2, 0, 0xE8})});
    r = DecodeImage(img16);
    EXPECT_EQ(r.code, 8);
    EXPECT_TRUE(r.out == img16.expected);
}

// Delta regions worked out by hand. Block 1 decodes the local header
// (byte 10 is 0x4A), then: marker d=1, literals 1 1 1 at 11-13; marker d=0,
// literal 7 at 14; marker d=2, literals 1 1 at 15-16. Filtered:
//   11: 1 + 0x4A = 0x4B, 12: 0x4C, 13: 0x4D, 14: 7 (d = 0 filters nothing),
//   15: 1 + [13] = 0x4E, 16: 1 + [14] = 8.
// Block 2 copies 3 bytes from distance 6 (positions 11-13): matches see the
// unfiltered bytes 1 1 1.
TEST(ImpDecoder, DeltaRegionsByHand)
{
    using T = SImpToken;
    SImpBlock b1;
    b1.tokens = LocalHeaderTokens();
    const std::vector<T> tail = {T::Delta(1),   T::Literal(1), T::Literal(1), T::Literal(1), T::Delta(0),
                                 T::Literal(7), T::Delta(2),   T::Literal(1), T::Literal(1)};
    b1.tokens.insert(b1.tokens.end(), tail.begin(), tail.end());
    SImpBlock b2;
    b2.last = true;
    b2.tokens = {T::Match(3, 6)};
    const SImpImage img = ManualImage({0x4B, 0x4C, 0x4D, 7, 0x4E, 8, 1, 1, 1}, 0, {b1, b2});
    const Result r = DecodeImage(img);
    EXPECT_EQ(r.code, 9);
    EXPECT_TRUE(r.out == img.expected);
}

namespace
{
// One hand-made block (its header says 11 + file size output bytes: the
// 11-byte local header and the file) as the only block of a one-file image.
void ExpectHandBlockDecodes(const std::vector<u8>& raw, const std::vector<u8>& file)
{
    SImpBlock b;
    b.raw = raw;
    b.lengthField = static_cast<i64>(11 + file.size());
    SImpArchiveSpec s;
    s.files.push_back(File(file));
    SImpChainOptions o;
    o.manualBlocks = {b};
    s.chains = {o};
    const SImpImage img = BuildImpImage(s);
    const Result r = DecodeImage(img);
    EXPECT_EQ(r.code, static_cast<i32>(file.size()));
    EXPECT_TRUE(r.out == img.expected);
}
}  // namespace

// A block with coded lengths, written bit by bit. Mode 1, one group of 344
// lengths: symbols 0 and 1 get length 1, everything else 0.
// Pre-code lengths: symbol 0: 3, 1: 3, 17: 2, 18: 1, the rest 0, sent as the
// 5-bit values 4 4 | 0 0 0 0 (a zero run 1 + 2 + 4 + 8 = 15 for 2-16) | 3 2 |
// 1 (a zero run 2 for 19-20). Canonical pre-code: 18 = 0, 17 = 10, 0 = 110,
// 1 = 111.
// Length symbols: 1 (0 + 1 = 1 at [0]), 0 (last + 0 = 1 at [1]), then zero
// runs 17 (1), 18 (4), 18 (8), 18 (16), 18 (32), 18 (64), 18 (128) = 253 and
// 18 (256, cut at the table's end to 89): 342 zeros.
// Literal codes: 0 = 0, 1 = 1. Output: 11 header zeros, then 0 1 1 0.
// Header: type 1, last, L = 15, P = 17; 133 bits in all.
TEST(ImpDecoder, CodedLengthsByHand)
{
    ExpectHandBlockDecodes({0xF1, 0x01, 0x00, 0x22, 0x00, 0x00, 0x14, 0x10, 0x02, 0x00, 0x00, 0x43, 0x84,
                            0x2F, 0x00, 0x00, 0x0C},
                           {0, 1, 1, 0});
}

// "last" is the most recent length produced, and a zero run produces
// lengths of 0: a length symbol after a zero run counts from 0. Mode 1, one
// group; lengths [0] = 1, [2] = 1, everything else 0.
// Pre-code lengths: symbol 1: 2, 17: 2, 18: 1, the rest 0, sent as the 5-bit
// values 0 (a zero run of 1 for symbol 0) | 3 | 0 0 0 0 (15 for 2-16) | 3 2 |
// 1 (2 for 19-20). Canonical pre-code: 18 = 0, 1 = 10, 17 = 11.
// Length symbols: 1 (0 + 1 = 1 at [0]), 17 (one zero at [1]), 1 (0 + 1 = 1
// at [2]; counting from the 1 before the zeros would give 2), then zero runs
// 17 (1), 18 (4) ... 18 (128) = 253 and 18 (256, cut to 88): 341 zeros.
// Literal codes: 0 = 0, 2 = 1. Output: 11 header zeros, then 0 2 2 0.
// Header: type 1, last, L = 15, P = 17; 133 bits in all.
TEST(ImpDecoder, LengthAfterZeroRunCountsFromZero)
{
    ExpectHandBlockDecodes({0xF1, 0x01, 0x00, 0x22, 0x00, 0x00, 0x14, 0x80, 0x01, 0x00, 0x00, 0x43, 0x84,
                            0x6E, 0x00, 0x00, 0x0C},
                           {0, 2, 2, 0});
}

// A block with coded lengths whose matches carry extra bits on both the
// length and the distance, written bit by bit. Mode 1, one group of 344.
//
// Tokens (output positions in brackets):
//   literal 0 [0]; match length 10, distance 1 [1-10]: the local header, 11 zeros
//   literals 'a' 'b' 'c' [11-13]
//   match length 27, distance 14 [14-40]: copies [0-26] one byte at a time
//   literal 'a' [41] (the copy would go on with 'c': a wrong length shows)
// so L = 42 and the file is "abc", 11 zeros, "abc", 11 zeros, "aba".
// Length 27 is symbol 271 (the second of 270-273: bases 21, 25, 29, 33 with
// 2 extra bits), extra 27 - 25 = 2. Distance 14 is symbol 9 (j = 3, k = 1:
// base 2^3 + 2^2 + 1 = 13, 2 extra bits), extra 14 - 13 = 1.
//
// Literal/length lengths: 0: 2, 97-99: 3, 265: 3, 271: 2, the rest 0
// (2/4 + 4/8 = 1). Canonical: two 2-bit codes from 0, four 3-bit codes from
// (0 + 2) * 2 = 4: 0 = 00, 271 = 01, 'a' = 100, 'b' = 101, 'c' = 110,
// 265 = 111. Distance table 0: symbols 2 and 9 of length 1: 2 = 0, 9 = 1.
//
// The 344 lengths as pre-code symbols (first row: the base is always "last";
// along a zero run 17 adds k0 and 18 adds 2 x k0, k0 = 1, 2, 4, ...):
//   [0] = 2: 2 | [1-96] 96 zeros: 18 17 17 17 17 18 (2+2+4+8+16+64)
//   [97] = 3: 3 | [98-99] a copy run of 2 x last: 20
//   [100-264] 165 zeros: 17 18 18 17 17 18 17 (1+4+8+8+16+64+64)
//   [265] = 3: 3 | [266-270] 5 zeros: 17 18 (1+4) | [271] = 2: 2
//   [272-289] 18 zeros: 18 18 17 17 (2+4+4+8) | [290] = 1: 1
//   [291-296] 6 zeros: 18 18 (2+4) | [297] = 1: 1
//   [298-343] 46 zeros: 18 18 18 18 17 (2+4+8+16+16)
// 33 symbols: 18 fourteen times, 17 twelve, 1 2 3 twice each, 20 once.
// Pre-code lengths: 18: 1, 17: 2, 1 2 3 20: 4; canonical 18 = 0, 17 = 10,
// 1 = 1100, 2 = 1101, 3 = 1110, 20 = 1111. Sent as the 5-bit values
// 0 (one zero for symbol 0) | 5 5 5 | 0 1 1 (13 zeros for 4-16: 1+4+8) |
// 3 2 | 0 (one zero for 19) | 5.
//
// Stream (codes first bit first, numbers least significant bit first):
//   type 1, last 1, L = 42, P = 26, 5 skipped bits    50 bits
//   mode 1, g = 1; eleven 5-bit pre-code values      8 + 55 bits
//   33 pre-code codes                                66 bits
//   00 | 111 0 | 100 101 110 | 01, extra 2 as 0 1 | 1, extra 1 as 1 0 | 100
//                                                    25 bits
// 204 bits, packed from bit 0 of each byte: 26 bytes.
TEST(ImpDecoder, CodedLengthsWithExtraBitsByHand)
{
    const std::vector<u8> file = {'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0,   'a', 'b',
                                  'c', 0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'a'};
    ExpectHandBlockDecodes({0x51, 0x05, 0x00, 0x34, 0x00, 0x00, 0x14, 0x80, 0x52, 0x0A, 0x08, 0x61, 0x08,
                            0x50, 0x56, 0x95, 0xFB, 0x28, 0x5D, 0x96, 0x1A, 0x06, 0xE2, 0xD2, 0xE9, 0x02},
                           file);
}

// The decoder lives on the engine heap for one extraction; its history
// buffer comes from the counted system heap and is gone after Decode.
TEST(ImpDecoder, EngineHeapObject)
{
    CEngine engine;
    new CHeap(&engine);
    u32 freeBefore = 0, largest = 0, blocks = 0;
    engine.heap->GetStats(&freeBefore, &largest, &blocks);
    SImpArchiveSpec s;
    s.files.push_back(File(Text(20000, 90)));
    const SImpImage img = BuildImpImage(s);
    std::vector<u8> out(img.expected.size());
    const u64 systemBefore = g_heapCounters.systemBytes;
    CImpDecoder* d = new (&engine) CImpDecoder();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Decode(img.bytes.data(), out.data(), static_cast<u32>(img.bytes.size()),
                        static_cast<u32>(out.size())),
              kImpOk);
    EXPECT_EQ(d->Written(), out.size());
    EXPECT_EQ(g_heapCounters.systemBytes, systemBefore);
    delete d;
    EXPECT_TRUE(out == img.expected);
    u32 freeAfter = 0;
    engine.heap->GetStats(&freeAfter, &largest, &blocks);
    EXPECT_EQ(freeAfter, freeBefore);
}

// The default distance lengths switch when the block's output end passes
// 8192. Each block: literal 0, then one match of distance 1 filling the
// rest (symbol 286: code 2026 + 20 = 2046 in 11 bits, 15 extra bits =
// length - 259), distance symbol 2 coded 00010 (22 codes of 5 bits from 0)
// when L = 8193, 0010 (4 codes of 4 bits from 0) when L = 8192.
TEST(ImpDecoder, DefaultDistanceLengthsSwitchAbove8192)
{
    struct Case
    {
        u32 length;
        std::vector<u8> raw;
    };
    const Case cases[] = {
        {8193, {0x31, 0x00, 0x04, 0x1A, 0x00, 0x00, 0x08, 0x00, 0xFC, 0xAF, 0xDF, 0x83, 0x00}},
        {8192, {0x11, 0x00, 0x04, 0x18, 0x00, 0x00, 0x08, 0x00, 0xFC, 0x8F, 0xDF, 0x43}},
    };
    for (const Case& c : cases)
    {
        SImpBlock b;
        b.raw = c.raw;
        b.lengthField = c.length;
        SImpArchiveSpec s;
        s.files.push_back(File(std::vector<u8>(c.length - 11, 0)));
        SImpChainOptions o;
        o.manualBlocks = {b};
        s.chains = {o};
        const SImpImage img = BuildImpImage(s);
        const Result r = DecodeImage(img);
        EXPECT_EQ(r.code, static_cast<i32>(c.length - 11)) << c.length;
        EXPECT_TRUE(r.out == img.expected) << c.length;
    }
}

TEST(ImpDecoder, BadBlockFieldsAreRefused)
{
    using T = SImpToken;
    auto literals = []
    {
        std::vector<T> t = LocalHeaderTokens();
        t.push_back(T::Literal('z'));
        return t;
    };
    auto run = [&](std::vector<SImpBlock> blocks)
    {
        SImpArchiveSpec s;
        s.files.push_back(File({'z'}));
        SImpChainOptions o;
        o.manualBlocks = std::move(blocks);
        s.chains = {o};
        return DecodeImage(BuildImpImage(s)).code;
    };
    SImpBlock good;
    good.last = true;
    good.tokens = literals();
    ASSERT_EQ(run({good}), 1);

    SImpBlock b = good;
    b.mode = 0;  // table mode 0
    EXPECT_EQ(run({b}), kImpBadStream);
    b = good;
    b.mode = 3;  // mode 3 has no default third distance table
    b.defaultLengths = true;
    EXPECT_EQ(run({b}), kImpBadStream);
    b = good;
    b.type = 4;  // block types above 3
    b.stored = {0};
    EXPECT_EQ(run({b}), kImpBadStream);
    // Window row 3 in a later block.
    SImpBlock first = good;
    first.last = false;
    first.tokens = LocalHeaderTokens();
    SImpBlock second;
    second.last = true;
    second.row = 3;
    second.tokens = {T::Literal('z')};
    EXPECT_EQ(run({first, second}), kImpBadStream);
    second.row = 2;
    second.col = 7;
    EXPECT_EQ(run({first, second}), 1);
    // Pre-code value 18: type 1, last, L = 12, P = 8, 5 skipped bits,
    // mode 2, g = 1, then the 5-bit value 18.
    b = SImpBlock();
    b.raw = {0x91, 0x01, 0x00, 0x10, 0x00, 0x00, 0x18, 0x48};
    b.lengthField = 12;
    EXPECT_EQ(run({b}), kImpBadStream);
}

TEST(ImpDecoder, BadDirectoryBlocksAreRefused)
{
    SImpArchiveSpec s;
    s.files.push_back(File(Text(100, 80)));
    s.storedDirectory = true;
    const SImpImage img = BuildImpImage(s);
    ASSERT_EQ(DecodeImage(img).code, 100);
    const size_t dir = img.base + img.directoryOffset;
    std::vector<u8> bad = img.bytes;
    bad[dir + 3] = 'X';  // "IMPDE" damaged
    EXPECT_EQ(DecodeImage(bad, 100).code, kImpBadDirectory);
    bad = img.bytes;
    bad[dir + 6] |= 2;  // block type 2
    EXPECT_EQ(DecodeImage(bad, 100).code, kImpBadDirectory);
    bad = img.bytes;
    bad[dir + 6] |= 0x10;  // bit 4 of the type is not looked at
    EXPECT_EQ(DecodeImage(bad, 100).code, 100);
    bad = img.bytes;
    bad[8] = 2;  // two entries listed, one present
    bad[40] = bad[41] = 0;
    const u32 check = ImpCrc32(bad.data(), 42);
    bad[40] = static_cast<u8>(check);
    bad[41] = static_cast<u8>(check >> 8);
    EXPECT_EQ(DecodeImage(bad, 100).code, kImpBadDirectory);
}

// Archives drawn at random (fixed seeds) mixing every option at once: modes,
// groups, block types, windows, delta markers, filters, solid chains,
// directory order and layout.
TEST(ImpDecoder, RandomArchivesRoundTrip)
{
    for (u32 seed = 1; seed <= 40; ++seed)
    {
        std::mt19937 rng(seed);
        auto pick = [&](u32 n) { return static_cast<u32>(rng() % n); };
        SImpArchiveSpec s;
        const u32 chains = 1 + pick(3);
        const u32 files = 1 + pick(5);
        for (u32 i = 0; i < files; ++i)
        {
            std::vector<u8> d = Text(pick(4) == 0 ? pick(20) : pick(60000), seed * 100 + i);
            if (pick(3) == 0)
                for (size_t k = pick(50); k < d.size(); k += 1 + pick(40))
                    d[k] = 0xE8;
            SImpFileSpec f = File(std::move(d), "f", pick(chains));
            f.flags = static_cast<u8>(pick(3) * 2);
            f.fieldLength = static_cast<u16>(pick(2) ? pick(400) : 0);
            s.files.push_back(std::move(f));
        }
        for (u32 c = 0; c < chains; ++c)
        {
            SImpChainOptions o;
            o.blockSize = 500 + pick(40000);
            o.mode = static_cast<u8>(1 + pick(3));
            o.groups = static_cast<u8>(1 + pick(5));
            o.defaultLengths = o.mode != 3 && pick(4) == 0;
            o.use285 = pick(4) == 0;
            o.row = static_cast<u8>(pick(3));
            o.col = static_cast<u8>(pick(8));
            for (u32 k = 0, n = pick(4); k < n; ++k)
                o.types.push_back(static_cast<u8>(pick(4)));
            for (u32 k = 0, n = pick(8); k < n; ++k)
                o.deltaMarkers.push_back({pick(150000), static_cast<u8>(pick(8))});
            s.chains.push_back(o);
        }
        for (u32 k = 0, n = pick(3) == 0 ? 1 + pick(8) : 0; k < n; ++k)
            s.directoryOrder.push_back(pick(files));
        s.storedDirectory = pick(3) == 0;
        s.entriesPerDirectoryBlock = pick(3);
        s.junk = pick(3) == 0 ? pick(3000) : 0;
        const SImpImage img = BuildImpImage(s);
        const Result r = DecodeImage(img);
        EXPECT_EQ(r.code, static_cast<i32>(img.expected.size())) << "seed " << seed;
        EXPECT_TRUE(r.out == img.expected) << "seed " << seed;
    }
}
