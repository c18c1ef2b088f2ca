/*
 * Stands in for a display. Open only records the window size, and CreateSurface allocates a
 * width-by-height block of 16-bit pixels filled with a fixed value. Lock hands out that block with
 * a pitch equal to the width, counted in pixels.
 */
#include "headless/CMemoryDisplay.h"

bool CMemoryDisplay::Open(const char* title, int width, int height, bool fullScreen)
{
    (void)title;
    m_open = true;
    m_windowWidth = width;
    m_windowHeight = height;
    m_fullScreen = fullScreen;
    return true;
}

bool CMemoryDisplay::CreateSurface(int width, int height)
{
    if (!m_open || width <= 0 || height <= 0)
    {
        return false;
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0x1234);
    return true;
}

bool CMemoryDisplay::Resize(int width, int height)
{
    m_windowWidth = width;
    m_windowHeight = height;
    // Resizing replaces the surface, so the earlier pixels are lost.
    return CreateSurface(width, height);
}

LockResult CMemoryDisplay::Lock(u16** pixels, int* pitch)
{
    if (m_pixels.empty())
    {
        return LockResult::kFailed;
    }
    *pixels = m_pixels.data();
    *pitch = m_width;
    return LockResult::kOk;
}
