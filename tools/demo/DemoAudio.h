// The demo data's sounds, all made here: the 17 effects (8-bit mono WAV,
// synthesised from tones, noise and sweeps) under their fixed names, and
// "soundtrack.mod", a 4-channel module of our own with a tune starting at
// each order position the game plays from (0, 21, 23, 25, 34, 43, 64), every
// tune looping back to its own start.
#pragma once

#include "engine/Types.h"

#include <string>
#include <utility>
#include <vector>

using DemoEntry = std::pair<std::string, std::vector<u8>>;

// The 17 effects in load order, then "soundtrack.mod".
std::vector<DemoEntry> MakeDemoAudio();

// The order positions where the game starts a tune.
extern const u8 kDemoTunePositions[7];
