/*
 * Builds the byte images of the graphics files: frame sets gathered into sprite banks, sprite
 * records with their animation tables, the three tile-set files, and background layer records
 * gathered into layer files. Each record is assembled in a CByteWriter and returned as bytes, and
 * the bank and layer files hand their records to CRecordFileWriter in offset mode 0. A layer map
 * is written either as plain tile words or through CompressTileRows, which turns each row into a
 * command list for the low 15 bits (RowCommands) followed by a run list for bit 15 (RowFlagRuns).
 */
#include "tools/writers/GraphicsWriters.h"

#include "tools/writers/ByteWriter.h"
#include "tools/writers/RecordFileWriter.h"

namespace
{

// The pixels come right after the 4-byte offset, the 4 zero bytes and the 20-byte header: 4 + 4 +
// 20 = 28.
constexpr u32 kFrameSetHead = 28;  // pixel offset, 4 bytes, 20-byte header

// Words of one row: commands for the low 15 bits of every tile.
void RowCommands(const std::vector<u16>& low, CByteWriter& out)
{
    const size_t n = low.size();
    // The checks run in a fixed order: a zero run of 2 or more becomes one word, then an equal run
    // of 3 or more, then an ascending run of 3 or more, otherwise a literal. For example, {5, 6,
    // 7, 0, 0, 9} is written as 0x9003 5, then 0x8002, then 9.
    for (size_t i = 0; i < n;)
    {
        size_t same = 1, up = 1;
        // Both run counts stop at 0xFFF so that the count fits below the command's top nibble.
        while (i + same < n && low[i + same] == low[i] && same < 0xFFF)
            ++same;
        while (i + up < n && low[i + up] == static_cast<u16>(low[i] + up) && up < 0xFFF)
            ++up;
        if (low[i] == 0 && same >= 2)
        {
            out.U16(0x8000 | same);
            i += same;
        }
        else if (same >= 3)
        {
            out.U16(0xB000 | same).U16(low[i]);
            i += same;
        }
        else if (up >= 3)
        {
            out.U16(0x9000 | up).U16(low[i]);
            i += up;
        }
        else
            out.U16(low[i++]);
    }
}

// Flag runs: skips (<= 127) and settings of bit 15 (128 | n) covering the row.
void RowFlagRuns(const std::vector<bool>& high, CByteWriter& out)
{
    for (size_t i = 0; i < high.size();)
    {
        size_t run = 1;
        while (i + run < high.size() && high[i + run] == high[i] && run < 127)
            ++run;
        // Each byte holds the flag in bit 7 and the run length (1 to 127) in the low bits. For
        // example, 200 clear entries are written as 0x7F followed by 0x49 (127 + 73).
        out.U8(static_cast<u32>((high[i] ? 128 : 0) | run));
        i += run;
    }
}

}  // namespace

std::vector<u8> FrameSetRecordBytes(const SFrameSetDesc& set)
{
    // The largest frame is 255 x 255 = 65025 bytes, which still fits the 16-bit size field written
    // next.
    const u32 bytesPerFrame = static_cast<u32>(set.width) * set.height;
    CByteWriter w;
    w.U32(kFrameSetHead).U32(0);
    w.U16(bytesPerFrame).U16(static_cast<u32>(set.frames.size())).U16(set.angle).U16(set.length);
    w.Zeros(6).U8(set.width).U8(set.height).U8(0).Zeros(3);
    for (const std::vector<u8>& frame : set.frames)
    {
        std::vector<u8> pixels = frame;
        // A frame that is too short is padded with index 0 (transparent), and a longer one is cut,
        // so every frame takes exactly bytesPerFrame bytes.
        pixels.resize(bytesPerFrame, 0);
        w.Bytes(pixels);
    }
    return w.Take();
}

std::vector<u8> SpriteBankFile(const std::vector<SFrameSetDesc>& sets)
{
    CRecordFileWriter file(0);
    for (const SFrameSetDesc& set : sets)
        file.Add(FrameSetRecordBytes(set));
    return file.Build();
}

std::vector<u8> AnimTableBytes(const std::vector<u32>& commands, u8 tableByte)
{
    if (commands.size() > 255)  // the count is one byte
        return {};
    CByteWriter w;
    w.U8(static_cast<u32>(commands.size())).U8(tableByte).U16(0);
    for (u32 c : commands)
        w.U32(c);
    return w.Take();
}

