// Ground targets, ground vehicles, humans, bonuses and score stars from
// arbitrary bytes. Input: a control byte (bits 0-1 the actor: 0 ground
// target, 1 bonus, 2 star, 3 a ground vehicle or, when the record's first
// byte (one neither reads) is odd, a human; bits 2-4 the game tier; bits 5-7 how hard the actor is hit), a
// split byte (where the level record ends and the template begins), the level record (read from its offset 6)
// and the template (read from its offset 8). The template bytes are also the bonus file's only record, so a
// target that drops a bonus drops the one the input describes. Each part lives in a block of its own size, so
// a read past it is caught. The actor runs through a game level's object list for some frames while the view
// scrolls down past it, with a weapon file, a trajectory file, star sprites and a sprite bank made by our
// writers. Whatever an input made must be gone from the engine heap once its level and screen are.
#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "game/CBonus.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CGroundTarget.h"
#include "game/CGroundVehicle.h"
#include "game/CHuman.h"
#include "game/CPlayerShip.h"
#include "game/CStar.h"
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
constexpr int kFrames = 60;

class CFuzzGameScreen : public CGameScreen
{
public:
    CFuzzGameScreen(CApplication* engine, const std::vector<u8>& weapons, const std::vector<u8>& bonuses,
                    CTrajectorySet* paths)
        : CGameScreen(engine), m_paths(paths)
    {
        m_weaponRecords.Index(weapons.data(), weapons.size());
        m_bonuses = new (engine) CPlainRecordFile(engine, 0);
        if (m_bonuses)
            m_bonuses->LoadFromMemory(bonuses.data(), bonuses.size(), false);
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
    CFuzzEngine() : CFuzzActorEngine(GrowingFrameSets())
    {
        paths.LoadFromMemory(pathFile.data(), pathFile.size(), true);
        const std::vector<u32> frames = {0x10, 0x20};
        starSprites = SpriteRecordBytes(1, 0, 0, &frames);
        firstStarSize = starSprites.size();
        const std::vector<u8> second = SpriteRecordBytes(2, 0x40, 0);
        starSprites.insert(starSprites.end(), second.begin(), second.end());
    }

    std::vector<u8> weapons = EvenWeaponFile(), pathFile = LoopTrajectoryFile(), starSprites;
    size_t firstStarSize = 0;
    CTrajectorySet paths{this};
    int tier = 0;

    i32 GetValue(i32 id, i32 index) override
    {
        return id == GroundRules::kValueGameTier ? tier : CApplication::GetValue(id, index);
    }
};

CGameObject* Make(CFuzzEngine& engine, int kind, const std::vector<u8>& record, const std::vector<u8>& templ)
{
    switch (kind)
    {
    case 0:
        return new (&engine) CGroundTarget(&engine, CByteCursor(record.data(), record.size()),
                                           CByteCursor(templ.data(), templ.size()));
    case 3:
        if (!record.empty() && (record[0] & 1))
            return new (&engine) CHuman(&engine, CByteCursor(record.data(), record.size()),
                                        CByteCursor(templ.data(), templ.size()));
        return new (&engine) CGroundVehicle(&engine, CByteCursor(record.data(), record.size()),
                                            CByteCursor(templ.data(), templ.size()));
    case 1:
    {
        CBonus* bonus = CBonus::Create(&engine, 3, 150 << 8, 100 << 8, 0);
        if (bonus && !record.empty())
        {
            bonus->burstCountdown = record[0];
            bonus->burstSpeed = record.size() > 1 ? record[1] * 16 : 384;
        }
        return bonus;
    }
    case 2:
    {
        const i32 z = record.size() > 1 ? static_cast<i16>(record[0] | record[1] << 8) : 0;
        auto* star = new (&engine) CStar(4, &engine, 150 << 8, 100 << 8, z, 0x80, record.empty());
        if (star)
            engine.GetObjectList()->AddTail(star);
        return star;
    }
    }
    return nullptr;
}

// Hits the actor takes: a target one at frame 20; a vehicle one at frame 20
// and one at 25 (the turret's, then the hull's); a human a shot at frame 20
// and the ship's touch at 25.
void Hit(CGameObject* actor, u16 damage, int frame)
{
    switch (actor->GetType())
    {
    case kObjectGroundTarget:
        if (frame == 20)
            static_cast<CGroundTarget*>(actor)->TakeHit(damage);
        return;
    case kObjectGroundVehicle:
        if (frame == 20 || frame == 25)
            static_cast<CGroundVehicle*>(actor)->TakeHit(damage);
        return;
    case kObjectHuman:
        if (frame == 20)
            static_cast<CHuman*>(actor)->TakeHit(damage);
        else if (frame == 25)
            static_cast<CHuman*>(actor)->Rescue();
        return;
    default:
        return;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CFuzzEngine engine;
    if (size < 2)
        return 0;
    const u8 control = data[0];
    const size_t split = data[1] < size - 2 ? data[1] : size - 2;
    const std::vector<u8> record(data + 2, data + 2 + split);
    const std::vector<u8> templ(data + 2 + split, data + size);
    const std::vector<u8> bonuses = RawTemplateFile({templ});
    engine.tier = control >> 2 & 7;
    const u32 freeBefore = FuzzHeapFree(engine);
    auto* screen = new (&engine) CFuzzGameScreen(&engine, engine.weapons, bonuses, &engine.paths);
    if (!screen)
        return 0;
    engine.screen = screen;
    auto* level = new (&engine) CGameLevel(&engine, 0);
    if (level)
    {
        const size_t first = engine.firstStarSize;
        level->starSprite[0] = CByteCursor(engine.starSprites.data(), first);
        level->starSprite[1] =
            CByteCursor(engine.starSprites.data() + first, engine.starSprites.size() - first);
        level->starPoints = 25;
        level->playerShip = new (&engine) CPlayerShip(&engine, 150, 300, nullptr);
        if (level->playerShip)
            level->GetObjectList()->AddTail(level->playerShip);
        engine.camera->SetPosition(152 << 8, 168 << 8);
        screen->SetViewOrigin(0, 0);
        CGameObject* actor = Make(engine, control & 3, record, templ);
        const u16 damage = static_cast<u16>((control >> 5) * 7);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // The view climbs, then falls far below so that everything leaves.
            const i32 viewY = frame < kFrames / 2 ? -4 * frame : 2000;
            engine.camera->SetPosition(152 << 8, (viewY + 168) << 8);
            screen->SetViewOrigin(0, viewY);
            if (actor && level->GetObjectList()->Contains(actor))
                Hit(actor, damage, frame);
            level->GetObjectList()->Update();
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
