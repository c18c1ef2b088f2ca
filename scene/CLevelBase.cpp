/*
 * Sets up and tears down a screen's object and layer lists, keeps the engine's current-level
 * pointer and the loaded level buffer, and passes input out to the child listeners.
 */
#include "scene/CLevelBase.h"

#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "graphics/CLayerList.h"
#include "scene/CObjectList.h"

CLevelBase::CLevelBase(CEngine* engine, i32 arg)
    : m_objects(new (engine) CObjectList(engine)), m_engine(engine),
      m_layers(new (engine) CLayerList(engine)), m_arg(arg)
{
    if (engine)
        engine->level = this;
}

CLevelBase::~CLevelBase()
{
    // Children are only forgotten here, never deleted.
    m_childCount = 0;
    delete m_layers;
    m_layers = nullptr;
    delete m_objects;
    m_objects = nullptr;
    // Only a level that is still current clears the pointer, so a newer level stays current.
    if (m_engine && m_engine->level == this)
        m_engine->level = nullptr;
    if (m_levelData && m_engine && m_engine->heap)
        m_engine->heap->Free(m_levelData);
    m_levelData = nullptr;
}

void CLevelBase::Load(u8* data, u32, int, const char*)
{
    // Handing in the buffer already kept frees nothing; a different one replaces it and frees the
    // old.
    if (m_levelData && m_levelData != data && m_engine && m_engine->heap)
        m_engine->heap->Free(m_levelData);
    m_levelData = data;
}

void CLevelBase::OnDown(int key, int x, int y, int)
{
    for (int i = 0; i < m_childCount; ++i)
        m_children[i]->OnDown(key, x, y, 0);
}

void CLevelBase::OnUp(int key, int x, int y, int)
{
    for (int i = 0; i < m_childCount; ++i)
        m_children[i]->OnUp(key, x, y, 0);
}

void CLevelBase::AddChild(CEventListener* child)
{
    if (child && m_childCount < kMaxChildren)
        m_children[m_childCount++] = child;
}

void CLevelBase::RemoveChild(CEventListener* child)
{
    for (int i = 0; i < m_childCount; ++i)
        if (m_children[i] == child)
        {
            // Removal swaps in the last child: with A, B, C, D, removing B leaves A, D, C.
            m_children[i] = m_children[m_childCount - 1];
            m_children[--m_childCount] = nullptr;
            return;
        }
}

CLayer* CLevelBase::GetLayer(i32 i) const
{
    if (!m_layers || i < 0 || i >= m_layers->GetCount())
        return nullptr;
    return m_layers->LayerAt(i);
}
