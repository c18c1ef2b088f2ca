// The actor base. (Declared interface; built with the actor protocol.)
#pragma once

#include "engine/CHeap.h"

class CEventListener;

class CGameObject : public CHeapObject
{
public:
    virtual ~CGameObject() = default;
    // The input side of an actor that takes keys as a second base (the
    // pop-up dialog); null for every other actor.
    virtual CEventListener* AsEventListener() { return nullptr; }
};
