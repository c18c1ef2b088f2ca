// Key state: the 32-bit mask of held game keys and its per-frame dispatch.
// (Declared interface; the key state is built with the key input.)
#pragma once

#include "engine/CHeap.h"
#include "engine/Types.h"

class CKeyState
{
public:
    explicit CKeyState(CApplication* engine) : m_engine(engine) {}
    virtual ~CKeyState() = default;
    void Update() {}

private:
    [[maybe_unused]] CApplication* m_engine;
};
