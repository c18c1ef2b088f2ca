/*
 * Brings up the full-screen main window and takes it down again. OnCreate opens the display
 * (DDInit), then makes a surface and test-locks it (InitScreen), and makes the presenter only once
 * that lock has worked; each failure shows a message box and returns false. ReleaseDisplay drops
 * the presenter before closing the display, and the destructor calls it too. OnActivateApp sets
 * the app's active flag, which decides whether frames are stepped, and shows or hides the cursor.
 */
#include "host/CNormalWnd.h"

#include <cstdio>

#include "host/CZarnixApp.h"
#include "platform/Desktop.h"
#include "platform/Display.h"

CNormalWnd::CNormalWnd(CZarnixApp& app, CDisplay& display) : CHostWnd(app), m_display(display)
{
    m_app.active = 1;
}

CNormalWnd::~CNormalWnd()
{
    ReleaseDisplay();
}

bool CNormalWnd::OnCreate()
{
    if (!DDInit())
    {
        m_app.Desktop().MessageBox("CNormalWnd::OnCreate():\nBłąd w DDInit().", 0);
        return false;
    }
    if (!InitScreen())
    {
        m_app.Desktop().MessageBox(
            "Aby uruchomić grę, ustaw ilość kolorów pulpitu na\nHigh Color = 65536 kolorów", 0);
        return false;
    }
    return true;
}

bool CNormalWnd::DDInit()
{
    m_open = m_display.Open("Zarnix", kScreenWidth, kScreenHeight, true);
    return m_open;
}

bool CNormalWnd::InitScreen()
{
    if (!m_display.CreateSurface(kScreenWidth, kScreenHeight))
    {
        return false;
    }
    // One lock up front proves the surface usable before the game starts.
    u16* pixels = nullptr;
    int pitch = 0;
    const LockResult result = m_display.Lock(&pixels, &pitch);
    if (result != LockResult::kOk)
    {
        // A lost surface gets one code and text, and any other failure gets the other.
        const unsigned code = result == LockResult::kLost ? 0x887601C2u : 0x80004005u;
        char text[256];
        std::snprintf(text, sizeof text, "InitScreen(): Lock Failed: %X\n%s", code,
                      result == LockResult::kLost
                          ? "Access to this surface is being refused because the surface "
                            "memory is gone. The DirectDrawSurface object representing this "
                            "surface should have Restore called on it."
                          : "There is an undefined error condition.");
        m_app.Desktop().MessageBox(text, 0);
        return false;
    }
    m_display.Unlock();
    // Made only after the lock has worked, so Presenter() stays null on any failure and no frame
    // is presented.
    m_presenter = std::make_unique<CFullScreenPresenter>(m_display);
    return true;
}

void CNormalWnd::ReleaseDisplay()
{
    // The presenter goes before the display it was made with is closed. m_open makes a second
    // call, such as from the destructor after a failure, skip Close.
    m_presenter.reset();
    if (m_open)
    {
        m_display.Close();
        m_open = false;
    }
}

void CNormalWnd::OnActivateApp(bool active)
{
    m_app.active = active ? 1 : 0;
    // The desktop counts shows and hides, and start-up hid the cursor twice:
    // one call alone would leave it hidden while inactive.
    int count = m_app.Desktop().ShowCursor(!active);
    // Activating keeps hiding until the count is negative, and deactivating keeps showing until it
    // is zero or more. After two hides at start-up the count is -2, so deactivating shows once to
    // -1 and again to 0, then stops.
    for (int i = 0; i < kCursorSteps && (count >= 0) == active; ++i)
    {
        count = m_app.Desktop().ShowCursor(!active);
    }
    // Redraws on return only if InitScreen made a presenter.
    if (active && m_presenter != nullptr)
    {
        m_presenter->Repaint();
    }
}
