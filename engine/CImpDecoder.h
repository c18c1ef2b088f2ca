// Decoder of package entries packed with methods 3 and 4: a whole "IMP\n"
// archive image (header, Huffman-coded directory, chains of Huffman-coded
// LZ77 blocks with a delta filter and optional x86 call filters).
//
// Every file the directory lists is written, in directory order, one after
// another into the destination. Bad data never reads outside the packed
// image nor writes outside the destination; it gives a negative code.
#pragma once

#include "engine/CHeap.h"
#include "engine/CMemStream.h"

#include <vector>

// Results of CImpDecoder::Decode.
enum ImpStatus : i32
{
    kImpOk = 0,
    kImpUnsupportedMethod = -1,  // entry method above 266
    kImpNoSignature = -2,        // no "IMP\n" in the first 32768 bytes, or under 42 bytes
    kImpBadStream = -3,          // header check, block type, window row, table mode, code lengths
    kImpBadDirectory = -4,       // directory block or entry (type, size, bounds, entry check)
    kImpShortHeader = -5,        // the 42-byte header cannot be read
    kImpDestinationFull = -6,    // the destination took fewer bytes than given
    kImpFlag2 = -7,              // header flag bit 2
    kImpFlag0 = -8,              // header flag bit 0
    kImpNoMemory = -10,          // history buffer
    kImpBadCrc = -11,            // a file's data does not match its CRC-32
    kImpShortFile = -12,         // a file's chain ended before its data did
    kImpBadDistance = -13,       // a match distance of 0 or before the output's start
};

// CRC-32 of the ZIP standard (reflected, polynomial 0xEDB88320).
class CImpCrc
{
public:
    CImpCrc();
    // Continues a running CRC (start with 0xFFFFFFFF, complement at the end).
    u32 Update(u32 crc, const u8* data, u32 size) const;
    u32 Of(const u8* data, u32 size) const { return ~Update(0xFFFFFFFFu, data, size); }

private:
    // m_table[0] is the byte table; m_table[k] advances a byte's CRC over k
    // more zero bytes, so that eight bytes are taken in one step.
    u32 m_table[8][256];
};

// Canonical Huffman code with a first-level table and a tree for longer codes.
class CImpHuffman
{
public:
    static constexpr int kMaxSymbols = 288;
    static constexpr u32 kInvalid = 0xFFFFFFFFu;

    static constexpr int kMaxFastBits = 11;

    // False when the lengths do not form a prefix code (over-subscribed).
    // fastBits (tableBits to kMaxFastBits) sizes the table of Fast.
    bool Build(const u8* lengths, int count, int tableBits, int fastBits);
    // The leaf (symbol | length << 16) of the code in the low fastBits bits,
    // or kInvalid when the code is longer or invalid: then the first-level
    // table and the tree below tell.
    u32 Fast(u32 bits) const { return m_fast[bits & m_fastMask]; }
    // Entry for the low tableBits bits: a leaf (symbol | length << 16), a
    // node reference (kNodeFlag | index) or kInvalid.
    u32 First(u32 bits) const { return m_first[bits & m_mask]; }
    u32 Child(u32 node, u32 bit) const { return m_nodes[node][bit]; }
    int TableBits() const { return m_bits; }

    static constexpr u32 kNodeFlag = 0x80000000u;

private:
    static constexpr int kMaxNodes = 2 * kMaxSymbols + 64;
    void BuildFast(const u8* lengths, const u32* reversed, int count, int fastBits);

    u32 m_first[512];
    u32 m_nodes[kMaxNodes][2];
    u32 m_fast[1 << kMaxFastBits];
    int m_nodeCount = 0;
    int m_bits = 0;
    u32 m_mask = 0;
    u32 m_fastMask = 0;
};

// Bit reader, least significant bit first, over the packed image; zero bytes
// past its end. At most 32 bits are peeked at once.
class CImpBitReader
{
public:
    void Start(const u8* image, u32 imageSize, u32 bytePosition)
    {
        m_src = image;
        m_end = imageSize;
        m_start = m_pos = bytePosition;
        m_buffer = 0;
        m_count = 0;
    }
    u32 Peek(u32 n)
    {
        if (m_count < n)
            Refill();
        return static_cast<u32>(m_buffer & ((u64{1} << n) - 1));
    }
    void Drop(u32 n)
    {
        m_buffer >>= n;
        m_count -= n;
    }
    u32 Bits(u32 n)
    {
        const u32 v = Peek(n);
        Drop(n);
        return v;
    }
    // Bits taken since Start.
    u64 Consumed() const { return (m_pos - m_start) * 8 - m_count; }

private:
    // Tops the buffer up to at least 56 bits: a whole word at once while
    // eight image bytes remain. Bits above m_count are zero or the image's
    // own next bits, so OR-ing the next bytes in again is harmless.
    void Refill()
    {
        if (m_pos + 8 > m_end)
        {
            RefillAtEnd();
            return;
        }
        u64 word = 0;
        for (int i = 7; i >= 0; --i)
            word = word << 8 | m_src[m_pos + i];
        m_buffer |= word << m_count;
        const u32 bytes = (63 - m_count) >> 3;
        m_pos += bytes;
        m_count += bytes * 8;
    }
    void RefillAtEnd();

