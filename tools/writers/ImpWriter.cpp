/*
 * Builds test archives in an LZ77 and Huffman block format. BuildImpImage lays out optional junk
 * bytes and a 42-byte header that is filled in last, then one compressed chain per chain index,
 * then the directory blocks. Each chain's stream joins the files' local headers, filler name
 * fields and call-filtered data (ImpEncodeCalls). BuildBlocks splits that stream into blocks, or
 * the chain's manual blocks are used, and EncodeChain writes them through ImpEncodeBlock. Coded
 * blocks pass through Tokenize, Symbolize and PutHuffmanBlock, and the history the decoder holds
 * (held) is clamped to each block's window so that no match reaches further back.
 */
#include "tools/writers/ImpWriter.h"

#include <algorithm>
#include <cstring>
#include <queue>

namespace
{

// A group's code lengths are 288 literal/length symbols followed by distance tables of 42, 14 and
// 28 entries at kDistOffset. Modes 1 and 2 use a 344-entry group, and mode 3 uses all 372 entries.
constexpr u32 kGroupSmall = 344;
constexpr u32 kGroupLarge = 372;
constexpr u32 kDistOffset[3] = {288, 330, 344};
constexpr u32 kDistCount[3] = {42, 14, 28};
constexpr u32 kLengthCodes = 19;  // symbols 266-284

// The writer works its code tables out from the format's rules instead of
// keeping copies of the decoder's tables, so that a slip in one of them
// shows up as a failed round trip rather than being shared by both.

// History window size of a later block's row and column: column 0 is 32 KB
// in every row; row 2 grows by 64 KB a column; rows 0 and 1 hold 64 KB at
// column 1 and (column + 1) x 24 KB from column 2 on. Rows above 2 are
// refused by the decoder; the writer treats them as row 2.
u32 WindowSize(u32 row, u32 col)
{
    // Only the low 3 bits of the column count. For example, row 0, column 3 gives 4 x 24576 =
    // 98304, and row 2, column 3 gives 262144.
    col &= 7;
    if (col == 0)
        return 32768;
    if (row >= 2)
        return (col + 1) * 65536;
    return col == 1 ? 65536 : (col + 1) * 24576;
}

// A code whose value is its base plus a number of extra bits.
struct SExtraCode
{
    u32 base;
    u32 bits;
};

// Length code i (symbol 266 + i): four codes to a group; group g carries
// g + 1 extra bits, starts at 10 x 2^g + 1 and steps by 2^(g + 1), so each
// group leaves a gap before the next (19-20, 37-40, 73-80, 145-160).
SExtraCode LengthCode(u32 i)
{
    const u32 g = i / 4;
    // For example, i = 5 gives g = 1 and a base of 21 + 1 x 4 = 25 with 2 extra bits, so it covers
    // 25 to 28. The last code, i = 18, covers 225 to 256.
    return {(10u << g) + 1 + (i % 4) * (2u << g), g + 1};
}

// Distance code j (symbol 6 + j): extra bits 1, 1, 2, 2, 3, 3, ...; the
// first starts at 5 and each next one right after the last distance of the
// one before. Enough codes for the largest table.
const std::vector<SExtraCode>& DistanceCodes()
{
    static const std::vector<SExtraCode> codes = []
    {
        std::vector<SExtraCode> c;
        u32 base = 5;
        // The table has 42 - 6 = 36 codes. The first ones are 5-6, 7-8 and 9-12.
        for (u32 j = 0; j + 6 < kDistCount[0]; ++j)
        {
            const u32 bits = j / 2 + 1;
            c.push_back({base, bits});
            base += 1u << bits;
        }
        return c;
    }();
    return codes;
}

// The farthest distance a table of the given number of symbols can code.
u32 MaxDistance(u32 symbols)
{
    if (symbols <= 6)
        return symbols - 2;  // symbols 2-5 are distances 1-4
    // The last symbol of the table is distance code symbols - 7. For the 14-entry table that is
    // code 7, which has base 49 and 4 bits, so the maximum is 64.
    const SExtraCode& c = DistanceCodes()[symbols - 7];
    return c.base + (1u << c.bits) - 1;
}

// Writes bits least significant first. bits is the total number of bits written so far, and a zero
// byte is appended whenever a new byte is started. Patch rewrites bits that have already been
// written in place, so at + count must stay within bytes.
class CBitWriter
{
public:
    std::vector<u8> bytes;
    u64 bits = 0;

