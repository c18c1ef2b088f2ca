// The host's presenters: what the frame loop and the engine's pictures use to
// show the frame buffer, with the view's placement for pointer mapping.
#pragma once

#include "engine/CPresenter.h"
#include "host/PixelCopy.h"

class CDisplay;

class CHostPresenter : public CPresenter
{
public:
    // Lock attempts before a frame is skipped: a display that keeps failing
    // must not hang the game.
    static constexpr int kLockTries = 4;

    void PresentNow(const u16* frameBuffer) override { Present(frameBuffer); }
    // Shows the frame buffer; false when the frame was skipped.
    virtual bool Present(const u16* frameBuffer) = 0;
    // Shows again what was shown last (a repaint).
    virtual bool Repaint() = 0;
    virtual SViewPlacement Placement() const = 0;

protected:
    // Copies width x height pixels to the display's surface and shows it.
    static bool CopyToDisplay(CDisplay& display, const u16* pixels, int width, int height);
};
