// The demo's bosses as a player meets them: the town's fortress and the
// sea's battleship, played headless as `zarnix-replay --seed 1 --level N`
// plays them (no keys: the ship holds the middle and its guns keep firing).
// Each frame the boss and its parts are read from the game's own objects,
// made from the loaded "bossy.dat" record and the bank's pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frontend/CGameApp.h"
#include "game/CBoss.h"
#include "game/CBossPart.h"
#include "game/CGameLevel.h"
#include "game/GameWorld.h"
#include "game/GroundRules.h"
#include "graphics/CSprite.h"
#include "headless/CFrameDriver.h"
#include "headless/CLevelRoad.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/ReplayKit.h"
#include "tests/tools/DemoDataFixture.h"

namespace
{
constexpr u32 kSeed = 1;
constexpr u32 kFrames = 1100;

// The view: its 320 rows below the frame buffer's hidden top margin of 8.
constexpr i32 kViewMargin = 8, kViewRows = 320;

// What the run saw of the boss.
struct SBossRun
{
    bool met = false;                 // the boss was made
    bool started = false;             // and woke
    bool wholeInView = false;         // its whole picture was seen in the view
    int layer = -1, wreckLayer = -1;  // the boss's and its wreck's draw layers
    int shipLayer = -1;               // the level's actor layer, the ship's
    bool shipBefore = false;          // the ship came before the boss in the object list
    std::string offDeck;              // the first part seen off its deck, or whose deck is off the boss
    // The first part seen in the view while the boss slept, or the boss when
    // it woke in the view.
    std::string early;
};

// Objects of one layer are drawn in list order.
bool ComesBefore(const CGameObject* first, const CGameObject* second)
{
    for (const CGameObject* o = second; o; o = o->Prev())
        if (o == first)
            return true;
    return false;
}

CBoss* FindBoss(CObjectList* list)
{
    for (CGameObject* o = list ? list->Head() : nullptr; o; o = o->Next())
        if (o->GetType() == kObjectBoss)
            return static_cast<CBoss*>(o);
    return nullptr;
}

// The boss's picture has a pixel at (x, y) from its centre.
bool OnPicture(const CSprite* sprite, i32 x, i32 y)
{
    const i32 px = x + sprite->width / 2, py = y + sprite->height / 2;
    if (!sprite->pixels || px < 0 || py < 0 || px >= sprite->width || py >= sprite->height)
        return false;
    return sprite->pixels[py * sprite->width + px] != 0;
}

// A part stands, is drawn and is hit at its centre; its deck (the base) is
// drawn the gun's offset back from there. The centre must lie on the deck's
// picture, and the deck's centre and corners on the boss's picture.
std::string OffDeck(const CBoss* boss, int i)
{
    const CBossPart* part = boss->Part(i);
    const CSprite* deck = part ? part->BaseSprite() : nullptr;
    if (!part || !deck || !boss->Sprite())
        return "part " + std::to_string(i) + " has no deck";
    const std::string name = "part " + std::to_string(i) + " at (" + std::to_string(part->body.x >> 8) +
                             ", " + std::to_string(part->body.y >> 8) + ")";
    if (std::abs(part->GunX()) > deck->width / 2 || std::abs(part->GunY()) > deck->height / 2)
        return name + " stands off its deck by (" + std::to_string(part->GunX()) + ", " +
               std::to_string(part->GunY()) + ")";
    const i32 x = (part->body.x >> 8) - part->GunX() - (boss->body.x >> 8);
    const i32 y = (part->body.y >> 8) - part->GunY() - (boss->body.y >> 8);
    const i32 hw = deck->width / 2 - 1, hh = deck->height / 2 - 1;
    for (const i32 dx : {-hw, 0, hw})
        for (const i32 dy : {-hh, 0, hh})
            if ((dx == 0) == (dy == 0) && !OnPicture(boss->Sprite(), x + dx, y + dy))
                return name + ": its deck at (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") from the boss's centre is off the boss";
    return {};
}

// The lowest row `sprite` reaches drawn with its centre at y: straight, or
// turned any way (then within its half diagonal, which three quarters of
// its larger side bound).
i32 LowestRow(i32 y, const CSprite* sprite, bool turned)
{
    const i32 larger = sprite->width > sprite->height ? sprite->width : sprite->height;
    return turned ? y + larger * 3 / 4 : y + sprite->height / 2 - 1;
}

