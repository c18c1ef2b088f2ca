#include "tests/support/Fakes.h"

bool CMemoryDisplay::Open(const char* name, int w, int h, bool full)
{
    if (failOpen)
    {
        return false;
    }
    open = true;
    title = name;
    windowWidth = w;
    windowHeight = h;
    fullScreen = full;
    return true;
}

bool CMemoryDisplay::CreateSurface(int w, int h)
{
    if (failSurface || !open)
    {
        return false;
    }
    width = w;
    height = h;
    // A fresh surface holds noise, as fresh video memory would.
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0x1234);
    return true;
}

bool CMemoryDisplay::Resize(int w, int h)
{
    windowWidth = w;
    windowHeight = h;
    return CreateSurface(w, h);
}

LockResult CMemoryDisplay::Lock(u16** out, int* pitch)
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
    if (pixels.empty())
    {
        return LockResult::kFailed;
    }
    locked = true;
    *out = pixels.data();
    *pitch = width;
    return LockResult::kOk;
}
