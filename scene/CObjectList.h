// The object list of a level: its actors and the pop-up's overlays.
// (Declared interface; built with the scene framework.)
#pragma once

#include "engine/CHeap.h"

class CObjectList : public CHeapObject
{
public:
    virtual ~CObjectList() = default;
    void Update() {}          // one frame of the level's actors
    void UpdateOverlays() {}  // one frame of the overlays (the pop-up among them)
};