    void Put(u32 value, u32 count)
    {
        for (u32 i = 0; i < count; ++i, ++bits)
        {
            if ((bits & 7) == 0)
                bytes.push_back(0);
            if ((value >> i) & 1)
                bytes.back() = static_cast<u8>(bytes.back() | (1u << (bits & 7)));
        }
    }
    // Only the count moves: the partial last byte already exists, and its unused high bits stay
    // zero.
    void Align() { bits = (bits + 7) & ~u64(7); }
    void Patch(u64 at, u32 value, u32 count)
    {
        for (u32 i = 0; i < count; ++i)
        {
            const u64 b = at + i;
            const u8 mask = static_cast<u8>(1u << (b & 7));
            if ((value >> i) & 1)
                bytes[b >> 3] = static_cast<u8>(bytes[b >> 3] | mask);
            else
                bytes[b >> 3] = static_cast<u8>(bytes[b >> 3] & ~mask);
        }
    }
};

// Huffman code lengths of at most limit bits (frequencies are flattened
// until the tree is shallow enough).
std::vector<u8> CodeLengths(std::vector<u32> freq, u32 limit)
{
    const size_t n = freq.size();
    std::vector<u8> lengths(n, 0);
    std::vector<size_t> used;
    for (size_t s = 0; s < n; ++s)
        if (freq[s] != 0)
            used.push_back(s);
    if (used.empty())
        return lengths;
    // A lone symbol still gets a 1-bit code, since a Huffman tree needs two leaves.
    if (used.size() == 1)
    {
        lengths[used[0]] = 1;
        return lengths;
    }
    for (;;)
    {
        using Item = std::pair<u64, size_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> q;
        // Leaves are the symbol indices, and internal nodes are numbered from n up, so 2n slots
        // are enough for both.
        std::vector<size_t> parent(2 * n, 0);
        size_t next = n;
        for (size_t s : used)
            q.push({freq[s], s});
        while (q.size() > 1)
        {
            const Item a = q.top();
            q.pop();
            const Item b = q.top();
            q.pop();
            parent[a.second] = next;
            parent[b.second] = next;
            q.push({a.first + b.first, next++});
        }
        const size_t root = q.top().second;
        u32 deepest = 0;
        for (size_t s : used)
        {
            u32 depth = 0;
            for (size_t x = s; x != root; x = parent[x])
                ++depth;
            lengths[s] = static_cast<u8>(std::min<u32>(depth, 255));
            deepest = std::max(deepest, depth);
        }
        if (deepest <= limit)
            return lengths;
        for (size_t s : used)
            freq[s] = freq[s] / 2 + 1;
    }
}

// Canonical codes, bit-reversed for a least-significant-bit-first stream.
std::vector<u32> CanonicalCodes(const u8* lengths, size_t n)
{
    u32 count[17] = {};
    for (size_t s = 0; s < n; ++s)
        ++count[lengths[s]];
    // Unused symbols (length 0) must not take part in numbering the codes.
    count[0] = 0;
    u32 next[17] = {};
    // The first code of each length follows the usual canonical rule: it is the end of the
    // previous length's codes, shifted left by one.
    for (int b = 2; b <= 16; ++b)
        next[b] = (next[b - 1] + count[b - 1]) << 1;
    std::vector<u32> codes(n, 0);
    for (size_t s = 0; s < n; ++s)
    {
        const u32 len = lengths[s];
        if (len == 0)
            continue;
        u32 code = next[len]++;
        // The code is reversed because Put emits the low bit first, so the decoder meets the most
        // significant bit first. For example, 3-bit code 110 is stored as 011.
        u32 rev = 0;
        for (u32 i = 0; i < len; ++i, code >>= 1)
            rev = (rev << 1) | (code & 1);
        codes[s] = rev;
    }
    return codes;
}

void DefaultLengths(u8* l, u32 outputEnd)
{
    std::memset(l, 0, kGroupSmall);
    // Symbol 256 (a group switch) gets no code in the default lengths, so a block with default
    // lengths has no use for switch tokens.
    for (u32 s = 0; s < 288; ++s)
        l[s] = s < 244 ? 8 : s < 256 ? 9 : s == 256 ? 0 : s < 261 ? 9 : s < 266 ? 10 : 11;
    for (u32 s = 0; s < 42; ++s)
        l[288 + s] = outputEnd > 8192 ? (s < 22 ? 5 : 6) : (s < 4 ? 4 : s < 28 ? 5 : 0);
    for (u32 s = 0; s < 14; ++s)
        l[330 + s] = s < 2 ? 3 : 4;
}

bool LengthSymbol(u32 len, bool use285, u32& sym, u32& extra, u32& bits)
{
    // Symbol 285 stores length - 1 in 5 bits, so it covers lengths 1 to 32 and bypasses the
    // regular codes.
    if (use285)
    {
        sym = 285;
        extra = len - 1;
        bits = 5;
        return len >= 1 && len <= 32;
    }
    bits = 0;
    extra = 0;
    if (len >= 2 && len <= 10)
    {
        sym = 255 + len;
        return true;
    }
    // For example, length 30 falls in code 6 (base 29, 2 bits), which gives symbol 272 with extra
    // value 1. Lengths in the gaps, such as 19, find no code here.
    for (u32 i = 0; i < kLengthCodes; ++i)
    {
        const SExtraCode c = LengthCode(i);
        if (len >= c.base && len < c.base + (1u << c.bits))
        {
            sym = 266 + i;
            extra = len - c.base;
            bits = c.bits;
            return true;
        }
    }
    // Symbol 286 stores length - 259 in 15 bits, which reaches 259 + 32767 = 33026.
    if (len >= 259 && len <= 33026)
    {
        sym = 286;
        extra = len - 259;
        bits = 15;
        return true;
    }
    return false;
}

void DistanceExtra(u32 sym, u32 dist, u32& extra, u32& bits)
{
    extra = 0;
    bits = 0;
    // Symbols 0 and 1 repeat earlier distances, and symbols 2 to 5 are distances 1 to 4. None of
    // them carries extra bits.
    if (sym < 6)
        return;
    const SExtraCode& c = DistanceCodes()[sym - 6];
    // A distance below the code's base, which a forced distSymbol can produce, writes 0 as its
    // extra value.
    extra = dist >= c.base ? dist - c.base : 0;
    bits = c.bits;
}

u32 DistanceSymbol(u32 dist)
{
    if (dist <= 4)
        return dist + 1;
    const std::vector<SExtraCode>& codes = DistanceCodes();
    u32 j = 0;
    // This is a linear search over the codes. For example, distance 10 lies in code 2 (9 to 12),
    // which is symbol 8.
    while (j + 1 < codes.size() && dist >= codes[j].base + (1u << codes[j].bits))
        ++j;
    return j + 6;  // the last code for distances beyond every table
}

// A token as symbols of its group's tables.
struct SCoded
{
    u32 group;
    u32 lit, litExtra, litBits;
    u32 table, dist, distExtra, distBits;  // table 3: none
};

// Turns tokens into symbols. A switch is literal symbol 256 and starts the next group, and a delta
// is symbol 287 with 3 extra bits. output adds up the decoded bytes, and the two most recent match
// distances are tracked for repeat symbols 0 and 1.
std::vector<SCoded> Symbolize(const std::vector<SImpToken>& tokens, u32 mode, u32& groups, u32& output)
{
    std::vector<SCoded> out;
    u32 group = 0, last = 0, prev = 0;
    output = 0;
    for (const SImpToken& t : tokens)
    {
        SCoded c{group, 0, 0, 0, 3, 0, 0, 0};
        switch (t.kind)
        {
        case SImpToken::kLiteral:
            c.lit = t.value;
            ++output;
            break;
        case SImpToken::kSwitch:
            c.lit = 256;
            ++group;
            break;
        case SImpToken::kDelta:
            c.lit = 287;
            c.litExtra = t.value & 7;
            c.litBits = 3;
            break;
        case SImpToken::kMatch:
        {
            LengthSymbol(t.length, t.use285, c.lit, c.litExtra, c.litBits);
            // A length-2 match uses distance table 1, a length-3 match uses table 2 in mode 3, and
            // every other match uses table 0.
            c.table = t.length == 2 ? 1 : (t.length == 3 && mode == 3) ? 2 : 0;
            u32 sym;
            if (t.distSymbol >= 0)
                sym = static_cast<u32>(t.distSymbol);
            else if (t.distance == last && last != 0)
                sym = 0;
            else if (t.distance == prev && prev != 0)
                sym = 1;
            else
                sym = DistanceSymbol(t.distance);
            // Symbol 1 swaps the two remembered distances, and symbols 2 to 5 leave them alone.
            // For example, distances 100, 40 and 100 code the third one as symbol 1, which leaves
            // last = 100 and prev = 40.
            if (sym == 1)
                std::swap(last, prev);
            else if (sym >= 6)
            {
                prev = last;
                last = t.distance;
            }
            c.dist = sym;
            DistanceExtra(sym, t.distance, c.distExtra, c.distBits);
            output += t.length;
            break;
        }
        }
        out.push_back(c);
    }
    groups = group + 1;
    return out;
}

// The code-length scheme: a pre-code, then each row coded against the row above.
void PutCodeLengths(CBitWriter& w, const std::vector<u8>& table, u32 groupSize)
{
    // Codes all groups' lengths as one run of step symbols 0 to 20. Symbols 0 to 16 give the new
    // length minus a base, modulo 17. The base is the same symbol's length in the group above when
    // that is nonzero, and otherwise the last length written. Symbols 17 and 18 skip k0 or 2 x k0
    // zeros, and 19 and 20 copy k1 or 2 x k1 base values. k0 doubles on consecutive zero runs, and
    // k1 on consecutive copy runs.
    const u32 total = static_cast<u32>(table.size());
    std::vector<u32> steps;
    u32 i = 0, last = 0, k0 = 1, k1 = 1;
    while (i < total)
    {
        u32 zeros = 0;
        while (i + zeros < total && table[i + zeros] == 0 && zeros < 2 * k0)
            ++zeros;
        // This amounts to zeros >= k0. For example, with k0 = 1, two zeros give symbol 18, which
        // skips 2 and raises k0 to 2.
        if (zeros >= 2 * k0 || zeros >= k0)
        {
            const u32 s = zeros >= 2 * k0 ? 18 : 17;
            steps.push_back(s);
            i += k0 << (s - 17);
            last = 0;
            k0 *= 2;
            k1 = 1;
            continue;
        }
        u32 copies = 0, lastCopy = last;
        while (i + copies < total && copies < 2 * k1)
        {
            const u32 x = i + copies;
            // The first group has no row above it, so its base always comes from the last length
            // written.
            const u32 above = x >= groupSize ? table[x - groupSize] : 0;
            const u32 v = above != 0 ? above : lastCopy;
            if (table[x] != v)
                break;
            lastCopy = v;
            ++copies;
        }
        if (copies >= k1)
        {
            const u32 s = copies >= 2 * k1 ? 20 : 19;
            const u32 run = k1 << (s - 19);
            for (u32 n = 0; n < run; ++n, ++i)
            {
                // Consuming a copy run must update last in the same way the decoder does: only a
                // nonzero value from above changes it.
                const u32 above = i >= groupSize ? table[i - groupSize] : 0;
                if (above != 0)
                    last = above;
            }
            steps.push_back(s);
            k1 *= 2;
            k0 = 1;
            continue;
        }
        const u32 above = i >= groupSize ? table[i - groupSize] : 0;
        const u32 base = above != 0 ? above : last;
        // For example, length 8 against a base of 9 is written as (8 + 17 - 9) % 17 = 16.
        steps.push_back((table[i] + 17 - base) % 17);
        last = table[i];
        ++i;
        k0 = k1 = 1;
    }

    std::vector<u32> freq(21, 0);
    for (u32 s : steps)
        ++freq[s];
    const std::vector<u8> pre = CodeLengths(freq, 16);
    for (u32 s = 0; s < 21;)
    {
        if (pre[s] != 0)
        {
            // A nonzero pre-code length is at most 16, so it is written as length + 1 (2 to 17) in
            // 5 bits, which leaves 0 and 1 free to serve as digits of zero runs.
            w.Put(pre[s] + 1u, 5);
            ++s;
            continue;
        }
        u32 run = 0;
        while (s + run < 21 && pre[s + run] == 0)
            ++run;
        s += run;
        // Bijective base 2, least significant digit first: digit v adds (v + 1) * k.
        while (run > 0)
        {
            // For example, a run of 5 is written as digits 0 and then 1, since (0 + 1) x 1 + (1 +
            // 1) x 2 = 5.
            if (run & 1)
            {
                w.Put(0, 5);
                run = (run - 1) / 2;
            }
            else
            {
                w.Put(1, 5);
                run = (run - 2) / 2;
            }
        }
    }
    const std::vector<u32> codes = CanonicalCodes(pre.data(), 21);
    for (u32 s : steps)
        w.Put(codes[s], pre[s]);
}

// Writes a 2-bit mode and a 6-bit group count, where 0 marks the default lengths. Then come the
// code lengths unless defaults are used, and then every token as its length-or-literal code, extra
// bits, distance code and extra bits. Each group's tables are built from the token counts of that
// group alone, limited to 16 bits.
void PutHuffmanBlock(CBitWriter& w, const std::vector<SImpToken>& tokens, u32 mode, bool defaults,
                     u32 outputEnd)
{
    u32 groups = 0, output = 0;
    const std::vector<SCoded> coded = Symbolize(tokens, mode, groups, output);
    const u32 groupSize = mode == 3 ? kGroupLarge : kGroupSmall;
    std::vector<u8> table(static_cast<size_t>(groups) * groupSize, 0);
    if (defaults)
    {
        groups = 1;
        table.assign(kGroupSmall, 0);
        DefaultLengths(table.data(), outputEnd);
    }
    else
    {
        for (u32 g = 0; g < groups; ++g)
        {
            std::vector<u32> lit(288, 0);
            std::vector<u32> dist[3] = {std::vector<u32>(42, 0), std::vector<u32>(14, 0),
                                        std::vector<u32>(28, 0)};
            for (const SCoded& c : coded)
            {
                if (c.group != g)
                    continue;
                ++lit[c.lit];
                if (c.table < 3)
                    ++dist[c.table][c.dist];
            }
            const std::vector<u8> ll = CodeLengths(lit, 16);
            std::copy(ll.begin(), ll.end(), table.begin() + g * groupSize);
            // Only distance tables below the mode get lengths, so in mode 1 only table 0 is coded.
            for (u32 t = 0; t < mode; ++t)
            {
                const std::vector<u8> dl = CodeLengths(dist[t], 16);
                std::copy(dl.begin(), dl.end(), table.begin() + g * groupSize + kDistOffset[t]);
            }
        }
    }
    w.Put(mode, 2);
    w.Put(defaults ? 0 : groups, 6);
    if (!defaults)
        PutCodeLengths(w, table, groupSize);
    std::vector<std::vector<u32>> codes;
    for (u32 g = 0; g < groups; ++g)
    {
        // Each table of the group is a canonical code of its own.
        const u8* l = table.data() + g * groupSize;
        std::vector<u32> k = CanonicalCodes(l, 288);
        for (u32 t = 0; t < 3; ++t)
        {
            // Tables at or above the mode yield no codes, and the resize below fills their slots
            // with zeros. This keeps k indexed like the lengths, for example 288 + 42 entries
            // padded to 344 in mode 1.
            const std::vector<u32> d = CanonicalCodes(l + kDistOffset[t], t < mode ? kDistCount[t] : 0);
            k.insert(k.end(), d.begin(), d.end());
        }
        k.resize(groupSize, 0);
        codes.push_back(std::move(k));
    }
    for (const SCoded& c : coded)
    {
        const u8* l = table.data() + c.group * groupSize;
        const std::vector<u32>& k = codes[c.group];
        w.Put(k[c.lit], l[c.lit]);
        w.Put(c.litExtra, c.litBits);
        if (c.table < 3)
        {
            const u32 s = kDistOffset[c.table] + c.dist;
            w.Put(k[s], l[s]);
            w.Put(c.distExtra, c.distBits);
        }
    }
}

// Greedy LZ77 over data[s, e) with a hash chain; history reaches back to
// position s - held. Markers are (position, distance) within [s, e).
class CMatcher
{
public:
    // head holds the newest position for each hash bucket and prev holds the older position with
    // the same hash for each position, with -1 marking an empty entry. Chains therefore run from
    // newer positions to older ones.
    const std::vector<u8>& data;
    std::vector<i64> head;
    std::vector<i64> prev;

