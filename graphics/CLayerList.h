// The layer list of a level: its background tile layers in depth order.
// (Declared interface; built with the tile layers.)
#pragma once

#include "engine/CHeap.h"

class CLayerList : public CHeapObject
{
public:
    virtual ~CLayerList() = default;
    void Draw(i32 cameraX, i32 cameraY) { (void)cameraX; (void)cameraY; }
};
