#include "game/CWaveSpawner.h"

#include "engine/FixedOps.h"
#include "game/CBonus.h"
#include "game/CEnemyShip.h"
#include "game/CPlayerShip.h"
#include "game/GameWorld.h"
#include "game/GroundRules.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectory.h"

#include <cstdint>

CWaveSpawner::CWaveSpawner(CEngine* engine, CByteCursor record, CByteCursor templ) : CGameObject(engine)
{
    ReadRecord(record);
    CObjectList* objects = engine ? engine->GetObjectList() : nullptr;
    if (objects)
        objects->AddTail(this);
    ReadTemplate(templ);
    CGameScreen* screen = GameScreenOf(engine);
    if (screen)
    {
        m_template = screen->GetShipTemplate(m_shipTemplateId);
        m_trajectory = screen->CreateTrajectory(m_trajectoryId, Sar(m_spawnX, 8), Sar(m_spawnY, 8));
    }
    m_valid = m_valid && screen && m_template && m_trajectory && m_total > 0;
    if (!m_valid)
    {
        // Nothing to release: the wave neither counts nor stays.
        if (objects)
            objects->DeferDelete(this);
        return;
    }
    // The whole wave's weight counts from the start, reached or not.
    screen->AddEnemies(static_cast<i32>(static_cast<i16>(m_template->hitPoints)) * m_total);
}

CWaveSpawner::~CWaveSpawner()
{
    delete m_trajectory;
}

void CWaveSpawner::ReadRecord(CByteCursor record)
{
    record.Skip(1);
    m_layer = ReadDrawLayer(record);
    const i32 x = ReadS16(record);
    const i32 y = ReadS16(record);
    m_spawnX = Shl(x, 8);
    m_spawnY = Shl(y, 8);
    m_valid = !record.overrun;
}

void CWaveSpawner::ReadTemplate(CByteCursor templ)
{
    m_bonusFlag = ReadU8(templ);
    m_noContact = ReadU8(templ);
    m_bonusId = ReadU16(templ);
    m_shipTemplateId = ReadU16(templ);
    m_trajectoryId = ReadU16(templ);
    m_total = ReadU16(templ);
    m_interval = ReadU16(templ);
    m_activation = ReadS16(templ);
    m_scrollFlag = static_cast<u8>(ReadU16(templ));
    m_values.scale = static_cast<i32>(ReadU32(templ));
    m_values.scaleStep = static_cast<i32>(ReadU32(templ));
    m_values.scaleFrames = static_cast<i32>(ReadU32(templ));
    m_waveScore = ReadU16(templ);
    m_values.shadowX = ReadS16(templ);
    m_values.shadowY = ReadS16(templ);
    m_values.shadowScale = ReadS16(templ);
    m_values.hasShadow = ReadU8(templ);
    // A count above the signed range of the release counter is cut to it.
    if (m_total > INT16_MAX)
        m_total = INT16_MAX;
    m_toSpawn = static_cast<i16>(m_total);
    m_alive = m_total;
    m_valid = m_valid && !templ.overrun;
}

void CWaveSpawner::Update()
{
    if (!m_valid || m_alive == 0)
        return;
    if (!m_started)
    {
        if (ShouldActivate(ViewTop(m_engine), m_activation, m_spawnY))
            Start();
        return;
    }
    if (m_scrollFlag)
        m_spawnY = WrapSub(m_spawnY, kScrollStep);
    // An interval of 0 releases every frame, as 1 does.
    if (--m_countdown > 0)
        return;
    m_countdown = m_interval;
    // The counter stops below the last release, so it never wraps round.
    if (m_toSpawn < 0)
        return;
    if (--m_toSpawn >= 0)
        Release();
}

void CWaveSpawner::Start()
{
    m_started = 1;
    Release();
    --m_toSpawn;
    m_countdown = m_interval;
    if (m_scrollFlag)
        m_spawnY = WrapSub(m_spawnY, kScrollStep);
}

// A ship the heap has no room for is counted out at once as one that got
// away, so the wave still ends (without its bonus).
void CWaveSpawner::Release()
{
    CObjectList* objects = m_engine->GetObjectList();
    auto* ship = objects ? new (m_engine) CEnemyShip(m_engine, m_spawnX, m_spawnY, this) : nullptr;
    if (ship)
    {
        objects->AddTail(ship);
        return;
    }
    OnShipGone(nullptr);
}

int CWaveSpawner::OnShipGone(CEnemyShip* ship)
{
    if (m_alive == 0)
        return 0;
    --m_alive;
    if (ship)
        ++m_destroyed;
    if (m_alive > 0)
        return m_alive;
    if (ship)
        PayWaveBonus(ship);
    End();
    return 0;
}

void CWaveSpawner::PayWaveBonus(CEnemyShip* ship)
{
    CPlayerShip* player = PlayerShipOf(m_engine);
    if (m_destroyed != m_total)
    {
        // The last ship was shot down but an earlier one got away.
        if (player)
            player->killChain = 0;
        return;
    }
    if (player)
    {
        player->AddScore(m_waveScore);
        player->AddKills(kWaveKills);
    }
    if (m_bonusFlag)
        CBonus::Create(m_engine, ship->Layer(), ship->body.x, ship->body.y, m_bonusId);  // refused or listed
}

void CWaveSpawner::End()
{
    if (CObjectList* objects = m_engine->GetObjectList())
        objects->DeferDelete(this);
}
