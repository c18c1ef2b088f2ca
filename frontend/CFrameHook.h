// What the host may do with each finished frame of the game's tick (frame
// capture); installed by the host, absent in a bare game.
#pragma once

#include "engine/Types.h"

class CFrameHook
{
public:
    virtual ~CFrameHook() = default;
    virtual void OnTick(const u16* frameBuffer) = 0;
};
