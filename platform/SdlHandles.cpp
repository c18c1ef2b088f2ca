/*
 * The destroy functions the handle types call; the overload is chosen by the pointer's type.
 */
#include "platform/SdlHandles.h"

#include <SDL2/SDL.h>

void CSdlDestroyer::operator()(SDL_Window* window) const
{
    SDL_DestroyWindow(window);
}

void CSdlDestroyer::operator()(SDL_Renderer* renderer) const
{
    SDL_DestroyRenderer(renderer);
}

void CSdlDestroyer::operator()(SDL_Texture* texture) const
{
    SDL_DestroyTexture(texture);
}
