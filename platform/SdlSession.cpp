/*
 * Starts SDL's video and events when built, and quits SDL only if that worked.
 */
#include "platform/SdlSession.h"

#include <SDL.h>

CSdlSession::CSdlSession()
{
    m_started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!m_started)
        m_error = SDL_GetError();
}

CSdlSession::~CSdlSession()
{
    if (m_started)
        SDL_Quit();
}
