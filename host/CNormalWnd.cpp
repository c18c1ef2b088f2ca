#include "host/CNormalWnd.h"

#include <cstdio>

#include "host/CZarnixApp.h"
#include "platform/Desktop.h"
#include "platform/Display.h"

CNormalWnd::CNormalWnd(CZarnixApp& app, CDisplay& display) : CHostWnd(app), display_(display)
{
    app_.active = 1;
}

CNormalWnd::~CNormalWnd()
{
    ReleaseDisplay();
}

bool CNormalWnd::OnCreate()
{
    if (!DDInit())
    {
        app_.Desktop().MessageBox("CNormalWnd::OnCreate():\nBłąd w DDInit().", 0);
        return false;
    }
    if (!InitScreen())
    {
        app_.Desktop().MessageBox("Aby uruchomić grę, ustaw ilość kolorów pulpitu na\nHigh Color = 65536 kolorów", 0);
        return false;
    }
    return true;
}

bool CNormalWnd::DDInit()
{
    open_ = display_.Open("Zarnix", kScreenWidth, kScreenHeight, true);
    return open_;
}

bool CNormalWnd::InitScreen()
{
    if (!display_.CreateSurface(kScreenWidth, kScreenHeight))
    {
        return false;
    }
    // One lock up front proves the surface usable before the game starts.
    u16* pixels = nullptr;
    int pitch = 0;
    const LockResult result = display_.Lock(&pixels, &pitch);
    if (result != LockResult::kOk)
    {
        const unsigned code = result == LockResult::kLost ? 0x887601C2u : 0x80004005u;
        char text[256];
        std::snprintf(text, sizeof text, "InitScreen(): Lock Failed: %X\n%s", code,
                      result == LockResult::kLost ? "Access to this surface is being refused because the surface "
                                                    "memory is gone. The DirectDrawSurface object representing this "
                                                    "surface should have Restore called on it."
                                                  : "There is an undefined error condition.");
        app_.Desktop().MessageBox(text, 0);
        return false;
    }
    display_.Unlock();
    presenter_ = std::make_unique<CFullScreenPresenter>(display_);
    return true;
}

void CNormalWnd::ReleaseDisplay()
{
    presenter_.reset();
    if (open_)
    {
        display_.Close();
        open_ = false;
    }
}

void CNormalWnd::OnActivateApp(bool active)
{
    app_.active = active ? 1 : 0;
    // The desktop counts shows and hides, and start-up hid the cursor twice:
    // one call alone would leave it hidden while inactive.
    int count = app_.Desktop().ShowCursor(!active);
    for (int i = 0; i < kCursorSteps && (count >= 0) == active; ++i)
    {
        count = app_.Desktop().ShowCursor(!active);
    }
    if (active && presenter_ != nullptr)
    {
        presenter_->Repaint();
    }
}
