/*
 * Composes each frame into a screen-sized buffer in memory and copies that buffer to the display.
 * Repaint invalidates the display and copies the buffer again without needing a new frame.
 */
#include "host/CFullScreenPresenter.h"

#include "platform/Display.h"

CFullScreenPresenter::CFullScreenPresenter(CDisplay& display)
    : m_display(display), m_offscreen(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0)
{
}

bool CFullScreenPresenter::Present(const u16* frameBuffer)
{
    // A null frame is skipped and the buffer keeps the last picture for Repaint.
    if (frameBuffer == nullptr)
    {
        return false;
    }
    ComposeFullScreen(frameBuffer, kViewWidth, kViewHeight, m_offscreen.data(), kScreenWidth, kScreenHeight,
                      kScreenWidth);
    return CopyToDisplay(m_display, m_offscreen.data(), kScreenWidth, kScreenHeight);
}

bool CFullScreenPresenter::Repaint()
{
    m_display.Invalidate();
    return CopyToDisplay(m_display, m_offscreen.data(), kScreenWidth, kScreenHeight);
}

bool PresentFullScreen(CFullScreenPresenter& presenter, const u16* frameBuffer)
{
    return presenter.Present(frameBuffer);
}
