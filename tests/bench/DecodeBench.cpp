// Unpacking speed of the package's decoders on 4 MiB of mixed content
// (licence-like prose, program-like bytes, an RGB565 picture, header-like
// records), with zlib's inflate on the same bytes as the yardstick.
//
// Each benchmark reports, besides the usual figures, two counters taken from
// its fastest run: MB_per_s (10^6 bytes a second) and x_inflate, its speed
// as a share of inflate's fastest run, inflate running between its runs.
// Fastest runs are compared because the mean follows the machine's load.
#include "engine/CImpDecoder.h"
#include "engine/CLzArithDecoder.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/ImpWriter.h"
#include "tools/writers/LzArithEncoder.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
// Each of the four kinds of content gets 1 MiB, which makes up the 4 MiB sample.
constexpr size_t kPart = 1u << 20;  // each kind of content

// A small generator of our own, so the sample never changes.
class CSampleRandom
{
public:
    explicit CSampleRandom(u32 seed) : m_state(seed * 2654435761u + 1) {}
    u32 Next()
    {
        // Xorshift steps with shifts of 13, 17 and 5; a zero state would stay zero for ever.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Maps a 32-bit value into [0, n) by keeping the high half of the product rather than by
    // taking a remainder; for example, Next() = 2^31 with n = 6 gives 3.
    u32 Below(u32 n) { return static_cast<u32>((static_cast<u64>(Next()) * n) >> 32); }
    // Low numbers far more often than high ones, as words in prose.
    u32 Skewed(u32 n)
    {
        // The product of two uniform draws, divided by n, stays in [0, n) and falls mostly on low
        // values; for example, n = 10 with draws 3 and 5 gives 15 / 10 = 1. The value of n must
        // not be 0.
        const u64 r = Below(n);
        return static_cast<u32>(r * Below(n) / n);
    }

private:
    u32 m_state;
};

// Licence-like prose: sentences from a word list, wrapped at 72 columns, with
// the clauses that such texts repeat word for word.
void AddProse(std::vector<u8>& out, size_t size)
{
    // Skewed picks favour the front of this list, so the short, common words stand first.
    static const char* const kWords[] = {"the",
                                         "of",
                                         "to",
                                         "and",
                                         "or",
                                         "any",
                                         "this",
                                         "software",
                                         "licence",
                                         "in",
                                         "without",
                                         "is",
                                         "by",
                                         "for",
                                         "copyright",
                                         "holder",
                                         "such",
                                         "work",
                                         "that",
                                         "be",
                                         "you",
                                         "may",
                                         "with",
                                         "as",
                                         "under",
                                         "use",
                                         "copy",
                                         "modify",
                                         "distribute",
                                         "permission",
                                         "notice",
                                         "provided",
                                         "conditions",
                                         "terms",
                                         "derivative",
                                         "works",
                                         "source",
                                         "code",
                                         "form",
                                         "including",
                                         "limitation",
                                         "warranty",
                                         "liability",
                                         "damages",
                                         "contributor",
                                         "rights",
                                         "granted",
                                         "hereby",
                                         "person",
                                         "obtaining",
                                         "documentation",
                                         "files",
                                         "restriction",
                                         "merge",
                                         "publish",
                                         "sublicense",
                                         "sell",
                                         "copies",
                                         "following",
                                         "shall",
                                         "included",
                                         "all",
                                         "substantial",
                                         "portions",
                                         "express",
                                         "implied",
                                         "merchantability",
                                         "fitness",
                                         "particular",
                                         "purpose",
                                         "event",
                                         "authors",
                                         "claim",
                                         "whether",
                                         "action",
                                         "contract",
                                         "tort",
                                         "otherwise",
                                         "arising",
                                         "from",
                                         "out",
                                         "connection",
                                         "dealings",
                                         "redistribution",
                                         "binary",
                                         "retain",
                                         "above",
                                         "list",
                                         "disclaimer",
                                         "reproduce",
                                         "materials",
                                         "neither",
                                         "name",
                                         "nor",
                                         "names",
                                         "its",
                                         "endorse",
                                         "promote",
                                         "products",
                                         "derived",
                                         "specific",
                                         "prior",
                                         "written"};
    // These clauses are pasted in whole, which gives the text long repeats that match exactly.
    static const char* const kClauses[] = {
        "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT "
        "NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND "
        "NONINFRINGEMENT.",
        "Redistributions of source code must retain the above copyright notice, this list of conditions and "
        "the following disclaimer.",
        "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and "
        "associated documentation files.",
    };
    constexpr u32 kWordCount = sizeof kWords / sizeof kWords[0];
    // A fixed seed keeps the prose the same on every run; each kind of content uses its own seed.
    CSampleRandom rs(1);
    const size_t end = out.size() + size;
    std::string paragraph;
    while (out.size() < end)
    {
        paragraph.clear();
        // A paragraph has 3 to 8 sentences, and about one in eight of them is a whole clause.
        for (u32 s = 3 + rs.Below(6); s > 0; --s)
        {
            if (rs.Below(8) == 0)
            {
                paragraph += kClauses[rs.Below(3)];
                paragraph += ' ';
                continue;
            }
            // A sentence has 6 to 25 words; the last word ends it with ". " and about one in
            // twelve of the others is followed by a comma.
            for (u32 w = 0, n = 6 + rs.Below(20); w < n; ++w)
            {
                std::string word = kWords[rs.Skewed(kWordCount)];
                // Turns the lower-case first letter of the sentence into a capital.
                if (w == 0)
                    word[0] = static_cast<char>(word[0] - 'a' + 'A');
                paragraph += word;
                paragraph += w + 1 == n ? ". " : (rs.Below(12) == 0 ? ", " : " ");
            }
        }
        // Wrap at 72 columns; a blank line ends the paragraph.
        size_t column = 0, from = 0;
        // A word that would pass column 72 starts a new line, and a longer word still goes whole
        // onto its line; every push is checked against end, so the part stops at exactly size
        // bytes.
        while (from < paragraph.size() && out.size() < end)
        {
            size_t to = paragraph.find(' ', from);
            if (to == std::string::npos)
                to = paragraph.size();
            const size_t length = to - from;
            if (column > 0 && column + 1 + length > 72)
            {
                out.push_back('\n');
                column = 0;
            }
            else if (column > 0)
            {
                out.push_back(' ');
                ++column;
            }
            for (size_t i = from; i < to && out.size() < end; ++i)
                out.push_back(static_cast<u8>(paragraph[i]));
            column += length;
            // Skipping past the space moves on to the next word.
            from = to + 1;
        }
        // Two newlines leave a blank line between paragraphs.
        for (const char c : {'\n', '\n'})
            if (out.size() < end)
                out.push_back(static_cast<u8>(c));
    }
}

// Program-like bytes: functions of common 32-bit x86 instruction shapes,
// calling each other, padded to 16 bytes.
void AddProgram(std::vector<u8>& out, size_t size)
{
    CSampleRandom rs(2);
    // Offsets are counted from the start of this part, so call targets are positions inside the
    // program bytes.
    const size_t start = out.size();
    const size_t end = start + size;
    std::vector<u32> functions;
    // Bytes past end are dropped, so the part ends at exactly size bytes, even in the middle of an
    // instruction.
    auto put = [&](std::initializer_list<u8> bytes)
    {
        for (const u8 b : bytes)
            if (out.size() < end)
                out.push_back(b);
    };
    auto put32 = [&](u32 v) {
        put({static_cast<u8>(v), static_cast<u8>(v >> 8), static_cast<u8>(v >> 16),
             static_cast<u8>(v >> 24)});
    };
    while (out.size() < end)
    {
        // Records where each function starts, so later calls can aim at it; the list is never
        // empty by the time a call is made.
        functions.push_back(static_cast<u32>(out.size() - start));
        put({0x55, 0x8B, 0xEC});  // push ebp; mov ebp, esp
        if (rs.Below(2))
            put({0x83, 0xEC, static_cast<u8>(4 * (1 + rs.Below(16)))});  // sub esp, n
        for (u32 n = 4 + rs.Below(40); n > 0 && out.size() < end; --n)
        {
            // A frame slot that is a multiple of 4 from 4 to 48, usually a low one.
            const u8 slot = static_cast<u8>(4 * (1 + rs.Skewed(12)));
            switch (rs.Skewed(8))
            {
            case 0:
                put({0x8B, 0x45, slot});
                break;  // mov eax, [ebp+n]
            case 1:
                // 0x100 - slot is the negative of slot as a signed byte.
                put({0x89, 0x45, static_cast<u8>(0x100 - slot)});
                break;  // mov [ebp-n], eax
            case 2:     // call a known function
            {
                // Calls go only to functions already begun, the current one included, with earlier
                // functions picked more often.
                const u32 target = functions[rs.Skewed(static_cast<u32>(functions.size()))];
                put({0xE8});
                // The displacement is counted from the end of the call: out.size() - start is
                // where the 4 displacement bytes begin, so with a target of 0 and the displacement
                // at 100 the value is 0 - 104, which wraps in 32 bits.
                put32(target - static_cast<u32>(out.size() - start + 4));
                break;
            }
            case 3:
                put({0x85, 0xC0, 0x74, static_cast<u8>(rs.Below(64))});
                break;  // test eax, eax; je
            case 4:
                put({static_cast<u8>(0x50 | rs.Below(8))});
                break;  // push reg
            case 5:
                put({0xB8});
                put32(rs.Skewed(4096));
                break;  // mov eax, imm
            case 6:
                put({0x03, static_cast<u8>(0xC1 | rs.Below(4) << 3)});
                break;  // add reg, reg
            default:
                put({0x8B, 0x4D, slot, 0x8B, 0x11});
                break;
            }
        }
        put({0x8B, 0xE5, 0x5D, 0xC3});  // mov esp, ebp; pop ebp; ret
        // Pads each function with 0xCC up to a 16-byte boundary, as long as room is left.
        while ((out.size() - start) % 16 != 0 && out.size() < end)
            put({0xCC});
    }
}

// An RGB565 picture, little-endian: gradients with a little noise and some
// flat boxes, like a backdrop with sprites drawn on it.
void AddPicture(std::vector<u8>& out, size_t size)
{
    CSampleRandom rs(3);
    const u32 width = 512;
    // With 512 pixels of 2 bytes each, 1 MiB gives 1024 rows and exactly size bytes.
    const u32 height = static_cast<u32>(size / 2 / width);
    std::vector<u16> pixels(static_cast<size_t>(width) * height);
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x)
        {
            // About one pixel in eight gets 1 added to its red part.
            const u32 noise = rs.Below(4) == 0 ? rs.Below(2) : 0;
            // Red rises from 0 to 30 across each row; the clamp keeps the added noise from passing
            // the 5-bit limit of 31.
            const u32 r = std::min<u32>(31, x * 31 / width + noise);
            // Green rises down the picture, steps up every 64 columns and wraps at 64.
            const u32 g = (y * 63 / height + (x >> 6)) & 63;
            const u32 b = ((x + y) >> 4) & 31;
            pixels[static_cast<size_t>(y) * width + x] = static_cast<u16>(r << 11 | g << 5 | b);
        }
    for (u32 n = 0; n < 200; ++n)
    {
        // A box starts at least 32 pixels from the right and bottom edges, so neither loop leaves
        // the picture.
        const u32 x0 = rs.Below(width - 32), y0 = rs.Below(height - 32);
        const u16 colour = static_cast<u16>(rs.Next());
        for (u32 y = y0; y < y0 + 8 + rs.Below(24); ++y)
            for (u32 x = x0; x < x0 + 32; ++x)
                pixels[static_cast<size_t>(y) * width + x] = colour;
    }
    // Each pixel is stored low byte first.
    for (const u16 p : pixels)
    {
        out.push_back(static_cast<u8>(p));
        out.push_back(static_cast<u8>(p >> 8));
    }
}

