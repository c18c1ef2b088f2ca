// The nine-layer draw queue. (Declared interface; built with the graphics core.)
#pragma once

#include "engine/CHeap.h"

class CDrawQueue : public CHeapObject
{
public:
    explicit CDrawQueue(CApplication* engine) : m_engine(engine) {}
    virtual ~CDrawQueue() = default;

private:
    [[maybe_unused]] CApplication* m_engine;
};
