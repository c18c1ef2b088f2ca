// A lightning flash: for a few frames every palette of the game-play screen
// shows a grey-level version of itself, in four steps, with the thunder
// effect; then the saved colours come back. The screen's running byte stays
// set while a flash lives, so that further requests are ignored.
#pragma once

#include "scene/CGameObject.h"

class CPaletteFlash : public CGameObject
{
public:
    // Only the first 16 entries of each palette take part.
    static constexpr u32 kEntries = 16;
    static constexpr u32 kLastStep = 16;
    static constexpr u32 kThunderPriority = 5;

    // Which mapping a step applies (the step it first shows at).
    enum Mapping : u32
    {
        kMapStart = 0,
        kMapDim = 4,
        kMapBright = 8,
        kMapFade = 12,
    };

    // Sets *runningFlag, saves every listed palette and shows the first
    // mapping. A palette whose copy cannot be made on the heap is left alone,
    // since it could not be restored.
    CPaletteFlash(CEngine* engine, u16** paletteList, u32 count, u8* runningFlag);
    // Puts every saved palette back and clears the running byte.
    ~CPaletteFlash() override;

    // Runs one step a frame; the flash ends itself at the last step.
    void Draw() override;
    i32 GetType() const override { return kObjectPaletteFlash; }

    // colour c under `mapping` at a pixel depth of `bits` (12 or 16; any
    // other depth maps every colour to 0).
    static u16 MapColour(u16 c, u32 mapping, u32 bits);
    u32 Step() const { return m_step; }

private:
    void ApplyMapping(u32 mapping);

    // Two colours carried along that nothing reads.
    [[maybe_unused]] u16 m_colourA = 0xB596;
    [[maybe_unused]] u16 m_colourB = 0x738E;
    u16** m_backups = nullptr;  // one 16-entry copy per palette, null where none could be made
    u16** m_palettes;
    u32 m_count;  // wide: a screen may list more than 255 palettes
    u8* m_running;
    u32 m_step = 0;
};
