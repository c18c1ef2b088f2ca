// Weapon files from arbitrary bytes: the input is indexed as "tware_weaps.dat"
// and every kind 0..14 is made with its record, whose tail (rows, sprite
// records, particle records) it reads, and taken through every level
// (out-of-range ones included): fire-rate checks, shot speed, shot sprite and
// the drop chance's reads, raises and resets. Nothing may read outside the
// input, every record and sprite record must lie inside it, and the level
// must stay within -1..4.
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "game/CWeapon.h"

#include <cstdlib>
#include <initializer_list>

namespace
{
CEngine* Engine()
{
    static CEngine* engine = []
    {
        auto* e = new CEngine;
        new CHeap(e);
        return e;
    }();
    return engine;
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    CEngine* engine = Engine();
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
    return 0;
}
