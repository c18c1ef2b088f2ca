/*
 * Keeps window messages first in, first out. PumpMessage hands the oldest to the target, and the
 * quit flag waits behind every queued message, so quit is reported only once the queue is empty.
 */
#include "platform/Messages.h"

bool CMessageQueue::PeekMessage()
{
    if (m_source != nullptr)
    {
        m_source->Poll(*this);
    }
    return !m_messages.empty() || m_quitPosted;
}

bool CMessageQueue::PumpMessage()
{
    if (m_messages.empty())
    {
        if (m_quitPosted)
        {
            // Clearing the flag means each PostQuitMessage ends the loop once.
            m_quitPosted = false;
            return false;
        }
        return true;
    }
    const SMessage message = m_messages.front();
    m_messages.pop_front();
    if (m_target != nullptr)
    {
        m_target->OnMessage(message);
    }
    return true;
}

void CMessageQueue::PostMessage(u32 message, u32 wParam, i32 x, i32 y)
{
    PostMessage(SMessage{message, wParam, x, y});
}

void CMessageQueue::PostMessage(const SMessage& message)
{
    m_messages.push_back(message);
}

void CMessageQueue::PostQuitMessage(int exitCode)
{
    m_quitPosted = true;
    m_exitCode = exitCode;
}
