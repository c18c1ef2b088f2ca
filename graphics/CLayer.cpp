#include "graphics/CLayer.h"

#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/Blit.h"
#include "graphics/CLayerList.h"
#include "graphics/CTileMap.h"
#include "graphics/EngineAccess.h"

namespace
{

constexpr i32 kHalfWidth = kFrameWidth / 2;    // 152
constexpr i32 kHalfHeight = kFrameHeight / 2;  // 168

u16 Rgb565(u8 r, u8 g, u8 b)
{
    return static_cast<u16>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

}  // namespace

CLayer::CLayer(CEngine* engine, CTileMap* tileMap) : m_engine(engine), m_tileMap(tileMap)
{
    if (tileMap)
    {
        m_columns = tileMap->Columns();
        m_rows = tileMap->Rows();
        m_width = m_columns * 8;
        m_height = m_rows * 8;
        m_flags = kHasMap | kMapNotOwned;
        m_enabled = 1;
        SetPosition(0, 0, 0);
    }
}

CLayer::~CLayer()
{
    if (m_tileMap && !(m_flags & kMapNotOwned))
        delete m_tileMap;
}

bool CLayer::Load(CByteCursor& c, bool gameLevel, u8 detailSetting)
{
    m_enabled = 0;
    if (gameLevel)
        m_mainLayer = static_cast<u8>(ReadU32(c));
    m_flags = ReadU32(c);
    const u8 r = ReadU8(c), g = ReadU8(c), b = ReadU8(c);
    ReadU8(c);
    m_fill = Rgb565(r, g, b);
    const i32 x = ReadS32(c), y = ReadS32(c), z = ReadS32(c);
    ReadU32(c);  // the horizontal repeat is stored but always drawn once
    m_hRepeat = 1;
    m_vRepeat = static_cast<i32>(ReadU32(c));
    m_columns = ReadU16(c);
    m_rows = ReadU16(c);
    m_depth = ReadU16(c);
    m_blend = ReadU8(c);
    m_detail = ReadU8(c);
    if (c.overrun)
        return false;
    // The level's scrolling follows the width of its main layer.
    if (m_mainLayer == 1)
        EngineSetMainLayerWidth(m_engine, static_cast<u16>(m_columns * 8));
    if (m_detail > detailSetting)
        return false;
    m_width = m_columns * 8;
    m_height = m_rows * 8;
    SetPosition(x, y, z);
    m_firstColumn = m_firstRow = m_endColumn = m_endRow = 0;
    if (m_flags & kHasMap)
    {
        const bool compressed = (m_flags & kCompressed) != 0;
        m_flags &= ~kMapNotOwned;
        m_tileMap = new (m_engine) CTileMap(m_engine, m_columns, m_rows, compressed);
        if (!m_tileMap)
            c.Skip(CTileMap::StoredSize(c, m_columns, m_rows, compressed));
        else if (!m_tileMap->SetRows(this, c))
            return false;
    }
    m_enabled = 1;
    return true;
}

void CLayer::SetPosition(i32 x, i32 y, i32 z)
{
    m_x = x;
    m_y = y;
    m_z = z;
    const i32 r = Recip(WrapSub(256, z));
    m_factor = r / 2;
    m_originX = MulShift(r, WrapSub(x, kHalfWidth), 8);
    m_originY = MulShift(r, WrapSub(y, kHalfHeight), 8);
}

bool CLayer::Clip(i32 cameraX, i32 cameraY)
{
    if (!m_enabled)
        return false;
    if ((m_flags & kWrapVertical) && cameraY < m_y)
    {
        m_y = WrapSub(m_y, m_height);
        m_originY = WrapSub(m_originY, m_height);
    }
    const i32 sx = WrapSub(m_originX, MulShift(m_factor, cameraX, 7));
    const i32 sy = WrapSub(m_originY, MulShift(m_factor, cameraY, 7));
    m_firstColumn = Sar(WrapAdd(kHalfWidth, sx), 3);
    m_firstRow = Sar(WrapAdd(kHalfHeight, sy), 3);
    m_endColumn = static_cast<i32>(static_cast<i64>(m_columns) * m_hRepeat + m_firstColumn);
    const i64 endRow = static_cast<i64>(m_rows) * m_vRepeat + m_firstRow;
    m_endRow = endRow > INT32_MAX ? INT32_MAX : static_cast<i32>(endRow);
    if (m_firstRow > 42 || m_endRow < 0 || m_firstColumn > 38 || m_endColumn < 0)
        return false;
    m_fineX = sx & 7;
    m_fineY = sy & 7;
    return true;
}

void CLayer::DrawTiles(const CLayerList& list, const SDrawTarget& target)
{
    SLayerView view;
    View(list, &view);
    DrawView(list, target, view, nullptr);
}

// Tile word t: t > 0 tile t of set A, t < 0 tile -t of set B, 0 empty (or
// tile 0 of set A when the layer draws tile 0). Tiles or palettes outside
// their set draw as empty.
inline bool CLayer::LookUp(const STileSet* sets, i32 t, SCellTile* tile, bool* transparent) const
{
    if (t == 0 && !(m_flags & kDrawTileZero))
        return false;
    const STileSet& set = sets[t < 0 ? 1 : 0];
    const u32 index = static_cast<u32>(t >= 0 ? t : -t);
    if (index >= set.tileCount)
        return false;
    const u8 attribute = set.attributes[index];
    const u32 palette = attribute & 0x7F;
    *transparent = (attribute & 0x80) != 0;
    if (palette >= set.paletteCount || (t == 0 && *transparent && m_blend == kBlendCopy))
        return false;  // a transparent copy of tile 0 is the draw-nothing routine
    *tile = {static_cast<u16>(index), static_cast<u8>(palette), t < 0};
    return true;
}

void CLayer::View(const CLayerList& list, SLayerView* view, const SCellMask* skipped)
{
    // Only the masks are cleared: they say which tiles are set.
    view->drawn = SCellMask();
    view->opaque = SCellMask();
    view->fineX = m_fineX;
    view->fineY = m_fineY;
    if (!m_tileMap)
        return;
    const i32 r0 = m_firstRow > 0 ? m_firstRow : 0, r1 = m_endRow < kScreenRows ? m_endRow : kScreenRows;
    const i32 c0 = m_firstColumn > 0 ? m_firstColumn : 0;
    i32 c1 = m_endColumn < kScreenColumns ? m_endColumn : kScreenColumns;
    // Screen columns past the map's last column show nothing.
    if (c1 > m_firstColumn + m_tileMap->Columns())
        c1 = m_firstColumn + m_tileMap->Columns();
    // A set that lacks a part draws nothing: it is looked at as holding no tile.
    STileSet sets[2] = {list.TileSetA(), list.TileSetB()};
    for (STileSet& set : sets)
        if (!set.tiles || !set.attributes || !set.palettes)
            set.tileCount = 0;
    const u64 inView = c1 > c0 ? (~u64{0} >> (64 - (c1 - c0))) << c0 : 0;
    // The rows the map holds decoded are read first, so decoding the others
    // evicts only rows already read. (A view of more distinct rows than the
    // cache has slots still decodes some of them again.)
    u64 done = 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (i32 r = r0; r < r1; ++r)
        {
            const u64 skip = skipped ? skipped->rows[r] : 0;
            if (((done >> r) & 1) || (inView & ~skip) == 0 ||
                (pass == 0 && !m_tileMap->HasDecoded(r - m_firstRow, m_vRepeat)))
                continue;
            done |= u64{1} << r;
            const u8* row = m_tileMap->GetRow(r - m_firstRow, m_vRepeat);
            u64 drawn = 0, opaque = 0;
            for (i32 c = c0; row && c < c1; ++c)
            {
                if ((skip >> c) & 1)
                    continue;
                bool transparent = false;
                const i32 word = static_cast<i16>(LoadU16(row + 2 * (c - m_firstColumn)));
                if (!LookUp(sets, word, &view->tiles[r][c], &transparent))
                    continue;
                drawn |= u64{1} << c;
                opaque |= u64{!transparent} << c;
            }
            view->drawn.rows[r] = drawn;
            view->opaque.rows[r] = opaque;
        }
    }
}

