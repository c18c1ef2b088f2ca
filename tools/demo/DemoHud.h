// The demo's head-up display: its panels 0-8 of "panels.dat" and the sprite
// bank their frames live in, drawn in code in the level palette's entries
// 1-4 (smoke, flame, hot, white) that the explosions use too, and its entry
// 7 (the hulls' dark grey) for the plates the digits, the label and the bar sit on.
//
// Panels (all sprite panels; their places are where the display draws them):
//   0 the digits 0-9 and a '%' sign as frame 10, 8 x 14, white on a dark
//     plate;
//   8, 1, 7 the gauge's frame for ship options 0, 1 and 2, with a trough for
//     12, 16 and 20 segments (level-set values 11, 15 and 19 fit them);
//   3 a gauge segment, 3 x 8, in three frames from red to white;
//   2 the percentage's label ("KILLS", white on a dark plate, right of the
//     charge bar); 4 the special weapon's charge bar, a vertical bar in 16
//     frames on a dark plate; 5 the missile icon; 6 the special icon.
#pragma once

#include "tools/demo/DemoAudio.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/PanelWriter.h"

#include <vector>

// The bank the display's frames are in; the game-play screen loads it.
constexpr u8 kDemoHudBank = 2;

// Frame sets of the display's bank, in record order.
enum EDemoHudFrames : i16
{
    kDemoHudDigits = 0,
    kDemoHudGaugeShort = 1,   // 12 segments
    kDemoHudGaugeMedium = 2,  // 16
    kDemoHudGaugeLong = 3,    // 20
    kDemoHudSegment = 4,
    kDemoHudLabel = 5,
    kDemoHudChargeBar = 6,
    kDemoHudMissile = 7,
    kDemoHudSpecial = 8,
    kDemoHudFrameSetCount = 9
};

std::vector<SFrameSetDesc> DemoHudFrames();
std::vector<SPanelDesc> DemoHudPanels();
// "a002.dat": the display's bank.
std::vector<DemoEntry> MakeDemoHud();