    u32 shift = 17;

    // The hash table grows with the data, up to 2^15 heads.
    explicit CMatcher(const std::vector<u8>& d) : data(d), prev(d.size(), -1)
    {
        // For example, 1000 bytes give 10 bits (1024 buckets) and a shift of 22, which keeps the
        // top 10 bits of the 32-bit hash.
        u32 bits = 8;
        while (bits < 15 && (size_t{1} << bits) < d.size())
            ++bits;
        head.assign(size_t{1} << bits, -1);
        shift = 32 - bits;
    }

    u32 Hash(size_t i) const
    {
        return (data[i] * 0x9E3779B1u ^ data[i + 1] * 0x85EBCA6Bu ^ data[i + 2] * 0xC2B2AE35u) >> shift;
    }
    void Insert(size_t i)
    {
        // The hash reads three bytes, so the last two positions never enter a chain.
        if (i + 2 >= data.size())
            return;
        const u32 h = Hash(i);
        prev[i] = head[h];
        head[h] = static_cast<i64>(i);
    }
};

// The longest match length up to n that some symbol codes (the length
// codes leave gaps).
u32 Representable(u32 n)
{
    // From 259 up, symbol 286 codes any length to 33026. Below that, the length steps down past
    // gaps: 19 becomes 18 and 258 becomes 256.
    if (n >= 259)
        return std::min<u32>(n, 33026);
    u32 sym = 0, extra = 0, bits = 0;
    while (n >= 2 && !LengthSymbol(n, false, sym, extra, bits))
        --n;
    return n;
}

// Walks positions s to e greedily. At each marker it emits a delta token, then tries up to 32
// chain candidates inside the window (oldest = s - held) and the distance limit, and emits either
// a match or a literal. Every byte consumed is inserted into the hash chains.
void Tokenize(CMatcher& m, size_t s, size_t e, u32 held, const std::vector<std::pair<u32, u8>>& markers,
              u32 mode, bool matches, bool use285, bool smallDistances, std::vector<SImpToken>& out)
{
    const std::vector<u8>& d = m.data;
    const size_t oldest = s - held;
    size_t mi = 0;
    size_t i = s;
    while (i < e)
    {
        bool marked = false;
        u8 mark = 0;
        // The markers must be sorted. All markers at or before i are consumed, and when several
        // share a position the last one wins.
        while (mi < markers.size() && markers[mi].first <= i)
        {
            if (markers[mi].first == i)
            {
                marked = true;
                mark = markers[mi].second;
            }
            ++mi;
        }
        if (marked)
            out.push_back(SImpToken::Delta(mark));
        // A match stops at the next marker, so that the delta token can be placed exactly there.
        const size_t stop = mi < markers.size() ? std::min<size_t>(markers[mi].first, e) : e;
        const u32 room = static_cast<u32>(std::min<size_t>(stop - i, 33026));
        u32 bestLen = 0, bestDist = 0;
        if (matches && room >= 2)
        {
            // The default lengths for a small output give distance table 0 only 28 codes.
            const u32 maxDist = MaxDistance(smallDistances ? 28 : kDistCount[0]);
            if (i + 2 < d.size())
            {
                i64 p = m.head[m.Hash(i)];
                for (int tries = 0; p >= static_cast<i64>(oldest) && tries < 32; ++tries, p = m.prev[p])
                {
                    const u32 dist = static_cast<u32>(i - p);
                    // Chain entries get older as the walk goes on, so once one is too far away
                    // every later one is too.
                    if (dist > maxDist)
                        break;
                    u32 len = 0;
                    // The compare may run past i, which lets a match copy bytes it produces
                    // itself, such as a run at distance 1.
                    while (len < room && d[p + len] == d[i + len])
                        ++len;
                    if (len > bestLen)
                    {
                        bestLen = len;
                        bestDist = dist;
                    }
                }
            }
            if (bestLen < 3 && mode >= 2)
            {
                // Hashes need three bytes, so a 2-byte match is found by scanning table 1's range,
                // which is distances 1 to 64.
                for (u32 dist = 1; dist <= MaxDistance(kDistCount[1]) && dist <= i - oldest; ++dist)
                    if (d[i - dist] == d[i] && d[i - dist + 1] == d[i + 1])
                    {
                        bestLen = 2;
                        bestDist = dist;
                        break;
                    }
            }
        }
        bool via285 = false;
        u32 len = bestLen;
        if (use285 && len >= 11 && len <= 32)
            via285 = true;
        else
            len = Representable(len);
        bool ok = len >= 2;
        // A 2-byte match needs distance table 1, which exists only from mode 2 on, and must fit
        // within 64. In mode 3, a 3-byte match goes to table 2 and must fit that table.
        if (len == 2 && (mode < 2 || bestDist > MaxDistance(kDistCount[1])))
            ok = false;
        if (len == 3 && mode == 3 && bestDist > MaxDistance(kDistCount[2]))
            ok = false;
        if (ok)
        {
            SImpToken t = SImpToken::Match(len, bestDist);
            t.use285 = via285;
            out.push_back(t);
            for (u32 k = 0; k < len; ++k)
                m.Insert(i + k);
            i += len;
        }
        else
        {
            out.push_back(SImpToken::Literal(d[i]));
            m.Insert(i);
            ++i;
        }
    }
}

void SpreadGroups(std::vector<SImpToken>& tokens, u32 groups)
{
    if (groups <= 1 || tokens.size() < 2)
        return;
    // For example, 10 tokens in 3 groups gives per = 4, so switches go before tokens 4 and 8,
    // which makes 3 groups.
    const size_t per = (tokens.size() + groups - 1) / groups;
    std::vector<SImpToken> out;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        if (i > 0 && i % per == 0)
            out.push_back(SImpToken::Switch());
        out.push_back(tokens[i]);
    }
    tokens.swap(out);
}

