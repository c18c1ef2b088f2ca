// The results of a level: the outcome and its titles, the tally and its
// bonuses, the countdown and the key that cuts it short, the hiscore table's
// name entry, its save and its time-out, and the transition code the game's
// tick acts on. Text templates read "T" and their id ("/" for 18, "B" for
// 19) so that every line can be told by hand; the row font is 4 pixels a
// glyph with line height 5, so the tally starts at y = 5 + 100 = 105.
#include "frontend/CResultsScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/CHeap.h"
#include "engine/CKeyState.h"
#include "engine/CLocStrings.h"
#include "engine/CPakFile.h"
#include "engine/FixedOps.h"
#include "frontend/CGameApp.h"
#include "frontend/GameFlow.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/CStar.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "graphics/CScreenEffect.h"
#include "graphics/CTransition.h"
#include "scene/CObjectList.h"
#include "scene/CTextItem.h"
#include "tests/support/CActorDouble.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demo/DemoFonts.h"
#include "tools/demo/DemoStrings.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/StringTableWriter.h"

namespace
{
constexpr int kRowHeight = 5;
constexpr i32 kFirstRow = kRowHeight + 100;

SFontDesc EvenFont(u8 width, u8 lineHeight)
{
    SFontDesc font;
    font.lineHeight = lineHeight;
    font.spacing = 1;
    font.palette.assign(16, 0xFFFF);
    SGlyphDesc glyph;
    glyph.width = width;
    glyph.pixels.assign(static_cast<size_t>(width) * lineHeight, 1);
    font.glyphs.assign(96, glyph);
    return font;
}

// The scene pieces belong to the test; they are taken back first.
class CResultsGame : public CGameApp
{
public:
    ~CResultsGame() override
    {
        screen = nullptr;
        level = nullptr;
        delete keyState;
        keyState = nullptr;
    }
};

struct CFontScreen : CGameScreen
{
    CFontScreen(CApplication* app, CFontSet* set) : CGameScreen(app) { fonts = set; }
};

struct ResultsScreen : ::testing::Test
{
    CTempDataFolder folder;
    CResultsGame game;
    std::vector<u8> table, templates, fontFile;
    CFontSet* fontSet = nullptr;
    CFontScreen* screen = nullptr;
    CLocStrings* strings = nullptr;
    CGameLevel* level = nullptr;
    CPlayerShip* ship = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(folder.WritePackage({{"x", {1}}}));
        game.package = new CPakFile(nullptr);
        ASSERT_TRUE(game.package->Open(&game));
        new CHeap(&game);
        game.drawQueue = new (&game) CDrawQueue(&game);
        game.bufferWidth = 304;
        game.bufferHeight = 336;
        game.inMenu = 0;
        game.tier = game.gameLength = 1;
        game.levelIndex = 0;

        SStringTableDesc desc;
        desc.languages = {{"English", 1252}};
        std::vector<STextTemplateDesc> lines;
        for (u16 id = 0; id <= 25; ++id)
        {
            const std::string text = id == 18 ? "/" : id == 19 ? "B" : "T" + std::to_string(id);
            desc.strings.push_back({text});
            STextTemplateDesc line;
            line.id = id;
            line.stringIndex = id;
            lines.push_back(line);
        }
        std::string error;
        ASSERT_TRUE(StringTableFile(desc, &table, &error)) << error;
        templates = TextTemplateFile(lines);
        strings = new (&game) CLocStrings(&game);
        ASSERT_NE(strings, nullptr);
        strings->UseTables(table.data(), table.size(), table.data(), table.size());
        strings->LoadTemplates(templates.data(), templates.size());

        fontFile = FontFile({EvenFont(4, kRowHeight), EvenFont(6, 9)});
        fontSet = new (&game) CFontSet(&game);
        ASSERT_NE(fontSet, nullptr);
        fontSet->LoadFromMemory(fontFile.data(), fontFile.size(), true);
        screen = new (&game) CFontScreen(&game, fontSet);
        ASSERT_NE(screen, nullptr);
        game.screen = screen;
        level = new (&game) CGameLevel(&game, 0);
        ASSERT_NE(level, nullptr);
        game.level = level;
        ship = new (&game) CPlayerShip(&game, 100, 100, nullptr);
        ASSERT_NE(ship, nullptr);
        level->playerShip = ship;
        // Nothing earned: the tally's points are each test's own.
        ship->score = 0;
        screen->endCode = 256;  // as the end request leaves it
    }
    void TearDown() override
    {
        game.level = nullptr;
        delete level;
        delete ship;
        game.screen = nullptr;
        delete screen;
        delete fontSet;
        delete strings;
        delete game.drawQueue;
        game.drawQueue = nullptr;
    }

    CObjectList& List() { return *level->GetObjectList(); }
    CResultsScreen* Make()
    {
        auto* results = new (&game) CResultsScreen(&game, screen, strings);
        EXPECT_NE(results, nullptr);
        if (results)
            List().AddTail(results);  // as the screen's end request does
        return results;
    }
    // One frame as the tick runs it: the level's objects, then the keys move on.
    void Frame()
    {
        game.drawQueue->ClearLayers(0x1FF);
        List().Update();
        game.keyMap.EndFrame();
    }
    // Frames until the results set a transition code; the count run.
    int RunToCode(int limit)
    {
        for (int n = 1; n <= limit; ++n)
        {
            Frame();
            if (game.transitionCode != kTransitionNone)
                return n;
        }
        return -1;
    }
    void Press(int key)
    {
        game.keyMap.isDown[key] = 1;
        game.keyMap.wasDown[key] = 0;
    }
    static std::string TextOf(const CTextItem* item) { return item ? item->Text() : "<none>"; }
    void Required(i32 percent)
    {
        for (u16& r : level->requiredPercent)
            r = static_cast<u16>(percent);
    }
    // The ship at the end of a lost game with the given score.
    CResultsScreen* GameOverWith(i32 score)
    {
        ship->lives = 0;
        ship->score = score;
        screen->killPercent = 0;
        // A star and a human missed: the tally adds nothing.
        level->starsReleased = 1;
        level->humansPlaced = 1;
        return Make();
    }
    // Straight to the table: the tally's countdown run out.
    void EndTally(CResultsScreen* results)
    {
        screen->endCode = 1;
        Frame();
        ASSERT_TRUE(results->InHiscores());
    }
};

