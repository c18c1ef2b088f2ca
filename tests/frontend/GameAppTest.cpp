#include "frontend/CGameApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CKeyState.h"
#include "frontend/CLevelBanner.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/CStarField.h"
#include "game/CWeapon.h"
#include "graphics/CFont.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/CTransition.h"
#include "host/CFrameCapture.h"
#include "scene/CObjectList.h"
#include "tools/writers/ModelWriter.h"

namespace
{
// A game object whose scene pieces live on the test's stack; they are taken
// back before the game object is destroyed.
class CBareGame : public CGameApp
{
public:
    ~CBareGame() override
    {
        screen = nullptr;
        level = nullptr;
        hud = nullptr;
        popup = nullptr;
        delete keyState;
        keyState = nullptr;
    }
};

class CEndScreen : public CGameScreen
{
public:
    explicit CEndScreen(CApplication* engine) : CGameScreen(engine) {}
    bool RequestEnd(int code) override
    {
        requests.push_back(code);
        levelEndSeen = levelEnd;
        return true;
    }
    std::vector<int> requests;
    u16 levelEndSeen = 0;
};

// The ids are written in the menus' data: their numbers are fixed.
TEST(GameApp, OptionIds)
{
    const struct
    {
        GameOptionId id;
        i32 number;
    } ids[] = {
        {kOptionGameLength, 101}, {kOptionShip, 102}, {kOptionHiscoreTable, 103}, {kOptionFireMode, 104}};
    for (const auto& o : ids)
        EXPECT_EQ(static_cast<i32>(o.id), o.number);
}

TEST(GameApp, OptionValues)
{
    CBareGame game;
    EXPECT_EQ(game.GetValue(kOptionGameLength, 0), 1);
    EXPECT_EQ(game.GetValue(kOptionShip, 0), 1);
    EXPECT_EQ(game.GetValue(kOptionHiscoreTable, 0), 1);
    EXPECT_EQ(game.GetValue(kOptionFireMode, 0), 1);

    struct Row
    {
        i32 value;
        int stored;
    };
    // Taken as signed 16-bit: 65537 is 1, 65535 is -1.
    const Row rows[] = {{7, 2}, {2, 2}, {0, 0}, {-3, 0}, {65537, 1}, {65535, 0}, {0x10002, 2}};
    for (i32 id : {kOptionGameLength, kOptionShip, kOptionHiscoreTable, kOptionFireMode})
        for (const Row& r : rows)
        {
            game.SetValue(id, r.value, -1);
            EXPECT_EQ(game.GetValue(id, 0), r.stored) << id << " " << r.value;
        }
    game.SetValue(kOptionGameLength, 7, -1);
    EXPECT_EQ(game.gameLength, 2);
    EXPECT_EQ(game.tier, 2);
    game.SetValue(kOptionFireMode, 0, -1);
    game.SetValue(kOptionHiscoreTable, 2, -1);
    EXPECT_EQ(game.options.fireMode, 0);
    EXPECT_EQ(game.options.hiscoreTable, 2);
}

TEST(GameApp, OptionsRecord)
{
    CGameOptions options;
    EXPECT_EQ(options.Read(nullptr, nullptr), 8u);
    EXPECT_EQ(options.Write(nullptr, nullptr), 8u);

    options.fireMode = 2;
    options.hiscoreTable = 0;
    u8 image[8];
    std::memset(image, 0xEE, sizeof image);
    EXPECT_EQ(options.Write(nullptr, image), 8u);
    const u8 written[8] = {0, 0, 0, 0, 2, 0, 0, 0};  // spare bytes zeroed
    EXPECT_EQ(std::memcmp(image, written, 8), 0);

    // Out-of-range bytes from a file are clamped; the spare bytes are ignored.
    const u8 loaded[8] = {9, 9, 9, 9, 7, 200, 0x55, 0xAA};
    EXPECT_EQ(options.Read(nullptr, loaded), 8u);
    EXPECT_EQ(options.fireMode, 2);
    EXPECT_EQ(options.hiscoreTable, 2);
    const u8 loaded2[8] = {0, 0, 0, 0, 1, 0, 0, 0};
    options.Read(nullptr, loaded2);
    EXPECT_EQ(options.fireMode, 1);
    EXPECT_EQ(options.hiscoreTable, 0);

    options.Reset();
    EXPECT_EQ(options.fireMode, 1);
    EXPECT_EQ(options.hiscoreTable, 1);
}

TEST(GameApp, ExitKey)
{
    // (screen, end code, key mode, end pending, in menu, pop-up open) -> pop-up requested
    struct Row
    {
        bool screen;
        i32 endCode;
        u32 mode;
        u8 endPending;
        u8 inMenu;
        bool popupOpen;
        int key;
        bool requested;
    };
    const Row rows[] = {
        {true, 0, 0, 0, 0, false, kKeyExit, true},
        {true, 0, 0, 0, 0, false, kKeyConfirm, false},
        {false, 0, 0, 0, 0, false, kKeyExit, false},
        {true, 1, 0, 0, 0, false, kKeyExit, false},  // the screen's end has begun
        {true, 0, 1, 0, 0, false, kKeyExit, false},  // Escape confirms a typed name
        {true, 0, 0, 1, 0, false, kKeyExit, false},  // the boss's end countdown runs
        {true, 0, 0, 0, 1, false, kKeyExit, false},  // never in the menu
        {true, 0, 0, 0, 0, true, kKeyExit, false},   // one pop-up at a time
    };
    for (const Row& r : rows)
    {
        CBareGame game;
        CGameScreen screen(&game);
        CGameObject popup(&game);
        screen.endCode = r.endCode;
        game.screen = r.screen ? &screen : nullptr;
        game.keyMap.mode = r.mode;
        game.endPending = r.endPending;
        game.inMenu = r.inMenu;
        game.popup = r.popupOpen ? &popup : nullptr;
        game.popupArg = 9;
        game.OnKey(r.key);
        EXPECT_EQ(game.popupRequest != 0, r.requested) << &r - rows;
        if (r.requested)
        {
            EXPECT_EQ(game.popupArg, 0);
        }
    }
}

TEST(GameApp, CarriedState)
{
    CBareGame game;
    CWeapon weapons[2];
    CPlayerShip ship(&game, 0, 0, nullptr);
    ship.weapons[0] = &weapons[0];
    ship.weapons[8] = &weapons[1];
    for (int k = 0; k < 15; ++k)
        ship.bonusIds[k] = 100 + k;
    ship.mainWeapon = 8;
    ship.score = 123456;
    ship.lives = 2;
    ship.shield = 77;
    ship.specialCharge = 40;
    game.SavePlayerState(&ship);
    EXPECT_EQ(game.savedWeaponLevels[0], 0);    // the weapon's level
    EXPECT_EQ(game.savedWeaponLevels[1], 255);  // empty slot
    EXPECT_EQ(game.savedBonusIds[14], 114u);
    EXPECT_EQ(game.savedScore, 123456u);

    CPlayerShip next(&game, 0, 0, nullptr);
    game.RestorePlayerState(&next);
    EXPECT_EQ(next.mainWeapon, 8);
    EXPECT_EQ(next.score, 123456);
    EXPECT_EQ(next.lives, 2);
    EXPECT_EQ(next.shield, 77);
    EXPECT_EQ(next.specialCharge, 40);
    EXPECT_EQ(next.bonusIds[3], 103u);  // also for slots without a weapon

    game.SavePlayerState(nullptr);  // no ship: nothing happens
    game.RestorePlayerState(nullptr);
    EXPECT_EQ(game.savedScore, 123456u);
}

TEST(GameApp, EndCountdown)
{
    CBareGame game;
    CEndScreen screen(&game);
    game.screen = &screen;
    game.inMenu = 0;
    game.endPending = 1;
    game.endCountdown = 2;
    game.Tick();
    EXPECT_TRUE(screen.requests.empty());
    EXPECT_EQ(game.endCountdown, 1u);
    game.Tick();
    EXPECT_EQ(screen.requests, std::vector<int>{256});
    EXPECT_EQ(screen.levelEndSeen, 1);  // set before the request
    EXPECT_EQ(game.endPending, 0);
    game.Tick();
    EXPECT_EQ(screen.requests.size(), 1u);
}

TEST(GameApp, AnyTransitionCodeClearsTheEndCountdown)
{
    // Code 6 builds nothing, which keeps this test free of screens.
    CBareGame game;
    game.endPending = 1;
    game.endCountdown = 200;
    game.transitionCode = 6;
    game.Tick();
    EXPECT_EQ(game.endPending, 0);
    EXPECT_EQ(game.endCountdown, 0u);
    EXPECT_EQ(game.transitionCode, 0);
}

TEST(GameApp, EveryTickCountsForTheFrameCapture)
{
    CBareGame game;
    game.frameHook = &g_frameCapture;
    const u32 before = g_frameCapture.tickCount;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(game.Tick(), 1);
    EXPECT_EQ(g_frameCapture.tickCount, before + 5);
    EXPECT_EQ(game.frameCounter, 5u);
}

// Leaving through the pop-up reaches the game as the code for the menu.
TEST(GameApp, GameScreenResultBecomesTheTransitionCode)
{
    CBareGame game;
    CGameScreen screen(&game);
    game.inMenu = 0;
    screen.SetLeftThroughPopup();
    screen.SetResultCode();
    EXPECT_EQ(game.transitionCode, kTransitionLeave);
}

// The area effects draw a random number exactly when weight A is not 0.
TEST(GameApp, AreaWeights)
{
    CBareGame game;
    CGameScreen screen(&game);
    // The star field draws its own random numbers (new stars) from its
    // engine; a separate engine keeps those apart from the tick's draw.
    CEngine starEngine;
    CStarField stars(&starEngine);
    AreaWeightRecord areas[CGameScreen::kMaxAreas];
    CGameLevel level(&game, 0);
    CPlayerShip ship(&game, 0, 0, nullptr);
    screen.starField = &stars;
    screen.areas = areas;
    level.playerShip = &ship;
    game.screen = &screen;
    game.level = &level;
    game.inMenu = 0;
    game.SeedRandom(1, 1);

    struct Row
    {
        i32 shipX, shipY;  // whole pixels
        i16 weightA, weightB, radius;
        bool drawsRandom;
    };
    // Area at (100, 200). At the centre with r = 16: q = 65536 / 16 = 4096,
    // w = (16 x 16 x 4096) >> 16 = 16, A = (wA x 4096 x 16) >> 16 = wA.
    // At (115, 200): dx = 15, w = (16 x 1 x 4096) >> 16 = 1, A = (wA x 4096) >> 16,
    // which is 0 for wA = 15 and 1 for wA = 16.
    const Row rows[] = {
        {100, 200, 5, 0, 16, true},
        {100, 200, 0, 5, 16, false},
        {115, 200, 15, 0, 16, false},
        {115, 200, 16, 0, 16, true},
        {116, 200, 16, 0, 16, false},     // on the edge: w = 0, so A = 0
        {117, 200, 32000, 0, 16, false},  // outside the square
        {100, 200, 32767, 0, 4095, true},
        {100, 200, -32768, 0, 4095, true},  // negative sums still count
        // r = 32767 wraps to table entry -1: q = -65536; 32767 x 32767 x q
        // wraps to -65536, so w = -1 and A = (5 x -65536 x -1) >> 16 = 5.
        {100, 200, 5, 0, 32767, true},
    };
    for (const Row& r : rows)
    {
        areas[0] = AreaWeightRecord{100, 200, r.weightA, r.weightB, r.radius};
        screen.areaCount = 1;
        ship.body.x = r.shipX * 256;
        ship.body.y = r.shipY * 256;
        const u32 before = game.randomA.state;
        game.Tick();
        EXPECT_EQ(game.randomA.state != before, r.drawsRandom) << &r - rows;
    }
}
}  // namespace

