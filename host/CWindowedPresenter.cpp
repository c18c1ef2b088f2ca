#include "host/CWindowedPresenter.h"

CWindowedPresenter::CWindowedPresenter(CDisplay& display, u32 zoom) : display_(display), zoom_(zoom)
{
    CreateBackBuffer();
}

void CWindowedPresenter::SetZoom(u32 zoom)
{
    zoom_ = zoom;
    FreeBackBuffer();
    CreateBackBuffer();
}

void CWindowedPresenter::CreateBackBuffer()
{
    backWidth_ = 320 * static_cast<int>(zoom_);
    backHeight_ = backWidth_;
    back_.assign(static_cast<size_t>(backWidth_) * static_cast<size_t>(backHeight_), 0);
}

void CWindowedPresenter::FreeBackBuffer()
{
    back_.clear();
    backWidth_ = 0;
    backHeight_ = 0;
}

bool CWindowedPresenter::Present(const u16* frameBuffer)
{
    if (frameBuffer == nullptr || back_.empty())
    {
        return false;
    }
    PresentWindowed(frameBuffer, kFrameBufferWidth, kFrameBufferHeight, kViewOffset, kViewOffset, kViewWidth,
                    kViewHeight, 0, 0, kViewWidth, kViewHeight, zoom_, back_.data(), backWidth_, backHeight_,
                    backWidth_);
    return BlitBackBuffer();
}

bool CWindowedPresenter::BlitBackBuffer()
{
    if (back_.empty())
    {
        return false;
    }
    return CopyToDisplay(display_, back_.data(), backWidth_, backHeight_);
}
