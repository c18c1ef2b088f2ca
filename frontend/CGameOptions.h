// The game's part of the settings: two option bytes saved in "game.cfg"
// behind the engine's settings record.
#pragma once

#include "engine/CSettings.h"

class CGameOptions : public CSettings
{
public:
    static constexpr u32 kImageSize = 8;  // u32 0, option 104, option 103, two spare bytes

    CGameOptions();
    void Reset() override;
    // With a null image both report the size of the game's part only.
    u32 Read(CEngine* engine, const u8* image) override;
    u32 Write(CEngine* engine, u8* image) override;

    u8 fireMode = 1;      // option 104
    u8 hiscoreTable = 1;  // option 103
};
