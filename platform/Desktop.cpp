/*
 * Drives the cursor and message boxes through SDL. Messages go to standard error when no window a
 * person can see is available, or when the box fails.
 */
#include "platform/Desktop.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

bool HasVisibleDisplay()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // With no video driver, or one that draws nowhere a person sees, a box could never be
    // answered.
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

int CSdlDesktop::ShowCursor(bool show)
{
    // The count moves even before video is up, so a later call applies the balance of every
    // earlier show and hide.
    m_cursorCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SDL_ShowCursor(m_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return m_cursorCount;
}

void CSdlDesktop::MessageBox(const char* text, u32 flags)
{
    const Uint32 kind = (flags & MB_ICONEXCLAMATION) == MB_ICONEXCLAMATION ? SDL_MESSAGEBOX_WARNING
                                                                           : SDL_MESSAGEBOX_INFORMATION;
    if (HasVisibleDisplay())
    {
        // The cursor must be visible to answer the box.
        const int shown = SDL_ShowCursor(SDL_QUERY);
        SDL_ShowCursor(SDL_ENABLE);
        const int result = SDL_ShowSimpleMessageBox(kind, "Zarnix", text, nullptr);
        // The cursor's earlier state comes back whether or not the box appeared.
        SDL_ShowCursor(shown);
        if (result == 0)
        {
            return;
        }
    }
    std::fprintf(stderr, "Zarnix: %s\n", text);
}

void CSdlDesktop::ReportError(const char* text)
{
    std::fprintf(stderr, "zarnix: %s\n", text);
}