namespace
{
TEST(GameApp, TextTagPC)
{
    CBareGame game;
    const u8 text[] = "Need #PC%, #PS3 #P";
    int index = 5;  // at the first '#'
    EXPECT_EQ(game.OnTextTag(nullptr, 0, text, nullptr, &index, 0, 0, 0, 0), 0);
    EXPECT_EQ(index, 7);  // on the 'C': the caller steps past it
    // Other tags go to the engine's own handling.
    index = 11;
    game.OnTextTag(nullptr, 0, text, nullptr, &index, 0, 0, 0, 0);
    EXPECT_EQ(index, 14);
    index = 16;  // "#P" at the end of the text
    game.OnTextTag(nullptr, 0, text, nullptr, &index, 0, 0, 0, 0);
    EXPECT_EQ(index, 16);
}

TEST(GameApp, TextTagPCDrawsThePercentage)
{
    CBareGame game;
    new CHeap(&game);
    // A font of 224 glyphs, glyph g being g % 7 + 1 wide and inked g + 1, line height 1.
    std::vector<u8> record(528 + 5 * 224, 0);
    StoreU16(&record[4], 224);
    record[6] = 1;
    record[7] = 1;
    for (u32 g = 0; g < 224; ++g)
    {
        StoreU32(&record[528 + 4 * g], static_cast<u32>(record.size()));
        record[528 + 4 * 224 + g] = static_cast<u8>(g % 7 + 1);
        record.insert(record.end(), g % 7 + 1, static_cast<u8>(g + 1));
    }
    CFont* font = CFont::Create(&game, CByteCursor(record.data(), record.size()));
    ASSERT_NE(font, nullptr);
    // No level: 0 percent. Drawn: '0' (glyph 16, 3 wide, ink 17) where the
    // tag stands, then one spacing and '%' (glyph 5, 6 wide, ink 6). Measured,
    // the tag adds its width without the spacing a drawn tag adds.
    const u8 text[] = "#PC%";
    EXPECT_EQ(font->MeasureString(text), 3 + 1 + 6 - 1);
    u8 bitmap[16] = {};
    EXPECT_EQ(font->DrawString(nullptr, bitmap, text, 0, 0, 16, 1), 3 + 1 + 6);
    const u8 expected[16] = {17, 17, 17, 0, 6, 6, 6, 6, 6, 6, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bitmap, expected, sizeof bitmap), 0);
    delete font;
}