std::vector<u8> SpriteRecordBytes(i16 frameSetId, u8 flags, u8 bank, const std::vector<u32>* animation,
                                  u8 tableByte)
{
    CByteWriter w;
    // For example, flags 0xC1 become 0x81 when an animation table is given and 0x41 when none is
    // given, whatever bit 6 held on entry.
    flags = static_cast<u8>(animation ? flags & ~0x40 : flags | 0x40);
    w.S16(frameSetId).U8(flags).U8(bank);
    if (animation)
        w.Bytes(AnimTableBytes(*animation, tableByte));
    return w.Take();
}

STileSetFiles TileSetFiles(const std::vector<TilePixels>& tiles, const std::vector<u8>& attributes,
                           const std::vector<std::array<u16, 16>>& palettes)
{
    STileSetFiles files;
    CByteWriter brk;
    brk.U32(static_cast<u32>(tiles.size()));
    for (const TilePixels& tile : tiles)
        for (size_t i = 0; i < 64; i += 2)
            brk.U8(static_cast<u32>((tile[i] & 15) | (tile[i + 1] & 15) << 4));
    files.brk = brk.Take();
    files.brkPals = attributes;
    // The attribute list is padded with zeros or cut so that there is exactly one byte per tile.
    files.brkPals.resize(tiles.size(), 0);
    CByteWriter pals;
    for (const std::array<u16, 16>& palette : palettes)
        for (u16 colour : palette)
            pals.U16(colour);
    files.pals = pals.Take();
    return files;
}

std::vector<u8> CompressTileRows(const std::vector<i16>& tiles, int columns, int rows)
{
    std::vector<std::vector<u8>> rowData;
    for (int r = 0; r < rows; ++r)
    {
        std::vector<u16> low;
        std::vector<bool> high;
        for (int c = 0; c < columns; ++c)
        {
            const size_t at = static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
            // Tiles past the end of the vector count as 0.
            const u16 t = at < tiles.size() ? static_cast<u16>(tiles[at]) : 0;
            low.push_back(t & 0x7FFF);
            high.push_back((t & 0x8000) != 0);
        }
        CByteWriter row;
        RowCommands(low, row);
        RowFlagRuns(high, row);
        // Padding each row to whole words keeps the row starts, which count 16-bit words, exact.
        row.Align(2);
        rowData.push_back(row.Take());
    }
    CByteWriter out;
    u32 words = 0;
    for (const std::vector<u8>& row : rowData)
    {
        out.U16(words);
        // There are rows + 1 starts, the last one being the total. Rows of 6 and 4 bytes give 0, 3
        // and 5.
        words += static_cast<u32>(row.size() / 2);
    }
    out.U16(words);
    if (words > 0xFFFF)  // row starts are 16-bit word offsets
        return {};
    for (const std::vector<u8>& row : rowData)
        out.Bytes(row);
    return out.Take();
}

std::vector<u8> LayerRecordBytes(const SLayerDesc& l)
{
    CByteWriter w;
    if (l.gameLevel)
        w.U32(l.mainLayer);
    // The low two bits are always recomputed: bit 0 means a map follows and bit 1 means it is
    // compressed. For example, flags 0x13 with no tiles are written as 0x10.
    u32 flags = l.flags & ~3u;
    if (!l.tiles.empty())
        flags |= 1u | (l.compress ? 2u : 0u);
    w.U32(flags).U8(l.red).U8(l.green).U8(l.blue).U8(0);
    w.S32(l.x).S32(l.y).S32(l.z).U32(l.horizontalRepeat).U32(l.verticalRepeat);
    w.U16(l.columns).U16(l.rows).U16(l.depth).U8(l.blend).U8(l.detail);
    if (l.tiles.empty())
        return w.Take();
    if (l.compress)
        return w.Bytes(CompressTileRows(l.tiles, l.columns, l.rows)).Take();
    // An uncompressed map is exactly columns x rows signed words, padded with 0 or cut to that
    // size.
    for (size_t i = 0; i < static_cast<size_t>(l.columns) * l.rows; ++i)
        w.S16(i < l.tiles.size() ? l.tiles[i] : 0);
    return w.Take();
}

std::vector<u8> LayerFile(const std::vector<SLayerDesc>& layers)
{
    CRecordFileWriter file(0);
    for (const SLayerDesc& layer : layers)
        file.Add(LayerRecordBytes(layer));
    return file.Build();
}