void PutU16(std::vector<u8>& v, size_t at, u16 x)
{
    v[at] = static_cast<u8>(x);
    v[at + 1] = static_cast<u8>(x >> 8);
}
void PutU32(std::vector<u8>& v, size_t at, u32 x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<u8>(x >> (8 * i));
}

u32 OutputLength(const SImpBlock& b)
{
    // A raw block's size comes from its declared length field alone. For a coded block, switch and
    // delta tokens add nothing.
    if (!b.raw.empty())
        return b.lengthField >= 0 ? static_cast<u32>(b.lengthField) : 0;
    if (!(b.type & 1))
        return static_cast<u32>(b.stored.size());
    u32 n = 0;
    for (const SImpToken& t : b.tokens)
        n += t.kind == SImpToken::kLiteral ? 1 : t.kind == SImpToken::kMatch ? t.length : 0;
    return n;
}

// Encodes a chain's blocks, tracking how many bytes the decoder holds.
std::vector<u8> EncodeChain(const std::vector<SImpBlock>& blocks)
{
    std::vector<u8> out;
    u32 held = 0;
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        const SImpBlock& k = blocks[b];
        // Before each coded block except the first, the history is clamped to that block's window,
        // just as the decoder would drop older bytes.
        if ((k.type & 1) && b > 0)
            held = std::min(held, WindowSize(k.row, k.col));
        const std::vector<u8> bytes = ImpEncodeBlock(k, b == 0, held);
        out.insert(out.end(), bytes.begin(), bytes.end());
        held += OutputLength(k);
    }
    return out;
}

