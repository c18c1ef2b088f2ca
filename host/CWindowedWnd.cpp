/*
 * The windowed main window. It opens a square window and surface of 320 x zoom pixels with a
 * windowed presenter, and handles menu commands. Zoom commands save the new zoom, resize the
 * window and remake the presenter's back buffer. The hide_rant toggle is saved to the profile, and
 * the invulnerability toggle acts only while a game exists. Any other id goes to the frame
 * capture.
 */
#include "host/CWindowedWnd.h"

#include "host/CFrameCapture.h"
#include "host/CHostGame.h"
#include "host/CZarnixApp.h"
#include "platform/Display.h"
#include "platform/Profile.h"

CWindowedWnd::CWindowedWnd(CZarnixApp& app, CDisplay& display) : CHostWnd(app), m_display(display)
{
    // If the profile has no value, 1 is used.
    g_frameCapture.hideRant = m_app.Profile().GetProfileInt("settings", "hide_rant", 1);
}

bool CWindowedWnd::CreateMainWindow()
{
    const int side = 320 * static_cast<int>(m_app.zoom);
    // If Open fails, no surface is made, and no presenter either.
    if (!m_display.Open("Zarnix", side, side, false) || !m_display.CreateSurface(side, side))
    {
        return false;
    }
    m_presenter = std::make_unique<CWindowedPresenter>(m_display, m_app.zoom);
    return true;
}

void CWindowedWnd::ResizeToZoom()
{
    const int side = 320 * static_cast<int>(m_app.zoom);
    m_display.Resize(side, side);
}

void CWindowedWnd::OnZoom(u32 zoom)
{
    m_app.zoom = zoom;
    m_app.Profile().WriteProfileInt("settings", "zoom", static_cast<i32>(zoom));
    ResizeToZoom();
    if (m_presenter != nullptr)
    {
        m_presenter->SetZoom(zoom);  // back buffer freed and made again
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
        // Any nonzero value becomes 0, and 0 becomes 1.
        g_frameCapture.hideRant = g_frameCapture.hideRant != 0 ? 0 : 1;
        m_app.Profile().WriteProfileInt("settings", "hide_rant", static_cast<i32>(g_frameCapture.hideRant));
        return true;
    case kCommandToggleInvulnerable:
        // With no game the check mark keeps its state, but the command still counts as handled.
        if (m_app.Game().Exists())
        {
            m_invulnerableChecked = m_app.Game().ToggleInvulnerable();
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
