#include "host/CZarnixApp.h"

#include "app/CApplication.h"
#include "engine/CClock.h"
#include "host/CHostGame.h"
#include "host/CHostPresenter.h"
#include "host/CLauncherDlg.h"
#include "host/CNormalWnd.h"
#include "host/CWindowedWnd.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

namespace
{
// What the player is told when the game stops on a failure. A shortage of
// memory is no fault of the files, so it does not send them to reinstall.
const char* FailureMessage(u8 quitCode)
{
    if (quitCode == kQuitNoMemory)
    {
        return "Not enough memory to run the game.\nClose other programs and try again.";
    }
    return "Game files are corrupted.\nPlease reinstall the game.";
}
}  // namespace

CZarnixApp::CZarnixApp(const SServices& services, CHostGame& game) : m_services(services), m_game(game) {}

CZarnixApp::~CZarnixApp()
{
    ExitInstance();
}

bool CZarnixApp::InitInstance(u32 mode)
{
    if (mode >= 1 && mode <= 3)
    {
        fullScreen = 0;
        zoom = mode;
    }
    else
    {
        fullScreen = 1;
        if (mode == 0)
        {
            m_services.desktop.ShowCursor(false);
        }
    }
    if (fullScreen == 0)
    {
        auto window = std::make_unique<CWindowedWnd>(*this, m_services.display);
        if (!window->CreateMainWindow())
        {
            m_services.desktop.MessageBox("CZarnixApp::InitInstance():\nwnd->CreateEx() failed", 0);
            return false;
        }
        active = 1;  // a window is always active
        m_mainWindow = std::move(window);
        m_services.queue.SetTarget(m_mainWindow.get());
        return true;
    }
    auto window = std::make_unique<CNormalWnd>(*this, m_services.display);
    if (!window->OnCreate())
    {
        m_services.desktop.MessageBox("CZarnixApp::InitInstance():\nwnd->CreateEx() failed", 0);
        return false;
    }
    m_mainWindow = std::move(window);
    m_services.queue.SetTarget(m_mainWindow.get());
    m_services.desktop.ShowCursor(false);
    return true;
}

bool CZarnixApp::InitInstance(CLauncherDlg& launcher, u32 fallbackMode)
{
    switch (launcher.DoModal())
    {
    case CLauncherDlg::Result::kClosed:
        return false;
    case CLauncherDlg::Result::kNoWindow:
        return InitInstance(fallbackMode);
    case CLauncherDlg::Result::kStart:
        break;
    }
    m_services.profile.WriteProfileInt("settings", "zoom", static_cast<i32>(launcher.mode));
    return InitInstance(launcher.mode);
}

u32 CZarnixApp::RememberedMode(const CProfile& profile)
{
    return profile.GetProfileInt("settings", "zoom", 0);
}

bool CZarnixApp::CreateGame()
{
    // Any failure of Init or Start ends the program with the message.
    const CHostGame::LaunchResult result =
        m_game.Launch(m_mainWindow != nullptr ? m_mainWindow->Presenter() : nullptr, m_services.clock);
    if (result != CHostGame::LaunchResult::kInitFailed)
    {
        m_settingsLoaded = true;  // Start read "game.cfg" (or kept the defaults)
    }
    return result == CHostGame::LaunchResult::kInMenu;
}

void CZarnixApp::DestroyGame()
{
    if (!m_game.Exists())
    {
        return;
    }
    // Settings that were never loaded are defaults: writing them would
    // overwrite the player's file.
    if (m_settingsLoaded)
    {
        m_game.SaveSettings();
    }
    m_game.Delete();
}

void CZarnixApp::ShowFailure()
{
    m_failed = true;
    for (int i = 0; i < 3; ++i)
    {
        m_services.desktop.ShowCursor(true);
    }
    if (fullScreen != 0 && m_mainWindow != nullptr)
    {
        m_mainWindow->ReleaseDisplay();  // the desktop returns before the message
    }
    // The box tells the player what to do; the line on standard error says
    // what exactly was wrong, and is there before the box waits.
    const std::string detail = m_game.FailureDetail();
    if (!detail.empty())
    {
        m_services.desktop.ReportError(detail.c_str());
    }
    m_services.desktop.MessageBox(FailureMessage(m_game.QuitCode()), MB_ICONEXCLAMATION);
}

int CZarnixApp::CloseOnFailure()
{
    ShowFailure();
    m_services.queue.PostMessage(WM_CLOSE);
    return ExitInstance();
}

int CZarnixApp::Run()
{
    if (!CreateGame())
    {
        return CloseOnFailure();
    }
    startTime = m_services.clock.TimeGetTime();
    m_game.SeedFrames(startTime, startTime);

    CMessageQueue& queue = m_services.queue;
    for (;;)
    {
        while (!queue.PeekMessage())
        {
            RunFrame();
        }
        do
        {
            if (!queue.PumpMessage())
            {
                return ExitInstance();
            }
        } while (queue.PeekMessage());
    }
}

void CZarnixApp::RunFrame()
{
    if (active != 0)
    {
        m_game.StepFrame();
    }
    else
    {
        m_services.clock.Sleep(kInactiveSleepMs);
    }
    if (m_mainWindow != nullptr && m_mainWindow->Presenter() != nullptr)
    {
        m_mainWindow->Presenter()->Present(m_game.FrameBuffer());
    }
    Pace();
    ++m_frames;
    const u8 quitCode = m_game.QuitCode();
    if (quitCode != kQuitNone && quitCode != kQuitMenu && !m_failed)
    {
        // The game could not go on (a screen could not be built): say so
        // once instead of vanishing.
        ShowFailure();
    }
    if (quitCode != kQuitNone || (m_frameLimit != 0 && m_frames == m_frameLimit))
    {
        m_services.queue.PostMessage(WM_CLOSE);
    }
}

// Frames are due on a grid of marks 30 ms apart: the next mark is the
// previous one + 30, not the wake-up + 30, so a wake-up that comes late
// shortens the next wait instead of pushing every later frame back. The wait
// sleeps until just before the mark and yields the rest of the way (the
// sleep may wake a little late; the yields end on the mark). A frame that ran
// past its mark goes straight on, and it, or a wake-up late by a whole frame,
// starts the grid again from now: late frames are never made up for.
void CZarnixApp::Pace()
{
    CClock& clock = m_services.clock;
    u32 elapsed = clock.TimeGetTime() - frameEnd;
    if (elapsed >= kFrameMs)
    {
        frameEnd += elapsed;
        return;
    }
    if (kFrameMs - elapsed > kYieldMs)
    {
        clock.SleepUntil(frameEnd + kFrameMs - kYieldMs);
    }
    while ((elapsed = clock.TimeGetTime() - frameEnd) < kFrameMs)
    {
        clock.Sleep(0);
    }
    frameEnd += elapsed - kFrameMs < kFrameMs ? kFrameMs : elapsed;
}

int CZarnixApp::ExitInstance()
{
    if (m_mainWindow != nullptr)
    {
        m_services.queue.SetTarget(nullptr);
        m_mainWindow.reset();
    }
    // Ending the main window ends the engine object.
    DestroyGame();
    // A run that ended on a failure says so to whoever started the program.
    return m_failed ? 1 : m_services.queue.ExitCode();
}
