/*
 * Helpers for headless replays of the demo's levels, built around CFrameDriver and CLevelRoad. A
 * replay steps the driver one frame at a time, with the road's BeforeFrame and AfterFrame around
 * each StepFrame. It folds every frame buffer into a running hash and may save it as a bitmap.
 * PlayWithAutopilot ties the rest together. Once the road reports the level entered, it snapshots
 * the ship's holdings. Then each frame it records sightings through Look and two SVanishWatch
 * snapshots, nudges the ship toward StandingGoal, and tracks kill percent and object counts until
 * the game screen reports an end code.
 */
#include "tests/support/ReplayKit.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "frontend/CGameApp.h"
#include "frontend/CResultsScreen.h"
#include "game/CBoss.h"
#include "game/CBossPart.h"
#include "game/CEnemyShip.h"
#include "game/CGameScreen.h"
#include "game/CGroundStructure.h"
#include "game/CGroundTarget.h"
#include "game/CGroundVehicle.h"
#include "game/CHuman.h"
#include "game/CWeapon.h"
#include "game/GameWorld.h"
#include "game/GroundRules.h"
#include "headless/CFrameDriver.h"
#include "headless/CLevelRoad.h"
#include "host/CFrameCapture.h"
#include "platform/Process.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/BuiltPrograms.h"