// Outcome by lives, tier, level and kill percentage, and the titles of each:
// both lines in font 1 at x 50 first, then put outside the view at -20 and
// 220 pixels, each moving toward its target x.
TEST_F(ResultsScreen, OutcomeAndItsTitles)
{
    const struct
    {
        bool lives;
        u8 tier;
        i8 levelIndex;
        i32 percent, required;
        u8 outcome;
        const char *first, *second;
        i32 y1, y2, target1, step1, target2, step2;
    } rows[] = {
        {false, 1, 7, 100, 0, CResultsScreen::kOutcomeGameOver, "T6", "T7", 80, 80, 33536, 1024, 43776,
         -1104},
        {true, 0, 2, 50, 50, CResultsScreen::kOutcomeThreeDone, "T13", "T9", 70, 90, 34816, 1280, 43776,
         -1872},
        {true, 1, 7, 60, 50, CResultsScreen::kOutcomeEightDone, "T14", "T9", 70, 90, 34816, 1280, 43776,
         -1872},
        {true, 1, 6, 60, 50, CResultsScreen::kOutcomePassed, "T8", "T9", 80, 80, 28416, 1280, 43776, -1872},
        {true, 0, 1, 60, 50, CResultsScreen::kOutcomePassed, "T8", "T9", 80, 80, 28416, 1280, 43776, -1872},
        {true, 2, 7, 60, 50, CResultsScreen::kOutcomePassed, "T8", "T9", 80, 80, 28416, 1280, 43776, -1872},
        {true, 1, 7, 49, 50, CResultsScreen::kOutcomeFailed, "T10", "T11", 80, 80, 27136, 1280, 43776, -1872},
        {true, 0, 3, 10, 50, CResultsScreen::kOutcomeFailed, "T10", "T11", 80, 80, 27136, 1280, 43776, -1872},
    };
    for (const auto& r : rows)
    {
        const int row = static_cast<int>(&r - rows);
        ship->lives = r.lives ? 2 : 0;
        game.tier = r.tier;
        game.levelIndex = r.levelIndex;
        screen->killPercent = r.percent;
        Required(r.required);
        screen->endCode = 256;
        EXPECT_EQ(CResultsScreen::OutcomeFor(r.lives, r.tier, r.levelIndex, r.percent, r.required), r.outcome)
            << row;
        CResultsScreen* results = Make();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->GetOutcome(), r.outcome) << row;
        EXPECT_EQ(results->GetType(), 39);
        // A lost game shows its results longer.
        EXPECT_EQ(screen->endCode, r.lives ? 256 : 500) << row;
        const CTextItem* first = results->TallyItem(0);
        const CTextItem* second = results->TallyItem(1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(TextOf(first), r.first) << row;
        EXPECT_EQ(TextOf(second), r.second) << row;
        EXPECT_EQ(first->Font(), screen->GetFont(1));
        EXPECT_EQ(first->x, -20 * 256) << row;
        EXPECT_EQ(second->x, 220 * 256) << row;
        EXPECT_EQ(first->y, r.y1 * 256) << row;
        EXPECT_EQ(second->y, r.y2 * 256) << row;
        EXPECT_EQ(first->lifetime, static_cast<u32>(screen->endCode));
        ASSERT_NE(first->Scroll(), nullptr);
        EXPECT_EQ(first->Scroll()->targetX, r.target1) << row;
        EXPECT_EQ(first->Scroll()->stepX, r.step1) << row;
        EXPECT_EQ(second->Scroll()->targetX, r.target2) << row;
        EXPECT_EQ(second->Scroll()->stepX, r.step2) << row;
        EXPECT_EQ(first->moves, 1);
        List().Remove(results);
        delete results;
        for (CGameObject* o = List().Head(); o;)
        {
            CGameObject* next = o->Next();
            List().Remove(o);
            delete o;
            o = next;
        }
    }
}