std::vector<SImpBlock> BuildBlocks(const std::vector<u8>& stream, const SImpChainOptions& o)
{
    std::vector<SImpBlock> blocks;
    // raw starts as a copy of the stream, and delta-filtered ranges are replaced with differences.
    // The matcher then works on the bytes the Huffman data actually carries.
    std::vector<u8> raw = stream;
    CMatcher m(raw);
    u32 held = 0;
    const size_t size = stream.size();
    const size_t bs = std::max<u32>(o.blockSize, 1);
    for (size_t s = 0, b = 0; s < size; s += bs, ++b)
    {
        const size_t e = std::min(size, s + bs);
        SImpBlock k;
        k.type = o.types.empty() ? o.type : o.types[b % o.types.size()];
        k.mode = o.mode;
        k.defaultLengths = o.defaultLengths;
        k.row = o.row;
        k.col = o.col;
        k.last = e == size;
        const bool coded = (k.type & 1) != 0;
        if (coded && b > 0)
            held = std::min(held, WindowSize(o.row, o.col));
        if (coded)
        {
            std::vector<std::pair<u32, u8>> marks;
            for (const auto& mk : o.deltaMarkers)
                if (mk.first >= s && mk.first < e)
                    marks.push_back(mk);
            std::stable_sort(marks.begin(), marks.end(),
                             [](const auto& a, const auto& c) { return a.first < c.first; });
            // The bytes the decoder filters back into the stream's bytes.
            size_t mi = 0;
            u8 dist = 0;
            bool active = false;
            for (size_t i = s; i < e; ++i)
            {
                while (mi < marks.size() && marks[mi].first == i)
                {
                    dist = marks[mi].second & 7;
                    active = true;
                    ++mi;
                }
                // A marker with distance 0 turns the filter off until the next marker.
                if (!active || dist == 0)
                    continue;
                const i64 j = static_cast<i64>(i) - dist;
                // For example, with a marker of distance 1 on bytes 12 and 15 that follow a 10,
                // they become 2 and 3. A reference before the stream start counts as 0.
                const u8 ref = j < 0 ? 0 : (static_cast<size_t>(j) >= s ? stream[j] : raw[j]);
                raw[i] = static_cast<u8>(stream[i] - ref);
            }
            Tokenize(m, s, e, held, marks, o.mode, o.matches, o.use285,
                     o.defaultLengths && held + (e - s) <= 8192, k.tokens);
            SpreadGroups(k.tokens, o.defaultLengths ? 1 : o.groups);
        }
        else
        {
            k.stored.assign(stream.begin() + s, stream.begin() + e);
            // Stored bytes still enter the hash chains, so later coded blocks can match into them.
            for (size_t i = s; i < e; ++i)
                m.Insert(i);
        }
        held += static_cast<u32>(e - s);
        blocks.push_back(std::move(k));
    }
    return blocks;
}

}  // namespace

