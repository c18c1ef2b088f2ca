// The host application: picks the display mode, makes the main window, and
// runs the frame loop that drives the engine object once per frame.
#pragma once

#include <memory>

#include "engine/Types.h"

class CClock;
class CDesktop;
class CDisplay;
class CHostGame;
class CHostWnd;
class CLauncherDlg;
class CMessageQueue;
class CProfile;

class CZarnixApp
{
public:
    static constexpr u32 kFrameMs = 30;  // one frame at most every 30 ms
    static constexpr u32 kYieldMs = 1;   // the end of a wait yields instead of sleeping
    static constexpr u32 kInactiveSleepMs = 300;

    // The platform services the host runs on.
    struct SServices
    {
        CClock& clock;
        CDesktop& desktop;
        CMessageQueue& queue;
        CProfile& profile;
        CDisplay& display;
    };

    CZarnixApp(const SServices& services, CHostGame& game);
    ~CZarnixApp();
    CZarnixApp(const CZarnixApp&) = delete;
    CZarnixApp& operator=(const CZarnixApp&) = delete;

    // Display mode as the launcher gives it: 0 full screen, 1 to 3 a window at
    // that zoom, anything else full screen. False ends the program.
    bool InitInstance(u32 mode);
    // Runs the launcher first: closed (or Escape) gives false before any
    // window or engine object is made; Start makes the chosen mode's window
    // and the profile remembers the mode ("zoom"). Where the launcher can
    // have no window (no visible display) the program goes on in fallbackMode.
    bool InitInstance(CLauncherDlg& launcher, u32 fallbackMode);
    // The mode the player last started with; before any start, full screen,
    // the first entry of the launcher's list.
    static u32 RememberedMode(const CProfile& profile);
    // The frame loop; returns the program's exit code.
    int Run();
    // Ends the main window and with it the engine object.
    int ExitInstance();

    // Stops after this many frames (0: no limit), as if the window were closed.
    void SetFrameLimit(u32 frames) { m_frameLimit = frames; }
    u32 FramesRun() const { return m_frames; }

    CHostGame& Game() { return m_game; }
    CMessageQueue& Queue() { return m_services.queue; }
    CDesktop& Desktop() { return m_services.desktop; }
    CProfile& Profile() { return m_services.profile; }
    CHostWnd* MainWindow() { return m_mainWindow.get(); }

    // Host state read by the loop and the windows.
    u32 fullScreen = 0;
    u32 zoom = 1;
    u8 active = 1;
    u32 frameEnd = 0;  // the mark the previous frame was due on (or, after a late frame, its end)
    u32 startTime = 0;

private:
    // False when the engine cannot run (a quit code, or no screen after Start).
    bool CreateGame();
    void DestroyGame();
    void ShowFailure();
    int CloseOnFailure();
    void RunFrame();
    void Pace();

    SServices m_services;
    CHostGame& m_game;
    std::unique_ptr<CHostWnd> m_mainWindow;
    bool m_settingsLoaded = false;
    bool m_failed = false;
    u32 m_frameLimit = 0;
    u32 m_frames = 0;
};
