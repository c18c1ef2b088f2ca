#include "game/CScrollTrigger.h"

#include "engine/CEngine.h"
#include "game/CGameScreen.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"

namespace
{
constexpr size_t kRecordDistance = 10;  // record bytes 6-9 carry nothing for a trigger
constexpr size_t kTemplateOffset = 8;
}  // namespace

CScrollTrigger::CScrollTrigger(CEngine* engine, CGameScreen* screen, CByteCursor record, CByteCursor templ)
    : CGameObject(engine), m_screen(screen)
{
    if (CObjectList* list = m_engine->GetObjectList())
        list->AddTail(this);
    CByteCursor distance = record.At(kRecordDistance);
    m_distance = ReadU16(distance);
    CByteCursor offset = templ.At(kTemplateOffset);
    m_offset = ReadU16(offset);
}

void CScrollTrigger::Update()
{
    if (m_fired)
        return;
    // The camera itself, not the screen's copy of its origin: the tick copies
    // the origin only after the objects have run, so on a level's first frame
    // that copy still holds the "no origin yet" value, far above any point.
    i32 x = 0, y = 0;
    if (m_engine->camera)
        m_engine->camera->GetOrigin(&x, &y);
    else
        m_engine->GetViewOrigin(&x, &y);
    // Signed: a level that scrolls upward brings the view top down past the
    // point; wrapping keeps an extreme origin defined.
    const i32 above = static_cast<i32>(static_cast<u32>(y) - m_offset);
    if (above >= static_cast<i32>(m_distance))
        return;
    m_fired = 1;
    if (CObjectList* list = m_engine->GetObjectList())
    {
        list->Remove(this);
        list->DeferDelete(this);
    }
    // A flash already running swallows the request.
    if (m_screen)
        m_screen->SpawnLightning();
}
