// A background map of 8 x 8 tiles with its own position, depth and parallax
// factor, drawn straight into the frame buffer by the tile blitters.
#pragma once

#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "graphics/CImage.h"

class CLayerList;
class CTileMap;
struct STileSet;
struct SCellMask;
struct SLayerView;

// Where a drawn cell's tile is: tile `tile` and palette `palette` of set A,
// or of set B.
struct SCellTile
{
    u16 tile;
    u8 palette;
    bool setB;
};

class CLayer : public CHeapObject
{
public:
    enum Flag : u32
    {
        kHasMap = 0x01,
        kCompressed = 0x02,
        kDrawTileZero = 0x04,  // tile 0 is drawn (as tile 0 of set A) instead of skipped
        kWrapVertical = 0x08,  // the layer jumps up by its height once the camera is above it
        kMapNotOwned = 0x20,
        kFreesRows = 0x40,
    };
    // Screen rows and columns of tiles a layer can cover (with the margins).
    static constexpr i32 kScreenRows = 41, kScreenColumns = 37;

    // Without a map: disabled until loaded. With one: its columns and rows,
    // flags kHasMap | kMapNotOwned, enabled, at (0, 0, 0).
    CLayer(CEngine* engine, CTileMap* tileMap = nullptr);
    virtual ~CLayer();
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    // Reads a layer record (the leading main-layer word only in game levels).
    // The cursor moves past the record, or stops after the detail byte of a
    // layer above the detail setting. False when the layer is disabled (by
    // detail, or a record cut short).
    virtual bool Load(CByteCursor& record, bool gameLevel, u8 detailSetting);
    virtual bool Reserved() { return false; }

    void SetPosition(i32 x, i32 y, i32 z);
    // Places the layer for the camera; false when it shows nothing.
    bool Clip(i32 cameraX, i32 cameraY);
    // Draws every tile in view (after Clip).
    void DrawTiles(const CLayerList& list, const SDrawTarget& target);
    // The cells in view, as placed by the last Clip, and the tile each draws;
    // the cells set in `skipped` (if any) are left out, as if empty, and the
    // rows they fill are not read.
    void View(const CLayerList& list, SLayerView* view, const SCellMask* skipped = nullptr);
    // Draws a view's tiles but those whose cell is set in `hidden` (if any).
    void DrawView(const CLayerList& list, const SDrawTarget& target, const SLayerView& view,
                  const SCellMask* hidden) const;
    // The view's cells whose every pixel this layer sets from the tile alone,
    // whatever the frame held: its opaque tiles when it copies; else none.
    const SCellMask* CoveredWhole(const SLayerView& view) const;
    // The tile word (little-endian) under a world point, or null.
    const u8* TileAt(i32 x, i32 y);
    CTileMap* GetTileMap() const { return m_tileMap; }
    u16 GetDepth() const { return m_depth; }
    bool IsEnabled() const { return m_enabled != 0; }
    bool IsMainLayer() const { return m_mainLayer == 1; }
    // Pixel width (columns x 8), which a main layer hands to its level.
    i32 PixelWidth() const { return m_width; }
    i32 FineX() const { return m_fineX; }
    i32 FineY() const { return m_fineY; }
    i32 FirstColumn() const { return m_firstColumn; }
    i32 FirstRow() const { return m_firstRow; }
    i32 ScrollFactor() const { return m_factor; }
    i32 X() const { return m_x; }
    i32 Y() const { return m_y; }
    i32 Z() const { return m_z; }
    u32 Flags() const { return m_flags; }
    u16 FillColour() const { return m_fill; }
    u8 Blend() const { return m_blend; }
    i32 VerticalRepeat() const { return m_vRepeat; }

    // For layers built in code rather than loaded.
    void SetDepth(u16 depth) { m_depth = depth; }
    void SetFlags(u32 flags) { m_flags = flags; }
    void SetBlend(u8 blend) { m_blend = blend; }

    u8 hidden = 0;

private:
    // The tile a tile word draws from sets[0] (A) or sets[1] (B), and whether
    // it is transparent; false when it draws nothing. A set that lacks a
    // part comes with a tile count of 0.
    bool LookUp(const STileSet* sets, i32 word, SCellTile* tile, bool* transparent) const;

    CEngine* m_engine;
    u8 m_enabled = 0;
    u8 m_blend = 0;
    u8 m_detail = 0;
    i32 m_hRepeat = 1;
    i32 m_vRepeat = 1;
    i32 m_width = 0, m_height = 0;
    i32 m_columns = 0, m_rows = 0;
    i32 m_fineX = 0, m_fineY = 0;
    i32 m_originX = 0, m_originY = 0;
    i32 m_factor = 128;
    i32 m_firstColumn = 0, m_firstRow = 0, m_endColumn = 0, m_endRow = 0;
    u16 m_depth = 0;
    CTileMap* m_tileMap = nullptr;
    u16 m_fill = 0;
    u8 m_mainLayer = 0;
    i32 m_x = 0, m_y = 0, m_z = 0;
    u32 m_flags = 0;
};

// One bit a screen cell: bit c of rows[r] for the cell in column c, row r.
struct SCellMask
{
    u64 rows[CLayer::kScreenRows] = {};
};

// What one pass shows of a layer: the screen cells in view, where its tiles
// lie, and the tile each cell draws, looked up once (a compressed map row is
// decoded only when the row cache lacks it).
struct SLayerView
{
    i32 fineX = 0, fineY = 0;  // cell (c, r) has its top-left at (fineX + 8c, fineY + 8r)
    SCellMask drawn;           // the cells with a tile to draw
    SCellMask opaque;          // of those, the ones whose tile is opaque
    SCellTile tiles[CLayer::kScreenRows][CLayer::kScreenColumns];  // only the drawn cells' are set
};
