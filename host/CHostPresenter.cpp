/*
 * Copies a block of pixels to the display's surface and shows it, retrying the lock a bounded
 * number of times.
 */
#include "host/CHostPresenter.h"

#include <algorithm>
#include <cstring>

#include "platform/Display.h"

bool CHostPresenter::CopyToDisplay(CDisplay& display, const u16* pixels, int width, int height)
{
    u16* surface = nullptr;
    int pitch = 0;
    bool locked = false;
    // Up to kLockTries (4) attempts are made. A lost surface is restored before the next try, and
    // any other failure simply tries again.
    for (int attempt = 0; attempt < kLockTries && !locked; ++attempt)
    {
        const LockResult result = display.Lock(&surface, &pitch);
        if (result == LockResult::kOk)
        {
            locked = true;
        }
        else if (result == LockResult::kLost)
        {
            display.Restore();
        }
    }
    if (!locked)
    {
        return false;
    }
    // Pitch counts u16 pixels here. On a surface narrower than width, each row is cut to pitch
    // columns.
    const int columns = std::min(width, pitch);
    for (int y = 0; y < height; ++y)
    {
        std::memcpy(surface + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                    pixels + static_cast<size_t>(y) * static_cast<size_t>(width),
                    static_cast<size_t>(columns) * sizeof(u16));
    }
    display.Unlock();
    display.Flip();
    return true;
}
