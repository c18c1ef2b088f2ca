// The player's ship from an arbitrary ship template ("flyingships.dat", the
// record the level set names for the ship). Input: a control byte (bits 0-1
// the fire mode, 3 reads as 0; bit 2 the pointer is held down on a place;
// bit 3 the ship is rammed every fourth frame, so that it loses its shield,
// its lives and dies; bits 4-7 which keys are held, frame by frame), a byte
// that seeds the pointer's place, then the template, the only record of the
// ship file, in a block of its own size so that any read past it is caught.
// The ship flies, fires its main and special weapons (a weapon file made by
// our writer) and draws for some frames in a game level's object list, with
// a sprite bank made by our writer. Whatever the input made must be gone from
// the engine heap once its level and screen are.
#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "graphics/CDrawQueue.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/fuzz/FuzzEngine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/RecordFileWriter.h"
#include "tools/writers/WeaponWriter.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int kFrames = 90;
constexpr i32 kOptionFireMode = 104;
constexpr int kFirstKey = 10;  // fire, special, then left, right, up, down at 14-17
constexpr int kPointerKey = 21;

class CFuzzScreen : public CGameScreen
{
public:
    explicit CFuzzScreen(CApplication* engine) : CGameScreen(engine) {}
    void UseShips(const u8* file, size_t size)
    {
        m_ships = new (m_app) CShipTemplateFile(m_app);
        if (m_ships)
            m_ships->LoadFromMemory(file, size, true);
    }
    void UseWeapons(const std::vector<u8>& file) { m_weaponRecords.Index(file.data(), file.size()); }
};

// What rams the ship: it answers as a ground structure, whose touch costs
// the shield one point.
class CRammer : public CGameObject
{
public:
    explicit CRammer(CEngine* engine) : CGameObject(engine) {}
    i32 GetType() const override { return kObjectGroundStructure; }
};

struct CFuzzEngine : CFuzzActorEngine
{
    CFuzzEngine() : CFuzzActorEngine(ShipFrameSets(), ECamera::kBeforeQueue) {}
    i32 GetValue(i32 id, i32 index) override
    {
        return id == kOptionFireMode ? fireMode : CApplication::GetValue(id, index);
    }

    std::vector<u8> weaponFile = RisingSpeedWeaponFile(CWeaponRecords::kKinds);
    i32 fireMode = 0;
};

// Holds the keys of this frame's pattern and lets go of the others.
void HoldKeys(CFuzzEngine& engine, u8 pattern, int frame)
{
    const u32 held = (pattern * 0x9E3779B1u) >> ((frame / 6) % 24);
    for (int k = 0; k < 6; ++k)
    {
        const int key = k < 2 ? kFirstKey + k : kFirstKey + 2 + k;
        engine.keyMap.isDown[key] = static_cast<u8>((held >> k) & 1);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CFuzzEngine engine;
    if (size < 2)
        return 0;
    const u8 control = data[0];
    const u8 pointerSeed = data[1];
    engine.fireMode = (control & 3) == 3 ? 0 : control & 3;
    const std::vector<u8> ships = CRecordFileWriter::Build(0, {std::vector<u8>(data + 2, data + size)});

    const u32 before = FuzzHeapFree(engine);
    // The ship file in a block of its own size, so a read past it is caught.
    u8* shipFile = static_cast<u8*>(engine.heap->Alloc(static_cast<u32>(ships.size())));
    if (!shipFile)
        std::abort();
    std::copy(ships.begin(), ships.end(), shipFile);
    auto* screen = new (&engine) CFuzzScreen(&engine);
    if (!screen)
        std::abort();
    engine.screen = screen;
    screen->UseShips(shipFile, ships.size());
    screen->UseWeapons(engine.weaponFile);
    screen->SetViewOrigin(0, 0);
    auto* level = new (&engine) CGameLevel(&engine, 0);
    if (level)
    {
        CObjectList* objects = level->GetObjectList();
        auto* player = new (&engine) CPlayerShip(&engine, 150, 300, screen->GetShipTemplate(0));
        CRammer rammer(&engine);
        if (player && objects)
        {
            objects->AddTail(player);
            level->playerShip = player;
            player->specialCharge = 20;
            engine.camera->SetPosition(152 * 256, 168 * 256);
            if (control & 4)
            {
                engine.keyMap.pointerX = pointerSeed % 304;
                engine.keyMap.pointerY = (pointerSeed * 7) % 360;
                player->OnDown(kPointerKey, engine.keyMap.pointerX, engine.keyMap.pointerY, 0);
            }
            CHitBox box;
            box.owner = &rammer;
            for (int frame = 0; frame < kFrames; ++frame)
            {
                HoldKeys(engine, static_cast<u8>(control >> 4), frame);
                objects->Update();
                engine.output.Draw();
                if ((control & 8) && frame % 4 == 3 && objects->Contains(player))
                    player->OnCollide(&box);
                engine.keyMap.EndFrame();
            }
            if (control & 4)
                player->OnUp(kPointerKey, 0, 0, 0);
        }
        delete level;
    }
    engine.level = nullptr;
    delete screen;
    engine.screen = nullptr;
    engine.heap->Free(shipFile);
    for (u8& k : engine.keyMap.isDown)
        k = 0;
    engine.keyMap.EndFrame();
    if (FuzzHeapFree(engine) != before)
        std::abort();
    return 0;
}
