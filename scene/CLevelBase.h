// The level base. (Declared interface; built with the scene framework.)
#pragma once

#include "engine/CEventListener.h"
#include "engine/CHeap.h"

class CObjectList;
class CLayerList;

class CLevelBase : public CEventListener, public CHeapObject
{
public:
    virtual ~CLevelBase() = default;
    virtual CLevelBase* CheckState(CLevelBase* prev)
    {
        (void)prev;
        return nullptr;
    }                                                        // slot 12
    virtual void UpdateLists() {}                            // slot 14
    virtual void Build() {}                                  // slot 15
    virtual void SpawnObjects(int number) { (void)number; }  // slot 16
    CObjectList* GetObjectList() const { return nullptr; }
    CLayerList* GetLayerList() const { return nullptr; }

    // Play area (24.8 level coordinates): clamps movement and the camera.
    // The frame buffer's size until a level file sets its own.
    i32 playLeft = 0;
    i32 playTop = 0;
    i32 playRight = 304 * 256;
    i32 playBottom = 336 * 256;
};
