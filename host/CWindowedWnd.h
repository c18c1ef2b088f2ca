// The windowed main window: the view stretched by the zoom in a window of
// 320 x zoom pixels square titled "Zarnix", and the host's commands.
#pragma once

#include <memory>

#include "host/CHostWnd.h"
#include "host/CWindowedPresenter.h"

class CDisplay;

class CWindowedWnd : public CHostWnd
{
public:
    static constexpr u32 kCommandZoom1 = 32771;
    static constexpr u32 kCommandZoom2 = 32772;
    static constexpr u32 kCommandZoom3 = 32773;
    static constexpr u32 kCommandToggleHideRant = 32796;
    static constexpr u32 kCommandToggleInvulnerable = 32780;

    // Reads "hide_rant" from the profile; the window is made by CreateMainWindow.
    CWindowedWnd(CZarnixApp& app, CDisplay& display);
    bool CreateMainWindow();

    CHostPresenter* Presenter() override { return m_presenter.get(); }
    CWindowedPresenter* WindowedPresenter() { return m_presenter.get(); }

    bool OnCommand(u32 id) override;
    bool InvulnerableChecked() const { return m_invulnerableChecked; }

private:
    void OnZoom(u32 zoom);
    void ResizeToZoom();

    CDisplay& m_display;
    std::unique_ptr<CWindowedPresenter> m_presenter;
    bool m_invulnerableChecked = false;  // stands for the check mark of menu item 32780
};
