// The screen transition holder. (Declared interface; built with the transitions.)
#pragma once

#include "engine/CHeap.h"

class CTransition : public CHeapObject
{
public:
    explicit CTransition(CEngine* engine) : m_engine(engine) {}
    virtual ~CTransition() = default;
    void Stop() {}
    void PlayIn(int type) { (void)type; }
    void Start(int a, int b, int c, int d, int e, int f, int g, int h, int i)
    {
        (void)a;
        (void)b;
        (void)c;
        (void)d;
        (void)e;
        (void)f;
        (void)g;
        (void)h;
        (void)i;
    }

private:
    [[maybe_unused]] CEngine* m_engine;
};
