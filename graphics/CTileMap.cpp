/*
 * Serves a layer's tile rows from bytes bound by SetRows. Nothing is copied: plain maps are read
 * in place, and compressed maps get a slot cache allocated in SetRows. GetRow returns plain rows
 * directly. For compressed rows it either finds them in the cache or decodes them into a free or
 * evicted slot through DecodeRow and DecodeTileRow. m_rowToSlot and m_slotToRow are kept as
 * inverse maps. Until SetRows has bound data, GetRow returns null.
 */
#include "graphics/CTileMap.h"

#include <cstring>

// Negative sizes become 0, so every later row loop and modulo sees 0 or more.
CTileMap::CTileMap(CEngine*, int columns, int rows, bool compressed)
    : m_compressed(compressed), m_columns(columns > 0 ? columns : 0), m_rows(rows > 0 ? rows : 0)
{
}

CTileMap::~CTileMap()
{
    CountedFree(m_cache);
    CountedFree(m_rowToSlot);
}

size_t CTileMap::StoredSize(CByteCursor c, int columns, int rows, bool compressed)
{
    columns = columns > 0 ? columns : 0;
    rows = rows > 0 ? rows : 0;
    if (!compressed)
        return 2 * static_cast<size_t>(columns) * static_cast<size_t>(rows);
    // A compressed map starts with rows + 1 word offsets, and the last one is the block's length
    // in words. Example: 10 rows give a 22-byte table whose last entry is at byte 20; if it holds
    // 300, the stored size is 22 + 600 = 622.
    const size_t table = 2 * (static_cast<size_t>(rows) + 1);
    const CByteCursor last = c.At(table - 2);
    return last.Has(2) ? table + 2 * static_cast<size_t>(LoadU16(last.pos)) : table;
}

bool CTileMap::SetRows(CLayer* layer, CByteCursor& c)
{
    m_layer = layer;
    const size_t rowBytes = static_cast<size_t>(m_columns) * 2;
    if (!m_compressed)
    {
        const size_t bytes = rowBytes * static_cast<size_t>(m_rows);
        m_data = c.pos;
        m_dataSize = bytes < c.Remaining() ? bytes : c.Remaining();
        c.Skip(bytes);
        return !c.overrun;
    }
    const size_t tableBytes = 2 * (static_cast<size_t>(m_rows) + 1);
    if (!c.Has(tableBytes))
    {
        // The cursor is still moved past the table it lacks, as the other short reads move it.
        c.Skip(tableBytes);
        return false;
    }
    m_rowStart = c.pos;
    const size_t blockBytes = 2 * static_cast<size_t>(LoadU16(m_rowStart + 2 * static_cast<size_t>(m_rows)));
    c.Skip(tableBytes);
    m_data = c.pos;
    m_dataSize = blockBytes < c.Remaining() ? blockBytes : c.Remaining();
    c.Skip(blockBytes);
    m_slots = m_rows < kMaxSlots ? m_rows : kMaxSlots;
    m_cache = static_cast<u8*>(CountedAlloc(rowBytes * static_cast<size_t>(m_slots) + 2));
    m_rowToSlot = static_cast<u8*>(CountedAlloc(static_cast<size_t>(m_rows) + 1));
    if (!m_cache || !m_rowToSlot)
    {
        m_slots = 0;
        return false;
    }
    // Every row starts uncached and every slot empty.
    std::memset(m_rowToSlot, kNoSlot, static_cast<size_t>(m_rows));
    for (u16& r : m_slotToRow)
        r = kEmptySlot;
    return !c.overrun;
}

// A row's data runs from its start to the next row's start, both inside the block.
void CTileMap::DecodeRow(int row, u8* out) const
{
    // The table is in words. Both ends are clamped to the block, so a damaged table gives a short
    // or empty row, and DecodeTileRow zero-fills the rest.
    size_t from = 2 * static_cast<size_t>(LoadU16(m_rowStart + 2 * static_cast<size_t>(row)));
    size_t to = 2 * static_cast<size_t>(LoadU16(m_rowStart + 2 * static_cast<size_t>(row) + 2));
    from = from < m_dataSize ? from : m_dataSize;
    to = to < m_dataSize ? to : m_dataSize;
    DecodeTileRow(m_data + from, to > from ? to - from : 0, m_columns, out);
}

bool CTileMap::HasDecoded(int row, int repeat) const
{
    // These are exactly the cases GetRow answers without decoding, including those where it
    // answers null.
    if (!m_compressed || m_slots == 0 || row < 0 || m_rows == 0 || !m_data ||
        static_cast<i64>(row) >= static_cast<i64>(m_rows) * repeat)
        return true;
    return m_rowToSlot[row % m_rows] != kNoSlot;
}

const u8* CTileMap::GetRow(int row, int repeat)
{
    // Example: with 20 rows and repeat 3, rows 0 to 59 are valid and row 45 reads row 5.
    if (row < 0 || m_rows == 0 || !m_data || static_cast<i64>(row) >= static_cast<i64>(m_rows) * repeat)
        return nullptr;
    row %= m_rows;
    const size_t rowBytes = static_cast<size_t>(m_columns) * 2;
    if (!m_compressed)  // rows cut off by the data's end are empty
        return rowBytes * (static_cast<size_t>(row) + 1) <= m_dataSize
                   ? m_data + rowBytes * static_cast<size_t>(row)
                   : nullptr;
    if (m_slots == 0)
        return nullptr;
    if (m_rowToSlot[row] != kNoSlot)
        return m_cache + rowBytes * m_rowToSlot[row];
    int slot = -1;
    for (int s = 0; s < m_slots && slot < 0; ++s)
        if (m_slotToRow[s] == kEmptySlot)
            slot = s;
    if (slot < 0)
    {
        // Evict the row farthest from this one; ties keep the lower slot.
        int farthest = -1;
        // Example: slots holding rows 2, 30 and 10, asked for row 12, have distances 10, 18 and 2,
        // so slot 1 (row 30) is evicted. Its row entry is cleared first so the two maps stay
        // inverse.
        for (int s = 0; s < m_slots; ++s)
        {
            const int distance = m_slotToRow[s] > row ? m_slotToRow[s] - row : row - m_slotToRow[s];
            if (distance > farthest)
            {
                farthest = distance;
                slot = s;
            }
        }
        m_rowToSlot[m_slotToRow[slot]] = kNoSlot;
    }
    m_slotToRow[slot] = static_cast<u16>(row);
    m_rowToSlot[row] = static_cast<u8>(slot);
    // The returned row stays valid until a later GetRow reuses this slot.
    u8* out = m_cache + rowBytes * static_cast<size_t>(slot);
    DecodeRow(row, out);
    return out;
}