// The demo's titles in the demo's large font, where their scrolls end: the
// two words of a line pair stand apart. Worked out by hand for the letters'
// ink: capitals are 7 pixels wide ("I" 5) with 1 between, so GAME's ink is
// 31 wide; with a column of outline at either end the text is 33 wide, in a
// 40-wide bitmap with offset (40 - 33) >> 1 = 3; at rest on x 131 the text
// spans 131 + 3 - 20 = 114 on, its ink 115..145. MISSION (53 in 56, offset
// 1) on 106: 106 + 1 - 28 = 79, the ink 80..130. Lines 1 rest at 131, 111
// and 106 (33536, 28416 and 27136 >> 8), lines 2 at 171 (43776 >> 8).
TEST_F(ResultsScreen, DemoTitlesStandApart)
{
    std::string error;
    std::vector<u8> demoTable, demoMenu, demoTemplates;
    for (auto& entry : MakeDemoStrings(&error))
        (entry.first == "locstringtable.dat"        ? demoTable
         : entry.first == "menu_locstringtable.dat" ? demoMenu
                                                    : demoTemplates) = entry.second;
    ASSERT_FALSE(demoTemplates.empty()) << error;
    strings->UseTables(demoMenu.data(), demoMenu.size(), demoTable.data(), demoTable.size());
    strings->LoadTemplates(demoTemplates.data(), demoTemplates.size());
    const std::vector<u8> demoFonts = DemoGameFonts();
    CFontSet demoSet(&game);
    ASSERT_NE(demoSet.LoadFromMemory(demoFonts.data(), demoFonts.size(), true), nullptr);
    screen->fonts = &demoSet;

    const struct
    {
        u8 language;  // 0 English, 1 Polish
        bool lives;
        i32 percent;
        const char *first, *second;  // Polish letters as 1250 bytes
        int left1, right1, left2, right2;
    } rows[] = {
        {0, false, 0, "GAME", "OVER", 115, 145, 155, 185},
        {0, true, 60, "LEVEL", "COMPLETE", 91, 129, 139, 201},  // 41 in 48; 65 in 72
        {0, true, 40, "MISSION", "FAILED", 80, 130, 148, 192},  // FAILED 47 in 48, offset 0
        {1, false, 0, "KONIEC", "GRY", 108, 152, 159, 181},     // 47 in 48; 25 in 32
        {1, true, 60, "ETAP",
         "UKO\xD1"
         "CZONO",
         95, 125, 135, 205},                                    // 33 in 40; 73 in 80
        {1, true, 40, "MISJA", "NIEUDANA", 87, 123, 140, 200},  // 39 in 40; 63 in 64
    };
    Required(50);
    game.tier = 1;
    game.levelIndex = 0;
    for (const auto& r : rows)
    {
        const int row = static_cast<int>(&r - rows);
        strings->SetLanguage(r.language);
        ship->lives = r.lives ? 2 : 0;
        screen->killPercent = r.percent;
        screen->endCode = 256;
        CResultsScreen* results = Make();
        ASSERT_NE(results, nullptr);
        const CTextItem* lines[2] = {results->TallyItem(0), results->TallyItem(1)};
        ASSERT_NE(lines[0], nullptr);
        ASSERT_NE(lines[1], nullptr);
        EXPECT_EQ(lines[0]->Font(), demoSet.GetFont(1));
        EXPECT_EQ(TextOf(lines[0]), r.first) << row;
        EXPECT_EQ(TextOf(lines[1]), r.second) << row;
        for (int f = 0; f < 60; ++f)  // the slower line needs 38 frames
            Frame();
        int left[2], right[2];
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(lines[i]->y, 80 * 256) << row;
            const int text = Sar(lines[i]->x + lines[i]->spriteOffsetX, 8) - lines[i]->Width() / 2;
            const int width = lines[i]->Font()->MeasureString(reinterpret_cast<const u8*>(lines[i]->Text()));
            // The columns of the bitmap holding the letters' ink (1 or 2 of a
            // ramp; 3 is the outline).
            left[i] = lines[i]->Width();
            right[i] = -1;
            for (int y = 0; y < lines[i]->Height(); ++y)
                for (int x = 0; x < lines[i]->Width(); ++x)
                    if (const int ink = lines[i]->Bitmap()[y * lines[i]->Width() + x] & 15;
                        ink == 1 || ink == 2)
                    {
                        left[i] = std::min(left[i], x);
                        right[i] = std::max(right[i], x);
                    }
            left[i] += text;
            right[i] += text;
            EXPECT_EQ(left[i] - 1, text) << row << ": a column of outline before the ink";
            EXPECT_EQ(right[i] + 1, text + width - 1) << row << ": a column of outline after it";
        }
        EXPECT_EQ(left[0], r.left1) << row;
        EXPECT_EQ(right[0], r.right1) << row;
        EXPECT_EQ(left[1], r.left2) << row;
        EXPECT_EQ(right[1], r.right2) << row;
        // At least a space (5 pixels) between the words' letters.
        EXPECT_GE(left[1] - right[0] - 1, 5) << row;
        List().Remove(results);
        delete results;
        for (CGameObject* o = List().Head(); o;)
        {
            CGameObject* next = o->Next();
            List().Remove(o);
            delete o;
            o = next;
        }
    }
    strings->SetLanguage(0);
    screen->fonts = fontSet;
}

// Every line of the tally, worked out by hand, and the points it adds.
// Stars 3 of 3 at 50 points; 40 shots fired, 4 lost: 36 * 100 / 40 = 90 %;
// humans 2 of 2; chain 600; kills 98 %, counted as 100. Score 1000 +
// 2000 + 90 * 200 + 3000 + 4000 + 100 * 100 + 6000 = 44000.
TEST_F(ResultsScreen, TallyWithEveryBonus)
{
    ship->score = 1000;
    ship->stars = 3;
    level->starsReleased = 3;
    level->starPoints = 50;
    ship->shotsFired = 40;
    ship->shotsLost = 4;
    ship->humans = 2;
    level->humansPlaced = 2;
    ship->chainPoints = 600;
    screen->killPercent = 98;
    CResultsScreen* results = Make();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(ship->score, 44000);
    EXPECT_EQ(results->Accuracy(), 90);
    EXPECT_EQ(screen->killPercent, 100);
    const struct
    {
        const char* text;
        i32 x, line;
        u8 colour;
    } lines[] = {
        {"T17", 120, 0, 16},   {"3/3", 176, 0, 0},    {"3*50", 176, 1, 0},     {"=150", 216, 1, 0},
        {"B", 176, 2, 0},      {"2000", 216, 2, 0},   {"T20", 120, 3, 16},     {"90%", 176, 3, 0},
        {"90*200", 176, 4, 0}, {"=18000", 216, 4, 0}, {"B", 120, 5, 16},       {"3000", 216, 5, 0},
        {"T21", 120, 6, 16},   {"2/2", 176, 6, 0},    {"2*500", 176, 7, 0},    {"=1000", 216, 7, 0},
        {"B4000", 120, 8, 32}, {"4000", 216, 8, 0},   {"T22", 120, 9, 16},     {"600", 176, 9, 0},
        {"T23", 120, 10, 16},  {"98%", 176, 10, 0},   {"100*100", 176, 11, 0}, {"=10000", 216, 11, 0},
        {"B", 120, 12, 16},    {"6000", 216, 12, 0},  {"T24", 120, 13, 16},    {"44000", 216, 13, 0},
    };
    ASSERT_EQ(results->TallyItemCount(), 30);
    for (int i = 0; i < 28; ++i)
    {
        const CTextItem* item = results->TallyItem(i + 2);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(TextOf(item), lines[i].text) << i;
        EXPECT_EQ(item->x, lines[i].x * 256) << i;
        const i32 y = kFirstRow + lines[i].line * kRowHeight;
        EXPECT_EQ(item->y, y * 256) << i;
        EXPECT_EQ(item->colourOffset, lines[i].colour) << i;
        EXPECT_EQ(item->Font(), screen->GetFont(0)) << i;
        EXPECT_EQ(item->lifetime, 256u) << i;
        ASSERT_NE(item->Scroll(), nullptr);
        EXPECT_EQ(item->Scroll()->targetY, y * 256) << i;
        EXPECT_EQ(item->Scroll()->stepY, -256) << i;
        // Right-aligned: the text's right edge stands on x.
        const int w = item->Width();
        EXPECT_EQ(item->spriteOffsetX,
                  (w - w / 2 - static_cast<int>(std::string(lines[i].text).size() * 5 - 1)) * 256)
            << i;
    }
}

