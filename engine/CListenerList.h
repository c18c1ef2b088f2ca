// A fixed list of at most five listener objects that the menus broadcast to.
#pragma once

#include "engine/Types.h"

// What a broadcast reaches: one operation with three arguments.
class CBroadcastListener
{
public:
    virtual ~CBroadcastListener() = default;
    virtual void OnBroadcast(i32 a, i32 b, i32 c) = 0;
};

class CListenerList
{
public:
    static constexpr i32 kMaxListeners = 5;

    CListenerList() = default;
    CListenerList(const CListenerList&) = delete;
    CListenerList& operator=(const CListenerList&) = delete;

    // Index of the new entry, or -1 when the list is full (nothing is stored).
    i32 Add(CBroadcastListener* listener);
    // Calls OnBroadcast on every non-null entry, in order.
    void Broadcast(i32 a, i32 b, i32 c);

    i32 GetCount() const { return m_count; }
    CBroadcastListener* GetAt(i32 index) const;

private:
    CBroadcastListener* m_listeners[kMaxListeners] = {};
    i32 m_count = 0;
};
