// A frame buffer for the fuzz targets whose actors and controls queue sprites:
// each frame the queue is drawn into it as the layer list's draw pass does
// (layers 0 to 8 in depth order, through the screen's view origin, the
// engine's transition stepped after each), so that every queued picture is
// also blitted, scaled and turned, then emptied. A target whose engine has a
// transition lends it the frame (Lend) for the effects to draw on.
#pragma once

#include "engine/CEngine.h"
#include "graphics/Blit.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CImage.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/CTransition.h"
#include "graphics/EngineAccess.h"

#include <vector>

namespace
{

class CFuzzFrame
{
public:
    explicit CFuzzFrame(CEngine* engine) : m_engine(engine)
    {
        m_renderer.engine = engine;
        m_renderer.SetTarget(m_pixels.data());
    }
    CFuzzFrame(const CFuzzFrame&) = delete;
    CFuzzFrame& operator=(const CFuzzFrame&) = delete;

    // Draws every layer of the engine's queue, then empties the layers of
    // `mask` as ClearLayers(mask) would (only the top one while suspended).
    void Draw(u32 mask = 0x1FF)
    {
        if (DrawLayers())
            m_engine->drawQueue->ClearLayers(mask);
    }
    // The same, emptying the layers whether or not the engine is suspended.
    void DrawAndClear(u32 mask = 0x1FF)
    {
        if (DrawLayers())
            m_engine->drawQueue->ClearLayers(mask, false);
    }
    // The frame as a draw target of the engine's colour depth.
    SDrawTarget Target() { return SDrawTarget{m_pixels.data(), Depth(), &m_renderer}; }
    // Makes the frame the engine's frame buffer (the engine must not free it:
    // its owner takes it back with Return before the engine goes).
    void Lend() { m_engine->frameBuffer = m_pixels.data(); }
    void Return()
    {
        if (m_engine->frameBuffer == m_pixels.data())
            m_engine->frameBuffer = nullptr;
    }

private:
    bool DrawLayers()
    {
        CDrawQueue* queue = m_engine->drawQueue;
        if (!queue)
            return false;
        i32 viewX = 0, viewY = 0;
        ViewOriginOf(m_engine, &viewX, &viewY);
        const SDrawTarget target = Target();
        for (int layer = 0; layer < CDrawQueue::kLayerCount; ++layer)
        {
            queue->DrawLayer(layer, target, viewX, viewY);
            if (m_engine->transition && m_engine->frameBuffer == m_pixels.data())
                m_engine->transition->Update(layer);
        }
        return true;
    }

    u8 Depth() const { return m_engine->bitsPerPixel == 12 ? 12 : 16; }

    CEngine* m_engine;
    std::vector<u16> m_pixels = std::vector<u16>(kFrameStride * kFrameHeight);
    CPolyRenderer m_renderer;
};

}  // namespace
