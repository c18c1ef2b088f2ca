#include "graphics/EngineAccess.h"

#include "engine/CApplication.h"
#include "engine/CRecordFile.h"
#include "scene/CScreen.h"

u16* EngineFrameBuffer(const CApplication* e)
{
    return e ? e->frameBuffer : nullptr;
}
u8 EngineDepth(const CApplication* e)
{
    return e ? e->bitsPerPixel : 16;
}
CPolyRenderer* EngineRenderer(const CApplication* e)
{
    return e ? e->renderer : nullptr;
}
CDrawQueue* EngineDrawQueue(const CApplication* e)
{
    return e ? e->drawQueue : nullptr;
}
bool EngineSuspended(const CApplication* e)
{
    return e && e->IsSuspended();
}
RandomStream* EngineRandomB(CApplication* e)
{
    return e ? &e->randomB : nullptr;
}
bool EngineInMenu(const CApplication* e)
{
    return e && e->inMenu != 0;
}

void EngineSetMainLayerWidth(CApplication* e, u16 width)
{
    if (e)
        e->mainLayerWidth = width;
}

CByteCursor EngineSpriteRecord(const CApplication* e, int bank, int id)
{
    if (!e || !e->spriteBanks || bank < 0 || bank > 3 || id < 0 || !e->spriteBanks[bank])
        return CByteCursor();
    const CRecordFile& file = *e->spriteBanks[bank];
    if (static_cast<u32>(id) >= file.Count())
        return CByteCursor();
    return file.RecordCursor(static_cast<u32>(id));
}

void EngineViewOrigin(const CApplication* e, i32* x, i32* y)
{
    *x = *y = 0;
    if (e && e->screen)
    {
        *x = e->screen->viewX;
        *y = e->screen->viewY;
    }
}

const u16* EngineScenePalette(const CApplication* e)
{
    return e && e->screen ? e->screen->paletteBlock : nullptr;
}