// The screens' level factory gives the game level of the number, current.
TEST(GameApp, SceneLevelIsTheGameLevel)
{
    CBareGame game;
    new CHeap(&game);
    CLevelBase* made = game.CreateSceneLevel(4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(game.level, made);
    EXPECT_NE(dynamic_cast<CGameLevel*>(made), nullptr);
    EXPECT_EQ(made->GetArg(), 4);
    delete made;
    EXPECT_EQ(game.level, nullptr);
}

// The banner the game makes for a level: the level's banner time, made but
// left off the list (the level appends it last).
TEST(GameApp, LevelBannerTakesTheLevelsBannerTime)
{
    CBareGame game;
    new CHeap(&game);
    auto* level = static_cast<CGameLevel*>(game.CreateSceneLevel(2));
    ASSERT_NE(level, nullptr);
    level->bannerTime = 33;
    CGameObject* banner = game.CreateLevelBanner(nullptr, level, 2);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetType(), kObjectLevelBanner);
    EXPECT_EQ(static_cast<CLevelBanner*>(banner)->TimeLeft(), 33u);
    for (CGameObject* o = level->GetObjectList()->Head(); o; o = o->Next())
        EXPECT_NE(o, banner);
    delete banner;
    delete level;
}

TEST(GameApp, Grades)
{
    const int counts[] = {25, 21, 20, 18, 17, 16, 15, 13, 12, 11, 10, 0, -4};
    const int grades[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5};
    for (size_t i = 0; i < sizeof counts / sizeof counts[0]; ++i)
        EXPECT_EQ(CGameApp::Grade(counts[i]), grades[i]) << counts[i];
}