u32 ImpCrc32(const u8* data, size_t size)
{
    // This is the usual reflected CRC-32, with polynomial 0xEDB88320 and the value inverted at the
    // start and the end.
    u32 crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

std::vector<u8> ImpEncodeCalls(const std::vector<u8>& data, u8 flags)
{
    std::vector<u8> out = data;
    // Flag bit 1 selects 16-bit operands and bit 2 selects 32-bit operands. With neither set, the
    // data is returned unchanged.
    const u32 width = (flags & 2) ? 2 : (flags & 4) ? 4 : 0;
    if (width == 0)
        return out;
    const i64 z = static_cast<i64>(data.size());
    for (size_t i = 0; i < out.size();)
    {
        // An 0xE8 byte is transformed only when its whole operand follows it. After a transform,
        // the operand bytes are skipped.
        if (out[i] != 0xE8 || i + width >= out.size())
        {
            ++i;
            continue;
        }
        const u32 o = static_cast<u32>(i + 1);
        u8* p = out.data() + i + 1;
        if (width == 2)
        {
            // For example, 0xE8 at offset 0x10 with operand 0x0100 gives o = 0x11, and the operand
            // becomes 0x0111, wrapping at 16 bits.
            const u16 y = static_cast<u16>(p[0] | (p[1] << 8));
            const u16 x = static_cast<u16>(y + o);
            p[0] = static_cast<u8>(x);
            p[1] = static_cast<u8>(x >> 8);
        }
        else
        {
            const i64 y =
                static_cast<i32>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24));
            i64 x = y;
            // For example, with z = 100 and o = 11, y = 5 becomes 16 and y = 95 becomes 100 - 11 -
            // 1 - 95 = -7. Values outside both ranges are left as they are.
            if (y >= -static_cast<i64>(o) && y < z - o)
                x = y + o;
            else if (y >= z - o && y <= z - 1)
                x = z - o - 1 - y;
            const u32 v = static_cast<u32>(x);
            for (int k = 0; k < 4; ++k)
                p[k] = static_cast<u8>(v >> (8 * k));
        }
        i += 1 + width;
    }
    return out;
}

