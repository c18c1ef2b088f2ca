// What the game keeps for the whole of a game beside the screens: the voices
// its looped sounds hold and the fire and damage switches. The game
// application owns one and hands it to each game-play screen.
#pragma once

#include "engine/Types.h"

struct SPlayState
{
    static constexpr u8 kNoVoice = 0xFF;

    i8 beamVoice = -1;         // the player's gun voice, reserved at start-up; -1 none
    u8 shotVoiceA = kNoVoice;  // the looped laser-beam sound's voice
    u8 shotVoiceB = kNoVoice;  // the looped wave sound's voice
    u8 autoFire = 0;           // fire while the fire key is up
    u8 invulnerable = 0;       // the player takes no damage
    // Bosses alive that asked for the boss tune; the first saves the music's
    // place, the last to die or flee puts it back. Cleared with each screen.
    u8 bossMusic = 0;
    u32 savedMusic[4] = {};
};
