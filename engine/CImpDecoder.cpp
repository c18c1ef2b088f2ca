/*
 * Unpacks an IMP image held in memory into a destination buffer. Decode finds the signature and
 * checks the header. For each directory entry, ReadEntry pulls the entry from directory blocks and
 * DecodeFile streams that file's bytes out of a chain of blocks. DecodeNextBlock appends each
 * block's output to a sliding history; coded blocks go through DecodeHuffmanBlock, which reads
 * code lengths, builds CImpHuffman tables and runs DecodeCodes, and their delta regions are then
 * filtered in place. Every block positions the bit reader afresh with BitsAt, so directory blocks
 * can be read between a chain's blocks, and the history stays between files so a later file of the
 * same chain continues from it.
 */
#include "engine/CImpDecoder.h"

#include "engine/ByteStream.h"

#include <cstring>

namespace
{

// Bytes of the image header; its last two bytes, at offset 40, hold the header check that Decode
// verifies.
constexpr u32 kHeaderSize = 42;
constexpr u32 kSearchLimit = 32768;
// Fixed part of a directory entry: 36 bytes, then the two-byte check at offset 36; the name and
// two variable fields follow.
constexpr u32 kEntryFixed = 38;
// Bytes of the local header in front of each file's data in a chain's output; its 16-bit field at
// offset 4 gives how many more bytes to skip.
constexpr u32 kLocalHeader = 11;
// Spare bytes kept in the history past each block's output, room for CopyMatch's eight-byte steps
// near the block's end.
constexpr u32 kHistorySlack = 512;
constexpr u64 kHistoryLimit = 1u << 28;  // far above any window plus block
// Symbols of the literal/length code: bytes 0-255, 256 (next group), 257-286 matches, 287 delta
// marker.
constexpr u32 kLitSymbols = 288;
// Code lengths per group: 288 literal/length, then distance tables of 42 and 14 symbols (288 + 42
// + 14 = 344); kGroupLarge adds a third table of 28 (372).
constexpr u32 kGroupSmall = 344;
constexpr u32 kGroupLarge = 372;

// History window sizes by row and column.
constexpr u32 kWindow[3][8] = {
    {32768, 65536, 73728, 98304, 122880, 147456, 172032, 196608},
    {32768, 65536, 73728, 98304, 122880, 147456, 172032, 196608},
    {32768, 131072, 196608, 262144, 327680, 393216, 458752, 524288},
};

// Match lengths of symbols 266-284: base and extra bits.
constexpr u16 kLengthBase[19] = {11, 13, 15, 17, 21,  25,  29,  33,  41, 49,
                                 57, 65, 81, 97, 113, 129, 161, 193, 225};
// Example: symbol 270 has base 21 and 2 extra bits, so lengths 21-24; symbol 284 gives 225-256.
constexpr u8 kLengthExtra[19] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5};

// Reverses the low length bits, e.g. code 0b011 of length 3 becomes 0b110, so a code's first bit
// lands in bit 0 where the tables index it.
u32 Reverse(u32 code, u32 length)
{
    u32 r = 0;
    for (u32 i = 0; i < length; ++i)
    {
        r = (r << 1) | (code & 1);
        code >>= 1;
    }
    return r;
}

// Copies n bytes from distance bytes back; room bytes from to on belong to
// the buffer. Where the copy overlaps itself, bytes already copied are
// copied again (a run repeats), so it goes in steps no longer than the
// distance. With room to spare, the steps of eight bytes may write up to
// seven bytes past the copy: bytes after the output that nothing has read.
void CopyMatch(u8* to, u32 distance, u32 n, u32 room)
{
    // With a distance of at least 8, each eight-byte step reads bytes at least eight back, already
    // final, so an overlapping run still repeats; the last step may write up to 7 bytes past n,
    // hence the n + 8 <= room test.
    const u8* from = to - distance;
    if (distance >= 8 && n + 8 <= room)
    {
        for (u32 k = 0; k < n; k += 8)
            std::memcpy(to + k, from + k, 8);
        return;
    }
    // No overlap: the source ends at or before to.
    if (distance >= n)
    {
        std::memcpy(to, from, n);
        return;
    }
    for (; n > 0; --n)
        *to++ = *from++;
}

}  // namespace

// ---------------------------------------------------------------- CRC-32

CImpCrc::CImpCrc()
{
    // Table 0 is the bytewise reflected CRC-32 table for polynomial 0xEDB88320.
    for (u32 i = 0; i < 256; ++i)
    {
        u32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        m_table[0][i] = c;
    }
    // Table k holds the CRC of byte i followed by k zero bytes: each row runs one more zero byte
    // through table 0.
    for (u32 i = 0; i < 256; ++i)
        for (int k = 1; k < 8; ++k)
            m_table[k][i] = (m_table[k - 1][i] >> 8) ^ m_table[0][m_table[k - 1][i] & 0xFF];
}

