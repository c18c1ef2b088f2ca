// The desktop's cursor and modal message boxes.
#pragma once

#include "engine/Types.h"

constexpr u32 MB_ICONEXCLAMATION = 0x30;

class CDesktop
{
public:
    virtual ~CDesktop() = default;
    // Cursor show count as the desktop keeps it: shown while the count is 0 or
    // more. Returns the new count.
    virtual int ShowCursor(bool show) = 0;
    // A modal message box (text in UTF-8) that waits for the player.
    virtual void MessageBox(const char* text, u32 flags) = 0;
    // One line for whoever started the program (standard error): the detail
    // behind a message box, which a person at a terminal can act on.
    virtual void ReportError(const char* text) = 0;
};

// SDL's cursor and message boxes; with no display (no video, or SDL's dummy or
// offscreen driver) the message goes to standard error instead.
class CSdlDesktop : public CDesktop
{
public:
    int ShowCursor(bool show) override;
    void MessageBox(const char* text, u32 flags) override;
    void ReportError(const char* text) override;

private:
    int m_cursorCount = 0;
};

// Whether SDL has a display a person can see.
bool HasVisibleDisplay();