// Without bonuses: 1 of 3 stars, 3 shots with 1 lost (2 * 100 / 3 = 66 %;
// a fourth still in flight is left out), no human of 1, 50 % kills. Score
// 66 * 200 + 50 * 100 = 18200. A level that released no stars and placed no
// humans gives both bonuses. A game lost with its only shot still in flight
// has no accuracy and no accuracy bonus.
TEST_F(ResultsScreen, TallyWithoutBonusesAndWithNothingToCollect)
{
    const struct
    {
        i32 stars, released, fired, lost, flying, humans, placed, percent;
        int items;
        i32 score;
    } rows[] = {
        {1, 3, 4, 1, 1, 0, 1, 50, 22, 18200},
        {0, 0, 0, 0, 0, 0, 0, 0, 26, 2000 + 4000},
        {0, 0, 5000, 0, 0, 0, 0, 0, 28, 2000 + 20000 + 3000 + 4000},  // past the reciprocal table: 100 %
        {0, 0, 1, 0, 1, 0, 0, 0, 26, 2000 + 4000},
    };
    for (const auto& r : rows)
    {
        const int row = static_cast<int>(&r - rows);
        ship->score = 0;
        ship->stars = r.stars;
        level->starsReleased = static_cast<u32>(r.released);
        ship->shotsFired = r.fired;
        ship->shotsLost = r.lost;
        ship->shotsFlying = r.flying;
        ship->humans = r.humans;
        level->humansPlaced = static_cast<u32>(r.placed);
        screen->killPercent = r.percent;
        CResultsScreen* results = Make();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->TallyItemCount(), r.items) << row;
        EXPECT_EQ(ship->score, r.score) << row;
        if (row == 0)
        {
            EXPECT_EQ(TextOf(results->TallyItem(3)), "1/3");
            EXPECT_EQ(TextOf(results->TallyItem(7)), "66%");
            EXPECT_EQ(TextOf(results->TallyItem(8)), "66*200");
            EXPECT_EQ(TextOf(results->TallyItem(9)), "=13200");
            EXPECT_EQ(TextOf(results->TallyItem(11)), "0/1");
            EXPECT_EQ(TextOf(results->TallyItem(21)), "18200");
        }
        List().Remove(results);
        delete results;
    }
}

