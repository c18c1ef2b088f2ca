#include "host/CWindowedPresenter.h"

CWindowedPresenter::CWindowedPresenter(CDisplay& display, u32 zoom) : m_display(display), m_zoom(zoom)
{
    CreateBackBuffer();
}

void CWindowedPresenter::SetZoom(u32 zoom)
{
    m_zoom = zoom;
    FreeBackBuffer();
    CreateBackBuffer();
}

void CWindowedPresenter::CreateBackBuffer()
{
    m_backWidth = 320 * static_cast<int>(m_zoom);
    m_backHeight = m_backWidth;
    m_back.assign(static_cast<size_t>(m_backWidth) * static_cast<size_t>(m_backHeight), 0);
}

void CWindowedPresenter::FreeBackBuffer()
{
    m_back.clear();
    m_backWidth = 0;
    m_backHeight = 0;
}

bool CWindowedPresenter::Present(const u16* frameBuffer)
{
    if (frameBuffer == nullptr || m_back.empty())
    {
        return false;
    }
    PresentWindowed(frameBuffer, kFrameBufferWidth, kFrameBufferHeight, kViewOffset, kViewOffset, kViewWidth,
                    kViewHeight, 0, 0, kViewWidth, kViewHeight, m_zoom, m_back.data(), m_backWidth,
                    m_backHeight, m_backWidth);
    return BlitBackBuffer();
}

bool CWindowedPresenter::BlitBackBuffer()
{
    if (m_back.empty())
    {
        return false;
    }
    return CopyToDisplay(m_display, m_back.data(), m_backWidth, m_backHeight);
}
