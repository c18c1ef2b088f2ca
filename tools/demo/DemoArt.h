// The drawing kit the demo's game levels share: the main palette's entries,
// a pixel frame drawn in code, the frame sets and sprite records made of
// such frames, the tile maker and the small hash that scatters detail, and
// the relative paths and wave records of the levels' enemies. One copy, so
// that the three levels draw and place things the same way.
#pragma once

#include "tools/demo/DemoAudio.h"
#include "tools/writers/EnemyWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/TemplateWriters.h"
#include "tools/writers/TrajectoryWriter.h"

#include <vector>

namespace DemoArt
{
// Entries of the main palette the sprites are drawn in (DemoShaft.cpp sets
// the colours). 1-4 are the explosion colours (DemoScene.cpp draws in
// them); all stay within the first sixteen, the entries a lightning flash
// recolours.
constexpr u8 kSmoke = 1;
constexpr u8 kFlame = 2;
constexpr u8 kHot = 3;
constexpr u8 kWhite = 4;
constexpr u8 kHullLight = 5;
constexpr u8 kHull = 6;
constexpr u8 kHullDark = 7;
constexpr u8 kCanopy = 8;
constexpr u8 kCanopyShade = 9;
constexpr u8 kEngine = 10;
constexpr u8 kRed = 11;
constexpr u8 kGreen = 12;
constexpr u8 kPale = 13;
constexpr u8 kMagenta = 14;
constexpr u8 kBlue = 15;

// A frame-range command of an animation table.
constexpr u32 Range(u32 passes, u32 ticks, u32 first, u32 last)
{
    return passes << 24 | ticks << 16 | first << 8 | last;
}

// A see-through frame of w x h pixels.
class CFrame
{
public:
    CFrame(int w, int h) : m_w(w), m_h(h), m_pixels(static_cast<size_t>(w * h), 0) {}
    void Put(int x, int y, u8 index)
    {
        if (x >= 0 && y >= 0 && x < m_w && y < m_h)
            m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_w) + static_cast<size_t>(x)] = index;
    }
    void Row(int x0, int x1, int y, u8 index)
    {
        for (int x = x0; x <= x1; ++x)
            Put(x, y, index);
    }
    void Rect(int x0, int y0, int x1, int y1, u8 index)
    {
        for (int y = y0; y <= y1; ++y)
            Row(x0, x1, y, index);
    }
    // Pixels whose centres lie within r of the point (cx2 / 2, cy2 / 2): the
    // point is given doubled so that it may fall between pixels.
    void Disc(int cx2, int cy2, int r, u8 index);
    // The same by the sum of the two distances: a diamond.
    void Diamond(int cx2, int cy2, int r, u8 index);
    const std::vector<u8>& Pixels() const { return m_pixels; }

private:
    int m_w, m_h;
    std::vector<u8> m_pixels;
};

// A frame set without a box of its own: the box points straight up and is
// a few 256ths of a pixel long, a point that hits whatever box it enters.
// Two points never meet: the shots (the enemy pellets among them) are points,
// so the ship has a box of its own.
SFrameSetDesc PointFrameSet(int w, int h, const std::vector<CFrame>& frames);

// A frame set that the ship can touch: a square box of `half` pixels either
// side of the centre (0: half the smaller side, less one). The box's corner
// lies at 225 degrees (angle 0xA000), half x 256 x 1.414 away in 24.8, so
// that both half sizes come out negative, the way the collision passes take
// them.
SFrameSetDesc BoxedFrameSet(int w, int h, const std::vector<CFrame>& frames, int half = 0);

// A sprite record of the game bank that shows one frame, or plays frames.
std::vector<u8> Still(i16 frameSet, u32 frame);
std::vector<u8> Playing(i16 frameSet, u32 ticks, u32 first, u32 last);

// A tile of 8 x 8 pixels, each the palette entry rule(x, y) gives.
template <typename Rule> TilePixels Tile(Rule rule)
{
    TilePixels tile{};
    for (size_t i = 0; i < tile.size(); ++i)
        tile[i] = static_cast<u8>(rule(static_cast<int>(i % 8), static_cast<int>(i / 8)) & 15);
    return tile;
}

// A small hash for placing things without a random stream.
u32 Hash(u32 a, u32 b);

// Where (row, column) lies in a map of `columns` tile words a row.
size_t MapIndex(int row, int column, int columns);

