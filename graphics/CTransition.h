// The screen transition holder. (Declared interface; built with the transitions.)
#pragma once

#include "engine/CHeap.h"

class CTransition : public CHeapObject
{
public:
    explicit CTransition(CApplication* engine) : m_engine(engine) {}
    virtual ~CTransition() = default;
    void Stop() {}
    void PlayIn(int type) { (void)type; }

private:
    [[maybe_unused]] CApplication* m_engine;
};
