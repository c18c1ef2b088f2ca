// The actor base. (Declared interface; built with the actor protocol.)
#pragma once

#include "engine/CHeap.h"

class CGameObject : public CHeapObject
{
public:
    virtual ~CGameObject() = default;
};
