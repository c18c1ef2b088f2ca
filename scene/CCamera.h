// The camera. (Declared interface; built with the scene framework.)
#pragma once

#include "engine/CHeap.h"

class CCamera : public CHeapObject
{
public:
    virtual ~CCamera() = default;
};
