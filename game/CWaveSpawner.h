// A wave of enemy ships (object type 22): an invisible actor made from a
// level record. When the view scrolls near its start point it releases a
// fixed number of enemy ships, one every spawn interval, all of one flying-ship
// template on one trajectory. It counts them out as they are shot down or
// escape; when the last is gone it removes itself, and when the player shot
// down every one it pays the wave bonus: points, three steps of the kill chain
// and, when flagged, a bonus pickup where the last ship died.
//
// Level record data (after the record's 6-byte head): u8 not read, u8 layer,
// i16 start x, i16 start y (world pixels).
// Template parameters (after the template's 8-byte head): u8 bonus flag, u8
// no-contact flag, u16 bonus record id, u16 flying-ship template id, u16
// trajectory id, u16 ship count, u16 spawn interval (frames), i16 activation
// distance (pixels), u16 scroll flag (low byte kept), u32 ship values 1-3,
// u16 wave bonus score, i16 ship values 5-7, u8 ship value 4.
#pragma once

#include "engine/ByteStream.h"
#include "scene/CGameObject.h"

class CShipTemplate;
class CTrajectory;
class CEnemyShip;

// What every ship of a wave copies: its zoom and its shadow.
struct SWaveShipValues
{
    i32 scale = 0;        // value 1: zoom scale, 256 = normal
    i32 scaleStep = 0;    // value 2: added to the scale every frame
    i32 scaleFrames = 0;  // value 3: frames of zoom
    u8 hasShadow = 0;     // value 4
    i16 shadowX = 0;      // value 5: shadow offset, pixels
    i16 shadowY = 0;      // value 6
    i16 shadowScale = 0;  // value 7: 256 = normal
};

class CWaveSpawner : public CGameObject
{
public:
    static constexpr i32 kScrollStep = 160;  // 0.625 px: the view's climb a frame
    static constexpr int kWaveKills = 3;     // kill-chain steps of a whole wave

    // record: the level record from its data (offset 6); templ: the template
    // from its parameters (offset 8). Appends itself to the level's object
    // list and registers the kill weight of all its ships. A wave without a
    // ship template, a trajectory or any ship (or whose data is short)
    // registers nothing and removes itself at once: it can release nothing.
    CWaveSpawner(CEngine* engine, CByteCursor record, CByteCursor templ);
    ~CWaveSpawner() override;

    void Update() override;
    i32 GetType() const override { return kObjectWaveSpawner; }

    // A ship of the wave has ended: `ship` when the player shot it down
    // (after it left the list), null when it escaped or was never made.
    // Returns the ships still alive.
    int OnShipGone(CEnemyShip* ship);

    // What the ships read.
    CShipTemplate* GetShipTemplate() const { return m_template; }
    const CTrajectory* GetTrajectory() const { return m_trajectory; }
    u8 GetLayer() const { return m_layer; }
    bool MovesWithView() const { return m_scrollFlag != 0; }
    bool NoContact() const { return m_noContact != 0; }
    const SWaveShipValues& ShipValues() const { return m_values; }

    // Read by tests.
    bool IsValid() const { return m_valid; }
    bool Started() const { return m_started != 0; }
    i16 ToSpawn() const { return m_toSpawn; }
    u16 Total() const { return m_total; }
    u16 Alive() const { return m_alive; }
    u16 Destroyed() const { return m_destroyed; }
    u16 SpawnInterval() const { return m_interval; }
    i32 SpawnX() const { return m_spawnX; }
    i32 SpawnY() const { return m_spawnY; }
    i32 Countdown() const { return m_countdown; }
    i16 ActivationDistance() const { return m_activation; }
    bool HasBonus() const { return m_bonusFlag != 0; }
    u16 BonusId() const { return m_bonusId; }
    u16 WaveScore() const { return m_waveScore; }

private:
    void ReadRecord(CByteCursor record);
    void ReadTemplate(CByteCursor templ);
    void Start();
    void Release();
    void PayWaveBonus(CEnemyShip* ship);
    void End();

    CShipTemplate* m_template = nullptr;  // the screen's template file owns it
    i16 m_toSpawn = 0;
    u16 m_total = 0;
    u16 m_alive = 0;
    u16 m_destroyed = 0;
    u16 m_interval = 0;
    CTrajectory* m_trajectory = nullptr;  // owned
    SWaveShipValues m_values;
    i32 m_spawnX = 0, m_spawnY = 0;  // 24.8
    i32 m_countdown = 0;
    i32 m_started = 0;
    i16 m_activation = 0;
    u8 m_scrollFlag = 0;
    u8 m_layer = 0;
    u8 m_bonusFlag = 0;
    u8 m_noContact = 0;
    u16 m_bonusId = 0;
    u16 m_waveScore = 0;
    u16 m_shipTemplateId = 0;
    u16 m_trajectoryId = 0;
    bool m_valid = false;
};