void CLayer::DrawView(const CLayerList& list, const SDrawTarget& target, const SLayerView& view,
                      const SCellMask* hidden) const
{
    if (!target.frame)
        return;
    // The routine depends on the tile only through its transparency bit.
    const TileBlitter blit[2] = {SelectTileBlitter(target.depth, false, m_blend),
                                 SelectTileBlitter(target.depth, true, m_blend)};
    if (!blit[0])
        return;  // a blend outside 0..5 draws nothing
    const STileSet* sets[2] = {&list.TileSetA(), &list.TileSetB()};
    for (i32 r = 0; r < kScreenRows; ++r)
    {
        u16* line = target.frame + (view.fineY + 8 * r) * kFrameStride + view.fineX;
        for (u64 cells = view.drawn.rows[r] & ~(hidden ? hidden->rows[r] : 0); cells != 0; cells &= cells - 1)
        {
            const i32 c = __builtin_ctzll(cells);
            const SCellTile& tile = view.tiles[r][c];
            const STileSet& set = *sets[tile.setB];
            const bool transparent = !((view.opaque.rows[r] >> c) & 1);
            blit[transparent](line + 8 * c, set.tiles + 32 * tile.tile, set.palettes + 16 * tile.palette);
        }
    }
}

const SCellMask* CLayer::CoveredWhole(const SLayerView& view) const
{
    // A blend reads what lies beneath; a copy at either depth does not.
    return m_blend == kBlendCopy ? &view.opaque : nullptr;
}

const u8* CLayer::TileAt(i32 x, i32 y)
{
    // The layer's position comes from the level file: the distances are
    // taken in 64 bits so a far-away layer cannot wrap them into the map.
    const i64 dx = static_cast<i64>(x) - m_x, dy = static_cast<i64>(y) - m_y;
    if (!m_tileMap || dx < 0 || dy < 0 || dx >= static_cast<i64>(m_columns) * 8)
        return nullptr;
    const i32 column = static_cast<i32>(dx >> 3), row = static_cast<i32>(dy >> 3);
    const u8* data = m_tileMap->GetRow(row, m_vRepeat);
    return data ? data + 2 * column : nullptr;
}
