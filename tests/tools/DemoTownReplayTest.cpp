// The demo's second level played headless from a fixed seed and key script,
// entered as a retry of level 1 from a new game. The harness makes the ship
// invulnerable, gives it the twin lasers at their top level and steers it
// (two pixels a frame, on top of the script's sway) under the lowest enemy,
// person or pick-up ahead of it, so the run always reaches the fortress and
// brings it down before the view stops at the town's end. Checked each
// frame: the kill percentage stays within 0..100 and the object count stays
// bounded; at the end: every kind of enemy was met and some of each
// destroyed, a person picked up, a pick-up taken, the fortress down, the
// level ended by the fortress's fall, and the frame hash is the same on
// every run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/CResultsScreen.h"
#include "tests/tools/DemoDataFixture.h"

namespace
{
using namespace replaykit;

constexpr u32 kFrames = 1600;
constexpr u32 kSeed = 11;
constexpr size_t kMaxObjects = 400;

// Sways a little either side of the road, so the bolts sweep the towers
// and the ship passes over the people walking it; autofire (the default
// fire mode) keeps the guns going.
std::vector<SScriptedKey> KeyScript()
{
    std::vector<SScriptedKey> keys;
    AddSway(&keys, kFrames);
    return keys;
}

using SReplay = SAutopilotRun;

SReplay Play(const std::string& dataDir)
{
    SAutopilotPlay play;
    play.seed = kSeed;
    play.frames = kFrames;
    play.keys = KeyScript();
    play.level = 1;
    play.shotPrefix = "l1f";
    return PlayWithAutopilot(dataDir, play);
}

class DemoTownReplay : public CDemoDataTest
{
};
}  // namespace

TEST_F(DemoTownReplay, EveryEnemyKindIsMetAndTheFortressFallEndsTheLevel)
{
    const SReplay first = Play(m_data.string());
    ASSERT_TRUE(first.entered);
    EXPECT_TRUE(first.waves.met);
    EXPECT_TRUE(first.ships.met && first.ships.destroyed);
    EXPECT_TRUE(first.targets.met && first.targets.destroyed);
    EXPECT_TRUE(first.sunkMet) << "no ground target in depth";
    EXPECT_TRUE(first.vehicles.met && first.vehicles.destroyed);
    EXPECT_TRUE(first.humans.met);
    EXPECT_TRUE(first.rescued) << "nobody was picked up";
    EXPECT_TRUE(first.structures.met && first.structures.destroyed);
    EXPECT_TRUE(first.parts.met);
    EXPECT_TRUE(first.boss.met);
    EXPECT_TRUE(first.bossDown);
    EXPECT_TRUE(first.bonusTaken);
    EXPECT_GT(first.endFrame, 0u) << "the level never ended";
    EXPECT_GT(first.endCode, 0);
    EXPECT_EQ(first.outcome, CResultsScreen::kOutcomePassed);  // the results came up with the end
    EXPECT_GE(first.minPercent, 0);
    EXPECT_LE(first.maxPercent, 100);
    EXPECT_LT(first.maxObjects, kMaxObjects);

    // Captured every 100 frames and looked at: level 0's opening at frame 0
    // (the road starts a new game there), then the desert town with the road
    // up its middle and the briefing's last line ("Get ready!", in its dark
    // outline) leaving at frame 100 with no enemy under it: the first gun
    // tower burning below it, the blue water tower at the view's top, people
    // walking the sand; fighters diving in from above the view, gun towers,
    // the water tower and a tank on its patrol at frames 200-300, "NICE
    // CHAIN!" and "RESCUED!" at 300; ring shots and explosions at frame 400;
    // the fortress come down whole into the view's top at frame 500, its
    // guns on their decks, and its guns going down at frames 600-700 (68%
    // kills, the fourth life showing), the ship's ring shots and bolts drawn
    // over it; its fall at frame 800 and its ruin scrolling down at frames
    // 900-1000, a heap of rubble with a broken edge, smoke and fires; the
    // results' tally over the darkened town at frames
    // 1100-1300 under "LEVEL COMPLETE", the two words apart (11 of 26 stars,
    // 22% accuracy with the waves that went through their targets counted as
    // hits and the bolts still flying left out, three of three people, 84%
    // kills, 33350 points); behind the town all along, the level model's far
    // pyramids and lattice radio mast; the head-up display's digits, label
    // and charge bar on their dark plates; level 2's last briefing lines
    // over the sea at frame 1400 and its jets at frame 1500 (its own replay
    // test tells what it shows). The darkened sand fills the tally's top
    // rows at frame 1200 too: with the view above the map's top it is still
    // drawn, where it once left a strip of stale pixels; in the tally's last
    // frames, fading, the backdrop's sand fills the gaps between the houses.
    // The hash takes in the frame buffer's hidden margin too.
    constexpr u64 kPinnedHash = 0x2da04ca70e04ed67ull;
    EXPECT_EQ(first.hash, kPinnedHash) << std::hex << first.hash;
    const SReplay second = Play(m_data.string());
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.endFrame, first.endFrame);
    std::printf("end frame %u, end code %d, outcome %d, percent %d..%d, objects at most %zu, hash %016llx\n",
                first.endFrame, first.endCode, first.outcome, first.minPercent, first.maxPercent,
                first.maxObjects, static_cast<unsigned long long>(first.hash));
}
