/*
 * Keeps the counters behind actor serials and the death count, unlinks a dying actor from its
 * list, and sends hit-box arrays to the engine heap.
 */
#include "scene/CGameObject.h"

#include "engine/CEngine.h"
#include "scene/CObjectList.h"

namespace
{
u32 g_nextSerial = 0;
u32 g_deaths = 0;
}  // namespace

// The pre-increment makes the first actor's serial 1, never 0.
CGameObject::CGameObject(CEngine* engine) : m_engine(engine), m_serial(++g_nextSerial) {}

CGameObject::~CGameObject()
{
    ++g_deaths;
    if (m_list)
        m_list->Forget(this);
    // The links are cleared after Forget has run, so a deleted actor holds none.
    m_next = nullptr;
    m_prev = nullptr;
}

u32 CGameObject::DeathCount()
{
    return g_deaths;
}

i32 CBody::SetAll(i32 newX, i32 newY, i32 newAuxA, i32 newAuxC)
{
    SetVX(0);
    SetVY(0);
    SetX(newX);
    SetY(newY);
    SetAuxC(newAuxC);
    SetAuxA(newAuxA);
    return SetAuxB(0);
}

void* CHitBox::operator new[](size_t size, CEngine* engine) noexcept
{
    return CHeapObject::operator new(size, engine);
}

void CHitBox::operator delete[](void* p) noexcept
{
    CHeapObject::operator delete(p);
}

void CHitBox::operator delete[](void* p, CEngine* engine) noexcept
{
    CHeapObject::operator delete(p, engine);
}
