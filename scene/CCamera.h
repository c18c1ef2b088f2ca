// The camera. (Declared interface; built with the scene framework.)
#pragma once

#include "engine/CHeap.h"

class CCamera : public CHeapObject
{
public:
    explicit CCamera(CEngine* engine) { (void)engine; }
    virtual ~CCamera() = default;
    void SetPosition(i32 x, i32 y)
    {
        (void)x;
        (void)y;
    }  // 24.8
    void Update() {}
    // Top-left pixel of the view.
    void GetOrigin(i32* x, i32* y) const
    {
        *x = 0;
        *y = 0;
    }
};