std::vector<u8> ImpEncodeBlock(const SImpBlock& block, bool first, u32 fillBefore)
{
    if (!block.raw.empty())
        return block.raw;
    CBitWriter w;
    const bool coded = (block.type & 1) != 0;
    const u32 length = block.lengthField >= 0 ? static_cast<u32>(block.lengthField) : OutputLength(block);
    // The header is a 4-bit type, a last-block bit, the 20-bit output length and a 20-bit packed
    // size. The packed size is patched at the end, once the whole block's byte count is known.
    w.Put(block.type, 4);
    w.Put(block.last ? 1 : 0, 1);
    w.Put(length, 20);
    const u64 packedAt = w.bits;
    w.Put(0, 20);
    if (coded)
    {
        if (first)
            w.Put(0, 5);
        else
        {
            w.Put(block.row, 2);
            w.Put(block.col, 3);
        }
        // The output end includes the bytes held before the block, which decides which default
        // distance lengths apply.
        PutHuffmanBlock(w, block.tokens, block.mode, block.defaultLengths, fillBefore + length);
    }
    else
    {
        w.Align();
        w.bytes.insert(w.bytes.end(), block.stored.begin(), block.stored.end());
    }
    if (w.bytes.size() < 6)
        w.bytes.resize(6, 0);
    w.Patch(packedAt, static_cast<u32>(w.bytes.size()), 20);
    return w.bytes;
}