namespace replaykit
{
namespace
{
constexpr u32 kKeyLeft = 14;
constexpr u32 kKeyRight = 15;
constexpr int kTwinLasers = 1;
constexpr int kTopLevel = 4;
}  // namespace

// Both paths are wrapped in single quotes for the shell, and stderr is merged into *output. The
// result is true only for exit status 0. A failure to create dir is not reported on its own; only
// the command's status decides.
bool MakeDemoData(const std::string& dir, std::string* output)
{
    const std::string mkdemo = BuiltProgram("tools/mkdemo");
    if (mkdemo.empty())
    {
        *output = "mkdemo is not built";
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return RunCommand("'" + mkdemo + "' '" + dir + "' 2>&1", output) == 0;
}

// Uses a new road, stops and returns false as soon as one frame fails, and otherwise runs until
// entered or bound frames have passed. With bound 0 no frame runs, and the result is what a new
// road reports for Entered.
bool EnterLevel(CFrameDriver* driver, int level, u32 bound)
{
    CLevelRoad road(level);
    for (u32 i = 0; i < bound && !road.Entered(); ++i)
        if (!StepOnRoad(driver, &road))
            return false;
    return road.Entered();
}

bool StepOnRoad(CFrameDriver* driver, CLevelRoad* road)
{
    road->BeforeFrame(driver->Game());
    int failed = 0;
    // StepFrame runs first, so AfterFrame is skipped when the frame itself fails. The count
    // AfterFrame writes into failed is dropped; callers see only the combined success.
    return driver->StepFrame() && road->AfterFrame(driver->Game(), &failed);
}

u64 FoldFrame(u64 hash, const u16* frameBuffer)
{
    // Multiplication binds tighter than ^, so the old hash is scaled first and the frame's hash is
    // XORed in. The result therefore depends on frame order: the same frames in another order give
    // another hash. 304 * 336 = 102144 values of the buffer are hashed.
    return hash * 1099511628211ull ^ HashFrameBuffer(frameBuffer, 304 * 336);
}

void ShootFrame(const u16* frameBuffer, u32 frame, const char* prefix)
{
    // The variable is read on each call; with it unset nothing is written. Example: with prefix
    // "auto", frame 300 writes <dir>/auto300.bmp and frame 301 writes nothing.
    if (const char* dir = std::getenv("ZARNIX_REPLAY_SHOTS"); dir && frame % 100 == 0)
        WriteScreenBmp(frameBuffer,
                       (std::string(dir) + "/" + prefix + std::to_string(frame) + ".bmp").c_str());
}

void AddSway(std::vector<SScriptedKey>* keys, u32 end)
{
    auto add = [&](u32 frame, bool down, u32 code) { keys->push_back({frame, down, false, code}); };
    // With end 300, sways start at frames 60, 160 and 260. Only the start frame is checked against
    // end, so the last sway's later keys (up to frame 356) can fall past it. Within one sway, left
    // is held 60–76, right 100–132 and left again 140–156.
    for (u32 f = 60; f < end; f += 100)
    {
        add(f, true, kKeyLeft);
        add(f + 16, false, kKeyLeft);
        add(f + 40, true, kKeyRight);
        add(f + 72, false, kKeyRight);
        add(f + 80, true, kKeyLeft);
        add(f + 96, false, kKeyLeft);
    }
}

i32 StandingGoal(CObjectList* list, const CPlayerShip* ship, i32 viewTop)
{
    // best stays -1 when nothing qualifies, which SteerToward reads as no goal. bestY starts at
    // the smallest i32, so the first candidate always wins.
    i32 best = -1, bestY = INT32_MIN;
    for (CGameObject* o = list->Head(); o; o = o->Next())
    {
        bool standing = false;
        // Enemies count only when at least 16 pixels above the ship. People and bonuses, whose
        // reach is set to 8, count up to 8 pixels below it.
        i32 reach = -16;  // shot at from below
        switch (o->GetType())
        {
        case kObjectGroundTarget:
            standing = !static_cast<CGroundTarget*>(o)->Dead();
            break;
        case kObjectGroundVehicle:
            standing = !static_cast<CGroundVehicle*>(o)->Dead();
            break;
        case kObjectGroundStructure:
            standing = !static_cast<CGroundStructure*>(o)->Destroyed();
            break;
        case kObjectHuman:
            standing = !static_cast<CHuman*>(o)->Done();
            reach = 8;  // met
            break;
        case kObjectBossPart:
            standing = !static_cast<CBossPart*>(o)->Destroyed();
            break;
        case kObjectBoss:
            standing = !static_cast<CBoss*>(o)->Dead();
            break;
        case kObjectBonus:
            standing = true;
            reach = 8;
            break;
        default:
            break;
        }
        const CBody* b = standing ? o->GetBody() : nullptr;
        const i32 y = b ? b->y >> 8 : 0;
        // Body coordinates carry 8 fraction bits, so >> 8 gives pixels. Example: with the ship at
        // y 200 and viewTop 50, an enemy at 190 is skipped because it is not above 184, and one at
        // 180 qualifies. Of several that qualify, the one with the greatest y, nearest above the
        // ship, is kept.
        if (b && y > viewTop + 8 && y < (ship->body.y >> 8) + reach && y > bestY)
        {
            bestY = y;
            best = (b->x + b->offsetX) >> 8;  // where a target in depth is drawn
        }
    }
    return best;
}

void SteerToward(CPlayerShip* ship, i32 goal)
{
    if (goal < 0)
        return;
    const i32 x = ship->body.x >> 8;
    // Moves 2 pixels (512 in body units) per call, with a one-pixel dead band. At x 100, goal 105
    // moves the ship to 102, while goal 101 or 99 leaves it where it is.
    ship->body.x += (goal > x + 1 ? 2 : (goal < x - 1 ? -2 : 0)) * 256;
}

size_t CountObjects(CObjectList* list)
{
    size_t objects = 0;
    // Walks the whole list on each call, so the cost grows with the list.
    for (CGameObject* o = list->Head(); o; o = o->Next())
        ++objects;
    return objects;
}

SHoldings SHoldings::Of(const CPlayerShip* ship)
{
    SHoldings h;
    for (int k = 0; k < CPlayerShip::kWeaponKinds; ++k)
        h.levels[k] = ship->weapons[k] ? ship->weapons[k]->GetLevel() : -1;
    h.lives = ship->lives;
    h.shield = ship->shield;
    return h;
}

bool SHoldings::AnyAbove(const SHoldings& before) const
{
    // True as soon as any single holding rose. A drop elsewhere, such as a life lost, does not
    // cancel a rise.
    for (int k = 0; k < CPlayerShip::kWeaponKinds; ++k)
        if (levels[k] > before.levels[k])
            return true;
    return lives > before.lives || shield > before.shield;
}

bool SVanishWatch::Step(CObjectList* list, i32 viewTop)
{
    bool vanished = false;
    std::vector<std::pair<const CGameObject*, i32>> now;
    // This frame's actors of the watched type, with their pixel y; a human for which Killed()
    // holds is left out.
    for (CGameObject* o = list->Head(); o; o = o->Next())
        if (o->GetType() == type && !(type == kObjectHuman && static_cast<CHuman*>(o)->Killed()))
            now.emplace_back(o, o->GetBody() ? o->GetBody()->y >> 8 : 0);
    // An actor seen last frame but absent now counts as vanished only if its last y lay strictly
    // between viewTop and viewTop + 300. Actors are matched by pointer.
    for (const auto& seen : last)
    {
        const CGameObject* actor = seen.first;  // named: a lambda cannot take a structured binding in C++17
        const i32 y = seen.second;
        const bool still =
            std::any_of(now.begin(), now.end(), [&](const auto& n) { return n.first == actor; });
        vanished |= !still && y > viewTop && y < viewTop + 300;
    }
    // The first call starts with an empty last, so it never reports a vanish.
    last = std::move(now);
    return vanished;
}

void Look(CObjectList* list, SSightings* r)
{
    // Flags are only ever set, never cleared, so calling this each frame gathers what was seen
    // over the whole run.
    for (CGameObject* o = list->Head(); o; o = o->Next())
        switch (o->GetType())
        {
        case kObjectWaveSpawner:
            r->waves.met = true;
            break;
        case kObjectEnemyShip:
            r->ships.met = true;
            r->ships.destroyed |= static_cast<CEnemyShip*>(o)->IsDestroyed();
            break;
        case kObjectGroundTarget:
        {
            auto* t = static_cast<CGroundTarget*>(o);
            r->targets.met = true;
            r->targets.destroyed |= t->Dead();
            r->sunkMet |= t->GetBody()->auxA != 0;
            break;
        }
        case kObjectGroundVehicle:
            r->vehicles.met = true;
            r->vehicles.destroyed |= static_cast<CGroundVehicle*>(o)->Dead();
            break;
        case kObjectHuman:
        {
            const auto* h = static_cast<CHuman*>(o);
            // A human counts as met only while Active(). Rescued needs Done() without Killed().
            r->humans.met |= h->Active();
            r->rescued |= h->Done() && !h->Killed();
            break;
        }
        case kObjectGroundStructure:
            r->structures.met = true;
            r->structures.destroyed |= static_cast<CGroundStructure*>(o)->Destroyed();
            break;
        case kObjectBoss:
            r->boss.met = true;
            r->bossDown |= static_cast<CBoss*>(o)->Dead();
            break;
        case kObjectBossPart:
            r->parts.met = true;
            break;
        default:
            break;
        }
}

SAutopilotRun PlayWithAutopilot(const std::string& dataDir, const SAutopilotPlay& play)
{
    SAutopilotRun r;
    CFrameDriver driver;
    // On a failed start the default run is returned: entered false, hash 0. The one seed fills
    // both seed parameters of Start.
    if (!driver.Start(dataDir, play.seed, play.seed))
        return r;
    driver.AddKeys(play.keys);
    CGameApp* game = driver.Game();
    if (play.gameLength >= 0)
        game->gameLength = play.gameLength;
    CLevelRoad road(play.level);
    SHoldings start;
    SVanishWatch ships{kObjectEnemyShip, {}};
    SVanishWatch people{kObjectHuman, {}};
    for (u32 frame = 0; frame < play.frames; ++frame)
    {
        road.BeforeFrame(game);
        // Per-frame order: road before, step, hash and shot, road after. A failed step or road
        // check ends the run early, keeping what was gathered so far.
        if (!driver.StepFrame())
            break;
        r.hash = FoldFrame(r.hash, game->frameBuffer);
        ShootFrame(game->frameBuffer, frame, play.shotPrefix);
        int failed = 0;
        if (!road.AfterFrame(game, &failed))
            break;
        CPlayerShip* ship = PlayerShipOf(game);
        CGameScreen* screen = GameScreenOf(game);
        CObjectList* list = game->GetObjectList();
        // Runs once, on the first frame the level is entered with a ship and list present. start
        // is taken after the lasers are raised, so that raise is not counted as a bonus taken.
        if (road.Entered() && !r.entered && ship && list)
        {
            r.entered = true;
            game->play.invulnerable = 1;
            if (CWeapon* lasers = ship->weapons[kTwinLasers])
                lasers->SetLevel(kTopLevel);
            start = SHoldings::Of(ship);
        }
        // Checked only after the level ended; a levelIndex below zero is taken as the game having
        // left the level.
        if (r.endFrame && game->levelIndex < 0)
            r.backInMenu = true;
        // Observation stops at the level's end, but the hash and backInMenu keep going until
        // frames runs out.
        if (!r.entered || !screen || !list || r.endFrame)
            continue;
        Look(list, &r);
        // Merged with Look's flag: an enemy ship vanishing inside the view also counts as
        // destroyed.
        r.ships.destroyed |= ships.Step(list, ViewTop(game));
        r.rescued |= people.Step(list, ViewTop(game));
        if (ship)
            SteerToward(ship, StandingGoal(list, ship, ViewTop(game)));
        if (ship)
            r.bonusTaken |= SHoldings::Of(ship).AnyAbove(start);
        r.minPercent = std::min(r.minPercent, screen->killPercent);
        r.maxPercent = std::max(r.maxPercent, screen->killPercent);
        r.maxObjects = std::max(r.maxObjects, CountObjects(list));
        // Records the frame on which an end code first appears; the check above skips every later
        // frame, so these fields keep the first end. If several results screens are in the list,
        // the last one's outcome is kept.
        if (screen->endCode != 0)
        {
            r.endFrame = frame;
            r.endCode = screen->endCode;
            for (CGameObject* o = list->Head(); o; o = o->Next())
                if (o->GetType() == kObjectResultsScreen)
                    r.outcome = static_cast<CResultsScreen*>(o)->GetOutcome();
        }
    }
    return r;
}
}  // namespace replaykit
