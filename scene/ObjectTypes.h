// Object type codes: what GetType answers. The record types of the level and
// menu-page files that create the objects use the same numbers, so a record's
// type says which actor it makes. An actor's kind is always asked through this
// code, never through run-time type information.
#pragma once

#include "engine/Types.h"

enum ObjectType : i32
{
    kObjectBase = 0,  // the base class, text items and the menu control base
    kObjectPathFollower = 9,
    kObjectSpriteObject = 12,
    kObjectWaveSpawner = 22,
    kObjectEnemyShip = 23,
    kObjectPlayerShip = 24,
    kObjectShot = 25,  // every shot class
    kObjectStar = 26,
    kObjectGroundVehicle = 27,
    kObjectBoss = 28,
    kObjectBossPart = 29,
    kObjectBonus = 30,
    kObjectExplosionPiece = 31,
    kObjectSalvoFollow = 32,
    kObjectArea = 34,  // a level record that makes no object
    kObjectMenuLabel = 35,
    kObjectHuman = 36,
    kObjectPaletteFlash = 37,
    kObjectScrollTrigger = 38,
    kObjectResultsScreen = 39,
    kObjectLevelBanner = 40,
    kObjectMenuNavigator = 41,
    kObjectExplosionEmitter = 42,
    kObjectMenuSprite = 43,  // the decoration answers this too
    kObjectChoiceDialog = 48,
    kObjectSalvoFollowShot = 49,
    kObjectGroundStructure = 50,
    kObjectSalvoFixed = 51,
    kObjectGroundTarget = 52,
    kObjectTextActor = 54,
    kObjectMenuSlider = 55,
    kObjectHiscoreTable = 56,
    kObjectKeyList = 80,  // both key lists
    kObjectMenuPoint = 83,
    kObjectDepthDecoration = 88,
    kObjectMenuPicture = 98,
};
