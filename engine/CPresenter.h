// What the engine asks of the host's display: show the frame buffer at once.
// The host installs the presenter of its display mode (full screen or window).
#pragma once

#include "engine/Types.h"

class CPresenter
{
public:
    virtual ~CPresenter() = default;
    // Shows the 304 x 336 frame buffer now (used while screens load).
    virtual void PresentNow(const u16* frameBuffer) = 0;
};