    // The next m_count bits at the bottom of m_buffer; the bytes from
    // m_start to m_pos have gone into it.
    const u8* m_src = nullptr;
    u64 m_end = 0;
    u64 m_start = 0;
    u64 m_pos = 0;
    u64 m_buffer = 0;
    u32 m_count = 0;
};

class CImpDecoder : public CHeapObject
{
public:
    CImpDecoder();
    virtual ~CImpDecoder();
    CImpDecoder(const CImpDecoder&) = delete;
    CImpDecoder& operator=(const CImpDecoder&) = delete;

    // Decodes packedSize bytes at src into dst (unpackedSize bytes). Returns
    // kImpOk (0) on success, a negative ImpStatus on failure.
    i32 Decode(const u8* src, u8* dst, u32 packedSize, u32 unpackedSize);
    // Bytes the last Decode wrote into the destination (also on failure).
    u32 Written() const { return m_written; }

    // Name of the entry read last (zero-terminated, cut to the buffer).
    const char* LastName() const { return m_name; }

    static constexpr u32 kDirectoryCapacity = 8192;
    static constexpr u32 kMaxGroups = 63;
    static constexpr u32 kMaxGroupSize = 372;

private:
    struct SEntry;
    struct SDeltaRegion
    {
        u32 start;
        u32 distance;
    };

    void BitsAt(u32 bytePosition) { m_bits.Start(m_src, m_inputEnd, bytePosition); }
    u32 Bits(u32 n) { return m_bits.Bits(n); }

    // Huffman block into out[start, start + length), whose buffer holds
    // capacity bytes; returns the bytes produced (fewer when the block ends
    // early) or a negative code.
    i32 DecodeHuffmanBlock(u8* out, u32 start, u32 length, u32 capacity, u64 bitLimit, bool forFile);
    i32 DecodeCodes(u8* out, u32 start, u32 length, u32 capacity, u64 bitLimit, bool forFile,
                    const u8* lengths, u32 groups, u32 groupSize, u32 mode);
    void AddDeltaRegion(u32 pos, u32 d);
    i32 ReadCodeLengths(u32 groups, u32 groupSize);
    i32 BuildGroupTables(const u8* lengths, u32 mode);
    void SetDefaultLengths(u8* lengths, u32 outputEnd) const;

    i32 ReadDirectoryBlock();
    i32 ReadEntry(SEntry& e);
    i32 DecodeFile(const SEntry& e);
    void ResetChain(u32 chainStart);
    i32 DecodeNextBlock();
    void ApplyDelta(u32 blockEnd);
    void UndoDelta();
    i32 GrowHistory(u64 needed);
    void FreeHistory();

    i32 Output(const u8* p, u32 n, bool lastPiece);
    i32 Emit(const u8* p, u32 n);
    u32 FilterCalls(u8* p, u32 n, bool lastPiece);

    CImpCrc m_crc;
    u32 m_distCount[3];
    u32 m_distOffset[3];

    CMemStream* m_in = nullptr;
    CMemStream* m_out = nullptr;
    u32 m_inputEnd = 0;
    u32 m_base = 0;

    const u8* m_src = nullptr;
    CImpBitReader m_bits;

    // Tables of the Huffman block being decoded.
    CImpHuffman m_lit;
    CImpHuffman m_dist[3];
    CImpHuffman m_pre;
    u8 m_lengths[kMaxGroups * kMaxGroupSize];
    u8 m_defaultLengths[kMaxGroupSize];

    // Directory.
    u8 m_directory[kDirectoryCapacity];
    u32 m_dirLength = 0;
    u32 m_dirPos = 0;
    u64 m_dirBlock = 0;
    char m_name[256];

    // Chain being decoded: history holds decoded bytes [m_histBase, m_histBase + m_fill).
    u64 m_chain = ~0ull;
    u64 m_nextBlock = 0;
    u8* m_history = nullptr;
    u32 m_capacity = 0;
    u32 m_fill = 0;
    u64 m_histBase = 0;
    u64 m_finalFrom = 0;  // decoded bytes before this are held unfiltered
    bool m_firstBlock = true;
    bool m_lastBlock = false;
    // Every region start is a distinct output position of the block, so the
    // list is bounded by the block's size.
    std::vector<SDeltaRegion> m_regions;
    u32 m_regionCount = 0;
    u32 m_regionEnd = 0;  // history index where the regions' block ends

    // Output stage of the file being decoded.
    u32 m_filter = 0;  // 0 none, 2 16-bit calls, 4 32-bit calls
    u32 m_fileSize = 0;
    u32 m_fileOffset = 0;  // file offset of the first byte staged
    u32 m_fileCrc = 0;
    u8 m_stage[16384];
    u32 m_held = 0;
    u32 m_written = 0;
};
