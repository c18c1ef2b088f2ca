// The windowed presenter: the view stretched by the zoom onto the window's back
// buffer (320 x zoom pixels square, black around the view), then the back
// buffer copied to the window.
#pragma once

#include <vector>

#include "host/CHostPresenter.h"

class CWindowedPresenter : public CHostPresenter
{
public:
    CWindowedPresenter(CDisplay& display, u32 zoom);

    bool Present(const u16* frameBuffer) override;
    bool Repaint() override { return BlitBackBuffer(); }
    SViewPlacement Placement() const override { return WindowedPlacement(zoom_); }

    // A new zoom: the back buffer is made again at the new client size.
    void SetZoom(u32 zoom);
    u32 Zoom() const { return zoom_; }
    int BackWidth() const { return backWidth_; }
    int BackHeight() const { return backHeight_; }
    const std::vector<u16>& BackBuffer() const { return back_; }

    void CreateBackBuffer();
    void FreeBackBuffer();
    bool BlitBackBuffer();

private:
    CDisplay& display_;
    u32 zoom_;
    std::vector<u16> back_;
    int backWidth_ = 0, backHeight_ = 0;
};