// A part's deck or hatch in the view while its boss sleeps: the parts are
// drawn from the start, the boss only once it wakes, so a boss must wake
// before any of it shows.
std::string ShownAsleep(const CBoss* boss, i32 viewTop)
{
    for (int i = 0; i < boss->RecordPartCount(); ++i)
    {
        const CBossPart* part = boss->Part(i);
        if (!part)
            continue;
        const i32 y = part->body.y >> 8;
        if ((part->BaseSprite() &&
             LowestRow(y - part->GunY(), part->BaseSprite(), false) >= viewTop + kViewMargin) ||
            (part->HatchSprite() && LowestRow(y, part->HatchSprite(), true) >= viewTop + kViewMargin))
            return "part " + std::to_string(i) + " at y " + std::to_string(y) + " with the view's top at " +
                   std::to_string(viewTop);
    }
    return {};
}

SBossRun Play(const std::string& dataDir, int level)
{
    SBossRun run;
    CFrameDriver driver;
    if (!driver.Start(dataDir, kSeed, kSeed))
        return run;
    CLevelRoad road(level);
    for (u32 frame = 0; frame < kFrames; ++frame)
    {
        if (!replaykit::StepOnRoad(&driver, &road))
            break;
        const CBoss* boss = road.Entered() ? FindBoss(driver.Game()->GetObjectList()) : nullptr;
        if (!boss)
            continue;
        run.met = true;
        const CGameLevel* played = GameLevelOf(driver.Game());
        run.layer = boss->Layer();
        run.wreckLayer = boss->WreckLayer();
        run.shipLayer = played ? played->actorLayer : -1;
        run.shipBefore = played && ComesBefore(played->playerShip, boss);
        const i32 viewTop = ViewTop(driver.Game());
        if (!boss->Started() && run.early.empty())
            run.early = ShownAsleep(boss, viewTop);
        if (!boss->Started() || boss->Dead())
            continue;
        const CSprite* picture = boss->Sprite();
        const i32 y = boss->body.y >> 8;
        if (!run.started && picture && LowestRow(y, picture, false) >= viewTop + kViewMargin &&
            run.early.empty())
            run.early =
                "the boss woke at y " + std::to_string(y) + " in the view from " + std::to_string(viewTop);
        run.started = true;
        if (picture && y - picture->height / 2 >= viewTop + kViewMargin &&
            LowestRow(y, picture, false) < viewTop + kViewMargin + kViewRows)
            run.wholeInView = true;
        for (int i = 0; i < boss->RecordPartCount() && run.offDeck.empty(); ++i)
            run.offDeck = OffDeck(boss, i);
    }
    return run;
}

class DemoBoss : public CDemoDataTest, public ::testing::WithParamInterface<int>
{
};
}  // namespace

// Each gun sits on its deck on the boss, where shots at the deck hit it (the
// guns once stood their deck's offset again beyond it, twice as far out).
TEST_P(DemoBoss, EveryGunStandsOnItsDeckOnTheBoss)
{
    const SBossRun run = Play(m_data.string(), GetParam());
    ASSERT_TRUE(run.met);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.offDeck, "");
}

// Both bosses climb with the view once awake. Each wakes above the view,
// none of it shown yet, and comes down into the view whole, its parts with
// it; a boss that woke inside the view showed its parts before its body.
TEST_P(DemoBoss, TheBossComesIntoTheViewWholeWithItsParts)
{
    const SBossRun run = Play(m_data.string(), GetParam());
    ASSERT_TRUE(run.met);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.early, "");
    EXPECT_TRUE(run.wholeInView);
}

// Objects of one layer are drawn in list order and the level makes the ship
// before any of its objects: a boss on the ship's layer covers it, and the
// ship flew unseen under the fortress. The boss, its parts and later its
// wreck lie a layer below.
TEST_P(DemoBoss, TheShipFliesOverTheBossAndItsWreck)
{
    const SBossRun run = Play(m_data.string(), GetParam());
    ASSERT_TRUE(run.met);
    EXPECT_TRUE(run.shipBefore);
    EXPECT_LT(run.layer, run.shipLayer);
    EXPECT_LT(run.wreckLayer, run.shipLayer);
    EXPECT_GE(run.layer, 0);
}

INSTANTIATE_TEST_SUITE_P(FortressAndBattleship, DemoBoss, ::testing::Values(1, 2));
