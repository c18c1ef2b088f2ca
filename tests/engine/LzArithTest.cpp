#include "engine/ByteStream.h"
#include "engine/CLzArithDecoder.h"
#include "engine/RandomStream.h"
#include "tools/writers/LzArithEncoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<u8> DecodeAll(const std::vector<u8>& stream, u32 size, bool* ok)
{
    std::vector<u8> out(size);
    auto decoder = std::make_unique<CLzArithDecoder>();
    *ok = decoder->Decode(stream.data(), static_cast<u32>(stream.size()), out.data(), size);
    return out;
}

// Text with repeats far apart and near, from a fixed seed.
std::vector<u8> Text(size_t size, u32 seed)
{
    static const char* const kWords[] = {"ship ", "laser ", "boss ", "wave ",
                                         "  ",    "bonus ", "\n",    "zarnix "};
    RandomStream rs;
    rs.Seed(seed, 7);
    std::vector<u8> out;
    while (out.size() < size)
    {
        const u32 v = rs.Next();
        if ((v & 3) == 0)
        {
            out.push_back(static_cast<u8>(v >> 8));
            continue;
        }
        for (const char* p = kWords[(v >> 4) & 7]; *p && out.size() < size; ++p)
            out.push_back(static_cast<u8>(*p));
    }
    return out;
}

std::vector<u8> Noise(size_t size, u32 seed)
{
    RandomStream rs;
    rs.Seed(seed, 3);
    std::vector<u8> out(size);
    for (u8& b : out)
        b = static_cast<u8>(rs.Next() >> 24);
    return out;
}
}  // namespace

// One literal 0x00 (symbol 1). Initial model: every frequency 1, cum[s] =
// 314 - s, total 314. Encoding: high = 131072 * 314 / 314 = 131072,
// low = 131072 * 313 / 314 = 130654. The gap 418 doubles while low >= Q2
// (418, 836, ... 53504: eight times), each time a 1 bit; at gap 107008 low =
// 24064 and the loop stops. The end adds 0 then one 1 (low < Q1).
// Bits 11111111 01 -> bytes FF 40. Decoding: value = 17 bits
// 1111111101000000 0 = 130688; x = ((130688 + 1) * 314 - 1) / 131072 = 313;
// the first symbol with cum <= 313 is 1, character 0.
TEST(LzArith, HandWorkedSingleZeroByte)
{
    const std::vector<u8> expected = {1, 0, 0, 0, 0xFF, 0x40};
    EXPECT_EQ(LzArithEncode(std::vector<u8>{0x00}), expected);
    bool ok = false;
    EXPECT_EQ(DecodeAll(expected, 1, &ok), std::vector<u8>{0x00});
    EXPECT_TRUE(ok);
}

// One literal 0xFF (symbol 256): cum[255] = 59, cum[256] = 58.
// high = 131072 * 59 / 314 = 24628, low = 131072 * 58 / 314 = 24210.
// Renormalising: 0 (48420, 49256), 0 (96840, 98512), 1 (62608, 65952 after
// -Q2 and doubling), then four middle steps (59680/66368, 53824/67200,
// 42112/68864, 18688/72192) leave 4 pending bits. The end: one more pending,
// then 0 and five 1 bits. Bits 001 0 11111 -> 2F 80.
// Decoding: value = 0b00101111100000000 = 24320; x = (24321 * 314 - 1) /
// 131072 = 58; the first symbol with cum <= 58 is 256, character 255.
TEST(LzArith, HandWorkedSingleFFByte)
{
    const std::vector<u8> expected = {1, 0, 0, 0, 0x2F, 0x80};
    EXPECT_EQ(LzArithEncode(std::vector<u8>{0xFF}), expected);
    bool ok = false;
    EXPECT_EQ(DecodeAll(expected, 1, &ok), std::vector<u8>{0xFF});
    EXPECT_TRUE(ok);
}

// The position model's total: sum of 10000 / (i + 200) for i = 1..4096.
TEST(LzArith, PositionModelIsStatic)
{
    auto model = std::make_unique<CLzArithDecoder::CModel>();
    model->Start();
    u32 sum = 0;
    for (u32 i = 1; i <= 4096; ++i)
        sum += 10000 / (i + 200);
    EXPECT_EQ(model->posCum[0], sum);
    EXPECT_EQ(model->posCum[4095], 2u);  // 10000 / 4296
    EXPECT_EQ(model->posCum[4096], 0u);
    EXPECT_EQ(model->symCum[0], 314u);
    EXPECT_EQ(model->charToSym[0], 1);
    EXPECT_EQ(model->symToChar[314], 313);
}

// A repeated symbol climbs past its equals: the swap keeps the frequencies
// sorted (higher first) and both maps consistent.
TEST(LzArith, ModelUpdateSwapsToTheFirstEqualSymbol)
{
    auto model = std::make_unique<CLzArithDecoder::CModel>();
    model->Start();
    model->Update(66);  // 'A' is symbol 66; all frequencies equal -> swap with 1
    EXPECT_EQ(model->symToChar[1], 'A');
    EXPECT_EQ(model->charToSym[0x41], 1);
    EXPECT_EQ(model->symToChar[66], 0);
    EXPECT_EQ(model->charToSym[0], 66);
    EXPECT_EQ(model->symFreq[1], 2u);
    EXPECT_EQ(model->symCum[0], 315u);
    EXPECT_EQ(model->symCum[1], 313u);
}

