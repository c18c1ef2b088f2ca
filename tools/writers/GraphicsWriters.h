// Writers of the graphics data: sprite banks ("a%03d.dat"), sprite records
// with animation tables, tile sets ("%s.brk.dat", "%s.brk.pals.dat",
// "%s.pals.dat") and background layer files ("%s.lls%03d.dat").
#pragma once

#include "engine/Types.h"

#include <array>
#include <vector>

// One frame set: every frame is width x height 8-bit indices (0 transparent).
struct SFrameSetDesc
{
    u8 width = 0, height = 0;
    u16 angle = 0;   // hit-box angle, 8.8 (the high byte is the angle)
    u16 length = 0;  // hit-box length
    std::vector<std::vector<u8>> frames;
};

// A frame-set record: u32 pixel offset, 4 zero bytes, the 20-byte header, pixels.
std::vector<u8> FrameSetRecordBytes(const SFrameSetDesc& set);
// A sprite bank: a record file (offset mode 0), record i = frame set i.
std::vector<u8> SpriteBankFile(const std::vector<SFrameSetDesc>& sets);

// An animation table: count, table byte, two zero bytes, the commands.
// Empty when there are more than 255 commands (the count is one byte).
std::vector<u8> AnimTableBytes(const std::vector<u32>& commands, u8 tableByte = 0);
// A sprite record; with a table, flag bit 6 is cleared and the table follows,
// without one it is set.
std::vector<u8> SpriteRecordBytes(i16 frameSetId, u8 flags, u8 bank,
                                  const std::vector<u32>* animation = nullptr, u8 tableByte = 0);

// A tile: 64 pixel values 0..15, row by row.
using TilePixels = std::array<u8, 64>;
struct STileSetFiles
{
    std::vector<u8> brk;      // u32 tile count, then 32 bytes a tile (low nibble the left pixel)
    std::vector<u8> brkPals;  // one attribute byte a tile: bit 7 transparent, bits 0-6 the palette
    std::vector<u8> pals;     // 16-colour palettes of little-endian RGB565 colours
};
STileSetFiles TileSetFiles(const std::vector<TilePixels>& tiles, const std::vector<u8>& attributes,
                           const std::vector<std::array<u16, 16>>& palettes);

// One layer record.
struct SLayerDesc
{
    bool gameLevel = true;  // the leading main-layer word is written
    u8 mainLayer = 0;
    u32 flags = 0;  // kHasMap and kCompressed are set from tiles and compress
    u8 red = 0, green = 0, blue = 0;
    i32 x = 0, y = 0, z = 0;
    u32 horizontalRepeat = 1, verticalRepeat = 1;
    u16 columns = 0, rows = 0;
    u16 depth = 0;
    u8 blend = 0;
    u8 detail = 0;
    std::vector<i16> tiles;  // rows x columns tile words; empty: no map
    bool compress = false;
};
std::vector<u8> LayerRecordBytes(const SLayerDesc& layer);
// A layer file: a record file (offset mode 0), one layer record each.
std::vector<u8> LayerFile(const std::vector<SLayerDesc>& layers);
// Compressed rows: u16 rowStart[rows + 1] (word offsets), then the data
// block. Each row is runs of equal, ascending and zero tiles and literals of
// the low 15 bits, then a flag run list giving bit 15, padded to a word.
// Empty when the data passes 65535 words (the row starts are 16-bit).
std::vector<u8> CompressTileRows(const std::vector<i16>& tiles, int columns, int rows);