// Header-like records of 64 bytes: tag, index, growing offsets, sizes, a few
// flag values, zero-padded names and small coordinates.
void AddRecords(std::vector<u8>& out, size_t size)
{
    CSampleRandom rs(4);
    const size_t end = out.size() + size;
    u32 offset = 0x400;
    // A record is added only while 64 bytes still fit, and the final resize zero-fills the rest up
    // to exactly size.
    for (u32 index = 0; out.size() + 64 <= end; ++index)
    {
        // A multiple of 16 from 16 to 32768, mostly small; the offsets grow by these lengths.
        const u32 length = 16 * (1 + rs.Skewed(2048));
        for (const char c : {'Z', 'R', 'X', '1'})
            out.push_back(static_cast<u8>(c));
        Put32(out, index);
        Put32(out, offset);
        Put32(out, length);
        // The flag is one of 1, 2, 4 or 8.
        Put16(out, 1u << rs.Below(4));
        Put16(out, rs.Skewed(12));
        char name[16] = {};
        std::snprintf(name, sizeof name, "obj_%05u", index);
        out.insert(out.end(), name, name + sizeof name);
        for (int k = 0; k < 4; ++k)
            Put16(out, rs.Below(3) ? 0 : rs.Below(304) << 4);
        for (int k = 0; k < 16; ++k)
            out.push_back(0);
        offset += length;
    }
    out.resize(end, 0);
}

