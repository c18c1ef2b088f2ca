// The full-screen main window: takes the whole screen with a 1024 x 768
// picture, the view doubled in its middle; activation shows or hides the cursor.
#pragma once

#include <memory>

#include "host/CFullScreenPresenter.h"
#include "host/CHostWnd.h"

class CDisplay;

class CNormalWnd : public CHostWnd
{
public:
    CNormalWnd(CZarnixApp& app, CDisplay& display);
    ~CNormalWnd() override;

    // Window creation: the display start (DDInit), then the screen (InitScreen);
    // on failure the message box says which, and false.
    bool OnCreate();
    bool DDInit();
    bool InitScreen();
    void ReleaseDisplay() override;

    CHostPresenter* Presenter() override { return m_presenter.get(); }

protected:
    // Bound on the show or hide calls of one activation change.
    static constexpr int kCursorSteps = 8;

    void OnActivateApp(bool active) override;

private:
    CDisplay& m_display;
    std::unique_ptr<CFullScreenPresenter> m_presenter;
    bool m_open = false;
};
