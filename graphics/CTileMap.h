// A layer's map of tile words, stored plainly (rows x columns little-endian
// u16) or compressed row by row; compressed rows are decoded on demand into
// a cache of at most 26 rows that evicts the row farthest from the one asked.
#pragma once

#include "engine/ByteStream.h"
#include "engine/CHeap.h"

class CLayer;

// Decodes one compressed row (commands, then the flag run list) from `size`
// bytes into `columns` little-endian tile words at out. Runs are clamped to
// the row and reading stops at the data's end; tiles not produced are 0.
void DecodeTileRow(const u8* data, size_t size, int columns, u8* out);

class CTileMap : public CHeapObject
{
public:
    static constexpr int kMaxSlots = 26;
    static constexpr u8 kNoSlot = 255;
    static constexpr u16 kEmptySlot = 0xFFFF;

    CTileMap(CEngine* engine, int columns, int rows, bool compressed);
    virtual ~CTileMap();
    CTileMap(const CTileMap&) = delete;
    CTileMap& operator=(const CTileMap&) = delete;

    // Binds the rows that follow in `c` and moves the cursor past them;
    // false when they are cut short or the cache cannot be allocated.
    bool SetRows(CLayer* layer, CByteCursor& c);
    // Bytes the stored rows take at c (the whole compressed block when the
    // data holds it), for skipping rows no map takes.
    static size_t StoredSize(CByteCursor c, int columns, int rows, bool compressed);
    // Row `row` (0 .. rows x repeat - 1, reduced modulo rows) as columns
    // little-endian tile words, or null.
    const u8* GetRow(int row, int repeat);
    // Whether GetRow answers for the row without decoding it: plain rows,
    // rows in the cache, and rows it has no answer for.
    bool HasDecoded(int row, int repeat) const;
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    bool IsCompressed() const { return m_compressed; }
    // The row cached in a slot (kEmptySlot when none), for tests and tools.
    u16 SlotRow(int slot) const { return slot >= 0 && slot < m_slots ? m_slotToRow[slot] : kEmptySlot; }
    int SlotCount() const { return m_slots; }

private:
    void DecodeRow(int row, u8* out) const;

    CLayer* m_layer = nullptr;
    bool m_compressed;
    // The cache and its row map are system-heap buffers.
    u8* m_cache = nullptr;      // slots x columns tile words
    u8* m_rowToSlot = nullptr;  // one byte per row
    u16 m_slotToRow[kMaxSlots] = {};
    int m_slots = 0;
    int m_columns;
    int m_rows;
    const u8* m_rowStart = nullptr;  // rows + 1 word offsets (compressed)
    const u8* m_data = nullptr;      // plain rows, or the compressed data block
    size_t m_dataSize = 0;           // bytes at m_data
};