// Every score star made in the level counts itself in the level's total,
// which the stars row shows: 1 of 2.
TEST_F(ResultsScreen, StarsCountThemselves)
{
    auto* a = new (&game) CStar(4, &game, 0, 0, 0, 0, true);
    auto* b = new (&game) CStar(4, &game, 0, 0, 0, 0, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    delete a;
    delete b;
    EXPECT_EQ(level->starsReleased, 2u);
    ship->stars = 1;
    CResultsScreen* results = Make();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(TextOf(results->TallyItem(3)), "1/2");
}

// The stars row's sum of a level paying the largest star points: 40000
// stars at 65535 points is 2,621,400,000, past 32 bits, and is shown held to
// the largest score; 32768 stars at 65535 points (2,147,450,880) still fits.
// The stars' sum is only shown: the score gains only the stars' bonus 2000
// and the humans' 4000 (none placed).
TEST_F(ResultsScreen, StarSumsPastThirtyTwoBitsAreHeldToTheLargestScore)
{
    const struct
    {
        i32 stars;
        const char* product;
        const char* sum;
    } rows[] = {{40000, "40000*65535", "=2147483647"}, {32768, "32768*65535", "=2147450880"}};
    for (const auto& r : rows)
    {
        ship->score = 7;
        ship->stars = r.stars;
        level->starsReleased = static_cast<u32>(r.stars);
        level->starPoints = 65535;
        ship->shotsFired = ship->shotsLost = ship->humans = 0;
        level->humansPlaced = 0;
        screen->killPercent = 0;
        CResultsScreen* results = Make();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(TextOf(results->TallyItem(4)), r.product);
        EXPECT_EQ(TextOf(results->TallyItem(5)), r.sum);
        EXPECT_EQ(ship->score, 7 + 2000 + 4000);
        List().Remove(results);
        delete results;
    }
}

// Shots fired divided directly: 0 without shots, never below 0, and whole
// at 4096 shots and more (the reciprocal table ends at 4095).
TEST(ResultsAccuracy, ByShotsFiredAndLost)
{
    const struct
    {
        i32 fired, lost, percent;
    } rows[] = {
        {0, 0, 0},      {1, 0, 100},     {1, 1, 0},         {3, 0, 100}, {3, 1, 66}, {40, 4, 90},
        {4096, 0, 100}, {4096, 410, 89}, {10000, 1000, 90}, {10, 12, 0}, {-5, 0, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CResultsScreen::Accuracy(r.fired, r.lost), r.percent) << r.fired << " " << r.lost;
}

// A new press of confirm, fire or special cuts the tally to 18 frames and
// every item's life with it; a held key, another key, or a countdown already
// at 16 does nothing.
TEST_F(ResultsScreen, KeyCutsTheCountdownShort)
{
    const struct
    {
        int key;
        bool held;
        i32 countdown, after;
    } rows[] = {
        {kKeyConfirm, false, 200, 18}, {kKeyFire, false, 200, 18},  {kKeySpecial, false, 200, 18},
        {kKeyFire, true, 200, 200},    {kKeyLeft, false, 200, 200}, {kKeyConfirm, false, 16, 16},
        {kKeyConfirm, false, 17, 18},
    };
    for (const auto& r : rows)
    {
        const int row = static_cast<int>(&r - rows);
        screen->endCode = 256;
        CResultsScreen* results = Make();
        ASSERT_NE(results, nullptr);
        screen->endCode = r.countdown;
        std::fill(std::begin(game.keyMap.isDown), std::end(game.keyMap.isDown), u8{0});
        std::fill(std::begin(game.keyMap.wasDown), std::end(game.keyMap.wasDown), u8{0});
        game.keyMap.isDown[r.key] = 1;
        game.keyMap.wasDown[r.key] = r.held ? 1 : 0;
        results->Update();
        EXPECT_EQ(screen->endCode, r.after) << row;
        const u32 life = r.after == 18 ? 18u : 256u;
        for (int i = 0; i < results->TallyItemCount(); ++i)
            EXPECT_EQ(results->TallyItem(i)->lifetime, life) << row << " item " << i;
        List().Remove(results);
        delete results;
        for (CGameObject* o = List().Head(); o;)
        {
            CGameObject* next = o->Next();
            List().Remove(o);
            delete o;
            o = next;
        }
    }
}

// An item that ended (its life ran out) and whose address the arena gave to
// a new text item (a score pop-up, say): the results no longer touch it.
// Cutting the tally short leaves the newcomer's life alone; typing does not
// write the name into it, and closing the table does not shorten its life.
TEST_F(ResultsScreen, AnItemMadeWhereAnEndedItemWasIsLeftAlone)
{
    const auto replace = [&](CTextItem* ended)
    {
        EXPECT_NE(ended, nullptr);
        List().DeferDelete(ended);
        List().DeleteDeferred();
        auto* stranger = new (&game) CTextItem(&game, fontSet->GetFont(0), 1);
        EXPECT_EQ(static_cast<void*>(stranger), static_cast<void*>(ended))
            << "the arena gave the address again";
        stranger->lifetime = 400;
        stranger->SetText(0, 10, 10, "%s", "POP");
        List().AddTail(stranger);
        return stranger;
    };

    CResultsScreen* results = Make();
    ASSERT_NE(results, nullptr);
    ASSERT_GT(results->TallyItemCount(), 3);
    CTextItem* tallyStranger = replace(results->TallyItem(3));
    Press(kKeyConfirm);
    results->Update();
    EXPECT_EQ(screen->endCode, 18);
    EXPECT_EQ(tallyStranger->lifetime, 400u);
    EXPECT_EQ(results->TallyItem(2)->lifetime, 18u);
    List().Remove(results);
    delete results;

    results = GameOverWith(55000);
    EndTally(results);
    ASSERT_EQ(results->EntryRow(), 5);
    CTextItem* entryStranger = replace(results->EntryItem());
    results->OnDown('a', 0, 0, 0);
    EXPECT_STREQ(results->Name(), "a");
    EXPECT_EQ(TextOf(entryStranger), "POP");
    results->OnDown(kKeyConfirm, 0, 0, 0);
    EXPECT_EQ(TextOf(entryStranger), "POP");
    EXPECT_EQ(entryStranger->lifetime, 400u);
    EXPECT_EQ(results->ScoreItem(5)->lifetime, 30u);
}

// A passed level: 256 frames, the enemies cleared two frames before the end
// (the ship stays), then code 1; the tick goes on to the next level.
TEST_F(ResultsScreen, PassedLevelCountsDownAndGoesOn)
{
    game.tier = 1;
    game.levelIndex = 3;
    Required(50);
    screen->killPercent = 60;
    CActorDouble* enemy = CActorDouble::Spawn(&List(), "enemy", nullptr, kObjectEnemyShip);
    ASSERT_NE(enemy, nullptr);
    CResultsScreen* results = Make();
    ASSERT_NE(results, nullptr);
    for (int n = 0; n < 253; ++n)
        Frame();
    EXPECT_EQ(screen->endCode, 3);
    EXPECT_TRUE(List().Contains(enemy));
    Frame();
    EXPECT_EQ(screen->endCode, 2);
    EXPECT_FALSE(List().Contains(enemy));
    EXPECT_EQ(game.transitionCode, kTransitionNone);
    Frame();
    Frame();
    EXPECT_EQ(screen->endCode, 0);
    EXPECT_FALSE(results->InHiscores());
    EXPECT_EQ(game.transitionCode, kTransitionLevelDone);
    const STransitionPlan plan =
        PlanTransition(game.transitionCode, game.levelIndex, game.tier, game.gameLength);
    EXPECT_EQ(plan.levelIndex, 4);
    EXPECT_TRUE(plan.build);
}

// The way back by outcome: the code the results leave and where the tick
// goes with it. Game over and a finished game pass through the table (here
// closed at once by confirm, 16 frames).
TEST_F(ResultsScreen, WayBackByOutcome)
{
    const struct
    {
        i8 lives;
        u8 tier;
        i8 levelIndex;
        i32 percent;
        u8 outcome;
        bool table;
        int frames;  // until the code
        u8 code;
        i8 nextLevel;
        int reason;
    } rows[] = {
        {0, 1, 3, 60, CResultsScreen::kOutcomeGameOver, true, 500 + 16, kTransitionGameOver, kMenuLevel,
         kEndGameOver},
        {2, 0, 2, 60, CResultsScreen::kOutcomeThreeDone, true, 256 + 16, kTransitionLevelDone, kMenuLevel,
         kEndThreeLevels},
        {2, 1, 7, 60, CResultsScreen::kOutcomeEightDone, true, 256 + 16, kTransitionLevelDone, kMenuLevel,
         kEndEightLevels},
        {2, 1, 5, 60, CResultsScreen::kOutcomePassed, false, 256, kTransitionLevelDone, 6, kEndNone},
        {2, 1, 5, 40, CResultsScreen::kOutcomeFailed, false, 256, kTransitionLevelFailed, 5, kEndNone},
        // The last level failed: played again, no table.
        {2, 1, 7, 40, CResultsScreen::kOutcomeFailed, false, 256, kTransitionLevelFailed, 7, kEndNone},
    };
    Required(50);
    for (const auto& r : rows)
    {
        const int row = static_cast<int>(&r - rows);
        game.transitionCode = kTransitionNone;
        game.tier = game.gameLength = r.tier;
        game.levelIndex = r.levelIndex;
        ship->lives = r.lives;
        ship->score = 0;
        screen->killPercent = r.percent;
        screen->resultCode = CGameScreen::kResultNone;
        screen->endCode = 256;
        CResultsScreen* results = Make();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->GetOutcome(), r.outcome) << row;
        int frames = 0;
        if (r.table)
        {
            const i32 tally = screen->endCode;
            for (i32 n = 0; n < tally; ++n)
                Frame();
            frames = tally;
            EXPECT_TRUE(results->InHiscores()) << row;
            EXPECT_EQ(game.transitionCode, kTransitionNone) << row;
            EXPECT_EQ(game.keyMap.mode, CKeyInput::kModeTextEntry) << row;
            results->OnDown(kKeyConfirm, 0, 0, 0);
        }
        const int more = RunToCode(20000);
        EXPECT_EQ(frames + more, r.frames) << row;
        EXPECT_EQ(game.transitionCode, r.code) << row;
        EXPECT_EQ(game.keyMap.mode, CKeyInput::kModeGameKeys) << row;
        const STransitionPlan plan =
            PlanTransition(game.transitionCode, game.levelIndex, game.tier, game.gameLength);
        EXPECT_EQ(plan.levelIndex, r.nextLevel) << row;
        if (r.nextLevel == kMenuLevel)
        {
            EXPECT_EQ(plan.reason, r.reason) << row;
        }
        List().Remove(results);
        delete results;
    }
}

// The screen transitions: closing lines below the texts (depth 6) as the
// results and the table come up, a fade out over the last 8 frames in the
// table (and on the first level with lives left) and over
// 16 frames after a confirm.
TEST_F(ResultsScreen, ScreenTransitions)
{
    std::vector<u16> pixels(304 * 336);
    game.frameBuffer = pixels.data();
    game.transition = new (&game) CTransition(&game);
    ASSERT_NE(game.transition, nullptr);
    auto expect = [&](const char* what, bool lines, int mode, int duration, int phase)
    {
        const CScreenEffect* effect = game.transition->Effect();
        ASSERT_NE(effect, nullptr) << what;
        EXPECT_EQ(dynamic_cast<const CLineEffect*>(effect) != nullptr, lines) << what;
        EXPECT_EQ(dynamic_cast<const CFadeEffect*>(effect) != nullptr, !lines) << what;
        EXPECT_EQ(effect->Mode(), mode) << what;
        EXPECT_EQ(effect->Duration(), duration) << what;
        EXPECT_EQ(effect->Phase(), phase) << what;
    };
    CResultsScreen* results = GameOverWith(55000);
    expect("results", true, 1, 32, 6);
    screen->endCode = 9;
    Frame();
    // Lost on the first level: no fade, the table comes next.
    expect("the last 8 frames of a lost game", true, 1, 32, 6);
    for (int n = 0; n < 8; ++n)
        Frame();
    ASSERT_TRUE(results->InHiscores());
    expect("table", true, 1, 32, 6);
    results->OnDown(kKeyConfirm, 0, 0, 0);
    expect("confirm", false, 2, 16, 7);
    Frame();
    Frame();
    game.transition->Stop();
    for (int n = 0; n < 6; ++n)
        Frame();
    expect("the table's last 8 frames", false, 2, 8, 7);

    List().Remove(results);
    delete results;
    // The first level passed with lives left fades out too; the fourth not.
    for (i8 index : {i8{0}, i8{3}})
    {
        game.levelIndex = index;
        ship->lives = 2;
        screen->killPercent = 100;
        screen->endCode = 256;
        CResultsScreen* passed = Make();
        ASSERT_NE(passed, nullptr);
        screen->endCode = 9;
        Frame();
        if (index == 0)
            expect("the last 8 frames of the first level", false, 2, 8, 7);
        else
            expect("the last 8 frames of the fourth level", true, 1, 32, 6);
        List().Remove(passed);
        delete passed;
    }
    delete game.transition;
    game.transition = nullptr;
    game.frameBuffer = nullptr;
}

// Game over with 55000 on the default table (100000 down to 10000): the new
// row is 5, between 60000 and 50000. The table: heading and ten rows flying
// in from below; the entry row shows "- - - -".
TEST_F(ResultsScreen, HiscoreTableWithAnEntryRow)
{
    CResultsScreen* results = GameOverWith(55000);
    EndTally(results);
    EXPECT_EQ(results->EntryRow(), 5);
    EXPECT_EQ(screen->endCode, 50000);
    EXPECT_EQ(game.keyMap.mode, CKeyInput::kModeTextEntry);
    ASSERT_NE(results->Heading(), nullptr);
    EXPECT_EQ(TextOf(results->Heading()), "T25");
    // The table is made in the list's draw pass and drawn (moved) in it once.
    EXPECT_EQ(results->Heading()->x, -20 * 256 + 1280);
    EXPECT_EQ(results->Heading()->y, 56 * 256);
    EXPECT_EQ(results->Heading()->lifetime, 49999u);
    const u32 scores[10] = {100000, 90000, 80000, 70000, 60000, 55000, 50000, 40000, 30000, 20000};
    for (int i = 0; i < 10; ++i)
    {
        const CTextItem* name = results->NameItem(i);
        const CTextItem* score = results->ScoreItem(i);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(TextOf(score), std::to_string(scores[i])) << i;
        EXPECT_EQ(score->x, 176 * 256) << i;
        EXPECT_EQ(name->x, 120 * 256) << i;
        EXPECT_EQ(name->y, (220 + i * (80 + kRowHeight)) * 256 - 2048) << i;
        EXPECT_EQ(score->y, name->y) << i;
        EXPECT_EQ(name->Scroll()->targetY, (80 + i * kRowHeight) * 256) << i;
        EXPECT_EQ(name->Scroll()->stepY, -2048) << i;
        EXPECT_EQ(name->colourOffset, i == 5 ? 0 : 16) << i;
    }
    EXPECT_EQ(TextOf(results->NameItem(0)), "ZARNIX");
    EXPECT_EQ(TextOf(results->NameItem(5)), "- - - -");
    EXPECT_EQ(results->EntryItem(), results->NameItem(5));
}

// Typing: letters, '.' to '9', space (key 12 or ' '); at most 9 characters;
// delete takes the last back and does nothing on an empty name; other keys
// are not typed. Confirm saves the name in the new row.
TEST_F(ResultsScreen, NameEntryAndConfirm)
{
    CResultsScreen* results = GameOverWith(55000);
    EndTally(results);
    results->OnDown(kKeyDelete, 0, 0, 0);  // nothing to delete
    EXPECT_STREQ(results->Name(), "");
    for (int key :
         std::vector<int>{'a', 'Z', '.', '9', kKeySpace, ' ', '/', '-', kKeyLeft, 'q', 'R', 'S', 'T', 'U'})
        results->OnDown(key, 0, 0, 0);
    EXPECT_STREQ(results->Name(), "aZ.9  /qR");
    EXPECT_EQ(TextOf(results->EntryItem()), "aZ.9  /qR");
    results->OnDown(kKeyDelete, 0, 0, 0);
    results->OnDown(kKeyDelete, 0, 0, 0);
    results->OnDown('x', 0, 0, 0);
    EXPECT_STREQ(results->Name(), "aZ.9  /x");
    results->OnDown(kKeyConfirm, 0, 0, 0);
    EXPECT_EQ(results->EntryItem(), nullptr);
    EXPECT_FALSE(results->SaveFailed());
    EXPECT_EQ(TextOf(results->NameItem(5)), "aZ.9  /x");
    EXPECT_EQ(screen->endCode, 16);
    EXPECT_EQ(game.keyMap.mode, CKeyInput::kModeGameKeys);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(results->NameItem(i)->lifetime, 30u) << i;
        EXPECT_EQ(results->ScoreItem(i)->lifetime, 30u) << i;
    }
    // Keys after the confirm change nothing, nor hold the table up.
    results->OnDown('k', 0, 0, 0);
    results->OnDown(kKeyConfirm, 0, 0, 0);
    EXPECT_STREQ(results->Name(), "aZ.9  /x");
    EXPECT_EQ(screen->endCode, 16);

    SHiscoreTable saved;
    ASSERT_TRUE(LoadHiscores(&game, &saved, 1));
    EXPECT_STREQ(saved.rows[5].name, "aZ.9  /x");
    EXPECT_EQ(saved.rows[5].score, 55000u);
    EXPECT_STREQ(saved.rows[6].name, "ALTAIR");
    EXPECT_EQ(saved.rows[9].score, 20000u);
}

