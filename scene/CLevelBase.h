// The level base. (Declared interface; built with the scene framework.)
#pragma once

#include "engine/CHeap.h"

class CObjectList;

class CLevelBase : public CHeapObject
{
public:
    virtual ~CLevelBase() = default;
    virtual CLevelBase* CheckState(CLevelBase* prev) { (void)prev; return nullptr; }  // slot 12
    virtual void UpdateLists() {}  // slot 14
    virtual void Build() {}        // slot 15
    CObjectList* GetObjectList() const { return nullptr; }
};
