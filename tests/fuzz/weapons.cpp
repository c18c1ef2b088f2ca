// Weapon files from arbitrary bytes, then every kind fired. Input: a control
// byte (the draw layer every weapon's shots go on, as an owner's record gives
// it: any byte), an option byte (bits 0-2 the power level, bits 3-4 how often
// the weapons fire: every 1, 2, 4 or 8 frames), then "tware_weaps.dat".
//
// The file is indexed and every kind 0..14 made with its record, whose tail
// (rows, sprite records, particle records) it reads, and taken through every
// level (out-of-range ones included): fire-rate checks, shot speed, shot
// sprite and the drop chance's reads, raises and resets. Nothing may read
// outside the input, every record and sprite record must lie inside it, and
// the level must stay within -1..4.
//
// Then a game level with the player's ship and a ground target: every kind is
// made twice, the player's (fired up the screen from the ship and at the
// target) and the target's (fired from it and at the ship), and the shots,
// salvos, missiles and timed bursts run through the level's object list for
// some frames, drawn into a frame buffer. The heap must keep nothing of them
// once the weapons and the level are gone.
#include "app/CApplication.h"
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CGroundTarget.h"
#include "game/CPlayerShip.h"
#include "game/CWeapon.h"
#include "graphics/CDrawQueue.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "tests/fuzz/FuzzEngine.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace
{
constexpr int kFrames = 60;
constexpr int kFiringFrames = 24;  // then the shots are left to run out

class CFuzzScreen : public CGameScreen
{
public:
    explicit CFuzzScreen(CApplication* engine, const u8* data, size_t size) : CGameScreen(engine)
    {
        m_weaponRecords.Index(data, size);
    }
};

struct CFuzzEngine : CFuzzActorEngine
{
    CFuzzEngine() : CFuzzActorEngine(ShipFrameSets(), ECamera::kBeforeQueue)
    {
        // A target that stands still, takes many hits and has no gun of its own.
        SGroundTargetDesc target;
        target.trajectoryId = 0xFFFF;
        target.weaponKind = 0xFFFF;
        target.hitPoints = 30000;
        target.activation = 400;
        const std::vector<u32> frames = {0x10, 0x20};
        target.body = SpriteRecordBytes(1, 0, 0, &frames);
        const std::vector<u8> whole = GroundTargetTemplateBytes(target);
        targetTemplate.assign(whole.begin() + 8, whole.end());
        targetRecord = GroundTargetObject(0, 3, 150, 80).data;
    }

    std::vector<u8> targetTemplate, targetRecord;
};

u32 HeapFree(const CEngine& engine)
{
    u32 freeBytes = 0;
    engine.heap->GetStats(&freeBytes, nullptr, nullptr);
    return freeBytes;
}

void CheckLevel(const CWeapon& weapon)
{
    if (weapon.GetLevel() < CWeapon::kNotOwned || weapon.GetLevel() > CWeapon::kMaxLevel)
        std::abort();
}

void Exercise(CWeapon* weapon, int kind, const u8* data, size_t size)
{
    if (weapon->GetKind() != kind || weapon->GetLevel() != CWeapon::kNotOwned || weapon->CanFire())
        std::abort();
    for (const int level : {-128, -2, -1, 0, 1, 2, 3, 4, 5, 127, 255})
    {
        weapon->SetLevel(level);
        CheckLevel(*weapon);
        (void)weapon->CanFire();
        (void)weapon->GetShotSpeed();
        const u8* sprite = weapon->GetShotSprite();
        if (sprite && (sprite < data || sprite > data + size))
            std::abort();
        (void)weapon->GetFireInterval(level);
        (void)weapon->GetDamage(level);
        const u32 chance = weapon->GetDropChance();
        weapon->RaiseDropChance();
        if (weapon->GetLevel() == CWeapon::kMaxLevel && weapon->GetDropChance() != 0)
            std::abort();
        weapon->ResetDropChance();
        if (weapon->GetDropChance() != chance)
            std::abort();
        weapon->LevelUp();
        CheckLevel(*weapon);
        weapon->LevelDown();
        CheckLevel(*weapon);
    }
}

// The file's records and every kind's reads, by weapons with no owner.
void ReadRecords(CEngine* engine, const u8* data, size_t size)
{
    CWeaponRecords records;
    const bool whole = records.Index(data, size);
    if (whole && !records.Has(CWeaponRecords::kKinds - 1))
        std::abort();
    for (int kind = 0; kind < CWeaponRecords::kKinds; ++kind)
    {
        const CByteCursor& record = records.record[kind];
        if (!records.Has(kind))
            continue;
        if (record.pos < data || record.end > data + size || record.pos > record.end)
            std::abort();
    }
    for (const int kind : {-1, 15, 0xBADA})
        if (CreateWeapon(nullptr, 0, engine, 0, kind, records))
            std::abort();
    for (int kind = 0; kind < CWeaponRecords::kKinds; ++kind)
    {
        CWeapon* weapon = CreateWeapon(nullptr, 3, engine, static_cast<u8>(kind & 1), kind, records);
        if (!weapon)
        {
            if (records.Has(kind))
                std::abort();
            continue;
        }
        Exercise(weapon, kind, data, size);
        delete weapon;
    }
}

// Fires every weapon of a side from its owner, and from the owner's place
// toward the other side's body (a few pixels a frame).
void FireAll(const std::vector<CWeapon*>& weapons, CGameObject* owner, CGameObject* other, CObjectList* list)
{
    if (!owner || !list->Contains(owner))
        return;
    const CBody* from = owner->GetBody();
    const CBody* to = other && list->Contains(other) ? other->GetBody() : nullptr;
    i32 dx = 0, dy = -0x400;
    if (from && to)
    {
        dx = (to->x - from->x) / 32;
        dy = (to->y - from->y) / 32;
    }
    for (CWeapon* weapon : weapons)
    {
        weapon->FireFrom(owner);
        if (from)
            weapon->FireAt(from->x, from->y, dx, dy, owner);
    }
}

void FireWeapons(CFuzzEngine& engine, const u8* file, size_t fileSize, u8 layer, u8 options)
{
    const u32 before = HeapFree(engine);
    auto* screen = new (&engine) CFuzzScreen(&engine, file, fileSize);
    if (!screen)
        return;
    engine.screen = screen;
    screen->SetViewOrigin(0, 0);
    engine.camera->SetPosition(152 * 256, 168 * 256);
    if (auto* level = new (&engine) CGameLevel(&engine, 0))
    {
        CObjectList* list = level->GetObjectList();
        auto* player = new (&engine) CPlayerShip(&engine, 150, 300, nullptr);
        if (player)
        {
            list->AddTail(player);
            level->playerShip = player;
        }
        auto* target = new (&engine)
            CGroundTarget(&engine, CByteCursor(engine.targetRecord.data(), engine.targetRecord.size()),
                          CByteCursor(engine.targetTemplate.data(), engine.targetTemplate.size()));
        std::vector<CWeapon*> ours, theirs;
        for (int kind = 0; kind < CWeaponRecords::kKinds; ++kind)
            for (const u8 enemy : {0, 1})
            {
                CGameObject* owner = enemy ? static_cast<CGameObject*>(target) : player;
                CWeapon* weapon = CreateWeapon(owner, layer, &engine, enemy, kind, screen->WeaponRecords());
                if (!weapon)
                    continue;
                weapon->SetLevel(options & 7);
                (enemy ? theirs : ours).push_back(weapon);
            }
        const int period = 1 << ((options >> 3) & 3);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            if (frame < kFiringFrames && frame % period == 0)
            {
                FireAll(ours, player, target, list);
                FireAll(theirs, target, player, list);
            }
            list->Update();
            engine.output.Draw();
        }
        for (CWeapon* weapon : ours)
            delete weapon;
        for (CWeapon* weapon : theirs)
            delete weapon;
        delete level;
    }
    engine.level = nullptr;
    delete screen;
    engine.screen = nullptr;
    // Every shot, salvo, sprite and burst weapon is gone with the level.
    if (HeapFree(engine) != before)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CFuzzEngine engine;
    if (size < 2)
        return 0;
    const u8 layer = data[0];
    const u8 options = data[1];
    // The file in a block of its own size, so any read past it is caught.
    const std::vector<u8> file(data + 2, data + size);
    ReadRecords(&engine, file.data(), file.size());
    FireWeapons(engine, file.data(), file.size(), layer, options);
    return 0;
}
