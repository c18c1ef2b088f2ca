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
    SWindowedCopy copy;
    copy.pixels = frameBuffer;
    copy.dibWidth = kFrameBufferWidth;
    copy.dibHeight = kFrameBufferHeight;
    copy.source = {kViewOffset, kViewOffset, kViewWidth, kViewHeight};
    copy.dest = {0, 0, kViewWidth, kViewHeight};
    copy.zoom = m_zoom;
    copy.target = m_back.data();
    copy.targetWidth = m_backWidth;
    copy.targetHeight = m_backHeight;
    copy.targetPitch = m_backWidth;
    PresentWindowed(copy);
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
