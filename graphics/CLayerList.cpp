#include "graphics/CLayerList.h"

#include "graphics/CDrawQueue.h"
#include "graphics/CLayer.h"
#include "graphics/EngineAccess.h"

CLayerList::~CLayerList()
{
    for (i32 i = 0; i < GetCount(); ++i)
        delete LayerAt(i);
    Reset();
}

void CLayerList::Draw(i32 cameraX, i32 cameraY)
{
    SLayerDrawContext context;
    context.target = DrawTargetOf(m_engine);
    context.queue = EngineDrawQueue(m_engine);
    EngineViewOrigin(m_engine, &context.viewX, &context.viewY);
    context.hooks = m_hooks;
    Draw(cameraX, cameraY, context);
}

void CLayerList::Draw(i32 cameraX, i32 cameraY, const SLayerDrawContext& context)
{
    ILayerDrawHooks* hooks = context.hooks;
    const int modelDepth = hooks ? hooks->ModelDepth() : -1;
    for (int depth = 0; depth <= 8; ++depth)
    {
        for (i32 i = 0; i < GetCount(); ++i)
        {
            CLayer* layer = LayerAt(i);
            if (layer && layer->GetDepth() == depth && !layer->hidden && layer->Clip(cameraX, cameraY))
                layer->DrawTiles(*this, context.target);
        }
        if (hooks)
            hooks->DrawHud(depth);
        if (context.queue)
            context.queue->DrawLayer(depth, context.target, context.viewX, context.viewY);
        if (hooks && depth == modelDepth)
            hooks->DrawModel(cameraX, cameraY);
        if (hooks)
            hooks->UpdateTransition(depth);
    }
}
