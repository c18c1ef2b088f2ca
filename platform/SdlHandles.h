// SDL's window, renderer and texture, each owned by one holder that destroys
// it with SDL's own function when reset or gone, so it is released exactly
// once. A holder of several declares the window first, then the renderer,
// then the texture: they go in the reverse order, the texture before the
// renderer it was made on and the renderer before its window.
#pragma once

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class CSdlDestroyer
{
public:
    void operator()(SDL_Window* window) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Texture* texture) const;
};

using SdlWindowHandle = std::unique_ptr<SDL_Window, CSdlDestroyer>;
using SdlRendererHandle = std::unique_ptr<SDL_Renderer, CSdlDestroyer>;
using SdlTextureHandle = std::unique_ptr<SDL_Texture, CSdlDestroyer>;
