#include "platform/Messages.h"

bool CMessageQueue::PeekMessage()
{
    if (source_ != nullptr)
    {
        source_->Poll(*this);
    }
    return !messages_.empty() || quitPosted_;
}

bool CMessageQueue::PumpMessage()
{
    if (messages_.empty())
    {
        if (quitPosted_)
        {
            quitPosted_ = false;
            last_ = SMessage{WM_QUIT, static_cast<u32>(exitCode_), 0, 0};
            return false;
        }
        return true;
    }
    const SMessage message = messages_.front();
    messages_.pop_front();
    // A mouse move to where the pointer already was and a repaint are not
    // activity, as the framework counts it.
    lastWasIdle_ = true;
    if (message.message == WM_PAINT)
    {
        lastWasIdle_ = false;
    }
    else if (message.message == WM_MOUSEMOVE)
    {
        lastWasIdle_ = !(message.x == lastMouse_.x && message.y == lastMouse_.y &&
                         lastMouse_.message == WM_MOUSEMOVE);
        lastMouse_ = message;
    }
    last_ = message;
    if (target_ != nullptr)
    {
        target_->OnMessage(message);
    }
    return true;
}

bool CMessageQueue::LastWasIdleMessage() const
{
    return lastWasIdle_;
}

void CMessageQueue::PostMessage(u32 message, u32 wParam, i32 x, i32 y)
{
    PostMessage(SMessage{message, wParam, x, y});
}

void CMessageQueue::PostMessage(const SMessage& message)
{
    messages_.push_back(message);
}

void CMessageQueue::PostQuitMessage(int exitCode)
{
    quitPosted_ = true;
    exitCode_ = exitCode;
}
