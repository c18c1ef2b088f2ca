// The star field of the game-play screen. (Declared interface; built with the game world.)
#pragma once

#include "engine/CHeap.h"

class CStarField : public CHeapObject
{
public:
    void UpdateStreaks(i32 cameraX, i32 cameraY, u16* frameBuffer, i32 weight)
    {
        (void)cameraX;
        (void)cameraY;
        (void)frameBuffer;
        (void)weight;
    }
    void UpdateSprites(i32 cameraX, i32 cameraY, u16* frameBuffer, i32 weight)
    {
        (void)cameraX;
        (void)cameraY;
        (void)frameBuffer;
        (void)weight;
    }
};