// Confirm with nothing typed saves the row as typed, with an empty name; the
// entry row shows it empty too.
TEST_F(ResultsScreen, ConfirmedEmptyNameIsSavedEmpty)
{
    CResultsScreen* results = GameOverWith(55000);
    EndTally(results);
    results->OnDown('A', 0, 0, 0);
    results->OnDown(kKeyDelete, 0, 0, 0);
    results->OnDown(kKeyConfirm, 0, 0, 0);
    EXPECT_EQ(results->EntryItem(), nullptr);
    EXPECT_EQ(TextOf(results->NameItem(5)), "");
    SHiscoreTable saved;
    ASSERT_TRUE(LoadHiscores(&game, &saved, 1));
    EXPECT_STREQ(saved.rows[5].name, "");
    EXPECT_EQ(saved.rows[5].score, 55000u);
    EXPECT_STREQ(saved.rows[4].name, "RIGEL");
}

// Escape confirms the name through the whole key road (host key, key state,
// level, results) and asks for no exit pop-up.
TEST_F(ResultsScreen, EscapeConfirmsWithoutThePopup)
{
    game.keyMap.Bind(&game);
    game.keyState = new CKeyState(&game);
    CResultsScreen* results = GameOverWith(55000);
    EndTally(results);
    ASSERT_EQ(game.keyMap.mode, CKeyInput::kModeTextEntry);
    for (u32 host : {u32{'J'}, u32{27}})
    {
        game.keyMap.OnHostKey(host, true);
        game.keyState->Update();
        game.keyState->Update();
        game.keyMap.OnHostKey(host, false);
        game.keyState->Update();
        game.keyState->Update();
    }
    EXPECT_EQ(game.popupRequest, 0);
    EXPECT_EQ(results->EntryItem(), nullptr);
    SHiscoreTable saved;
    ASSERT_TRUE(LoadHiscores(&game, &saved, 1));
    EXPECT_STREQ(saved.rows[5].name, "J");
    EXPECT_EQ(game.keyMap.mode, CKeyInput::kModeGameKeys);
}