// The plain sample together with its three packed forms, one for each decoder being measured.
struct Sample
{
    std::vector<u8> text;
    std::vector<u8> method2;
    std::vector<u8> imp;
    std::vector<u8> deflated;
};

const Sample& GetSample()
{
    // Built on the first call and shared by all the benchmarks, so the building and packing stay
    // outside every timed loop.
    static const Sample sample = []
    {
        Sample s;
        AddProse(s.text, kPart);
        AddProgram(s.text, kPart);
        AddPicture(s.text, kPart);
        AddRecords(s.text, kPart);
        s.method2 = LzArithEncode(s.text);
        s.imp = ImpPackFile(s.text, "sample.bin");
        // compressBound gives the largest possible packed size; compress2 writes back the real
        // size, and the buffer is then cut down to it.
        uLongf size = compressBound(static_cast<uLong>(s.text.size()));
        s.deflated.resize(size);
        compress2(s.deflated.data(), &size, s.text.data(), static_cast<uLong>(s.text.size()),
                  Z_DEFAULT_COMPRESSION);
        s.deflated.resize(size);
        return s;
    }();
    return sample;
}

bool Inflate(const Sample& s, std::vector<u8>& out)
{
    // out must already have the length of the sample; success also requires that exactly that many
    // bytes came out.
    uLongf size = static_cast<uLongf>(out.size());
    return uncompress(out.data(), &size, s.deflated.data(), static_cast<uLong>(s.deflated.size())) == Z_OK &&
           size == s.text.size();
}

