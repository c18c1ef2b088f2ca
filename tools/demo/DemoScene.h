// The demo data's paths and explosions: the game paths of "trajectories.dat"
// (mkdemo's copy also holds every level's paths, DemoJoin.h) and
// "menu_trajs.dat" (a straight pass, a loop, an S-curve and the menu stars'
// orbits), and "wybuchy.dat" (a few explosion templates) with the sprite
// bank their frames live in, drawn in code.
#pragma once

#include "tools/demo/DemoAudio.h"
#include "tools/writers/ExplosionWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/TrajectoryWriter.h"

#include <vector>

// The bank the explosion frames are in: bank 1 is the game's own, loaded by
// the game-play screen only.
constexpr u8 kDemoExplosionBank = 1;

// Frame sets of the explosion bank, in record order.
enum EDemoExplosionFrames : i16
{
    kDemoFireball = 0,  // 16 x 16, a ball of fire growing and burning out
    kDemoChunk = 1,     // 4 x 4, a tumbling piece of wreckage
    kDemoPuff = 2,      // 6 x 6, a trail particle fading away
    kDemoFlash = 3,     // 24 x 24, a star-shaped flash shrinking
    kDemoFrameSetCount = 4
};

std::vector<SFrameSetDesc> DemoExplosionFrames();
// Game paths in level pixels of a 304 x 336 play area, entering from above:
// 0 a straight pass down the middle, 1 a loop (a circle walked for ever),
// 2 an S-curve from left to right and back.
std::vector<STrajDesc> DemoGamePaths();
// Menu paths in frame-buffer pixels: 0 a pass from left to right, 1 a loop
// round the centre, 2 an S-curve across the screen; 3 and 4 the stars' orbit
// under the items of the main page and of the finished page, from its top
// and from its bottom.
std::vector<STrajDesc> DemoMenuPaths();
// 0 a small puff, 1 a blast with debris and a flash, 2 sparks spread as the
// creator asks, 3 a wreck that burns until it is removed.
std::vector<SExplosionTemplateDesc> DemoExplosionTemplates();

// "a001.dat" (the explosions' frame sets only), "trajectories.dat" (the game
// paths only), "menu_trajs.dat" and "wybuchy.dat": the scene's files on their
// own, as the tests and the fuzz seeds read them. mkdemo's "a001.dat" and
// "trajectories.dat" also hold every level's records (DemoJoin.h).
std::vector<DemoEntry> MakeDemoScene();
