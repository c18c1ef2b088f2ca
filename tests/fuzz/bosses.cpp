// Bosses and their parts from arbitrary bytes. Input: a control byte (bits
// 0-1 how the boss is struck: 0 not, 1 shots at the parts then the body, 2
// also ramming, 3 every frame; bits 2-4 the game tier; bits 5-7 how hard), two
// split bytes (where the level record ends and the template begins, and
// where the template ends and the boss record begins), then the level record
// (read from its offset 6), the template (read from its offset 8) and the
// boss record, the only record of "bossy.dat". Each lives in a block of its
// own size, so a read past it is caught. The boss runs through a game
// level's object list for some frames while the view climbs past it, with a
// weapon file, a trajectory file and a sprite bank made by our writers.
// Whatever an input made must be gone from the engine heap once its level and
// screen are.
#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "game/CBoss.h"
#include "game/CBossPart.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "graphics/CDrawQueue.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "scene/CTrajectorySet.h"
#include "tests/fuzz/FuzzEngine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"
#include "tools/writers/WeaponWriter.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr int kFrames = 80;

class CFuzzGameScreen : public CGameScreen
{
public:
    CFuzzGameScreen(CApplication* engine, const std::vector<u8>& weapons, const std::vector<u8>& bosses,
                    CTrajectorySet* paths)
        : CGameScreen(engine), m_paths(paths)
    {
        m_weaponRecords.Index(weapons.data(), weapons.size());
        m_bosses = new (engine) CPlainRecordFile(engine, 0);
        if (m_bosses)
            m_bosses->LoadFromMemory(bosses.data(), bosses.size(), false);
    }
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override
    {
        return m_paths->CreateTrajectory(id, x, y);
    }

private:
    CTrajectorySet* m_paths;
};

struct CFuzzEngine : CFuzzActorEngine
{
    CFuzzEngine() : CFuzzActorEngine(GrowingFrameSets(40))
    {
        paths.LoadFromMemory(pathFile.data(), pathFile.size(), true);
    }

    std::vector<u8> weapons = EvenWeaponFile(), pathFile = LoopTrajectoryFile();
    CTrajectorySet paths{this};
    int tier = 0;
    i32 endCountdown = 0;

    i32 GetValue(i32 id, i32 index) override
    {
        if (id == GroundRules::kValueEndCountdown)
            return endCountdown;
        return id == GroundRules::kValueGameTier ? tier : CApplication::GetValue(id, index);
    }
    void SetValue(i32 id, i32 value, i32 index) override
    {
        if (id == GroundRules::kValueEndCountdown)
            endCountdown = value;
        else
            CApplication::SetValue(id, value, index);
    }
};

// Strikes the boss's parts, then (once they are down) its body.
void Strike(CBoss* boss, u32 serial, int mode, u16 damage, CObjectList* list)
{
    // Gone (and perhaps another actor made where it was): nothing to strike.
    if (!list->Contains(boss) || boss->Serial() != serial)
        return;
    for (int i = 0; i < boss->RecordPartCount(); ++i)
        if (CBossPart* part = boss->Part(i); part && list->Contains(part))
            part->TakeHit(damage);
    boss->TakeHit(damage, mode == 2);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CFuzzEngine engine;
    if (size < 3)
        return 0;
    const u8 control = data[0];
    const size_t rest = size - 3;
    const size_t first = data[1] < rest ? data[1] : rest;
    const size_t second = data[2] < rest - first ? data[2] : rest - first;
    const std::vector<u8> record(data + 3, data + 3 + first);
    const std::vector<u8> templ(data + 3 + first, data + 3 + first + second);
    const std::vector<u8> bossRecord(data + 3 + first + second, data + size);
    const std::vector<u8> bosses = RawTemplateFile({bossRecord});
    engine.tier = control >> 2 & 7;
    engine.endCountdown = 0;
    const u32 freeBefore = FuzzHeapFree(engine);
    auto* screen = new (&engine) CFuzzGameScreen(&engine, engine.weapons, bosses, &engine.paths);
    if (!screen)
        return 0;
    engine.screen = screen;
    auto* level = new (&engine) CGameLevel(&engine, 0);
    if (level)
    {
        level->playerShip = new (&engine) CPlayerShip(&engine, 150, 300, nullptr);
        if (level->playerShip)
            level->GetObjectList()->AddTail(level->playerShip);
        engine.camera->SetPosition(152 << 8, 168 << 8);
        screen->SetViewOrigin(0, 0);
        auto* boss = new (&engine) CBoss(&engine, CByteCursor(record.data(), record.size()),
                                         CByteCursor(templ.data(), templ.size()));
        const u32 serial = boss ? boss->Serial() : 0;
        const int mode = control & 3;
        const u16 damage = static_cast<u16>((control >> 5) * 9 + 1);
        CObjectList* list = level->GetObjectList();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // The view climbs, then falls far below so that everything leaves.
            const i32 viewY = frame < kFrames * 3 / 4 ? 40 - 4 * frame : 3000;
            engine.camera->SetPosition(152 * 256, (viewY + 168) * 256);
            screen->SetViewOrigin(0, viewY);
            if (boss && mode != 0 && (mode == 3 || frame % 10 == 5))
                Strike(boss, serial, mode, damage, list);
            list->Update();
            engine.output.Draw();
        }
        delete level;
    }
    engine.level = nullptr;
    delete screen;
    engine.screen = nullptr;
    // Every actor, sprite, path and weapon an input made is gone with its level.
    if (FuzzHeapFree(engine) != freeBefore)
        std::abort();
    return 0;
}
