#include "game/CSalvo.h"

#include "audio/GameSound.h"
#include "engine/CEngine.h"
#include "game/CShot.h"
#include "scene/CObjectList.h"

namespace
{
constexpr u32 kShotPriority = 1;

// A burst count of 0 would leave 0xFFFF turns to count down: it is taken as
// 1, so such a burst fires its first shot only and ends after one interval.
u16 TurnsAfterFirst(u16 burstCount)
{
    return static_cast<u16>(burstCount == 0 ? 0 : burstCount - 1);
}
}  // namespace

CSalvo::CSalvo(CEngine* engine, const SSalvoSettings& settings, i32 x, i32 y, i32 dx, i32 dy)
    : CGameObject(engine), m_settings(settings), m_x(x), m_y(y), m_dx(dx), m_dy(dy),
      m_shotsLeft(TurnsAfterFirst(settings.burstCount))
{
    if (CObjectList* list = engine->GetObjectList())
        list->AddTail(this);
}

void CSalvo::Start()
{
    FireOne(false);
}

void CSalvo::Update()
{
    if (m_finished)
        return;
    ++m_frame;
    if (static_cast<i32>(m_frame) <= m_settings.interval)
        return;
    if (m_shotsLeft == 0)
    {
        m_finished = 1;
        if (CObjectList* list = m_engine->GetObjectList())
        {
            list->Remove(this);
            list->DeferDelete(this);
        }
        return;
    }
    --m_shotsLeft;
    m_frame = 0;
    FireOne(true);
}

bool CSalvo::Reaim()
{
    // The owner is asked only while the list still holds it: an owner that
    // has ended (even one whose address a new actor has taken) is never
    // read, and its turns fire nothing.
    const CObjectList* list = m_engine->GetObjectList();
    CGameObject* owner = m_settings.owner;
    if (!list || !list->Holds(owner, m_settings.ownerSerial))
        return false;
    owner->GetShotVelocity(&m_dx, &m_dy);
    return true;
}

void CSalvo::Sound()
{
    PlayGameSound(m_engine, kSoundEnemyShot, kShotPriority);
}

CSalvoFollow::CSalvoFollow(CEngine* engine, const SSalvoSettings& settings, i32 dx, i32 dy,
                           const CBody& source)
    : CSalvo(engine, settings, source.x, source.y, dx, dy)
{
    Start();
}

void CSalvoFollow::FireOne(bool later)
{
    if (later && !Reaim())
        return;
    auto* shot = new (m_engine) CShot(m_settings.layer, m_engine, m_settings.enemy, m_x, m_y, m_dx, m_dy,
                                      m_settings.sprite, m_settings.explosionId);
    if (shot)
        shot->damage = m_settings.damage;
    if (later)
        Sound();
}

CSalvoFollowShot::CSalvoFollowShot(CEngine* engine, const SSalvoSettings& settings, i32 dx, i32 dy,
                                   const CBody& source)
    : CSalvo(engine, settings, source.x, source.y, dx, dy)
{
    Start();
}

void CSalvoFollowShot::FireOne(bool later)
{
    if (later && !Reaim())
        return;
    auto* shot = new (m_engine)
        CLaserBeamShot(m_settings.layer, m_settings.beamArgument, m_engine, m_settings.enemy, m_x, m_y, m_dx,
                       m_dy, m_settings.sprite, m_settings.explosionId, &m_beamFrame);
    if (shot)
        shot->damage = m_settings.damage;
    if (later)
        Sound();
}

CSalvoFixed::CSalvoFixed(CEngine* engine, const SSalvoSettings& settings, i32 x, i32 y, i32 dx, i32 dy)
    : CSalvo(engine, settings, x, y, dx, dy)
{
    Start();
}

void CSalvoFixed::FireOne(bool later)
{
    auto* shot = new (m_engine) CShot(m_settings.layer, m_engine, m_settings.enemy, m_x, m_y, m_dx, m_dy,
                                      m_settings.sprite, m_settings.explosionId);
    if (shot)
        shot->damage = m_settings.damage;
    if (later)
        Sound();
}
