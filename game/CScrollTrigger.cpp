#include "game/CScrollTrigger.h"

#include "engine/CEngine.h"
#include "game/CGameScreen.h"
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
    i32 x = 0, y = 0;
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
