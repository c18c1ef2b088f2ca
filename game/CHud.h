// What the game world asks of the head-up display: floating score and text
// pop-ups and the centred two-line message. The display itself lives with the
// game front end, which makes it and keeps it as the engine's `hud`.
#pragma once

#include "engine/CEngine.h"
#include "scene/CPanelItem.h"

class CHud : public CPanelListener
{
public:
    virtual void ScorePopup(i32 x, i32 y, i32 value, int font) = 0;
    virtual void TextPopup(i32 x, i32 y, const char* text, int font) = 0;
    virtual void ShowMessage(const char* text, i32 points, int titleFont, int pointsFont) = 0;
    // The frame count of the lives digit: the most lives the display can show, plus one.
    virtual int LivesFrameCount() const = 0;

    // The engine's display, or null (in the menu, in tests without one).
    static CHud* Of(const CEngine* engine) { return engine ? static_cast<CHud*>(engine->hud) : nullptr; }
};
