// A level's tile layers, the two tile sets they draw from, and the per-frame
// draw pass that interleaves, for each depth 0..8, the layers of that depth,
// the head-up display, the draw-queue layer, the vector model and the screen
// transition.
#pragma once

#include "engine/CDynArray.h"
#include "graphics/CImage.h"

class CDrawQueue;
class CLayer;

// Tiles of 32 bytes, one attribute byte per tile (bit 7 transparent, bits
// 0-6 the palette number) and 16-colour palettes.
struct STileSet
{
    const u8* tiles = nullptr;
    const u8* attributes = nullptr;
    u32 tileCount = 0;
    const u16* palettes = nullptr;
    u32 paletteCount = 0;  // 16-colour palettes
};

// What the draw pass calls besides the tile layers and the draw queue; the
// owners of the head-up display, the level's model and the transition
// provide it.
class CLayerDrawHooks
{
public:
    virtual ~CLayerDrawHooks() = default;
    virtual void DrawHud(int depth) { (void)depth; }
    virtual int ModelDepth() { return -1; }  // -1: no model
    virtual void DrawModel(i32 cameraX, i32 cameraY)
    {
        (void)cameraX;
        (void)cameraY;
    }
    virtual void UpdateTransition(int depth) { (void)depth; }
    // True when all the hooks do at `depth` sets each pixel from that pixel's
    // old value and what is drawn there alone, keeps nothing of the frame,
    // changes no layer or tile set and reads no layer's placement (the next
    // layer of the pass is placed before the hooks beneath it run). Then a
    // pixel that a tile drawn later as an opaque copy overwrites cannot show,
    // and the pass leaves out the tiles beneath it.
    virtual bool DrawsInPlace(int depth)
    {
        (void)depth;
        return false;
    }
};

// Where one draw pass goes: the frame buffer, the draw queue with the view
// origin its world entries are drawn from, and the hooks.
struct SLayerDrawContext
{
    SDrawTarget target;
    CDrawQueue* queue = nullptr;
    i32 viewX = 0, viewY = 0;
    CLayerDrawHooks* hooks = nullptr;
};

class CLayerList : public CDynArray
{
public:
    explicit CLayerList(CEngine* engine) : m_engine(engine) {}
    // Deletes every layer.
    ~CLayerList() override;

    void SetTileSetA(const STileSet& set) { m_setA = set; }
    void SetTileSetB(const STileSet& set) { m_setB = set; }
    const STileSet& TileSetA() const { return m_setA; }
    const STileSet& TileSetB() const { return m_setB; }
    void SetHooks(CLayerDrawHooks* hooks) { m_hooks = hooks; }
    CLayer* LayerAt(i32 i) const { return GetPtrAt<CLayer>(i); }

    // The pass on the engine's frame buffer and draw queue.
    void Draw(i32 cameraX, i32 cameraY);
    void Draw(i32 cameraX, i32 cameraY, const SLayerDrawContext& context);

private:
    CEngine* m_engine;
    STileSet m_setA, m_setB;
    CLayerDrawHooks* m_hooks = nullptr;
};