// Nobody confirms: after 50000 frames the score is saved all the same, with
// the name typed so far or, with none, the placeholder; 16 frames later the
// game is over.
TEST_F(ResultsScreen, NameEntryTimesOutAndSaves)
{
    for (const char* typed : {"AB", ""})
    {
        const int pass = *typed ? 0 : 1;
        CResultsScreen* results = GameOverWith(55000 - pass);
        EndTally(results);
        for (const char* c = typed; *c; ++c)
            results->OnDown(*c, 0, 0, 0);
        screen->endCode = 2;  // the last frames of the 50000
        game.transitionCode = kTransitionNone;
        Frame();
        EXPECT_EQ(game.transitionCode, kTransitionNone);
        Frame();
        EXPECT_EQ(results->EntryItem(), nullptr) << pass;
        EXPECT_EQ(screen->endCode, 16) << pass;
        SHiscoreTable saved;
        ASSERT_TRUE(LoadHiscores(&game, &saved, 1));
        // The second score lands below the first one's row.
        EXPECT_EQ(results->EntryRow(), 5 + pass);
        EXPECT_STREQ(saved.rows[5 + pass].name, *typed ? "AB" : kHiscorePlaceholder) << pass;
        EXPECT_EQ(saved.rows[5 + pass].score, static_cast<u32>(55000 - pass)) << pass;
        EXPECT_EQ(RunToCode(100), 16) << pass;
        EXPECT_EQ(game.transitionCode, kTransitionGameOver);
        EXPECT_EQ(game.keyMap.mode, CKeyInput::kModeGameKeys);
        List().Remove(results);
        delete results;
        screen->resultCode = CGameScreen::kResultNone;
    }
}