TEST(GameApp, OtherValueIdsGoToTheEngine)
{
    CBareGame game;
    game.SetValue(kValueOption, 1, 0);  // the engine's option byte, through its own table
    EXPECT_EQ(game.GetValue(kValueOption, 0), 1);
    EXPECT_EQ(game.options.option, 1);
    EXPECT_EQ(game.GetValue(kValueHostKey, kKeyExit),
              0x1B);                                      // host key of the exit key, from the options record
    EXPECT_EQ(game.GetValue(kValueEffectsVolume, 0), 0);  // no sound manager
}
}  // namespace

// Actors below the game name effects by their index in the game's list; the
// game answers with the sample the sound manager gave that effect.
TEST(GameApp, EffectIndexesMapToTheirRegisteredSamples)
{
    CBareGame game;
    game.effectIds[kSoundExpSmall] = 9;
    EXPECT_EQ(game.GetEffectSample(kSoundExpSmall), 9);
    EXPECT_EQ(game.GetEffectSample(kSoundCount), -1);
    EXPECT_EQ(game.GetEffectSample(-1), -1);
}

// The layer list may leave out tiles that opaque tiles of a later layer hide
// only where nothing between reads the frame: a screen effect's depth.
TEST(GameApp, TheDrawPassIsInPlaceButAtTheScreenEffectsDepth)
{
    CBareGame game;
    new CHeap(&game);
    std::vector<u16> frame(304 * 336, 0);
    game.frameBuffer = frame.data();
    game.bufferWidth = 304;
    game.bufferHeight = 336;
    game.bitsPerPixel = 16;
    ASSERT_EQ(game.transition, nullptr);
    EXPECT_TRUE(game.DrawsInPlace(3));
    CTransition transition(&game);
    game.transition = &transition;
    EXPECT_TRUE(game.DrawsInPlace(3));                                     // no effect
    ASSERT_TRUE(transition.Start(CTransition::kStateIn, 1, 20, 0, 0, 3));  // a fade in at depth 3
    for (int depth = 0; depth <= 8; ++depth)
        EXPECT_EQ(game.DrawsInPlace(depth), depth != 3) << depth;
    transition.Stop();
    game.transition = nullptr;
    game.frameBuffer = nullptr;  // the test's, not the engine's to free
}