// The three layers of a level, in the order they draw: the backdrop, the
// far field and the main layer.
// - The far field at half speed (z = -256), placed so that it covers the
//   view from the start of the climb (view top 688) to its end (view top
//   -8), 768 pixels tall.
// - The main layer, its column 0 under the view's left margin,
//   kDemoLevelHeight tall, with see-through gaps over the far field.
// - The backdrop: opaque tiles of the far field's ground (no landmarks) over
//   the main layer's whole extent, on the main plane (z = 0) at the far
//   field's depth. While the far field lies over it, nothing of it shows
//   (and the draw pass leaves out what the far field covers). Once the
//   results take over, the level keeps only its main-plane layers: the
//   backdrop then shows through the main layer's gaps, so every frame
//   redraws each pixel of the view under the tally and the hiscore table.
// backTiles: kDemoBackLayerColumns x kDemoBackLayerRows; mainTiles and
// backdropTiles: kDemoMainLayerColumns x kDemoLevelHeight / 8.
std::vector<SLayerDesc> LevelLayers(std::vector<i16> backdropTiles, std::vector<i16> backTiles,
                                    std::vector<i16> mainTiles);

// ---- Paths (relative ones: the walker's start point moves them) ----

// A curve whose weight is its length in frames.
STrajCurveDesc Curve(STrajPointDesc from, STrajPointDesc pullFrom, STrajPointDesc pullTo, STrajPointDesc to,
                     u16 frames);
STrajPointDesc P(int x, int y);
// Back and forth along a line from the start point to (dx, dy), for ever.
STrajDesc Patrol(int dx, int dy, u16 frames);
// A boss's way in and its sway: from where it wakes straight down `descent`
// pixels, then `dx` across and back for ever (the follower goes on from the
// second waypoint after the last). A boss that climbs with the view and
// wakes above it comes down into the view this way.
STrajDesc ArriveAndSway(int descent, int dx, u16 frames);
// A person's walk to (dx, dy) from the start and back, twice, then a stop,
// each way `frames` long; (dx, dy) runs along x or along y. A walker turns
// round in a loop a few pixels across (at an eighth of a pixel a frame), so
// the two ways are lanes that far apart, 3 pixels either side of the line
// (the way out on the walker's right): each turning point lies where the
// loop ends, on the other lane, and its side of the walker's way fixes the
// loop's side (a point straight behind would give the steering no side to
// turn to). The walk keeps within 4 pixels of the line.
STrajDesc TwoLaneWalk(int dx, int dy, u16 frames);

// A gun of a boss under a hatch: the gun turns in level 1's gun frames, the
// hatch opens in frames 0-1 of `hatchSet`, stands open in frame 1 and lies
// burnt in frame 2; its deck at (x, y) from the boss's centre, its group
// opening in turn. The gun sits on its deck: the part stands, is drawn and
// is hit at the deck's centre.
SBossPartDesc HatchGunPart(i16 x, i16 y, u8 group, u8 weaponKind, i16 hatchSet, u16 score);

// A wave of ships on the actors' layer whose spawn point starts at (x, y).
SLevelObjectDesc WaveObject(u16 templateId, i16 x, i16 y);

// A wave of five ships of `shipTemplate` on `path`, one every 12 frames,
// woken `activation` pixels before the view reaches it and following the
// scroll, worth 500 and dropping pick-up `bonus` when all five fall; a level
// changes what differs.
SWaveTemplateDesc ShipWave(u16 shipTemplate, u16 bonus, u16 path, i16 activation);

// A gun standing on the ground (a tower, a turret, a pillbox): aimed pellets
// (kind 4), 12 hit points, worth 300, smoking when wrecked; `body` frame 0
// standing and its hit box, frame 1 its wreck, `gun` the barrel it turns; a
// level changes what differs.
SGroundTargetDesc StandingGun(i16 body, i16 gun, u16 bonus, u8 stars);

// A person walking `route` at an eighth of a pixel a frame (a stroll, and
// tight turns), waving or stepping in `frameSet` frames 0-1 (10 ticks each)
// and fallen in frame 2; 200 hit points, so that bolts meant for the guns
// nearby do not end the walk; worth 1000 picked up and -500 shot; a level
// changes what differs.
SHumanDesc WalkingPerson(i16 frameSet, u16 route);

// A small enemy fighter flown in waves: three hit points, a star, the
// pellet gun (kind 4), ramming for 10; the levels differ in its picture,
// score, fire rate, speed and top turning rate.
SShipTemplateDesc WaveFighter(std::vector<u8> sprite, u16 score, u16 fireRate, u32 speed, u32 topTurn);
}  // namespace DemoArt