bool DecodeMethod2(const Sample& s, std::vector<u8>& out)
{
    // One decoder is made on the first call and reused, so later timed runs do not include its
    // creation.
    static auto decoder = std::make_unique<CLzArithDecoder>();
    return decoder->Decode(s.method2.data(), static_cast<u32>(s.method2.size()), out.data(),
                           static_cast<u32>(out.size()));
}

bool DecodeImp(const Sample& s, std::vector<u8>& out)
{
    // The decoder lives on the engine heap in the game; here in plain memory.
    static auto storage =
        std::make_unique<std::aligned_storage_t<sizeof(CImpDecoder), alignof(CImpDecoder)>>();
    // The decoder is built afresh inside reused storage on every call and destroyed explicitly, so
    // its construction is part of each timed run.
    CImpDecoder* d = ::new (storage.get()) CImpDecoder();
    const i32 r =
        d->Decode(s.imp.data(), out.data(), static_cast<u32>(s.imp.size()), static_cast<u32>(out.size()));
    d->~CImpDecoder();
    return r == kImpOk;
}

using Decoder = bool (*)(const Sample&, std::vector<u8>&);

// Returns the time the decoder took in seconds, or -1 if it reported failure.
double Seconds(Decoder decode, const Sample& s, std::vector<u8>& out)
{
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = decode(s, out);
    const auto t1 = std::chrono::steady_clock::now();
    // Keeps the output in use, so the decoding work cannot be left out.
    benchmark::DoNotOptimize(out.data());
    return ok ? std::chrono::duration<double>(t1 - t0).count() : -1.0;
}

void RunDecode(benchmark::State& state, Decoder decode, size_t packedSize)
{
    const Sample& s = GetSample();
    std::vector<u8> out(s.text.size());
    // One run outside the timing checks that the output matches the sample byte for byte;
    // otherwise the benchmark is skipped.
    if (!decode(s, out) || out != s.text)
    {
        state.SkipWithError("the decoder does not give the sample back");
        return;
    }
    // Inflate runs between the decoder's runs, so both see the same load.
    double inflateBest = 1e30;
    double best = 1e30;
    for ([[maybe_unused]] auto _ : state)
    {
        // Inflate runs with timing paused, so it does not count in this benchmark's own figures
        // while still seeing the same machine load.
        state.PauseTiming();
        inflateBest = std::min(inflateBest, Seconds(Inflate, s, out));
        state.ResumeTiming();
        best = std::min(best, Seconds(decode, s, out));
    }
    const double bytes = static_cast<double>(s.text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.text.size()));
    // For example, 4194304 bytes decoded in 0.02 s give about 209.7 MB_per_s.
    state.counters["MB_per_s"] = bytes / best / 1e6;
    // A value above 1 means faster than inflate; with inflate at 0.03 s and the decoder at 0.02 s
    // it is 1.5.
    state.counters["x_inflate"] = inflateBest / best;
    // The size of the packed form as a percentage of the 4 MiB sample.
    state.counters["packed_pct"] = 100.0 * static_cast<double>(packedSize) / bytes;
}

void BM_DecodeMethod2(benchmark::State& state)
{
    RunDecode(state, DecodeMethod2, GetSample().method2.size());
}
// Real time is used because the runs are timed by the wall clock.
BENCHMARK(BM_DecodeMethod2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeImp(benchmark::State& state)
{
    RunDecode(state, DecodeImp, GetSample().imp.size());
}
BENCHMARK(BM_DecodeImp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeInflate(benchmark::State& state)
{
    // Inflate measured against itself gives an x_inflate of about 1, a baseline for how much the
    // machine's load moves the figures.
    RunDecode(state, Inflate, GetSample().deflated.size());
}
BENCHMARK(BM_DecodeInflate)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
