// The polygon renderer. (Declared interface; built with the renderer.)
#pragma once

#include "engine/Types.h"

class CPolyRenderer
{
public:
    CApplication* engine = nullptr;  // first field: the engine object
    CPolyRenderer() = default;
    virtual ~CPolyRenderer() = default;
    void SetTarget(u16* frameBuffer) { m_target = frameBuffer; }
    void FreeTextureSet() {}

private:
    [[maybe_unused]] u16* m_target = nullptr;
};
