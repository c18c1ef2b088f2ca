/*
 * Draws each frame through a back buffer of 320 x zoom pixels on each side. Present stretches only
 * the view rows that changed onto the back buffer, then copies the whole back buffer to the
 * display. m_stretched keeps a plain copy of the rows last stretched, so the next frame is
 * compared with it rather than with zoomed pixels. SetZoom remakes both buffers and clears
 * m_stretchedAny, so the next Present stretches every row again. Repaint copies the back buffer
 * again without stretching anything.
 */
#include "host/CWindowedPresenter.h"

#include <cstring>

#include "platform/Display.h"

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
    // At zoom 2 this gives 640 x 640, or 409600 black pixels.
    m_back.assign(static_cast<size_t>(m_backWidth) * static_cast<size_t>(m_backHeight), 0);
    m_stretched.assign(static_cast<size_t>(kViewWidth) * kViewHeight, 0);
    m_stretchedAny = false;  // the new back buffer holds no view yet
}

void CWindowedPresenter::FreeBackBuffer()
{
    m_back.clear();
    m_stretched.clear();
    m_stretchedAny = false;
    m_backWidth = 0;
    m_backHeight = 0;
}

bool CWindowedPresenter::Present(const u16* frameBuffer)
{
    // After FreeBackBuffer, or at zoom 0, the back buffer is empty and nothing is drawn.
    if (frameBuffer == nullptr || m_back.empty())
    {
        return false;
    }
    // Only the view rows that differ from those stretched last time are
    // stretched again: the rest of the back buffer already holds them.
    int row = 0;
    // Changed rows that follow one another are stretched in one call. If rows 5 to 7 changed and
    // row 8 did not, one call gets first 5 and count 3, and the scan goes on from row 8.
    while (row < kViewHeight)
    {
        if (!ViewRowChanged(frameBuffer, row))
        {
            ++row;
            continue;
        }
        int end = row + 1;
        while (end < kViewHeight && ViewRowChanged(frameBuffer, end))
        {
            ++end;
        }
        StretchViewRows(frameBuffer, row, end - row);
        row = end;
    }
    // Set only after the loop, so on the first frame every row counts as changed.
    m_stretchedAny = true;
    // The copy to the display happens even when no row changed.
    return BlitBackBuffer();
}

bool CWindowedPresenter::ViewRowChanged(const u16* frameBuffer, int row) const
{
    return !m_stretchedAny ||
           std::memcmp(ViewRow(frameBuffer, row), &m_stretched[static_cast<size_t>(row) * kViewWidth],
                       kViewWidth * sizeof(u16)) != 0;
}

const u16* CWindowedPresenter::ViewRow(const u16* frameBuffer, int row)
{
    // The view sits kViewOffset rows down and kViewOffset columns in, so view row r starts at
    // (kViewOffset + r) x kFrameBufferWidth + kViewOffset.
    return frameBuffer + static_cast<size_t>(kViewOffset + row) * kFrameBufferWidth + kViewOffset;
}

void CWindowedPresenter::StretchViewRows(const u16* frameBuffer, int first, int count)
{
    SWindowedCopy copy;
    copy.pixels = frameBuffer;
    copy.dibWidth = kFrameBufferWidth;
    copy.dibHeight = kFrameBufferHeight;
    copy.source = {kViewOffset, kViewOffset + first, kViewWidth, count};
    copy.dest = {0, first, kViewWidth, count};
    copy.zoom = m_zoom;
    copy.target = m_back.data();
    copy.targetWidth = m_backWidth;
    copy.targetHeight = m_backHeight;
    copy.targetPitch = m_backWidth;
    PresentWindowed(copy);
    // The copy is kept after the stretch, so the next frame is compared with what the back buffer
    // now shows.
    for (int row = first; row < first + count; ++row)
    {
        std::memcpy(&m_stretched[static_cast<size_t>(row) * kViewWidth], ViewRow(frameBuffer, row),
                    kViewWidth * sizeof(u16));
    }
}

bool CWindowedPresenter::Repaint()
{
    m_display.Invalidate();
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
