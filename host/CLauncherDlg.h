// The launcher: our splash picture above the list of display modes and the
// Start button, in a small window of its own. Start gives the chosen mode;
// closing the window or Escape ends the program before anything else is made.
#pragma once

#include <vector>

#include "engine/Types.h"
#include "platform/LauncherWindow.h"

class CClock;

class CLauncherDlg
{
public:
    struct SEntry
    {
        const char* text;
        u32 data;  // the display mode: 0 full screen, 1 to 3 a window at that zoom
    };
    static constexpr u32 kEntryCount = 4;
    static const SEntry kEntries[kEntryCount];

    struct SRect
    {
        int x, y, w, h;
        bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    };

    // Layout: the splash picture at (0, 0), the list below it 8 pixels from
    // the left edge and the Start button 8 pixels from the right and bottom
    // edges, on the list's baseline.
    static constexpr int kSplashWidth = 470;
    static constexpr int kSplashHeight = 282;
    static constexpr int kMargin = 8;
    static constexpr int kRowHeight = 18;
    static constexpr int kListWidth = 300;
    static constexpr int kButtonWidth = 80;
    static constexpr int kButtonHeight = 24;
    static constexpr int kWidth = kSplashWidth;
    static constexpr int kHeight =
        kSplashHeight + kMargin + static_cast<int>(kEntryCount) * kRowHeight + kMargin;
    static constexpr u32 kTimerMs = 3000;

    enum class Result
    {
        kStart,     // Start: `mode` holds the chosen entry's data
        kClosed,    // closed or Escape: the program ends
        kNoWindow,  // no window could be opened: the caller goes on without asking
    };

    // splash: the JPEG bytes of the splash picture (null or damaged: the
    // dialog shows without it). mode: the entry to preselect.
    CLauncherDlg(CLauncherWindow& window, CClock& clock, const u8* splash, u32 splashSize, u32 mode);

    // Opens the window and runs the dialog until Start, close or Escape.
    // Start acts as a desktop dialog's button does, on the release: Return,
    // keypad Enter or Space, or the left button on Start, pushes it in; it
    // starts once the key is let go (the button let go over Start) and no
    // other confirming key nor the button is still held, so that the game's
    // window opens with nothing held that the player pressed here.
    Result DoModal();

    // The dialog's steps, as DoModal runs them.
    void InitView();  // (again) decodes the splash, restarts the timer, fills the list
    void PlaceStartControls();
    void OnKey(LauncherKey key, bool repeat = false);
    void OnKeyUp(LauncherKey key);
    void OnMouseDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnMouseUp(int x, int y);
    void OnFocusLost();  // whatever was held is let go without starting
    void OnTimer();
    void OnOK();
    void OnClose();
    // Draws the dialog into Pixels().
    void Paint();

    Result LastResult() const { return m_result; }
    int Selection() const { return m_selection; }
    bool HasSplash() const { return m_hasSplash; }
    const std::vector<u32>& Pixels() const { return m_pixels; }
    const std::vector<u32>& SplashPixels() const { return m_splash; }
    // Start is drawn pushed in while a confirming key is held, or while the
    // button pressed on it is held with the pointer over it.
    bool StartPushed() const { return m_confirmKeysHeld > 0 || (m_pressedOnStart && m_pointerOnStart); }
    static SRect EntryRect(u32 index);
    SRect StartRect() const { return m_start; }
    SRect ListRect() const { return m_list; }

    u32 timerRunning = 0;  // 1 while the splash timer runs
    u32 mode = 0;          // the chosen entry's data

private:
    void DecodeSplash();
    void Select(int index);
    void StartOnceLetGo();
    void CancelPush();
    void End(Result result);

    CLauncherWindow& m_window;
    CClock& m_clock;
    const u8* m_splashData;
    u32 m_splashSize;
    std::vector<u32> m_splash;  // 0xRRGGBB, m_splashWidth x m_splashHeight
    int m_splashWidth = 0, m_splashHeight = 0;
    bool m_hasSplash = false;
    int m_selection = -1;
    u32 m_timerStart = 0;
    SRect m_list{};
    SRect m_start{};
    std::vector<u32> m_pixels;
    int m_confirmKeysHeld = 0;      // confirming keys that went down here and are still held
    bool m_buttonHeld = false;      // the left button went down here and is still held
    bool m_pressedOnStart = false;  // ... and that press was on Start
    bool m_pointerOnStart = false;  // ... and the pointer is over Start now
    bool m_confirmed = false;       // Start was released on: it acts once nothing is held
    bool m_ended = false;
    Result m_result = Result::kClosed;
};
