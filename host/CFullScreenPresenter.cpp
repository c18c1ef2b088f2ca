#include "host/CFullScreenPresenter.h"

CFullScreenPresenter::CFullScreenPresenter(CDisplay& display)
    : display_(display), offscreen_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0)
{
}

bool CFullScreenPresenter::Present(const u16* frameBuffer)
{
    if (frameBuffer == nullptr)
    {
        return false;
    }
    ComposeFullScreen(frameBuffer, kViewWidth, kViewHeight, offscreen_.data(), kScreenWidth, kScreenHeight,
                      kScreenWidth);
    return CopyToDisplay(display_, offscreen_.data(), kScreenWidth, kScreenHeight);
}

bool CFullScreenPresenter::Repaint()
{
    return CopyToDisplay(display_, offscreen_.data(), kScreenWidth, kScreenHeight);
}

bool PresentFullScreen(CFullScreenPresenter& presenter, const u16* frameBuffer)
{
    return presenter.Present(frameBuffer);
}
