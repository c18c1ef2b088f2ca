// Waves of enemy ships from arbitrary bytes: the level record's data, the
// wave's template parameters and the flying-ship template its ships read,
// each in a block of its own size so that any read past it is caught. The
// first byte steers the run: bit 0 keeps the template's own ship template
// and trajectory ids (else 0 and the id modulo 6, so that most inputs reach
// a ship), bit 1 shoots every ship every 8th frame, bit 2 rams them with the
// player's ship, bits 3-4 pick how fast the view climbs; bytes 1 and 2 are
// the sizes of the record data and the template parameters, the rest is the
// ship template. The wave runs through a level's object list for some frames
// with trajectories, weapons and a sprite bank made by our writers.
#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "game/CEnemyShip.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/CShot.h"
#include "game/CWaveSpawner.h"
#include "graphics/CDrawQueue.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectorySet.h"
#include "tests/fuzz/FuzzEngine.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/RecordFileWriter.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"
#include "tools/writers/WeaponWriter.h"

#include <vector>

namespace
{
constexpr int kFrames = 60;
constexpr size_t kShipIdOffset = 4;  // in the template parameters
constexpr size_t kPathIdOffset = 6;
constexpr u16 kPathCount = 5;

class CFuzzScreen : public CGameScreen
{
public:
    explicit CFuzzScreen(CApplication* engine) : CGameScreen(engine) {}
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override { return paths->CreateTrajectory(id, x, y); }
    void UseShips(const std::vector<u8>& file)
    {
        m_ships = new (m_app) CShipTemplateFile(m_app);
        if (m_ships)
            m_ships->LoadFromMemory(file.data(), file.size(), true);
    }
    void UseWeapons(const std::vector<u8>& file) { m_weaponRecords.Index(file.data(), file.size()); }

    CTrajectorySet* paths = nullptr;
};

STrajDesc Path(bool relative, std::vector<STrajPointDesc> points)
{
    STrajDesc path;
    path.relative = relative;
    for (size_t i = 1; i < points.size(); ++i)
        path.curves.push_back(TrajCurve(points[i - 1], points[i - 1], points[i], points[i], 12));
    return path;
}

struct CFuzzEngine : CFuzzActorEngine
{
    CFuzzEngine() : CFuzzActorEngine(ShipFrameSets(), ECamera::kBeforeQueue)
    {
        pathFile = TrajectoryFile({Path(true, {{0, 0}, {0, 100}, {100, 100}}), Path(true, {{0, 0}, {100, 0}}),
                                   Path(false, {{150, 50}, {20, 300}, {280, 500}}), Path(true, {}),
                                   Path(true, {{0, 0}, {0, -60}, {-60, -60}, {0, 0}})});
        paths.LoadFromMemory(pathFile.data(), pathFile.size(), true);
        SShipTemplateDesc player;
        player.collisionDamage = 3;
        player.hitPoints = 50;
        player.speed = player.speedY = 0x300;
        playerFile = ShipTemplateBytes(player);
    }

    std::vector<u8> pathFile, weaponFile = RisingSpeedWeaponFile(CWeaponRecords::kKinds), playerFile;
    CTrajectorySet paths{this};
};

void Hit(CEnemyShip* ship, CGameObject* other)
{
    CHitBox box;
    box.owner = other;
    ship->OnCollide(&box);
}

// Every enemy ship on the list is hit by `other`.
void HitAll(CObjectList* objects, CGameObject* other)
{
    for (CGameObject* o = objects->Head(); o; o = o->Next())
        if (o->GetType() == kObjectEnemyShip && o->InList())
            Hit(static_cast<CEnemyShip*>(o), other);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CFuzzEngine engine;
    if (size < 3)
        return 0;
    const u8 control = data[0];
    size_t rest = size - 3;
    const size_t recordSize = data[1] < rest ? data[1] : rest;
    rest -= recordSize;
    const size_t templSize = data[2] < rest ? data[2] : rest;
    const u8* p = data + 3;
    const std::vector<u8> record(p, p + recordSize);
    std::vector<u8> templ(p + recordSize, p + recordSize + templSize);
    const std::vector<u8> ship(p + recordSize + templSize, data + size);
    if (!(control & 1))
    {
        if (templ.size() >= kShipIdOffset + 2)
            templ[kShipIdOffset] = templ[kShipIdOffset + 1] = 0;
        if (templ.size() >= kPathIdOffset + 2)
        {
            templ[kPathIdOffset] = static_cast<u8>(templ[kPathIdOffset] % (kPathCount + 1));
            templ[kPathIdOffset + 1] = 0;
        }
    }
    const std::vector<u8> ships = CRecordFileWriter::Build(0, {ship, engine.playerFile});

    auto* screen = new (&engine) CFuzzScreen(&engine);
    if (!screen)
        return 0;
    engine.screen = screen;
    screen->paths = &engine.paths;
    screen->UseShips(ships);
    screen->UseWeapons(engine.weaponFile);
    screen->SetViewOrigin(0, 0);
    auto* level = new (&engine) CGameLevel(&engine, 0);
    if (level)
    {
        CObjectList* objects = level->GetObjectList();
        auto* player = new (&engine) CPlayerShip(&engine, 150, 300, screen->GetShipTemplate(1));
        if (player && objects)
        {
            objects->AddTail(player);
            level->playerShip = player;
        }
        engine.camera->SetPosition(152 * 256, 168 * 256);
        // The wave enters the list itself (or ends itself there).
        (void)new (&engine) CWaveSpawner(&engine, CByteCursor(record.data(), record.size()),
                                         CByteCursor(templ.data(), templ.size()));
        // A player shot of damage 1, kept off the list so that it stays
        // until the input is done.
        CShot* shot = new (&engine) CShot(1, &engine, 0, 0, 0, 0, 0, CByteCursor(), 0xFFFF);
        if (shot && shot->InList() && engine.GetObjectList())
            engine.GetObjectList()->Remove(shot);
        const i32 climb = ((control >> 3) & 3) * 256;
        for (int frame = 0; frame < kFrames && objects; ++frame)
        {
            engine.camera->MoveBy(0, -climb);
            objects->Update();
            engine.output.Draw();
            if ((control & 2) && shot && frame % 8 == 7)
                HitAll(objects, shot);
            if ((control & 4) && player && frame % 16 == 15)
                HitAll(objects, player);
        }
        delete shot;
        delete level;
    }
    engine.level = nullptr;
    delete screen;
    engine.screen = nullptr;
    return 0;
}
