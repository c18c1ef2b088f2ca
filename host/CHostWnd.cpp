#include "host/CHostWnd.h"

#include "engine/CKeyState.h"
#include "host/CHostGame.h"
#include "host/CHostPresenter.h"
#include "host/CZarnixApp.h"

void CHostWnd::OnMessage(const SMessage& message)
{
    switch (message.message)
    {
    case WM_CLOSE:
        OnClose();
        break;
    case WM_KEYDOWN:
        OnKeyDown(message.wParam);
        break;
    case WM_KEYUP:
        OnKeyUp(message.wParam);
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(message.x, message.y);
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(message.x, message.y);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(message.wParam, message.x, message.y);
        break;
    case WM_ACTIVATEAPP:
        OnActivateApp(message.wParam != 0);
        break;
    case WM_COMMAND:
        OnCommand(message.wParam);
        break;
    case WM_PAINT:
        OnPaint();
        break;
    default:
        break;
    }
}

void CHostWnd::OnClose()
{
    m_app.Queue().PostQuitMessage(0);
}

void CHostWnd::OnKeyDown(u32 code)
{
    if (m_app.Game().Exists())
    {
        m_app.Game().OnHostKey(code, true);
    }
}

void CHostWnd::OnKeyUp(u32 code)
{
    if (m_app.Game().Exists())
    {
        m_app.Game().OnHostKey(code, false);
    }
}

// The pointer is mapped through the presenter's own placement of the view, so
// it names the frame-buffer pixel under it at every zoom and in full screen.
// The button held is the pointer-press key; each move while it is held is a
// pointer-drag key press.
// A press outside the view is no click; once a press is taken, the drag and
// the release follow it to the view's nearest edge.
void CHostWnd::OnLButtonDown(i32 x, i32 y)
{
    CHostPresenter* presenter = Presenter();
    i32 fx = 0, fy = 0;
    if (!m_app.Game().Exists() || presenter == nullptr ||
        !presenter->Placement().ToFrameBuffer(x, y, &fx, &fy))
    {
        return;
    }
    m_dragging = true;
    m_app.Game().SetPointer(fx, fy);
    m_app.Game().OnGameKey(kKeyPointerPress, true);
}

void CHostWnd::OnLButtonUp(i32 x, i32 y)
{
    CHostPresenter* presenter = Presenter();
    if (!m_dragging)
    {
        return;
    }
    m_dragging = false;
    if (!m_app.Game().Exists() || presenter == nullptr)
    {
        return;
    }
    i32 fx = 0, fy = 0;
    presenter->Placement().ToFrameBufferClamped(x, y, &fx, &fy);
    m_app.Game().SetPointer(fx, fy);
    m_app.Game().OnGameKey(kKeyPointerDrag, false);
    m_app.Game().OnGameKey(kKeyPointerPress, false);
}

void CHostWnd::OnMouseMove(u32 flags, i32 x, i32 y)
{
    CHostPresenter* presenter = Presenter();
    if (!m_dragging || (flags & MK_LBUTTON) == 0 || !m_app.Game().Exists() || presenter == nullptr)
    {
        return;
    }
    i32 fx = 0, fy = 0;
    presenter->Placement().ToFrameBufferClamped(x, y, &fx, &fy);
    m_app.Game().SetPointer(fx, fy);
    m_app.Game().OnGameKey(kKeyPointerDrag, true);
}

void CHostWnd::OnPaint()
{
    if (CHostPresenter* presenter = Presenter())
    {
        presenter->Repaint();
    }
}
