// The windowed presenter: the view stretched by the zoom onto the window's back
// buffer (320 x zoom pixels square, black around the view), then the back
// buffer copied to the window. Rows of the view that did not change since
// the last frame are not stretched again.
#pragma once

#include <vector>

#include "host/CHostPresenter.h"

class CWindowedPresenter : public CHostPresenter
{
public:
    CWindowedPresenter(CDisplay& display, u32 zoom);

    bool Present(const u16* frameBuffer) override;
    bool Repaint() override;
    SViewPlacement Placement() const override { return WindowedPlacement(m_zoom); }

    // A new zoom: the back buffer is made again at the new client size.
    void SetZoom(u32 zoom);
    u32 Zoom() const { return m_zoom; }
    int BackWidth() const { return m_backWidth; }
    int BackHeight() const { return m_backHeight; }
    const std::vector<u16>& BackBuffer() const { return m_back; }

    void CreateBackBuffer();
    void FreeBackBuffer();
    bool BlitBackBuffer();

private:
    static const u16* ViewRow(const u16* frameBuffer, int row);
    bool ViewRowChanged(const u16* frameBuffer, int row) const;
    // Stretches view rows first..first + count - 1 onto the back buffer.
    void StretchViewRows(const u16* frameBuffer, int first, int count);

    CDisplay& m_display;
    u32 m_zoom;
    std::vector<u16> m_back;
    std::vector<u16> m_stretched;  // the view rows the back buffer shows
    bool m_stretchedAny = false;
    int m_backWidth = 0, m_backHeight = 0;
};