// The layer list's model hook: the game level's model depth while a model is
// loaded and the game is on, and the renderer's model drawn at the camera.
TEST(GameApp, ModelHookAnswersTheLevelsModelDepth)
{
    CBareGame game;
    new CHeap(&game);
    std::vector<u16> frame(304 * 336, 0);
    CPolyRenderer renderer;
    renderer.engine = &game;
    renderer.SetTarget(frame.data());
    game.renderer = &renderer;
    CGameLevel level(&game, 0);
    level.modelDepth = 3;
    game.level = &level;
    game.inMenu = 0;
    EXPECT_EQ(game.ModelDepth(), -1);  // no model loaded

    // A flat triangle that lands on frame pixels (20, 20) (20, 24) (24, 20)
    // at z = 256 with the camera at (0, 0).
    SModelPartDesc part;
    for (const auto& p : {std::make_pair(20, 20), std::make_pair(20, 24), std::make_pair(24, 20)})
    {
        SModelVertexDesc v;
        v.x = static_cast<i16>(p.first - 152);
        v.y = static_cast<i16>(p.second - 168);
        part.vertices.push_back(v);
    }
    part.polygons = {{0x00F, -1, {0, 1, 2}}};
    const std::vector<u8> file = TextureSetFile({}, {part});
    u8* data = static_cast<u8*>(EngineAllocEx(static_cast<u32>(file.size()), false));
    ASSERT_NE(data, nullptr);
    std::memcpy(data, file.data(), file.size());
    ASSERT_TRUE(renderer.LoadTextureSet(data, static_cast<u32>(file.size())));
    EXPECT_EQ(game.ModelDepth(), 3);
    game.DrawModel(0, 0);
    EXPECT_EQ(frame[20 * 304 + 20], 0x001E);  // blue 15 widened: 15 << 1
    EXPECT_EQ(frame[23 * 304 + 20], 0x001E);
    EXPECT_EQ(frame[23 * 304 + 21], 0);
    game.inMenu = 1;
    EXPECT_EQ(game.ModelDepth(), -1);
    game.inMenu = 0;
    game.level = nullptr;
    EXPECT_EQ(game.ModelDepth(), -1);
    renderer.FreeTextureSet();
    game.renderer = nullptr;
}
