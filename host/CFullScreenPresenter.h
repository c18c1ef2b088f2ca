// The full-screen presenter: the 288 x 320 view doubled to 576 x 640 and
// centred on a 1024 x 768 picture in memory, which is then shown full screen.
#pragma once

#include <vector>

#include "host/CHostPresenter.h"

class CFullScreenPresenter : public CHostPresenter
{
public:
    explicit CFullScreenPresenter(CDisplay& display);

    bool Present(const u16* frameBuffer) override;
    bool Repaint() override;
    SViewPlacement Placement() const override
    {
        return FullScreenPlacement(kScreenWidth, kScreenHeight, kViewWidth, kViewHeight);
    }
    const std::vector<u16>& Offscreen() const { return m_offscreen; }

private:
    CDisplay& m_display;
    std::vector<u16> m_offscreen;
};

// Shows the frame buffer full screen through the presenter in use (width,
// height, x and y as the engine passes them; only the centring depends on them).
bool PresentFullScreen(CFullScreenPresenter& presenter, const u16* frameBuffer);
