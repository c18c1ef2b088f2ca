/*
 * Lock counts each call and answers queued results first; only a kOk entry or an empty queue
 * reaches the memory display.
 */
#include "tests/support/Fakes.h"

LockResult CDisplaySpy::Lock(u16** pixels, int* pitch)
{
    ++locks;
    if (!lockResults.empty())
    {
        const LockResult result = lockResults.front();
        lockResults.pop_front();
        if (result != LockResult::kOk)
        {
            return result;
        }
    }
    return CMemoryDisplay::Lock(pixels, pitch);
}