// The new row is the one the insert gave, even when a stored name reads like
// the placeholder: the stored row keeps its name.
TEST_F(ResultsScreen, EntryRowIsTheInsertedRow)
{
    SHiscoreTable stored;
    DefaultHiscores(&stored);
    SetHiscoreName(&stored.rows[0], kHiscorePlaceholder);
    ASSERT_TRUE(SaveHiscores(&game, stored, 1));
    CResultsScreen* results = GameOverWith(55000);
    EndTally(results);
    EXPECT_EQ(results->EntryRow(), 5);
    EXPECT_EQ(TextOf(results->NameItem(0)), kHiscorePlaceholder);
    results->OnDown('Q', 0, 0, 0);
    results->OnDown(kKeyConfirm, 0, 0, 0);
    SHiscoreTable saved;
    ASSERT_TRUE(LoadHiscores(&game, &saved, 1));
    EXPECT_STREQ(saved.rows[0].name, kHiscorePlaceholder);
    EXPECT_STREQ(saved.rows[5].name, "Q");
}

// A stored score past the signed range shows as the number it is.
TEST_F(ResultsScreen, LargeStoredScoreShownUnsigned)
{
    SHiscoreTable stored;
    DefaultHiscores(&stored);
    stored.rows[0].score = 3000000000u;
    ASSERT_TRUE(SaveHiscores(&game, stored, 1));
    CResultsScreen* results = GameOverWith(55000);
    EndTally(results);
    EXPECT_EQ(TextOf(results->ScoreItem(0)), "3000000000");
    EXPECT_EQ(TextOf(results->ScoreItem(5)), "55000");
}

// A score below the tenth: no entry row, the table stays 316 frames, then
// the game is over with the game keys back.
TEST_F(ResultsScreen, ScoreThatDoesNotPlace)
{
    CResultsScreen* results = GameOverWith(5000);
    EndTally(results);
    EXPECT_EQ(results->EntryRow(), kHiscoreNoRow);
    EXPECT_EQ(results->EntryItem(), nullptr);
    EXPECT_EQ(screen->endCode, 316);
    results->OnDown('A', 0, 0, 0);
    EXPECT_STREQ(results->Name(), "");
    EXPECT_EQ(RunToCode(400), 316);
    EXPECT_EQ(game.transitionCode, kTransitionGameOver);
    EXPECT_EQ(game.keyMap.mode, CKeyInput::kModeGameKeys);
    EXPECT_TRUE(folder.ReadRaw("hiscores1.dat").empty());  // nothing to save
}

// A save that fails is said on the table, which stays 100 frames to be read.
TEST_F(ResultsScreen, FailedSaveIsShown)
{
    CResultsScreen* results = GameOverWith(55000);
    EndTally(results);
    delete game.package;
    game.package = nullptr;  // nowhere to write
    results->OnDown('Z', 0, 0, 0);
    results->OnDown(kKeyConfirm, 0, 0, 0);
    EXPECT_TRUE(results->SaveFailed());
    ASSERT_NE(results->NotSavedItem(), nullptr);
    EXPECT_EQ(TextOf(results->NotSavedItem()), "NOT SAVED");
    EXPECT_EQ(results->NotSavedItem()->lifetime, 100u);
    EXPECT_EQ(screen->endCode, 100);
    EXPECT_EQ(results->NameItem(0)->lifetime, 100u);
    EXPECT_EQ(RunToCode(200), 100);
    EXPECT_EQ(game.transitionCode, kTransitionGameOver);
}

// The game-play screen's end request makes the results through the game's
// factory and appends them once; a request after the code is set is refused.
// Without a front end (the engine's factory) the code is set at once.
TEST_F(ResultsScreen, EndRequestMakesTheResultsOnce)
{
    Required(0);
    screen->endCode = 0;
    EXPECT_TRUE(screen->RequestEnd(256));
    EXPECT_FALSE(screen->RequestEnd(256));
    int results = 0;
    for (CGameObject* o = List().Head(); o; o = o->Next())
        results += o->GetType() == kObjectResultsScreen ? 1 : 0;
    EXPECT_EQ(results, 1);
    EXPECT_EQ(RunToCode(300), 256);
    EXPECT_EQ(game.transitionCode, kTransitionLevelDone);
    EXPECT_FALSE(screen->RequestEnd(256));  // the ship still above the top

    CApplication engine;
    EXPECT_EQ(engine.CreateResultsScreen(nullptr), nullptr);
    CGameScreen bare(&engine);
    EXPECT_TRUE(bare.RequestEnd(256));
    EXPECT_EQ(bare.resultCode, CGameScreen::kResultLevelDone);
    EXPECT_FALSE(bare.RequestEnd(256));
}
}  // namespace
