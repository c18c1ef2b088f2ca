#include "graphics/EngineAccess.h"

#include "engine/CApplication.h"
#include "engine/CRecordFile.h"
#include "scene/CScreen.h"

u16* EngineFrameBuffer(const CApplication* e) { return e ? e->frameBuffer : nullptr; }
u8 EngineDepth(const CApplication* e) { return e ? e->bitsPerPixel : 16; }
CPolyRenderer* EngineRenderer(const CApplication* e) { return e ? e->renderer : nullptr; }
CDrawQueue* EngineDrawQueue(const CApplication* e) { return e ? e->drawQueue : nullptr; }
bool EngineSuspended(const CApplication* e) { return e && e->popup != nullptr; }
RandomStream* EngineRandomB(CApplication* e) { return e ? &e->randomB : nullptr; }
bool EngineInMenu(const CApplication* e) { return e && e->inMenu != 0; }

// The bank was checked when loaded, so every record offset lies inside its
// data; the offsets are read here rather than through the record file's
// cursor so that graphics needs only the file's inline accessors.
CByteCursor EngineSpriteRecord(const CApplication* e, int bank, int id)
{
    if (!e || !e->spriteBanks || bank < 0 || bank > 3 || id < 0 || !e->spriteBanks[bank])
        return CByteCursor();
    const CRecordFile& file = *e->spriteBanks[bank];
    const u64 n = file.Count(), total = file.TotalSize();
    const u8* data = file.Data();
    if (!data || static_cast<u64>(id) >= n || total < 8 + 4 * n)
        return CByteCursor();
    const u32 mode = file.OffsetMode();
    const u64 base = mode == 0 ? 0 : mode == 1 ? 8 : 8 + 4 * n;
    const u64 at = base + LoadU32(data + 8 + 4 * static_cast<size_t>(id));
    if (at > total)
        return CByteCursor();
    return CByteCursor(data + at, data + total);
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
