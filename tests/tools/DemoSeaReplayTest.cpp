// The demo's third level, the last of a three-level game, played headless
// from a fixed seed and key script: a three-level game is started (game
// length 0) and level 2 entered as a retry from it. The harness makes the
// ship invulnerable, gives it the twin lasers at their top level and steers
// it (two pixels a frame, on top of the script's sway) under the lowest
// enemy, castaway or pick-up ahead of it, so the run always reaches the
// battleship and sinks it before the view stops at the harbour. Checked
// each frame: the kill percentage stays within 0..100 and the object count
// stays bounded; at the end: the jets, pillboxes, gunboats, castaways and
// the battleship and its turrets were met and some of each destroyed or
// picked up, a pick-up taken, the level ended by the battleship's sinking
// with the results showing it passed, the three-level game over (back in
// the menu), and the frame hash is the same on every run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/CResultsScreen.h"
#include "tests/tools/DemoDataFixture.h"
#include "tools/demo/DemoSea.h"

namespace fs = std::filesystem;

namespace
{
using namespace replaykit;

constexpr u32 kFrames = 2500;
constexpr u32 kSeed = 23;
constexpr size_t kMaxObjects = 400;

constexpr u32 kKeyConfirm = 13;

// When the high-score table waits for the new score's name: confirmed blank.
constexpr u32 kConfirmFrame = 2150;

// Sways a little either side, so the bolts sweep the islands' pillboxes
// and the boats between them and the ship passes over the castaways;
// autofire (the default fire mode) keeps the guns going.
std::vector<SScriptedKey> KeyScript()
{
    std::vector<SScriptedKey> keys;
    AddSway(&keys, kConfirmFrame - 100);
    keys.push_back({kConfirmFrame, true, false, kKeyConfirm});
    keys.push_back({kConfirmFrame + 6, false, false, kKeyConfirm});
    return keys;
}

using SReplay = SAutopilotRun;

// A three-level game (game length 0, the new game's tier) from level 0,
// then level 2 entered as a retry.
SReplay Play(const std::string& dataDir)
{
    SAutopilotPlay play;
    play.seed = kSeed;
    play.frames = kFrames;
    play.keys = KeyScript();
    play.level = kDemoSeaIndex;
    play.gameLength = 0;
    play.shotPrefix = "l2f";
    return PlayWithAutopilot(dataDir, play);
}

class DemoSeaReplay : public CDemoDataTest
{
protected:
    // The score a run enters in the high-score table is saved beside the
    // package: each run starts from a copy of the data of its own.
    std::string RunFolder(const char* name) const
    {
        const fs::path run = fs::path(m_folder.Dir()) / name;
        fs::create_directories(run / "config");
        fs::copy(m_data, run, fs::copy_options::recursive);
        setenv("XDG_CONFIG_HOME", (run / "config").c_str(), 1);
        return run.string();
    }
};
}  // namespace

TEST_F(DemoSeaReplay, TheBattleshipsSinkingEndsTheLevelAndAThreeLevelGame)
{
    const SReplay first = Play(RunFolder("run1"));
    ASSERT_TRUE(first.entered);
    EXPECT_TRUE(first.waves.met);
    EXPECT_TRUE(first.ships.met && first.ships.destroyed);
    EXPECT_TRUE(first.targets.met && first.targets.destroyed);
    EXPECT_TRUE(first.vehicles.met && first.vehicles.destroyed);
    EXPECT_TRUE(first.humans.met);
    EXPECT_TRUE(first.rescued) << "nobody was picked up";
    EXPECT_FALSE(first.structures.met);  // the level has none
    EXPECT_TRUE(first.parts.met);
    EXPECT_TRUE(first.boss.met);
    EXPECT_TRUE(first.bossDown);
    EXPECT_TRUE(first.bonusTaken);
    EXPECT_GT(first.endFrame, 0u) << "the level never ended";
    EXPECT_GT(first.endCode, 0);
    EXPECT_EQ(first.outcome, CResultsScreen::kOutcomeThreeDone);  // the results came up with the end
    EXPECT_TRUE(first.backInMenu) << "the three-level game did not end";
    EXPECT_GE(first.minPercent, 0);
    EXPECT_LE(first.maxPercent, 100);
    EXPECT_LT(first.maxObjects, kMaxObjects);

    // Captured every 100 frames and looked at: level 0's opening at frame 0
    // (the road starts a new game there); then the open sea in long swells
    // with small green islands ringed by sand and surf, a red-and-white
    // lighthouse throwing its beam and a radar dish far behind, the last
    // two briefing lines in their dark outlines leaving at frame 100, no
    // enemy under them: the first pillbox burning on its island's south
    // beach below; white jets sweeping in from above the view, castaways in
    // orange walking the sand of their islands' shores, a gunboat,
    // explosions, score stars, falling diamond pick-ups and "RESCUED!" at
    // frames 200-500; the grey battleship (bridge amidships, four turrets on
    // their decks) come down whole, bow first, into the view's top at frame
    // 500, its turrets burning and firing at frames 600-700, the ship's
    // bolts drawn over it and later over its wreck; blowing up at about
    // frame 800 ("NICE CHAIN!") while the view climbs on past the harbour's
    // concrete quays, its burning wreck drifting down between them at frames
    // 900-1000 (no trails of shots, smoke or islands over stale pixels in the
    // view's top); the tally over the darkening quays at frames 1100-1200
    // under its two title words, "TRAINING" above and left of "COMPLETE" (3
    // of 16 stars, 39% accuracy: the bolts still flying when the battleship
    // sank are left out, 3 of 3 humans, 88% kills, 35130 in all); the
    // high-score table's rows (ZARNIX 100000, ORION 90000, ...) flying in at
    // frame 1300 over the quays with the far water filling the view behind
    // them and standing over the sea and its islands to frame 2100, each row
    // once (the sea drawn whole behind them, where the rows once left a
    // trail of copies down the view), the new score's "- - - -" row between
    // DENEB and SIRIUS, the blank name confirmed at frame 2150; the head-up
    // display's digits, label and charge bar on their dark plates all along;
    // and from frame 2200 the demo menu's finished page (CONGRATULATIONS!,
    // GAME FINISHED, "The galaxy is safe", HIGH SCORES lit, MAIN MENU, two
    // yellow stars orbiting under the items, half an orbit apart): the
    // three-level game is over.
    constexpr u64 kPinnedHash = 0x48d5b158a7bbb51dull;
    EXPECT_EQ(first.hash, kPinnedHash) << std::hex << first.hash;
    const SReplay second = Play(RunFolder("run2"));
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.endFrame, first.endFrame);
    std::printf("end frame %u, end code %d, outcome %d, percent %d..%d, objects at most %zu, hash %016llx\n",
                first.endFrame, first.endCode, first.outcome, first.minPercent, first.maxPercent,
                first.maxObjects, static_cast<unsigned long long>(first.hash));
}
