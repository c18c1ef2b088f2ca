#include "host/CWindowedWnd.h"

#include "host/CFrameCapture.h"
#include "host/CHostGame.h"
#include "host/CZarnixApp.h"
#include "platform/Display.h"
#include "platform/Profile.h"

CWindowedWnd::CWindowedWnd(CZarnixApp& app, CDisplay& display) : CHostWnd(app), display_(display)
{
    g_frameCapture.hideRant = app_.Profile().GetProfileInt("settings", "hide_rant", 1);
}

bool CWindowedWnd::CreateMainWindow()
{
    const int side = 320 * static_cast<int>(app_.zoom);
    if (!display_.Open("Zarnix", side, side, false) || !display_.CreateSurface(side, side))
    {
        return false;
    }
    presenter_ = std::make_unique<CWindowedPresenter>(display_, app_.zoom);
    return true;
}

void CWindowedWnd::ResizeToZoom()
{
    const int side = 320 * static_cast<int>(app_.zoom);
    display_.Resize(side, side);
}

void CWindowedWnd::OnZoom(u32 zoom)
{
    app_.zoom = zoom;
    app_.Profile().WriteProfileInt("settings", "zoom", static_cast<i32>(zoom));
    ResizeToZoom();
    if (presenter_ != nullptr)
    {
        presenter_->SetZoom(zoom);  // back buffer freed and made again
    }
}

bool CWindowedWnd::OnCommand(u32 id)
{
    switch (id)
    {
    case kCommandZoom1:
        OnZoom(1);
        return true;
    case kCommandZoom2:
        OnZoom(2);
        return true;
    case kCommandZoom3:
        OnZoom(3);
        return true;
    case kCommandToggleHideRant:
        g_frameCapture.hideRant = g_frameCapture.hideRant != 0 ? 0 : 1;
        app_.Profile().WriteProfileInt("settings", "hide_rant", static_cast<i32>(g_frameCapture.hideRant));
        return true;
    case kCommandToggleGameFlag:
        if (app_.Game().Exists())
        {
            gameFlag_ = app_.Game().ToggleGameFlag();
        }
        return true;
    default:
        break;
    }
    if (g_frameCapture.OnCommand(id))
    {
        return true;
    }
    // 32785..32789 and 32793..32795 have empty handlers.
    return (id >= 32785 && id <= 32789) || (id >= 32793 && id <= 32795);
}
