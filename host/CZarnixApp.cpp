#include "host/CZarnixApp.h"

#include "engine/app/CApplication.h"
#include "host/CHostGame.h"
#include "host/CHostPresenter.h"
#include "host/CNormalWnd.h"
#include "host/CWindowedWnd.h"
#include "engine/CClock.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"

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

CZarnixApp::CZarnixApp(const SServices& services, CHostGame& game) : services_(services), game_(game)
{
}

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
            services_.desktop.ShowCursor(false);
        }
    }
    if (fullScreen == 0)
    {
        auto window = std::make_unique<CWindowedWnd>(*this, services_.display);
        if (!window->CreateMainWindow())
        {
            services_.desktop.MessageBox("CZarnixApp::InitInstance():\nwnd->CreateEx() failed", 0);
            return false;
        }
        active = 1;  // a window is always active
        mainWindow_ = std::move(window);
        services_.queue.SetTarget(mainWindow_.get());
        return true;
    }
    auto window = std::make_unique<CNormalWnd>(*this, services_.display);
    if (!window->OnCreate())
    {
        services_.desktop.MessageBox("CZarnixApp::InitInstance():\nwnd->CreateEx() failed", 0);
        return false;
    }
    mainWindow_ = std::move(window);
    services_.queue.SetTarget(mainWindow_.get());
    services_.desktop.ShowCursor(false);
    return true;
}

bool CZarnixApp::CreateGame()
{
    game_.Create(mainWindow_ != nullptr ? mainWindow_->Presenter() : nullptr);
    game_.Init();
    // Any failure of Init or Start ends the program with the message; nothing
    // runs on a half-built engine.
    if (game_.QuitCode() != 0)
    {
        return false;
    }
    game_.Start();
    settingsLoaded_ = true;  // Start read "game.cfg" (or kept the defaults)
    if (game_.QuitCode() != 0 || !game_.HasScreen())
    {
        return false;
    }
    game_.SetSeed(services_.clock.TimeGetTime(), 0);
    game_.EnterMenu();
    return true;
}

void CZarnixApp::DestroyGame()
{
    if (!game_.Exists())
    {
        return;
    }
    // Settings that were never loaded are defaults: writing them would
    // overwrite the player's file.
    if (settingsLoaded_)
    {
        game_.SaveSettings();
    }
    game_.Delete();
}

void CZarnixApp::ShowFailure()
{
    failed_ = true;
    for (int i = 0; i < 3; ++i)
    {
        services_.desktop.ShowCursor(true);
    }
    if (fullScreen != 0 && mainWindow_ != nullptr)
    {
        mainWindow_->ReleaseDisplay();  // the desktop returns before the message
    }
    services_.desktop.MessageBox(FailureMessage(game_.QuitCode()), MB_ICONEXCLAMATION);
}

int CZarnixApp::CloseOnFailure()
{
    ShowFailure();
    services_.queue.PostMessage(WM_CLOSE);
    return ExitInstance();
}

int CZarnixApp::Run()
{
    if (!CreateGame())
    {
        return CloseOnFailure();
    }
    startTime = services_.clock.TimeGetTime();
    game_.SetSeed(startTime, 0);
    game_.SeedRandom(startTime, kSeedCarry);

    CMessageQueue& queue = services_.queue;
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
        game_.Tick();
        game_.EndKeyFrame();
        game_.UpdateSound();
    }
    else
    {
        services_.clock.Sleep(kInactiveSleepMs);
    }
    if (mainWindow_ != nullptr && mainWindow_->Presenter() != nullptr)
    {
        mainWindow_->Presenter()->Present(game_.FrameBuffer());
    }
    Pace();
    ++frames_;
    const u8 quitCode = game_.QuitCode();
    if (quitCode != kQuitNone && quitCode != kQuitMenu && !failed_)
    {
        // The game could not go on (a screen could not be built): say so
        // once instead of vanishing.
        ShowFailure();
    }
    if (quitCode != kQuitNone || (frameLimit_ != 0 && frames_ == frameLimit_))
    {
        services_.queue.PostMessage(WM_CLOSE);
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
    CClock& clock = services_.clock;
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
    if (mainWindow_ != nullptr)
    {
        services_.queue.SetTarget(nullptr);
        mainWindow_.reset();
    }
    // Ending the main window ends the engine object.
    DestroyGame();
    // A run that ended on a failure says so to whoever started the program.
    return failed_ ? 1 : services_.queue.ExitCode();
}
