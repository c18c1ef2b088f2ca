/*
 * Turns SDL events into window messages. Poll empties SDL's queue and hands each event to
 * TranslateSdlEvent, which clears the message and fills it in. Key events go through TranslateKey.
 * Any event that stands for no message is dropped, so the queue receives only messages. Poll does
 * nothing until SDL's event subsystem has been started.
 */
#include "platform/SdlEvents.h"

#include <SDL2/SDL.h>

#include "platform/VirtualKeys.h"

namespace
{
bool TranslateKey(const SDL_KeyboardEvent& key, bool down, SMessage* message)
{
    // A key that VirtualKeyOf maps to 0 has no virtual key, so it gives no message.
    const u32 code = VirtualKeyOf(key.keysym.sym);
    if (code == 0)
    {
        return false;
    }
    // For example, Alt+F4 arrives as WM_SYSKEYDOWN with F4's code in wParam, as does F10 with no
    // modifier.
    const bool system = code == VK_MENU || code == VK_F10 || (key.keysym.mod & KMOD_ALT) != 0;
    if (system)
    {
        message->message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    }
    else
    {
        message->message = down ? WM_KEYDOWN : WM_KEYUP;
    }
    message->wParam = code;
    return true;
}
}  // namespace

bool TranslateSdlEvent(const SDL_Event& event, SMessage* message)
{
    *message = SMessage{};
    switch (event.type)
    {
    case SDL_KEYDOWN:
        return TranslateKey(event.key, true, message);
    case SDL_KEYUP:
        return TranslateKey(event.key, false, message);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Only the left button is passed on; right and middle clicks are dropped.
        if (event.button.button != SDL_BUTTON_LEFT)
        {
            return false;
        }
        message->message = event.type == SDL_MOUSEBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        // wParam holds the button state after the event: MK_LBUTTON on a press, 0 on a release.
        message->wParam = event.type == SDL_MOUSEBUTTONDOWN ? MK_LBUTTON : 0;
        message->x = event.button.x;
        message->y = event.button.y;
        return true;
    case SDL_MOUSEMOTION:
        message->message = WM_MOUSEMOVE;
        // Motion is always posted, with MK_LBUTTON set while the left button is held, so a drag
        // can be told from a hover.
        message->wParam = (event.motion.state & SDL_BUTTON_LMASK) != 0 ? MK_LBUTTON : 0;
        message->x = event.motion.x;
        message->y = event.motion.y;
        return true;
    case SDL_QUIT:
        // The last window's close button arrives as a quit request.
        message->message = WM_CLOSE;
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            message->message = WM_ACTIVATEAPP;
            message->wParam = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            message->message = WM_PAINT;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

void CSdlMessageSource::Poll(CMessageQueue& queue)
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
    {
        return;
    }
    SDL_Event event;
    // Drains every pending event in one call, so each poll posts everything queued since the last
    // one.
    while (SDL_PollEvent(&event) != 0)
    {
        SMessage message;
        if (TranslateSdlEvent(event, &message))
        {
            queue.PostMessage(message);
        }
    }
}