TEST(LzArith, RoundTrips)
{
    struct Case
    {
        const char* what;
        std::vector<u8> data;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {'x'}},
        {"seven bytes", Text(7, 1)},
        {"odd size past the ring", Text(4097, 2)},
        {"wraps the ring", Text(20001, 3)},
        {"run of spaces", std::vector<u8>(5000, ' ')},
        {"run of zeros", std::vector<u8>(3001, 0)},
        {"noise, rescales the model", Noise(100 * 1024, 4)},
        {"text, rescales the model", Text(100 * 1024 + 3, 5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<u8> stream = LzArithEncode(c.data);
        ASSERT_GE(stream.size(), 4u);
        EXPECT_EQ(LoadU32(stream.data()), c.data.size());
        bool ok = false;
        EXPECT_EQ(DecodeAll(stream, static_cast<u32>(c.data.size()), &ok), c.data);
        EXPECT_TRUE(ok);
    }
}

TEST(LzArith, CompressesRepeats)
{
    // Spaces match the ring's initial fill at once.
    EXPECT_LT(LzArithEncode(std::vector<u8>(5000, ' ')).size(), 200u);
    const std::vector<u8> text = Text(20000, 9);
    EXPECT_LT(LzArithEncode(text).size(), text.size() / 2);
}

// A stream whose first symbol is a match refers to the space-filled ring.
TEST(LzArith, MatchAtStartYieldsSpaces)
{
    const std::vector<u8> spaces(60, ' ');
    const std::vector<u8> stream = LzArithEncode(spaces);
    // One match symbol and one position: far fewer bits than 60 literals.
    EXPECT_LE(stream.size(), 4u + 4u);
    bool ok = false;
    EXPECT_EQ(DecodeAll(stream, 60, &ok), spaces);
    EXPECT_TRUE(ok);
}

TEST(LzArith, RejectsSizeMismatchAndShortHeader)
{
    const std::vector<u8> stream = LzArithEncode(Text(100, 6));
    std::vector<u8> out(101, 0xAA);
    auto decoder = std::make_unique<CLzArithDecoder>();
    EXPECT_FALSE(decoder->Decode(stream.data(), static_cast<u32>(stream.size()), out.data(), 99));
    EXPECT_FALSE(decoder->Decode(stream.data(), static_cast<u32>(stream.size()), out.data(), 101));
    EXPECT_EQ(out, std::vector<u8>(101, 0xAA));  // nothing written
    EXPECT_FALSE(decoder->Decode(stream.data(), 3, out.data(), 100));
    const u8 empty[4] = {0, 0, 0, 0};
    EXPECT_TRUE(decoder->Decode(empty, 4, nullptr, 0));
}

// Cut streams and streams of garbage decode to the announced size without
// reading past their end (the sanitizer build checks the reads).
TEST(LzArith, DamagedStreamsStayInBounds)
{
    const std::vector<u8> data = Text(9000, 8);
    const std::vector<u8> stream = LzArithEncode(data);
    for (size_t cut : {size_t(4), size_t(5), stream.size() / 2, stream.size() - 1})
    {
        std::vector<u8> shortStream(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
        bool ok = false;
        DecodeAll(shortStream, 9000, &ok);
        EXPECT_TRUE(ok);
    }
    std::vector<u8> garbage = Noise(300, 11);
    StoreU32(garbage.data(), 50000);
    bool ok = false;
    EXPECT_EQ(DecodeAll(garbage, 50000, &ok).size(), 50000u);
    EXPECT_TRUE(ok);
}

// Matches that reach back before the text read the ring's starting fill:
// bytes 0-4035 are spaces, 4036-4095 zeros, and the text is written from
// 4036 on. A match of distance d at ring index r starts at (r - d) mod 4096.
TEST(LzArith, MatchesBeforeTheTextReadTheRingsStartingFill)
{
    using S = SLzArithStep;
    struct Case
    {
        const char* what;
        std::vector<SLzArithStep> steps;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // r = 4036, start 0: three spaces.
        {"the first space", {S::Match(3, 4036)}, "   "},
        // start 4095: one zero, then ring 0 and 1.
        {"the last zero, then the spaces", {S::Match(3, 4037)}, std::string("\0  ", 3)},
        // start 4036: the five bytes the match itself writes, still zero when read.
        {"distance 4096", {S::Match(5, 4096)}, std::string(5, '\0')},
        // start 4093: 4093-4095 zero, then ring 0-4.
        {"zeros wrapping into spaces", {S::Match(8, 4039)}, std::string("\0\0\0     ", 8)},
        // r = 4038, start 4038: not written yet.
        {"after two bytes, distance 4096",
         {S::Literal('p'), S::Literal('q'), S::Match(4, 4096)},
         std::string("pq\0\0\0\0", 6)},
        // r = 4037, start 4034: two spaces, then 'x' and the bytes just copied.
        {"spaces into the text", {S::Literal('x'), S::Match(6, 3)}, "x  x  x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const u32 size = static_cast<u32>(c.expected.size());
        bool ok = false;
        const std::vector<u8> out = DecodeAll(LzArithEncodeSteps(c.steps, size), size, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
    }
    // A match longer than the text left stops at the text's end.
    bool ok = false;
    EXPECT_EQ(DecodeAll(LzArithEncodeSteps({S::Literal('a'), S::Match(10, 1)}, 4), 4, &ok),
              std::vector<u8>(4, 'a'));
    EXPECT_TRUE(ok);
}
