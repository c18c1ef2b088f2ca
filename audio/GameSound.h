// The game's sound effects: one table of their names, numbers and files, and
// the one way the game plays them. An effect's number is its place in the
// load order: the game loads the files in this order, registers them with
// the sound manager in it, and the engine object answers each number with
// the sample it registered (CEngine::GetEffectSample).
#pragma once

#include "engine/Types.h"

#include <iterator>

class CEngine;

// Sound effects, in their load order.
enum GameSound : int
{
    kSoundLaser = 0,
    kSoundExpSmall,
    kSoundExpBig,
    kSoundMissile,
    kSoundUpgrade,
    kSoundStar,
    kSoundLaserBeam,
    kSoundWave,
    kSoundLightning,
    kSoundMove,
    kSoundSelect,
    kSoundHumanDeath,
    kSoundHumanRescued,
    kSoundEnemyShot,
    kSoundExpHuge,
    kSoundShield,
    kSoundEnemyShot2,
    kSoundCount,
};

// The effects' files in "data.pak", by number.
inline constexpr const char* kSoundFiles[] = {
    "laser.wav",        "exp_small.wav", "exp_big.wav",    "missile.wav", "upgrade.wav",    "star.wav",
    "laserbeam.wav",    "wave.wav",      "lightening.wav", "move.wav",    "select.wav",     "humandeath.wav",
    "humanrescued.wav", "enemyshot.wav", "exp_huge.wav",   "shield.wav",  "enemyshot2.wav",
};
static_assert(std::size(kSoundFiles) == kSoundCount, "one file for each effect");

// Plays an effect through the engine's sound manager on a free voice of the
// given priority, at the given volume (-1: the sample's own), its pitch
// spread by the mask (CSoundManager::PlaySfx, which plays nothing while
// effects are off). Nothing without an engine or a sound manager, and then
// the engine is not asked for the effect's sample.
void PlayGameSound(CEngine* engine, GameSound sound, u32 priority, u32 pitchMask = 0, int volume = -1);
// Plays an effect on the given voice (CSoundManager::PlayOnVoice), as the
// looped beam and wave sounds do on the voice they hold. Nothing without an
// engine or a sound manager.
void PlayGameSoundOnVoice(CEngine* engine, GameSound sound, int voice);
