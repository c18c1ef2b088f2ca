#include "graphics/CTileMap.h"

#include <cstring>

namespace
{

// Writes tile words into a row, never past its end.
class CRowWriter
{
public:
    u8* out;
    int columns;
    int pos = 0;
    bool Full() const { return pos >= columns; }
    void Put(u16 tile)
    {
        if (!Full())
            StoreU16(out + 2 * pos++, tile);
    }
};

// One literal or run command (w already read); the run value, when the
// command has one, is read from c.
void RunCommand(u16 w, CByteCursor& c, CRowWriter& row)
{
    if (w < 0x8000)
    {
        row.Put(w);
        return;
    }
    const int n = w & 0x0FFF;
    const int kind = (w >> 12) & 3;
    if (kind != 0 && !c.Has(2))
    {
        c.Skip(2);  // the run's value is cut off by the data's end
        return;
    }
    const u16 v = kind == 0 ? 0 : ReadU16(c);
    for (int i = 0; i < n && !row.Full(); ++i)
    {
        switch (kind)
        {
        case 0:
            row.Put(0);
            break;
        case 1:
            row.Put(static_cast<u16>(v + i));
            break;
        case 2:
            row.Put(static_cast<u16>(v - i));
            break;
        default:
            row.Put(v);
            break;
        }
    }
}

}  // namespace

void DecodeTileRow(const u8* data, size_t size, int columns, u8* out)
{
    if (columns <= 0)
        return;
    std::memset(out, 0, static_cast<size_t>(columns) * 2);
    CByteCursor c(data, size);
    CRowWriter row{out, columns};
    while (!row.Full() && c.Has(2))
    {
        const u16 w = ReadU16(c);
        if ((w & 0xC000) != 0xC000)
        {
            RunCommand(w, c, row);
            continue;
        }
        // A group of L words expanded R times; groups do not nest.
        const size_t groupBytes = 2 * static_cast<size_t>((w >> 8) & 63);
        const int repeats = w & 0xFF;
        CByteCursor group(c.pos, c.Has(groupBytes) ? groupBytes : c.Remaining());
        c.Skip(group.Remaining());
        for (int r = 0; r < repeats && !row.Full(); ++r)
        {
            CByteCursor g = group;
            while (!row.Full() && g.Has(2))
            {
                const u16 gw = ReadU16(g);
                if ((gw & 0xC000) != 0xC000)
                    RunCommand(gw, g, row);
            }
        }
    }
    // Flag runs: b <= 127 skips b tiles, b >= 128 sets bit 15 on the next b & 127.
    for (int pos = 0; pos < columns && c.Has(1);)
    {
        const u8 b = ReadU8(c);
        const int n = b & 127;
        for (int i = 0; i < n && pos < columns; ++i, ++pos)
            if (b & 128)
                StoreU16(out + 2 * pos, static_cast<u16>(LoadU16(out + 2 * pos) | 0x8000));
    }
}
