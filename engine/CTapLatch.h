// Holds a quick tap down until the next settle: a key that went down since
// the last settle and comes up before the next one is still seen down by it,
// and let go right after (a touchpad's tap-to-click sends the press and the
// release together). A held key passes through untouched, and the desktop's
// repeated presses of a held key are no new press, so its release never
// waits. The keys are bits of a mask; the owner keeps which are down.
#pragma once

#include "engine/Types.h"

class CTapLatch
{
public:
    // A press of `bit`; `held`: it was down already.
    void Press(u32 bit, bool held)
    {
        if (!held)
            m_downSinceSettle |= bit;
        m_upAtSettle &= ~bit;
    }
    // A release of `bit`: true when it waits for the settle (the key went
    // down since the last one), false when the owner lets go of it now.
    bool HoldsRelease(u32 bit)
    {
        if (!(m_downSinceSettle & bit))
            return false;
        m_upAtSettle |= bit;
        return true;
    }
    // The releases that waited, to be let go now; the next settle starts afresh.
    u32 Settle()
    {
        const u32 up = m_upAtSettle;
        m_downSinceSettle = 0;
        m_upAtSettle = 0;
        return up;
    }
    // Forgets `bit` (its owner let go of it outright).
    void Forget(u32 bit)
    {
        m_downSinceSettle &= ~bit;
        m_upAtSettle &= ~bit;
    }

private:
    u32 m_downSinceSettle = 0;  // bits that went down since the last settle
    u32 m_upAtSettle = 0;       // bits among those whose release waits for it
};
