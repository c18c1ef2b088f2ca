// The input listener interface: what receives key and pointer events.
//
// The key state sends each frame's changes through OnDown and OnUp; levels
// forward them to their input children; the key input gives the raw host
// code of every press to its one listener through OnHostKey. Actors that take
// input implement this as a second base.
#pragma once

#include "engine/Types.h"

class CEventListener
{
public:
    virtual ~CEventListener() = default;
    virtual void OnDown(int key, int x, int y, int player)
    {
        (void)key;
        (void)x;
        (void)y;
        (void)player;
    }
    virtual void OnUp(int key, int x, int y, int player)
    {
        (void)key;
        (void)x;
        (void)y;
        (void)player;
    }
    virtual void OnHostKey(u32 code) { (void)code; }
};
