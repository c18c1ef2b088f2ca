// The nine-layer draw queue: actors queue their sprites during their update
// and the layer list's draw pass draws layer d at depth d (8 is the topmost).
#pragma once

#include "engine/CHeap.h"
#include "graphics/CImage.h"

class CSprite;

struct DrawQueueEntry
{
    CImage* image = nullptr;
    i16 x = 0, y = 0;
    u16 scale = 256;
    u8 angle = 0;
    u8 flags = 0;  // bit 7: screen coordinates; bits 0-6: the draw mode
};

class CDrawQueue : public CHeapObject
{
public:
    static constexpr int kLayerCount = 9;
    static constexpr u16 kCapacity[kLayerCount] = {256, 256, 256, 256, 256, 256, 256, 256, 100};
    static constexpr int kTotalEntries = 2148;
    static constexpr u8 kScreenFlag = 0x80;
    static constexpr int kOverlayLayer = 8;  // the pop-ups' layer, the topmost

    // A draw layer byte of stored data (a level's header, records and
    // templates). A byte above 8 names no layer, and what was queued there
    // would never be drawn: it is taken as 7, the highest layer that still
    // shows while a pop-up is open (the scene then stands still and layers
    // 0..7 are drawn again as they were queued, but layer 8 is emptied every
    // frame for the pop-up alone). A byte of 8 is what the data asks for and
    // stays.
    static constexpr u8 BoundLayer(u8 layer)
    {
        return layer > kOverlayLayer ? static_cast<u8>(kOverlayLayer - 1) : layer;
    }

    explicit CDrawQueue(CEngine* engine);
    virtual ~CDrawQueue() = default;
    CDrawQueue(const CDrawQueue&) = delete;
    CDrawQueue& operator=(const CDrawQueue&) = delete;

    // Answers (low byte): 0 when the sprite is off screen or the layer does
    // not exist (above 8, or below 0), else 1 (queued, hidden, without
    // pixels, or dropped from a full layer).
    u32 Add(CSprite* sprite, int layer, i32 x, i32 y, i32 angle, i32 scale, int drawMode);
    u32 AddScreen(CSprite* sprite, int layer, i32 x, i32 y, int drawMode);
    u32 AddScreenScaled(CSprite* sprite, int layer, i32 x, i32 y, i32 angle, i32 scale, int drawMode);
    void ClearLayer(int i);
    // While the engine is suspended (a pop-up is open) only the overlay layer
    // (8) is emptied.
    void ClearLayers(u32 mask);
    void ClearLayers(u32 mask, bool suspended);
    // Draws layer i through the engine's frame buffer and current view origin.
    void DrawLayer(int i);
    void DrawLayer(int i, const SDrawTarget& target, i32 cameraX, i32 cameraY);

    // Where a world entry's coordinate is drawn: its distance from the
    // camera's, taken in 16 bits as the entry keeps it (-32768..32767).
    static i32 ViewOffset(i16 world, i32 camera);

    int Count(int i) const { return ValidLayer(i) ? m_counts[i] : 0; }
    const DrawQueueEntry* Entries(int i) const { return ValidLayer(i) ? &m_block[m_layerStart[i]] : nullptr; }

private:
    static bool ValidLayer(int i) { return i >= 0 && i < kLayerCount; }
    bool Append(CSprite* sprite, int layer, i32 x, i32 y, i32 angle, i32 scale, u8 flags);

    DrawQueueEntry m_block[kTotalEntries];
    u16 m_counts[kLayerCount] = {};
    u16 m_layerStart[kLayerCount] = {};
    CEngine* m_engine;
};
