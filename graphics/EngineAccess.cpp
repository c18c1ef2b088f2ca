/*
 * Hands graphics code single engine fields through free functions that accept a null engine and
 * then answer null, zero, false or a fixed default instead. Only EngineSetMainLayerWidth stores
 * into the engine, and it does nothing without one.
 */
#include "graphics/EngineAccess.h"

#include "engine/CEngine.h"
#include "engine/CRecordFile.h"

u16* EngineFrameBuffer(const CEngine* e)
{
    return e ? e->frameBuffer : nullptr;
}
u8 EngineDepth(const CEngine* e)
{
    return e ? e->bitsPerPixel : 16;
}
CPolyRenderer* EngineRenderer(const CEngine* e)
{
    return e ? e->renderer : nullptr;
}
CDrawQueue* EngineDrawQueue(const CEngine* e)
{
    return e ? e->drawQueue : nullptr;
}
bool EngineSuspended(const CEngine* e)
{
    return e && e->IsSuspended();
}
RandomStream* EngineRandomB(CEngine* e)
{
    return e ? &e->randomB : nullptr;
}
bool EngineInMenu(const CEngine* e)
{
    return e && e->inMenu != 0;
}

void EngineSetMainLayerWidth(CEngine* e, u16 width)
{
    if (e)
        e->mainLayerWidth = width;
}

CByteCursor EngineSpriteRecord(const CEngine* e, int bank, int id)
{
    // The bank table is tested before it is indexed, and a bank's pointer only after the 0..3
    // range check, so no slot outside that range is ever read.
    if (!e || !e->spriteBanks || bank < 0 || bank > 3 || id < 0 || !e->spriteBanks[bank])
        return CByteCursor();
    const CRecordFile& file = *e->spriteBanks[bank];
    if (static_cast<u32>(id) >= file.Count())
        return CByteCursor();
    return file.RecordCursor(static_cast<u32>(id));
}

void EngineViewOrigin(const CEngine* e, i32* x, i32* y)
{
    *x = *y = 0;
    if (e)
        e->GetViewOrigin(x, y);
}

const u16* EngineScenePalette(const CEngine* e)
{
    return e ? e->GetScenePalette() : nullptr;
}

u8 EngineModelSelector(const CEngine* e)
{
    return e ? e->modelSelector : 0;
}

CPakFile* EnginePackage(const CEngine* e)
{
    return e ? e->package : nullptr;
}
