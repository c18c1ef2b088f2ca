/*
 * Stores listeners in a fixed array in order of Add, so an entry's index is the count before its
 * Add; null entries take a slot but are skipped.
 */
#include "engine/CListenerList.h"

i32 CListenerList::Add(CBroadcastListener* listener)
{
    if (m_count >= kMaxListeners)
        return -1;
    m_listeners[m_count] = listener;
    return m_count++;
}

void CListenerList::Broadcast(i32 a, i32 b, i32 c)
{
    for (i32 i = 0; i < m_count; ++i)
    {
        if (m_listeners[i] != nullptr)
            m_listeners[i]->OnBroadcast(a, b, c);
    }
}

CBroadcastListener* CListenerList::GetAt(i32 index) const
{
    return index >= 0 && index < m_count ? m_listeners[index] : nullptr;
}
