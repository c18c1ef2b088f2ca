/*
 * Forwards each game effect to the sound manager, first asking the engine for the sample
 * registered under that effect's number.
 */
#include "audio/GameSound.h"

#include "audio/CSoundManager.h"
#include "engine/CEngine.h"

void PlayGameSound(CEngine* engine, GameSound sound, u32 priority, u32 pitchMask, int volume)
{
    if (engine && engine->sound)
        engine->sound->PlaySfx(engine->GetEffectSample(sound), priority, pitchMask, volume);
}

void PlayGameSoundOnVoice(CEngine* engine, GameSound sound, int voice)
{
    if (engine && engine->sound)
        engine->sound->PlayOnVoice(engine->GetEffectSample(sound), voice);
}
