// The launcher's own small window: it shows an RGB picture the host draws and
// hands back the few events the launcher acts on.
#pragma once

#include "engine/Types.h"

enum class LauncherKey
{
    kNone,
    kUp,
    kDown,
    kHome,
    kEnd,
    kEnter,  // Return, keypad Enter and Space
    kEscape,
};

struct SLauncherEvent
{
    enum class Type
    {
        kClose,      // the window's close button (or the desktop asked the program to quit)
        kKey,        // a key went down (or, with repeat set, is held and repeats)
        kKeyUp,      // a key went up
        kMouseDown,  // the left button went down at (x, y), window pixels
        kMouseMove,  // the pointer moved to (x, y) while the left button is held
        kMouseUp,    // the left button went up at (x, y), which may lie outside the window
        kFocusLost,  // the window lost the keyboard: what was held in it is let go, not released
        kRepaint,    // the window needs its picture again
    };
    Type type = Type::kClose;
    LauncherKey key = LauncherKey::kNone;
    bool repeat = false;
    int x = 0, y = 0;
};

class CLauncherWindow
{
public:
    static constexpr u32 kForever = 0xFFFFFFFFu;

    virtual ~CLauncherWindow() = default;
    // A fixed-size window of width x height pixels; false when there is no
    // window to be had (no display, or a display nobody can see).
    virtual bool Open(const char* title, int width, int height) = 0;
    // Shows width x height pixels of 0xRRGGBB, row by row from the top.
    virtual void Show(const u32* pixels, int width, int height) = 0;
    // Waits up to timeoutMs (kForever: no limit) for an event it knows;
    // false when the time ran out first.
    virtual bool WaitEvent(u32 timeoutMs, SLauncherEvent* event) = 0;
    virtual void Close() = 0;
};