// No inversion on entry or exit; ReadEntry and DecodeFile start from 0xFFFFFFFF and complement the
// result.
u32 CImpCrc::Update(u32 crc, const u8* data, u32 size) const
{
    // Eight bytes a step: each byte's table carries it over the bytes after
    // it in the step, and the results add up (XOR) to the bytewise CRC.
    for (; size >= 8; size -= 8, data += 8)
    {
        const u32 a = crc ^ LoadU32(data);
        const u32 b = LoadU32(data + 4);
        crc = m_table[7][a & 0xFF] ^ m_table[6][(a >> 8) & 0xFF] ^ m_table[5][(a >> 16) & 0xFF] ^
              m_table[4][a >> 24] ^ m_table[3][b & 0xFF] ^ m_table[2][(b >> 8) & 0xFF] ^
              m_table[1][(b >> 16) & 0xFF] ^ m_table[0][b >> 24];
    }
    for (u32 i = 0; i < size; ++i)
        crc = m_table[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// ---------------------------------------------------------------- Huffman

bool CImpHuffman::Build(const u8* lengths, int count, int tableBits, int fastBits)
{
    // Bit-reversed code of each symbol with a nonzero length, handed on to BuildFast.
    u32 reversed[kMaxSymbols];
    m_bits = tableBits;
    m_mask = (1u << tableBits) - 1;
    m_nodeCount = 0;
    // Entries no code reaches stay kInvalid, so an incomplete code is accepted and its unused
    // patterns decode as kInvalid.
    for (u32 i = 0; i <= m_mask; ++i)
        m_first[i] = kInvalid;

    u32 perLength[17] = {};
    for (int s = 0; s < count; ++s)
    {
        if (lengths[s] > 16)
            return false;
        ++perLength[lengths[s]];
    }
    perLength[0] = 0;
    // Canonical codes: the first code of each length follows all shorter codes. Example lengths
    // {2,1,3,3}: symbol 1 gets 0, symbol 0 gets 10, symbols 2 and 3 get 110 and 111.
    u32 next[17] = {};
    for (int n = 2; n <= 16; ++n)
        next[n] = (next[n - 1] + perLength[n - 1]) << 1;

    for (int s = 0; s < count; ++s)
    {
        const u32 len = lengths[s];
        if (len == 0)
            continue;
        // Codes of one length go to symbols in increasing order; three codes of length 1 would
        // reach code 2 and fail the test below.
        const u32 code = next[len]++;
        if (code >= (1u << len))
            return false;  // over-subscribed
        const u32 rev = Reverse(code, len);
        reversed[s] = rev;
        // A leaf: symbol in the low 16 bits, code length above them, which the decoder drops from
        // the reader.
        const u32 leaf = static_cast<u32>(s) | (len << 16);
        if (len <= static_cast<u32>(tableBits))
        {
            // A short code fills every first-level index whose low len bits equal it, one every
            // 2^len entries; a slot already filled means two codes collide.
            for (u32 i = rev; i <= m_mask; i += 1u << len)
            {
                if (m_first[i] != kInvalid)
                    return false;
                m_first[i] = leaf;
            }
            continue;
        }
        // Longer codes: the first tableBits bits pick a slot, then each further bit walks or
        // creates a node with two children, kInvalid when empty; kNodeFlag marks node indices.
        u32* slot = &m_first[rev & m_mask];
        for (u32 bit = static_cast<u32>(tableBits); bit < len; ++bit)
        {
            if (*slot == kInvalid)
            {
                if (m_nodeCount == kMaxNodes)
                    return false;
                m_nodes[m_nodeCount][0] = kInvalid;
                m_nodes[m_nodeCount][1] = kInvalid;
                *slot = kNodeFlag | static_cast<u32>(m_nodeCount++);
            }
            else if (!(*slot & kNodeFlag))
            {
                return false;  // a shorter code is a prefix of this one
            }
            slot = &m_nodes[*slot & ~kNodeFlag][(rev >> bit) & 1];
        }
        // The final slot must be empty; a node or leaf there is a conflict.
        if (*slot != kInvalid)
            return false;
        *slot = leaf;
    }
    BuildFast(lengths, reversed, count, fastBits);
    return true;
}

// Every code of fastBits bits or fewer fills the entries whose low bits are
// its bits; the others stay kInvalid and go through the tree.
void CImpHuffman::BuildFast(const u8* lengths, const u32* reversed, int count, int fastBits)
{
    const u32 size = 1u << fastBits;
    m_fastMask = size - 1;
    for (u32 i = 0; i < size; ++i)
        m_fast[i] = kInvalid;
    for (int s = 0; s < count; ++s)
    {
        const u32 len = lengths[s];
        if (len == 0 || len > static_cast<u32>(fastBits))
            continue;
        const u32 leaf = static_cast<u32>(s) | (len << 16);
        // reversed[s] is set only for symbols with a nonzero length, and only those reach this
        // loop.
        for (u32 i = reversed[s]; i < size; i += 1u << len)
            m_fast[i] = leaf;
    }
}

// ---------------------------------------------------------------- bits

// The last bytes one at a time, then zero bytes: past the end of the input
// the reader sees zeros, and the callers compare the bits consumed with the
// block's packed size.
void CImpBitReader::RefillAtEnd()
{
    // Stops with 57 to 64 bits buffered; m_pos runs past m_end, counting the zero bytes as read.
    while (m_count <= 56)
    {
        const u64 byte = m_pos < m_end ? m_src[m_pos] : 0;
        m_buffer |= byte << m_count;
        m_count += 8;
        ++m_pos;
    }
}

namespace
{

// Codes longer than the fast table's bits, and invalid ones: the first-level
// table, then the tree one bit at a time.
u32 DecodeLongSymbol(CImpBitReader& reader, const CImpHuffman& h, u32 bits)
{
    // Walks nodes from bit TableBits; codes are at most 16 bits, so a walk reaching bit 16 yields
    // kInvalid. Nothing is dropped from the reader when the result is kInvalid.
    u32 e = h.First(bits);
    u32 bit = static_cast<u32>(h.TableBits());
    while (e != CImpHuffman::kInvalid && (e & CImpHuffman::kNodeFlag))
    {
        if (bit >= 16)
            return CImpHuffman::kInvalid;
        e = h.Child(e & ~CImpHuffman::kNodeFlag, (bits >> bit) & 1);
        ++bit;
    }
    if (e == CImpHuffman::kInvalid)
        return e;
    reader.Drop(e >> 16);
    return e & 0xFFFF;
}

// The next symbol of code h, or kInvalid. Codes are matched on the next 16
// bits before their length is taken.
inline u32 DecodeSymbol(CImpBitReader& reader, const CImpHuffman& h)
{
    const u32 bits = reader.Peek(16);
    const u32 e = h.Fast(bits);
    if (e == CImpHuffman::kInvalid)
        return DecodeLongSymbol(reader, h, bits);
    reader.Drop(e >> 16);
    return e & 0xFFFF;
}

}  // namespace

// ---------------------------------------------------------------- decoder

struct CImpDecoder::SEntry
{
    // offset places the file's chain relative to m_base, 6 bytes before its data; position is
    // where the file starts in the chain's output; size and crc are its length and CRC-32.
    u32 offset;
    u32 flags;
    u32 position;
    u32 size;
    u32 crc;
};

// Distance tables: 42 symbols at length index 288, 14 at 330, 28 at 344; a block's mode says how
// many of them it uses.
CImpDecoder::CImpDecoder() : m_distCount{42, 14, 28}, m_distOffset{288, 330, 344}
{
    m_name[0] = 0;
}

CImpDecoder::~CImpDecoder()
{
    FreeHistory();
}

// Capacity and fill back to 0, so the next block allocates a fresh history through GrowHistory.
void CImpDecoder::FreeHistory()
{
    if (m_history)
        CountedFree(m_history);
    m_history = nullptr;
    m_capacity = 0;
    m_fill = 0;
}

// Literals 0-243 take 8 bits, 244-255 and 257-260 take 9, 261-265 take 10, 266-287 take 11, and
// 256 none, so such a block has one group. Distance table 0 has 22×5 + 20×6 lengths when the block
// ends past output 8192, else 4×4 + 24×5 with the rest unused; table 1 has 2×3 + 12×4.
void CImpDecoder::SetDefaultLengths(u8* lengths, u32 outputEnd) const
{
    std::memset(lengths, 0, kGroupSmall);
    std::memset(lengths, 8, 244);
    std::memset(lengths + 244, 9, 12);
    std::memset(lengths + 257, 9, 4);
    std::memset(lengths + 261, 10, 5);
    std::memset(lengths + 266, 11, 22);
    u8* d0 = lengths + m_distOffset[0];
    if (outputEnd > 8192)
    {
        std::memset(d0, 5, 22);
        std::memset(d0 + 22, 6, 20);
    }
    else
    {
        std::memset(d0, 4, 4);
        std::memset(d0 + 4, 5, 24);
    }
    u8* d1 = lengths + m_distOffset[1];
    std::memset(d1, 3, 2);
    std::memset(d1 + 2, 4, 12);
}

i32 CImpDecoder::ReadCodeLengths(u32 groups, u32 groupSize)
{
    // Pre-code: 5-bit values, zero runs counted in bijective base 2.
    u8 pre[21] = {};
    u32 filled = 0;
    // k is the place value of the next run digit, 1, 2, 4, up to 64; values 0 and 1 are digits 1
    // and 2. Example: 1 then 0 gives runs of 2 and 2, four zero lengths.
    u32 k = 1;
    while (filled < 21)
    {
        const u32 v = Bits(5);
        if (v <= 1)
        {
            const u32 run = (v + 1) * k;
            // A run is clipped at the 21 entries.
            filled = run >= 21 - filled ? 21 : filled + run;
            k = k < 64 ? k * 2 : k;
        }
        else if (v <= 17)
        {
            // Values 2-17 are lengths 1-16 and end a run.
            pre[filled++] = static_cast<u8>(v - 1);
            k = 1;
        }
        else
        {
            return kImpBadStream;
        }
    }
    // The pre-code has 21 symbols: 0-16 length deltas, 17-18 zero-run digits, 19-20 repeat-run
    // digits.
    if (!m_pre.Build(pre, 21, 6, 6))
        return kImpBadStream;

    // Rows of lengths, each coded against the row above.
    const u32 total = groups * groupSize;
    // All groups' lengths form rows of groupSize entries in m_lengths; above is the same symbol's
    // length in the previous group, 0 in the first.
    u32 i = 0;
    u32 last = 0;
    u32 k0 = 1;
    u32 k1 = 1;
    constexpr u32 kRunCap = 1u << 16;
    while (i < total)
    {
        const u32 s = DecodeSymbol(m_bits, m_pre);
        if (s == CImpHuffman::kInvalid)
            return kImpBadStream;
        if (s <= 16)
        {
            const u32 above = i >= groupSize ? m_lengths[i - groupSize] : 0;
            // A delta from the length above, or from the last length where above is 0, modulo 17.
            // Example: above 5 and s 14 give 19 % 17 = 2.
            const u32 v = ((above != 0 ? above : last) + s) % 17;
            m_lengths[i++] = static_cast<u8>(v);
            last = v;
            k0 = k1 = 1;
        }
        else if (s <= 18)
        {
            // Symbols 17 and 18 are digits 1 and 2 of a bijective base-2 zero run, place value k0
            // doubling up to 65536; runs are clipped at the end of the rows.
            u32 run = k0 << (s - 17);
            if (run > total - i)
                run = total - i;
            std::memset(m_lengths + i, 0, run);
            i += run;
            last = 0;  // zeros are lengths too: the next one is coded from 0
            k0 = k0 < kRunCap ? k0 * 2 : k0;
            k1 = 1;
        }
        else
        {
            // Symbols 19 and 20 likewise give a run repeating the length above, or the last length
            // where above is 0; each nonzero above becomes the new last.
            u32 run = k1 << (s - 19);
            if (run > total - i)
                run = total - i;
            for (u32 n = 0; n < run; ++n, ++i)
            {
                const u32 above = i >= groupSize ? m_lengths[i - groupSize] : 0;
                if (above != 0)
                    last = above;
                m_lengths[i] = static_cast<u8>(last);
            }
            k1 = k1 < kRunCap ? k1 * 2 : k1;
            k0 = 1;
        }
    }
    for (u32 n = 0; n < total; ++n)
        if (m_lengths[n] > 16)
            return kImpBadStream;
    return 0;
}

i32 CImpDecoder::BuildGroupTables(const u8* lengths, u32 mode)
{
    // Literal/length table with 9 first-level bits and 11 fast bits; mode is the number of
    // distance tables, each with 7 and 10.
    if (!m_lit.Build(lengths, kLitSymbols, 9, 11))
        return kImpBadStream;
    for (u32 t = 0; t < mode; ++t)
        if (!m_dist[t].Build(lengths + m_distOffset[t], static_cast<int>(m_distCount[t]), 7, 10))
            return kImpBadStream;
    return 0;
}

i32 CImpDecoder::DecodeHuffmanBlock(u8* out, u32 start, u32 length, u32 capacity, u64 bitLimit, bool forFile)
{
    // Mode 1 or 2 uses groups of 344 lengths with one or two distance tables, mode 3 groups of 372
    // with three.
    const u32 mode = Bits(2);
    if (mode == 0)
        return kImpBadStream;
    const u32 groups = Bits(6);
    const u32 groupSize = mode == 3 ? kGroupLarge : kGroupSmall;
    const u8* lengths = m_lengths;
    // No groups: the fixed lengths of SetDefaultLengths, chosen by where the block ends in the
    // output.
    if (groups == 0)
    {
        if (mode == 3)
            return kImpBadStream;  // the default set has no third distance table
        SetDefaultLengths(m_defaultLengths, start + length);
        lengths = m_defaultLengths;
    }
    else if (const i32 r = ReadCodeLengths(groups, groupSize); r < 0)
    {
        return r;
    }
    if (const i32 r = BuildGroupTables(lengths, mode); r < 0)
        return r;
    // Only chain blocks keep delta regions, and each block's list starts empty; the directory's
    // markers are read and dropped.
    if (forFile)
        m_regionCount = 0;
    return DecodeCodes(out, start, length, capacity, bitLimit, forFile, lengths, groups, groupSize, mode);
}

// The symbols of a block until its length is reached. The bit reader is
// copied into a local for the loop, where the compiler can keep it in
// registers (the bytes written could be any object's bytes as far as it
// knows), and copied back at the end.
i32 CImpDecoder::DecodeCodes(u8* out, u32 start, u32 length, u32 capacity, u64 bitLimit, bool forFile,
                             const u8* lengths, u32 groups, u32 groupSize, u32 mode)
{
    CImpBitReader bits = m_bits;
    const u32 end = start + length;
    u32 pos = start;
    auto run = [&]() -> i32
    {
        u32 group = 0;
        u32 lastDist = 0;
        u32 prevDist = 0;
        while (pos < end)
        {
            // Checked before each symbol and at the end: past the input the reader returns zero
            // bits, which would otherwise keep decoding.
            if (bits.Consumed() > bitLimit)
                return kImpBadStream;
            const u32 sym = DecodeSymbol(bits, m_lit);
            // An undecodable code ends the block early; the short count marks the chain's last
            // block in DecodeNextBlock and fails the directory's size check.
            if (sym == CImpHuffman::kInvalid)
                break;
            if (sym < 256)
            {
                out[pos++] = static_cast<u8>(sym);
                continue;
            }
            if (sym == 256)
            {
                // 256 moves to the next group's lengths and rebuilds the tables; past the last
                // group it ends the block like an invalid code.
                if (++group >= (groups == 0 ? 1 : groups))
                    break;
                if (const i32 r = BuildGroupTables(lengths + group * groupSize, mode); r < 0)
                    return r;
                continue;
            }
            if (sym == 287)
            {
                // A 3-bit distance, 0-7; regions with distance 0 are left unfiltered.
                const u32 d = bits.Bits(3);
                if (forFile)
                    AddDeltaRegion(pos, d);
                continue;
            }
            u32 len;
            // Lengths: 257-265 give 2-10, 266-284 base plus extra bits, 285 gives 1-32, 286 gives
            // 259 plus 15 bits, up to 33026.
            if (sym <= 265)
                len = sym - 255;
            else if (sym <= 284)
                len = kLengthBase[sym - 266] + bits.Bits(kLengthExtra[sym - 266]);
            else if (sym == 285)
                len = 1 + bits.Bits(5);  // its stored base byte holds 1
            else
                len = 259 + bits.Bits(15);

            // Length 2 uses distance table 1, length 3 table 2 in mode 3, all others table 0; mode
            // 1 has only table 0, so any length-2 match fails there.
            const u32 table = len == 2 ? 1 : (len == 3 && mode == 3) ? 2 : 0;
            if (table >= mode)
                return kImpBadStream;  // a length-2 match in a block with one distance table
            const u32 dsym = DecodeSymbol(bits, m_dist[table]);
            if (dsym == CImpHuffman::kInvalid)
                break;
            u32 dist;
            // Code 0 repeats the last distance, 1 swaps in the one before it, 2-5 give distances
            // 1-4 and leave both unchanged; both start at 0, so codes 0 and 1 before any longer
            // distance fail the check below.
            if (dsym == 0)
            {
                dist = lastDist;
            }
            else if (dsym == 1)
            {
                dist = prevDist;
                prevDist = lastDist;
                lastDist = dist;
            }
            else if (dsym <= 5)
            {
                dist = dsym - 1;
            }
            else
            {
                // From 6 on, pairs of codes share k + 1 extra bits: 6 gives 5-6, 7 gives 7-8, 8
                // gives 9-12, 9 gives 13-16, so the ranges follow each other.
                const u32 j = dsym - 6;
                const u32 k = j / 2;
                const u32 base = (1u << (k + 2)) + ((j & 1) ? 1u << (k + 1) : 0) + 1;
                dist = base + bits.Bits(k + 1);
                prevDist = lastDist;
                lastDist = dist;
            }
            // The source must lie inside out; in the history that includes the window kept from
            // earlier blocks.
            if (dist == 0 || dist > pos)
                return kImpBadDistance;
            // A match running past the block's length is cut at its end.
            const u32 n = len < end - pos ? len : end - pos;
            // Room runs to capacity, so the eight-byte steps may use the history's slack.
            CopyMatch(out + pos, dist, n, capacity - pos);
            pos += n;
        }
        if (bits.Consumed() > bitLimit)
            return kImpBadStream;
        return static_cast<i32>(pos - start);
    };
    const i32 result = run();
    m_bits = bits;
    return result;
}

// A 287 marker: a delta region from pos with distance d. A marker at the
// start of the region before it replaces that (empty) region.
void CImpDecoder::AddDeltaRegion(u32 pos, u32 d)
{
    if (m_regionCount > 0 && m_regions[m_regionCount - 1].start == pos)
    {
        m_regions[m_regionCount - 1].distance = d;
        return;
    }
    // m_regions only grows; m_regionCount counts the entries in use, so earlier blocks' entries
    // are overwritten.
    if (m_regions.size() <= m_regionCount)
        m_regions.resize(m_regionCount + 1);
    m_regions[m_regionCount++] = SDeltaRegion{pos, d};
}

// ---------------------------------------------------------------- directory

i32 CImpDecoder::ReadDirectoryBlock()
{
    static const u8 kMagic[6] = {'I', 'M', 'P', 'D', 'E', 0};
    // m_dirBlock is the next directory block: the magic, a 6-byte bit header (type, size, packed),
    // then data, packed counting header and data.
    const u64 start = m_dirBlock;
    if (start + 6 > m_inputEnd)
        return kImpBadDirectory;
    u8 magic[6];
    m_in->Seek(static_cast<i32>(start), 2);
    if (m_in->Read(magic, 1, 6) != 6 || std::memcmp(magic, kMagic, 6) != 0)
        return kImpBadDirectory;
    BitsAt(static_cast<u32>(start + 6));
    const u32 type = Bits(5) & 15;
    const u32 size = Bits(20);
    const u32 packed = Bits(20);
    // The directory must fit in m_directory and the block in the input.
    if (type > 1 || size > kDirectoryCapacity || start + 6 + packed > m_inputEnd)
        return kImpBadDirectory;
    m_dirBlock = start + 6 + packed;
    if (type == 1)
    {
        // Five bits skipped, as at a chain's first coded block.
        Bits(5);
        const i32 n =
            DecodeHuffmanBlock(m_directory, 0, size, kDirectoryCapacity, static_cast<u64>(packed) * 8, false);
        if (n < 0)
            return n;
        // A directory block must decode to exactly its stated size.
        if (static_cast<u32>(n) != size)
            return kImpBadDirectory;
    }
    else
    {
        // Stored: the bytes follow the six bytes of the block header.
        if (6 + static_cast<u64>(size) > packed || start + 12 + size > m_inputEnd)
            return kImpBadDirectory;
        m_in->Seek(static_cast<i32>(start + 12), 2);
        if (m_in->Read(m_directory, 1, size) != size)
            return kImpBadDirectory;
    }
    m_dirLength = size;
    m_dirPos = 0;
    return 0;
}

i32 CImpDecoder::ReadEntry(SEntry& e)
{
    // Reads directory blocks until one has bytes left; an empty block is skipped, a bad one fails.
    while (m_dirPos >= m_dirLength)
        if (const i32 r = ReadDirectoryBlock(); r < 0)
            return r;
    const u32 room = m_dirLength - m_dirPos;
    if (room < kEntryFixed)
        return kImpBadDirectory;
    const u8* p = m_directory + m_dirPos;
    const u32 nameLength = LoadU16(p + 26);
    // Entry length: 38 fixed bytes, the name (length at 26), a field with length at 24 and one
    // with length p[10].
    const u32 total = kEntryFixed + p[10] + nameLength + LoadU16(p + 24);
    if (total > room)
        return kImpBadDirectory;
    static const u8 kZero[2] = {0, 0};
    // The check covers the whole entry with its own two bytes at 36 read as zero; the low 16 bits
    // of the CRC-32 must match them.
    u32 crc = m_crc.Update(0xFFFFFFFFu, p, 36);
    crc = m_crc.Update(crc, kZero, 2);
    crc = ~m_crc.Update(crc, p + kEntryFixed, total - kEntryFixed);
    if ((crc & 0xFFFF) != LoadU16(p + 36))
        return kImpBadDirectory;
    // Values above 266 in the first word's low 12 bits are refused.
    if ((LoadU16(p) & 0xFFF) > 266)
        return kImpUnsupportedMethod;
    e.offset = LoadU32(p + 4);
    e.flags = p[11];
    e.position = LoadU32(p + 12);
    e.size = LoadU32(p + 16);
    e.crc = LoadU32(p + 20);
    // The name is cut to fit m_name with its terminating zero.
    const u32 keep = nameLength < sizeof(m_name) - 1 ? nameLength : static_cast<u32>(sizeof(m_name) - 1);
    std::memcpy(m_name, p + kEntryFixed, keep);
    m_name[keep] = 0;
    m_dirPos += total;
    return 0;
}

// ---------------------------------------------------------------- chains

void CImpDecoder::ResetChain(u32 chainStart)
{
    // m_chain names the chain whose output the history holds; the next block to decode is its
    // first.
    m_chain = chainStart;
    m_nextBlock = chainStart;
    m_fill = 0;
    m_histBase = 0;
    m_finalFrom = 0;
    m_firstBlock = true;
    m_lastBlock = false;
    m_regionCount = 0;
}

// Grows to exactly needed bytes, keeping the first m_fill; kHistoryLimit caps what a block header
// can ask for, and on failure the old buffer stays.
i32 CImpDecoder::GrowHistory(u64 needed)
{
    if (needed <= m_capacity)
        return 0;
    if (needed > kHistoryLimit)
        return kImpNoMemory;
    u8* grown = static_cast<u8*>(CountedAlloc(static_cast<size_t>(needed)));
    if (!grown)
        return kImpNoMemory;
    if (m_history)
    {
        std::memcpy(grown, m_history, m_fill);
        CountedFree(m_history);
    }
    m_history = grown;
    m_capacity = static_cast<u32>(needed);
    return 0;
}

// Filters each delta region forward: a byte adds the byte d before it. A
// reference before the start of the chain's output adds nothing.
void CImpDecoder::ApplyDelta(u32 blockEnd)
{
    // Regions are positions in m_history, each running to the next region's start or blockEnd.
    // Forward order makes the filter cumulative: with d = 1 and a zero before them, bytes 1, 1, 1
    // become 1, 2, 3.
    for (u32 r = 0; r < m_regionCount; ++r)
    {
        const u32 d = m_regions[r].distance;
        const u32 from = m_regions[r].start;
        const u32 to = r + 1 < m_regionCount ? m_regions[r + 1].start : blockEnd;
        if (d == 0)
            continue;
        for (u32 i = from < d ? d : from; i < to; ++i)
            m_history[i] = static_cast<u8>(m_history[i] + m_history[i - d]);
    }
    m_regionEnd = blockEnd;
}

// Returns the last filtered block to the form its matches were made from.
void CImpDecoder::UndoDelta()
{
    if (m_regionCount == 0)
        return;
    // Reverse order, and backward within each region, so each subtraction uses a byte still
    // filtered: f[i] - f[i-d] is the byte before filtering.
    for (u32 r = m_regionCount; r-- > 0;)
    {
        const u32 d = m_regions[r].distance;
        const u32 from = m_regions[r].start < d ? d : m_regions[r].start;
        const u32 to = r + 1 < m_regionCount ? m_regions[r + 1].start : m_regionEnd;
        if (d == 0)
            continue;
        for (u32 i = to; i-- > from;)
            m_history[i] = static_cast<u8>(m_history[i] - m_history[i - d]);
    }
    m_regionCount = 0;
    // History before this point no longer holds output, so DecodeFile restarts the chain for a
    // file starting before it.
    m_finalFrom = m_histBase + m_fill;
}

// 0: a block was added; 1: the chain has ended; negative: error.
i32 CImpDecoder::DecodeNextBlock()
{
    if (m_lastBlock)
        return 1;
    const u64 start = m_nextBlock;
    if (start + 6 > m_inputEnd)
        return kImpBadStream;
    BitsAt(static_cast<u32>(start));
    // Block header, 45 bits: type (bit 0 set when coded), last flag, output length, and packed
    // size counted from the block start, header included.
    const u32 type = Bits(4);
    bool last = Bits(1) != 0;
    const u32 length = Bits(20);
    const u32 packed = Bits(20);
    if (type > 3 || packed < 6 || start + packed > m_inputEnd)
        return kImpBadStream;
    const bool coded = (type & 1) != 0;
    // First block since the history was freed: room for this block plus slack.
    if (!m_history)
        if (const i32 r = GrowHistory(static_cast<u64>(length) + kHistorySlack); r < 0)
            return r;
    if (coded)
    {
        // A chain's first coded block reads 5 bits; later coded blocks read a window size.
        if (m_firstBlock)
        {
            Bits(5);
        }
        else
        {
            const u32 row = Bits(2);
            const u32 col = Bits(3);
            if (row > 2)
                return kImpBadStream;
            // Example: row 2, column 3 keeps 262144 bytes.
            const u32 window = kWindow[row][col];
            // Matches reach back into unfiltered bytes, so the previous block's filter is undone,
            // before the slide, while region positions still index m_history.
            UndoDelta();
            // Only the last window bytes stay; m_histBase moves forward by what is dropped, so a
            // chain position is m_histBase plus its index.
            if (window < m_fill)
            {
                std::memmove(m_history, m_history + (m_fill - window), window);
                m_histBase += m_fill - window;
                m_fill = window;
            }
        }
    }
    if (const i32 r = GrowHistory(static_cast<u64>(m_fill) + length + kHistorySlack); r < 0)
        return r;
    u32 produced;
    if (coded)
    {
        const i32 n =
            DecodeHuffmanBlock(m_history, m_fill, length, m_capacity, static_cast<u64>(packed) * 8, true);
        if (n < 0)
            return n;
        produced = static_cast<u32>(n);
        // This block's delta regions are filtered in place; that is the form DecodeFile copies
        // out.
        ApplyDelta(m_fill + produced);
    }
    else
    {
        // Stored: the bytes follow the six bytes of the block header.
        if (6 + static_cast<u64>(length) > packed || start + 6 + length > m_inputEnd)
            return kImpBadStream;
        m_in->Seek(static_cast<i32>(start + 6), 2);
        if (m_in->Read(m_history + m_fill, 1, length) != length)
            return kImpBadStream;
        produced = length;
    }
    // A block that stops short ends the chain.
    if (produced < length)
        last = true;
    m_fill += produced;
    m_lastBlock = last;
    m_nextBlock = start + packed;
    m_firstBlock = false;
    return 0;
}

// ---------------------------------------------------------------- output

i32 CImpDecoder::Emit(const u8* p, u32 n)
{
    // The CRC is taken over the bytes as written, after the call filter.
    m_fileCrc = m_crc.Update(m_fileCrc, p, n);
    if (m_out->Write(p, 1, n) != n)
        return kImpDestinationFull;
    return 0;
}

// Rewrites the operand of every 0xE8 in p[0, n). Returns how many bytes at
// the end wait for more data (an 0xE8 whose operand is not complete yet).
u32 CImpDecoder::FilterCalls(u8* p, u32 n, bool lastPiece)
{
    // Operand width: 2 bytes for filter 2, 4 for filter 4.
    const u32 width = m_filter == 2 ? 2 : 4;
    u32 keep = 0;
    u32 i = 0;
    while (i < n)
    {
        const void* call = std::memchr(p + i, 0xE8, n - i);
        if (!call)
            break;
        i = static_cast<u32>(static_cast<const u8*>(call) - p);
        // The operand ends at i + width; if that is not inside p, the 0xE8 and what follows are
        // held for the next piece, or on the last piece left as they are.
        if (i + width >= n)
        {
            if (!lastPiece)
                keep = n - i;
            break;
        }
        // The operand's offset in the file's output, counted from the file start.
        const u32 o = m_fileOffset + i + 1;
        u8* operand = p + i + 1;
        // 16-bit: the operand minus o, modulo 2^16.
        if (width == 2)
        {
            StoreU16(operand, static_cast<u16>(LoadU16(operand) - o));
        }
        else
        {
            // Signed: values in [0, file size) become x - o, values in [-o, 0) become z - o - x -
            // 1, others stay. Example o 100, z 1000: 300 becomes 200, -50 becomes 949.
            const i64 x = static_cast<i32>(LoadU32(operand));
            const i64 z = m_fileSize;
            i64 y = x;
            if (x >= 0 && x < z)
                y = x - o;
            else if (x >= -static_cast<i64>(o) && x < 0)
                y = z - o - x - 1;
            StoreU32(operand, static_cast<u32>(y));
        }
        // Skips the operand, so its bytes are not scanned for 0xE8.
        i += 1 + width;
    }
    // Only emitted bytes count; held ones are counted when they go out with the next piece.
    m_fileOffset += n - keep;
    return keep;
}

i32 CImpDecoder::Output(const u8* p, u32 n, bool lastPiece)
{
    if (m_filter == 0)
        return Emit(p, n);
    // Held bytes never exceed the operand width, so staged stays within 16383: 16381 + 2 or 16379
    // + 4.
    const u32 chunk = m_filter == 2 ? 16381 : 16379;
    do
    {
        const u32 take = n < chunk ? n : chunk;
        std::memcpy(m_stage + m_held, p, take);
        p += take;
        n -= take;
        const u32 staged = m_held + take;
        // Only the last chunk of the file's last piece lets an incomplete operand go out.
        const u32 keep = FilterCalls(m_stage, staged, lastPiece && n == 0);
        if (const i32 r = Emit(m_stage, staged - keep); r < 0)
            return r;
        // Held bytes move to the front, ahead of the next chunk.
        std::memmove(m_stage, m_stage + staged - keep, keep);
        m_held = keep;
    } while (n > 0);
    return 0;
}

i32 CImpDecoder::DecodeFile(const SEntry& e)
{
    // Flag bit 1 selects the 2-byte filter and wins over bit 2, the 4-byte one.
    m_filter = (e.flags & 2) ? 2 : (e.flags & 4) ? 4 : 0;
    m_fileSize = e.size;
    m_fileOffset = 0;
    m_fileCrc = 0xFFFFFFFFu;
    m_held = 0;
    // With no bytes the final complement of 0xFFFFFFFF gives 0, so only a CRC of 0 matches.
    if (e.size == 0)
        return e.crc == 0 ? 0 : kImpBadCrc;

    const u64 chainStart = static_cast<u64>(m_base) + e.offset + 6;
    if (chainStart > m_inputEnd)
        return kImpBadStream;
    // The history is reused only for the same chain and a position still held in output form;
    // otherwise decoding restarts at the chain's first block.
    if (chainStart != m_chain || e.position < m_histBase || e.position < m_finalFrom)
        ResetChain(static_cast<u32>(chainStart));

    // pos walks the chain's output: the 11-byte local header, then the field whose length it
    // holds, then e.size bytes of file data.
    u64 pos = e.position;
    u8 header[kLocalHeader];
    u32 headerGot = 0;
    u32 fieldLeft = 0;
    u32 remaining = e.size;
    while (remaining > 0)
    {
        // The history holds chain output from m_histBase up to this end.
        const u64 end = m_histBase + m_fill;
        if (pos >= m_histBase && pos < end)
        {
            const u64 avail64 = end - pos;
            const u32 avail = avail64 > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(avail64);
            const u8* p = m_history + (pos - m_histBase);
            if (headerGot < kLocalHeader)
            {
                const u32 n = avail < kLocalHeader - headerGot ? avail : kLocalHeader - headerGot;
                std::memcpy(header + headerGot, p, n);
                headerGot += n;
                pos += n;
                if (headerGot == kLocalHeader)
                    fieldLeft = LoadU16(header + 4);
            }
            else if (fieldLeft > 0)
            {
                const u32 n = avail < fieldLeft ? avail : fieldLeft;
                fieldLeft -= n;
                pos += n;
            }
            else
            {
                const u32 n = avail < remaining ? avail : remaining;
                remaining -= n;
                pos += n;
                if (const i32 r = Output(p, n, remaining == 0); r < 0)
                    return r;
            }
            continue;
        }
        // A position already slid out of the window cannot be reached again.
        if (pos < m_histBase)
            return kImpBadStream;
        // Past the history: decode one more block and look again.
        const i32 r = DecodeNextBlock();
        if (r < 0)
            return r;
        if (r == 1)
        {
            // The chain ended first: the held tail goes out as it stands.
            if (const i32 w = Emit(m_stage, m_held); w < 0)
                return w;
            m_held = 0;
            return kImpShortFile;
        }
    }
    return ~m_fileCrc == e.crc ? 0 : kImpBadCrc;
}

// ---------------------------------------------------------------- image

i32 CImpDecoder::Decode(const u8* src, u8* dst, u32 packedSize, u32 unpackedSize)
{
    static const u8 kSignature[4] = {'I', 'M', 'P', '\n'};
    // A null source reads as empty and fails the signature test.
    if (!src)
        packedSize = 0;
    CMemStream in(static_cast<const void*>(src), packedSize);
    CMemStream out(static_cast<void*>(dst), dst ? unpackedSize : 0);
    m_written = 0;
    m_in = &in;
    m_out = &out;
    m_src = packedSize ? src : nullptr;
    m_inputEnd = packedSize;
    // Matches no chain, so the first file resets the chain.
    m_chain = ~0ull;
    // An empty directory makes the first ReadEntry read the block at m_dirBlock.
    m_dirLength = 0;
    m_dirPos = 0;
    m_regionCount = 0;

    m_base = 0;
    if (packedSize < 4 || std::memcmp(src, kSignature, 4) != 0)
    {
        // The signature is searched in the first 32768 bytes.
        const u32 span = packedSize < kSearchLimit ? packedSize : kSearchLimit;
        if (span < kHeaderSize)
            return kImpNoSignature;
        // Scans from offset 0 for a signature with a whole header before span.
        u32 p = 0;
        while (p + kHeaderSize <= span && std::memcmp(src + p, kSignature, 4) != 0)
            ++p;
        if (p + kHeaderSize > span)
            return kImpNoSignature;
        m_base = p;
    }

    u8 header[kHeaderSize];
    in.Seek(static_cast<i32>(m_base), 2);
    if (in.Read(header, 1, kHeaderSize) != kHeaderSize)
        return kImpShortHeader;
    // The stored check is the low 16 bits of a CRC over the header with the check bytes zeroed.
    const u16 check = LoadU16(header + 40);
    StoreU16(header + 40, 0);
    if ((m_crc.Of(header, kHeaderSize) & 0xFFFF) != check)
        return kImpBadStream;
    const u16 flags = LoadU16(header + 38);
    // Flag bits 0 and 2 refuse the image, each with its own code.
    if (flags & 1)
        return kImpFlag0;
    if (flags & 4)
        return kImpFlag2;
    const u32 count = LoadU32(header + 8);
    // The first directory block lies at m_base plus the offset at 4; the file count is at 8.
    m_dirBlock = static_cast<u64>(m_base) + LoadU32(header + 4);

    i32 result = 0;
    for (u32 i = 0; i < count; ++i)
    {
        SEntry e;
        i32 r = ReadEntry(e);
        if (r == 0)
            r = DecodeFile(e);
        if (r == kImpBadCrc || r == kImpShortFile)
        {
            // A damaged file does not stop the ones after it.
            if (result == 0)
                result = r;
            continue;
        }
        // Any other error ends the run and replaces an earlier damaged-file result.
        if (r < 0)
        {
            result = r;
            break;
        }
    }
    // in and out live only in this call, so the pointers to them are cleared along with the
    // history.
    FreeHistory();
    m_in = nullptr;
    m_out = nullptr;
    m_written = out.Position();
    return result < 0 ? result : kImpOk;
}
