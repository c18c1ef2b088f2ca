// The seed writers of mkseeds, one a fuzz target: tests/fuzz/mkseeds/NAME.cpp
// writes the seeds of tests/fuzz/NAME.cpp into DIR/NAME/ (tests/fuzz/corpus/NAME/
// in the source tree). Each lays its inputs out as its target reads them, from
// files made by our writers. A new target's writer is declared here and named
// in the table.
#pragma once

#include "tests/fuzz/mkseeds/SeedKit.h"

// Every writer has the same signature: it takes only the seed folder of its own target and puts
// each of its seeds into it, so that one plain function pointer type fits every entry of the table
// below.
void BossesSeeds(CSeedFolder& out);
void ExplosionSeeds(CSeedFolder& out);
void FontSeeds(CSeedFolder& out);
void GameScreenSeeds(CSeedFolder& out);
void GameSoundsSeeds(CSeedFolder& out);
void GenericActorsSeeds(CSeedFolder& out);
void GraphicsDataSeeds(CSeedFolder& out);
void GroundActorsSeeds(CSeedFolder& out);
void GroundStructureSeeds(CSeedFolder& out);
void HeapOpsSeeds(CSeedFolder& out);
void HiscoresSeeds(CSeedFolder& out);
void ImpSeeds(CSeedFolder& out);
void JpegSeeds(CSeedFolder& out);
void KeyScriptSeeds(CSeedFolder& out);
void LevelSeeds(CSeedFolder& out);
void LocStringsSeeds(CSeedFolder& out);
void LzArithSeeds(CSeedFolder& out);
void MenuControlsSeeds(CSeedFolder& out);
void MenuPageSeeds(CSeedFolder& out);
void MenuPictureSeeds(CSeedFolder& out);
void MenuScreenSeeds(CSeedFolder& out);
void ModelSeeds(CSeedFolder& out);
void ModLoadSeeds(CSeedFolder& out);
void PakDirSeeds(CSeedFolder& out);
void PanelSeeds(CSeedFolder& out);
void PictureSeeds(CSeedFolder& out);
void PlayerShipSeeds(CSeedFolder& out);
void ProfileSeeds(CSeedFolder& out);
void RecordByNameSeeds(CSeedFolder& out);
void RecordFileSeeds(CSeedFolder& out);
void SceneSeeds(CSeedFolder& out);
void SettingsFileSeeds(CSeedFolder& out);
void SpriteRecordSeeds(CSeedFolder& out);
void TrajectorySeeds(CSeedFolder& out);
void TransitionMaskSeeds(CSeedFolder& out);
void WavesSeeds(CSeedFolder& out);
void WavLoadSeeds(CSeedFolder& out);
void WeaponsSeeds(CSeedFolder& out);

// Pairs one fuzz target with the function that writes its seeds; an entry holds only a string
// literal and a function pointer, so the whole table can be a compile-time constant.
struct SSeedWriter
{
    const char* target;  // the fuzz target's name, and its seed folder's
    // Called with the folder that belongs to this entry's target; the writer may put any number of
    // named seeds there.
    void (*write)(CSeedFolder& out);
};

// Holds 38 entries, one for each writer declared above, and each target name appears once. The
// name is used as the folder's name exactly as written, so "HeapOps" keeps its capitals while
// every other entry is lower case. Being inline constexpr, the array is one shared definition in
// every file that includes this header.
inline constexpr SSeedWriter kSeedWriters[] = {
    {"bosses", BossesSeeds},
    {"explosion", ExplosionSeeds},
    {"font", FontSeeds},
    {"gamescreen", GameScreenSeeds},
    {"gamesounds", GameSoundsSeeds},
    {"genericactors", GenericActorsSeeds},
    {"graphicsdata", GraphicsDataSeeds},
    {"groundactors", GroundActorsSeeds},
    {"groundstructure", GroundStructureSeeds},
    {"HeapOps", HeapOpsSeeds},
    {"hiscores", HiscoresSeeds},
    {"imp", ImpSeeds},
    {"jpeg", JpegSeeds},
    {"keyscript", KeyScriptSeeds},
    {"level", LevelSeeds},
    {"locstrings", LocStringsSeeds},
    {"lzarith", LzArithSeeds},
    {"menucontrols", MenuControlsSeeds},
    {"menupage", MenuPageSeeds},
    {"menupicture", MenuPictureSeeds},
    {"menuscreen", MenuScreenSeeds},
    {"model", ModelSeeds},
    {"modload", ModLoadSeeds},
    {"pakdir", PakDirSeeds},
    {"panel", PanelSeeds},
    {"picture", PictureSeeds},
    {"playership", PlayerShipSeeds},
    {"profile", ProfileSeeds},
    {"recordbyname", RecordByNameSeeds},
    {"recordfile", RecordFileSeeds},
    {"scene", SceneSeeds},
    {"settingsfile", SettingsFileSeeds},
    {"spriterecord", SpriteRecordSeeds},
    {"trajectory", TrajectorySeeds},
    {"transitionmask", TransitionMaskSeeds},
    {"waves", WavesSeeds},
    {"wavload", WavLoadSeeds},
    {"weapons", WeaponsSeeds},
};
