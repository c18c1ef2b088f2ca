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
            return false;
        }
        return true;
    }
    const SMessage message = messages_.front();
    messages_.pop_front();
    if (target_ != nullptr)
    {
        target_->OnMessage(message);
    }
    return true;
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