SImpImage BuildImpImage(const SImpArchiveSpec& spec)
{
    SImpImage img;
    img.base = spec.junk;
    for (u32 i = 0; i < spec.junk; ++i)
        img.bytes.push_back(static_cast<u8>(0x5A + i * 7));  // never "IMP\n"
    // base is where the 42-byte header sits, after the junk. The header bytes stay zero until the
    // end, so its check CRC is taken with the check field still zero.
    const size_t base = img.bytes.size();
    img.bytes.resize(base + 42, 0);

    u32 chains = 0;
    for (const SImpFileSpec& f : spec.files)
        chains = std::max(chains, f.chain + 1);
    std::vector<u32> positions(spec.files.size(), 0);
    std::vector<u32> chainOffsets(chains, 0);
    for (u32 c = 0; c < chains; ++c)
    {
        std::vector<u8> stream;
        for (size_t i = 0; i < spec.files.size(); ++i)
        {
            const SImpFileSpec& f = spec.files[i];
            if (f.chain != c)
                continue;
            // positions records each file's local header offset within its chain's stream. The
            // entry stores it unless positionOverride is set.
            positions[i] = static_cast<u32>(stream.size());
            static const u8 kLocal[11] = {'L', 'H', 0x14, 0x00, 0, 0, 0x08, 0x00, 0x21, 0x43, 0x65};
            stream.insert(stream.end(), kLocal, kLocal + 11);
            // The file's name-field length goes little-endian into bytes 4 and 5 of its local
            // header. That many filler letters ('a' to 'z', repeating) follow.
            stream[positions[i] + 4] = static_cast<u8>(f.fieldLength);
            stream[positions[i] + 5] = static_cast<u8>(f.fieldLength >> 8);
            for (u32 k = 0; k < f.fieldLength; ++k)
                stream.push_back(static_cast<u8>('a' + k % 26));
            const std::vector<u8> coded = ImpEncodeCalls(f.data, f.flags);
            stream.insert(stream.end(), coded.begin(), coded.end());
        }
        const SImpChainOptions o = c < spec.chains.size() ? spec.chains[c] : SImpChainOptions{};
        const std::vector<SImpBlock> blocks =
            o.manualBlocks.empty() ? BuildBlocks(stream, o) : o.manualBlocks;
        chainOffsets[c] = static_cast<u32>(img.bytes.size());
        img.chainStarts.push_back(chainOffsets[c]);
        const std::vector<u8> bytes = EncodeChain(blocks);
        img.bytes.insert(img.bytes.end(), bytes.begin(), bytes.end());
    }

    // Directory entries.
    std::vector<u32> order = spec.directoryOrder;
    if (order.empty())
        for (u32 i = 0; i < spec.files.size(); ++i)
            order.push_back(i);
    std::vector<std::vector<u8>> entries;
    for (u32 i : order)
    {
        const SImpFileSpec& f = spec.files[i];
        std::vector<u8> e(38 + f.name.size() + f.extraA + f.extraB, 0);
        PutU16(e, 0, f.method);
        // The entry stores the chain's offset counted from the header start, minus 6.
        PutU32(e, 4, chainOffsets[f.chain] - static_cast<u32>(base) - 6);
        e[10] = f.extraA;
        e[11] = f.flags;
        PutU32(e, 12, f.positionOverride >= 0 ? static_cast<u32>(f.positionOverride) : positions[i]);
        PutU32(e, 16, static_cast<u32>(f.data.size()));
        PutU32(e, 20, ImpCrc32(f.data.data(), f.data.size()) ^ f.crcXor);
        PutU16(e, 24, f.extraB);
        PutU16(e, 26, static_cast<u16>(f.name.size()));
        PutU16(e, 32, 0x1234);
        PutU16(e, 34, 0x5678);
        std::memcpy(e.data() + 38, f.name.data(), f.name.size());
        // The padding after the name (extraA + extraB bytes) is filled with the low byte of each
        // byte's own index.
        for (size_t k = 38 + f.name.size(); k < e.size(); ++k)
            e[k] = static_cast<u8>(k);
        // The check field is still zero while the CRC runs over the whole entry. checkXor and
        // crcXor let a test damage the values on purpose.
        PutU16(e, 36, static_cast<u16>((ImpCrc32(e.data(), e.size()) & 0xFFFF) ^ f.checkXor));
        entries.push_back(std::move(e));
        // expected concatenates the files' data in directory order.
        img.expected.insert(img.expected.end(), f.data.begin(), f.data.end());
    }

    // Directory blocks.
    img.directoryOffset = static_cast<u32>(img.bytes.size() - base);
    for (size_t i = 0; i < entries.size();)
    {
        std::vector<u8> dir;
        u32 count = 0;
        // Entries are packed into blocks of at most 8192 bytes, with an optional cap on the number
        // of entries per block.
        while (i < entries.size() && dir.size() + entries[i].size() <= 8192 &&
               (spec.entriesPerDirectoryBlock == 0 || count < spec.entriesPerDirectoryBlock))
        {
            dir.insert(dir.end(), entries[i].begin(), entries[i].end());
            ++i;
            ++count;
        }
        if (count == 0)
            break;  // an entry larger than a directory block
        CBitWriter w;
        // The 5 bits are the 4-bit type (0 stored, 1 coded) and a clear last bit.
        w.Put(spec.storedDirectory ? 0 : 1, 5);
        w.Put(static_cast<u32>(dir.size()), 20);
        const u64 packedAt = w.bits;
        w.Put(0, 20);
        if (spec.storedDirectory)
        {
            w.Align();
            w.bytes.insert(w.bytes.end(), dir.begin(), dir.end());
        }
        else
        {
            w.Put(0, 5);
            std::vector<SImpToken> tokens;
            CMatcher m(dir);
            // A directory block holds at most 8192 bytes, so its output end falls within the small
            // default distance table. This is why smallDistances is set and no history is passed.
            Tokenize(m, 0, dir.size(), 0, {}, 2, true, false, true, tokens);
            PutHuffmanBlock(w, tokens, 2, spec.defaultDirectoryLengths, static_cast<u32>(dir.size()));
        }
        w.Patch(packedAt, static_cast<u32>(w.bytes.size()), 20);
        static const u8 kMagic[6] = {'I', 'M', 'P', 'D', 'E', 0};
        img.bytes.insert(img.bytes.end(), kMagic, kMagic + 6);
        img.bytes.insert(img.bytes.end(), w.bytes.begin(), w.bytes.end());
    }

    // Header.
    u8* h = img.bytes.data() + base;
    std::memcpy(h, "IMP\n", 4);
    for (int k = 0; k < 4; ++k)
    {
        h[4 + k] = static_cast<u8>(img.directoryOffset >> (8 * k));
        // The header holds the directory offset, counted from the header start, in bytes 4 to 7,
        // and the number of entries in bytes 8 to 11.
        h[8 + k] = static_cast<u8>(order.size() >> (8 * k));
    }
    h[38] = static_cast<u8>(spec.flags);
    h[39] = static_cast<u8>(spec.flags >> 8);
    // The check bytes 40 and 41 are still zero when the CRC over all 42 header bytes is taken.
    const u16 check = static_cast<u16>((ImpCrc32(h, 42) & 0xFFFF) ^ spec.headerCheckXor);
    h[40] = static_cast<u8>(check);
    h[41] = static_cast<u8>(check >> 8);
    return img;
}

std::vector<u8> ImpPackFile(const std::vector<u8>& data, const std::string& name)
{
    SImpArchiveSpec spec;
    SImpFileSpec file;
    file.name = name;
    file.data = data;
    spec.files.push_back(std::move(file));
    // A single file in chain 0, with every other setting left at the spec's defaults.
    return BuildImpImage(spec).bytes;
}
