/*
 * Sizes and builds the objects of a level's records. LevelRecordMinSize asks 12 bytes of each
 * placed type it lists and only the 6-byte head of any other, so a loader can check a record
 * before CreateLevelObject reads it. The factory hands most constructors cursors already past both
 * heads; the scroll trigger alone gets them from their first bytes. An area record is sized here
 * but reaches the factory's default case and yields null.
 */
#include "game/LevelObjects.h"

#include "engine/CEngine.h"
#include "game/CBoss.h"
#include "game/CGroundStructure.h"
#include "game/CGroundTarget.h"
#include "game/CGroundVehicle.h"
#include "game/CHuman.h"
#include "game/CScrollTrigger.h"
#include "game/CWaveSpawner.h"
#include "game/GameWorld.h"
#include "scene/CDepthDecoration.h"
#include "scene/CPathFollower.h"
#include "scene/ObjectTypes.h"

namespace
{
// Path followers, depth decorations, triggers and areas read up to record
// offset 12: a byte, the draw layer, then x and y (a trigger: its distance).
constexpr size_t kPlacedRecordSize = 12;
}  // namespace

// An unknown type falls to the default and needs only the head.
size_t LevelRecordMinSize(u16 type)
{
    switch (type)
    {
    case kObjectPathFollower:
    case kObjectDepthDecoration:
    case kObjectScrollTrigger:
    case kObjectArea:
    case kObjectGroundTarget:
    case kObjectGroundStructure:
    case kObjectGroundVehicle:
    case kObjectHuman:
    case kObjectWaveSpawner:
    case kObjectBoss:
        return kPlacedRecordSize;
    default:
        return kLevelRecordHead;
    }
}

CGameObject* CreateLevelObject(u16 type, CEngine* engine, CByteCursor record, CByteCursor templ)
{
    // A field at record offset 6 is the first byte of data, and a template parameter at offset 8
    // is the first byte of params.
    const CByteCursor data = record.At(kLevelRecordHead);
    const CByteCursor params = templ.At(kLevelTemplateHead);
    switch (type)
    {
    case kObjectPathFollower:
        return new (engine) CPathFollower(engine, data, params);
    case kObjectScrollTrigger:
        // The trigger reads its record and template from their first bytes.
        return new (engine) CScrollTrigger(engine, GameScreenOf(engine), record, templ);
    case kObjectDepthDecoration:
        return new (engine) CDepthDecoration(engine, data, params);
    case kObjectGroundTarget:
        return new (engine) CGroundTarget(engine, data, params);
    case kObjectWaveSpawner:
        return new (engine) CWaveSpawner(engine, data, params);
    case kObjectGroundStructure:
        return new (engine) CGroundStructure(engine, data, params);
    case kObjectGroundVehicle:
        return new (engine) CGroundVehicle(engine, data, params);
    case kObjectHuman:
        return new (engine) CHuman(engine, data, params);
    case kObjectBoss:
        return new (engine) CBoss(engine, data, params);
    default:
        return nullptr;
    }
}
