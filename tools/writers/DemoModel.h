// The demo level's own vector model: "tdemo_s0.dat" and its BMP textures.
#pragma once

#include "tools/writers/DemoAudio.h"

#include <vector>

// The level file's model depth (header byte 52): over the far background,
// under the shaft's main layer.
constexpr u8 kDemoModelDepth = 0;

// The texture set and its textures, as package entries.
std::vector<DemoEntry> DemoLevelModel();
