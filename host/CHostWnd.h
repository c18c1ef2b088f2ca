// The main-window base: turns keyboard and left-mouse messages into key input
// of the engine object, and closes the program on WM_CLOSE.
#pragma once

#include "platform/Messages.h"

class CZarnixApp;
class CHostPresenter;

class CHostWnd : public CMessageTarget
{
public:
    explicit CHostWnd(CZarnixApp& app) : m_app(app) {}
    ~CHostWnd() override = default;
    CHostWnd(const CHostWnd&) = delete;
    CHostWnd& operator=(const CHostWnd&) = delete;

    void OnMessage(const SMessage& message) override;

    virtual CHostPresenter* Presenter() = 0;
    // Gives the display back to the desktop (full screen); windows do nothing.
    virtual void ReleaseDisplay() {}

protected:
    virtual void OnClose();
    virtual void OnKeyDown(u32 code);
    virtual void OnKeyUp(u32 code);
    virtual void OnLButtonDown(i32 x, i32 y);
    virtual void OnLButtonUp(i32 x, i32 y);
    virtual void OnMouseMove(u32 flags, i32 x, i32 y);
    virtual void OnActivateApp(bool active) { (void)active; }
    virtual bool OnCommand(u32 id)
    {
        (void)id;
        return false;
    }
    virtual void OnPaint();

    CZarnixApp& m_app;
    bool m_dragging = false;  // a press inside the view was taken and not yet released
};
