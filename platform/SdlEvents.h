// SDL events as window messages.
#pragma once

#include <SDL2/SDL_events.h>

#include "platform/Messages.h"

// The message an SDL event stands for; false when it stands for none.
// Keys become key-down/up messages with virtual-key codes (a held key repeats
// key-down, as on the desktop; Alt, F10 and keys with Alt held are system keys);
// the left button and pointer motion become mouse messages in window
// coordinates; a quit request becomes WM_CLOSE; focus gained or lost becomes
// activation; an exposed window asks for a repaint.
bool TranslateSdlEvent(const SDL_Event& event, SMessage* message);

// The SDL event queue as a message source.
class CSdlMessageSource : public CMessageSource
{
public:
    void Poll(CMessageQueue& queue) override;
};
