// The demo level's own vector model: "tdemo_s0.dat" and its BMP textures.
#pragma once

#include "tools/demo/DemoAudio.h"

#include <vector>

// The level file's model depth (header byte 52): over the far background,
// under the shaft's main layer.
constexpr u8 kDemoModelDepth = 0;

// The texture set and its textures, as package entries.
std::vector<DemoEntry> DemoShaftModel();
// Level 1's ("tdemo_s1.dat"): pyramids and a radio mast far out in the
// desert.
std::vector<DemoEntry> DemoTownModel();
// Level 2's ("tdemo_s2.dat"): lighthouses and radar dishes on far-off
// islands.
std::vector<DemoEntry> DemoSeaModel();
