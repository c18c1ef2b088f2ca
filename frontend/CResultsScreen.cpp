#include "frontend/CResultsScreen.h"

#include <cstdarg>

#include "audio/CSoundManager.h"
#include "engine/CKeyState.h"
#include "engine/CLocStrings.h"
#include "engine/FixedOps.h"
#include "frontend/CGameApp.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/GameWorld.h"
#include "graphics/CFont.h"
#include "graphics/CTransition.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CTextItem.h"

namespace
{
constexpr u32 kRowFont = 0;
constexpr u32 kTitleFont = 1;
constexpr u32 kRightEdge = 2;  // tally and table texts end at their x
// Colour offsets of the font's palette rows.
constexpr u8 kTitleColour = 16;
constexpr u8 kValueColour = 0;
constexpr u8 kHumansBonusColour = 32;
constexpr i32 kTitleColumn = 120, kValueColumn = 176, kResultColumn = 216;
constexpr i32 kFirstLine = 100;  // below the font height

// Text templates.
constexpr u32 kOfTemplate = 18;
constexpr u32 kBonusTemplate = 19;
constexpr u32 kStarsTemplate = 17, kAccuracyTemplate = 20, kHumansTemplate = 21;
constexpr u32 kChainTemplate = 22, kKillsTemplate = 23, kTotalTemplate = 24;
constexpr u32 kHeadingTemplate = 25;

// The two title lines of each outcome: template, y, scroll target x, step.
struct STitleLine
{
    u32 text;
    i32 y, target, step;
};
struct STitles
{
    STitleLine first, second;
    int cue;  // music position
};
constexpr STitles kTitles[] = {
    {{6, 80, 33536, 1024}, {7, 80, 43776, -1104}, 21},   {{13, 70, 34816, 1280}, {9, 90, 43776, -1872}, 21},
    {{14, 70, 34816, 1280}, {9, 90, 43776, -1872}, 21},  {{8, 80, 28416, 1280}, {9, 80, 43776, -1872}, 23},
    {{10, 80, 27136, 1280}, {11, 80, 43776, -1872}, 21},
};
constexpr i32 kTitleStartX = 50;
constexpr i32 kFirstTitleX = -20 * 256, kSecondTitleX = 220 * 256;
constexpr i32 kTallyStepY = -256;

constexpr int kSkipKeys[] = {kKeyConfirm, kKeyFire, kKeySpecial};
constexpr i32 kTransitionFrame = 8, kClearFrame = 2;
// Closing lines darken the level below the texts (depth 6) and stay; a fade
// to black takes the screen away.
constexpr int kLinesTransition = 7, kFadeTransition = 1;
constexpr int kHiscoreTune = 64;

// The table: heading, rows flying in from below to their lines.
constexpr i32 kHeadingX = 16, kHeadingY = 56;
constexpr i32 kHeadingTarget = 152 * 256, kHeadingStep = 1280;
constexpr i32 kRowStartY = 220, kRowStartGap = 80, kRowTargetY = 80, kRowStep = -2048;
constexpr char kEmptyEntry[] = "- - - -";
constexpr char kNotSavedText[] = "NOT SAVED";
constexpr i32 kNotSavedX = 144;

// The last level of a game: the third in a three-level game, the eighth in
// an eight-level one; endless play has none.
constexpr int kThreeLevelsLast = 2, kEightLevelsLast = 7;

// A row's count times its points, in 64 bits and held to the score's range:
// a level's star points (up to 65535) times 32769 stars taken passes 32 bits.
i32 RowSum(i32 count, i32 points)
{
    return Hold32(static_cast<i64>(count) * points);
}

bool Typable(int key)
{
    return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '.' && key <= '9') ||
           key == kKeyDelete || key == kKeySpace || key == ' ';
}
}  // namespace

CResultsScreen::CResultsScreen(CGameApp* app, CGameScreen* screen, const CLocStrings* strings)
    : CGameObject(app), m_app(app), m_screen(screen), m_strings(strings  ? strings
                                                                : screen ? screen->GetStrings()
                                                                         : nullptr),
      m_rowFont(screen ? screen->GetFont(kRowFont) : nullptr)
{
    Judge();
    StartTransition(1, kLinesTransition, 32, 3, 6);
    MakeTitles();
    MakeTally();
}

CResultsScreen::~CResultsScreen()
{
    // The level may already be going (it empties its children first).
    if (m_listenLevel && m_engine && m_engine->level == m_listenLevel)
        m_listenLevel->RemoveChild(this);
}

i32& CResultsScreen::Countdown()
{
    return m_screen->endCode;
}

CPlayerShip* CResultsScreen::Ship() const
{
    return PlayerShipOf(m_engine);
}

const char* CResultsScreen::Template(u32 id) const
{
    const char* text = m_strings ? m_strings->GetStringById(id) : nullptr;
    return text ? text : "";
}

// An item ends itself when its life runs out, and the list deletes it: only
// one still on the list, and still the one that was made, may be touched.
bool CResultsScreen::Alive(const CTextItem* item, u32 serial) const
{
    const CObjectList* list = m_engine ? m_engine->GetObjectList() : nullptr;
    return item && list && list->Holds(item, serial);
}

CTextItem* CResultsScreen::MakeItem(CFont* font, u32 life)
{
    auto* item = new (m_engine) CTextItem(m_engine, font, 1);
    if (!item)
        return nullptr;
    item->lifetime = life;
    CObjectList* list = m_engine->GetObjectList();
    if (!list)
    {
        delete item;  // nothing would draw or end it
        return nullptr;
    }
    list->AddTail(item);
    return item;
}

CTextItem* CResultsScreen::MakeTallyItem(CFont* font)
{
    CTextItem* item = MakeItem(font, m_screen ? static_cast<u32>(Countdown()) : 0);
    if (m_itemCount < kTallyItems)
    {
        m_items[m_itemCount] = item;
        m_itemSerials[m_itemCount++] = item ? item->Serial() : 0;
    }
    return item;
}

bool CResultsScreen::IsLastLevel(u8 tier, int levelIndex)
{
    return (tier == 0 && levelIndex >= kThreeLevelsLast) || (tier == 1 && levelIndex >= kEightLevelsLast);
}

u8 CResultsScreen::OutcomeFor(bool livesLeft, u8 tier, int levelIndex, i32 percent, i32 required)
{
    if (!livesLeft)
        return kOutcomeGameOver;
    if (percent < required)
        return kOutcomeFailed;
    if (tier == 0 && levelIndex >= kThreeLevelsLast)
        return kOutcomeThreeDone;
    if (tier == 1 && levelIndex >= kEightLevelsLast)
        return kOutcomeEightDone;
    return kOutcomePassed;
}

// Shots fired divided directly: the reciprocal table stops at 4095 shots.
i32 CResultsScreen::Accuracy(i32 fired, i32 lost)
{
    if (fired <= 0)
        return 0;
    const i64 percent = (static_cast<i64>(fired) - lost) * 100 / fired;
    return static_cast<i32>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

void CResultsScreen::Judge()
{
    if (m_engine->sound)
        m_savedEffectsVolume = m_engine->sound->GetEffectsVolume();
    const CPlayerShip* ship = Ship();
    const CGameLevel* level = GameLevelOf(m_engine);
    m_outcome = OutcomeFor(!ship || ship->lives > 0, m_app->tier, m_app->levelIndex,
                           m_screen ? m_screen->killPercent : 0, level ? level->GetRequiredPercent() : 0);
}

void CResultsScreen::StartTransition(int mode, int type, int duration, int holdFlags, int phase)
{
    if (m_engine->transition)
        m_engine->transition->Start(mode, type, duration, 0, holdFlags, phase);
}

void CResultsScreen::MakeTitles()
{
    const STitles& titles = kTitles[m_outcome];
    if (m_outcome == kOutcomeGameOver && m_screen)
        Countdown() = kGameOverFrames;
    if (m_engine->sound)
    {
        m_engine->sound->EnableEffects(false);
        m_engine->sound->MusicControl(1, titles.cue, -1);
    }
    CFont* font = m_screen ? m_screen->GetFont(kTitleFont) : nullptr;
    const STitleLine* lines[2] = {&titles.first, &titles.second};
    const i32 startX[2] = {kFirstTitleX, kSecondTitleX};
    for (int i = 0; i < 2; ++i)
    {
        CTextItem* item = MakeTallyItem(font);
        if (!item)
            continue;
        item->SetText(0, kTitleStartX, lines[i]->y, "%s", Template(lines[i]->text));
        item->SetX(startX[i]);
        item->SetScroll(1, lines[i]->target, 0, lines[i]->step, 0);
    }
}

void CResultsScreen::TallyText(i32 x, i32 y, u8 colour, const char* format, ...)
{
    CTextItem* item = MakeTallyItem(m_rowFont);
    if (!item)
        return;
    item->SetColourOffset(colour);
    va_list args;
    va_start(args, format);
    item->SetTextV(kRightEdge, x, y, format, args);
    va_end(args);
    item->SetScroll(1, 0, y * 256, 0, kTallyStepY);
}

void CResultsScreen::AddScore(i32 points)
{
    if (CPlayerShip* ship = Ship())
        ship->AddScore(points);
}

namespace
{
// How a bonus line is laid out: the stars' bonus sits under the values, the
// others under the titles; the people's bonus names its amount in its title.
struct SBonusLine
{
    i32 column;
    u8 colour;
    bool namesAmount;
};
constexpr SBonusLine kBonusUnderValues = {kValueColumn, kValueColour, false};
constexpr SBonusLine kBonusUnderTitles = {kTitleColumn, kTitleColour, false};
constexpr SBonusLine kBonusWithAmount = {kTitleColumn, kHumansBonusColour, true};
}  // namespace

// A tally row: a title line with the count, a line of its sum (count times
// points) and, when won, a line of its bonus.
struct CResultsScreen::STallyRow
{
    enum Form : u8
    {
        kOutOf,    // "count of total"
        kPercent,  // "count%"
        kPlain,    // "count", with no sum line and no bonus
    };
    u32 title;  // the title's template
    Form form;
    i32 shown, total;  // the count on the title line, and what it is out of
    i32 count, points;
    bool sumScored;  // the sum is added to the score; the stars' and people's are only shown
    bool bonusWon;
    i32 bonus;
    SBonusLine bonusLine;
};

i32 CResultsScreen::MakeTallyRow(const STallyRow& row, i32 y, i32 lineHeight)
{
    const char* of = Template(kOfTemplate);
    TallyText(kTitleColumn, y, kTitleColour, "%s", Template(row.title));
    if (row.form == STallyRow::kOutOf)
        TallyText(kValueColumn, y, kValueColour, "%d%s%d", row.shown, of, row.total);
    else if (row.form == STallyRow::kPercent)
        TallyText(kValueColumn, y, kValueColour, "%d%%", row.shown);
    else
        TallyText(kValueColumn, y, kValueColour, "%d", row.shown);
    y += lineHeight;
    if (row.form == STallyRow::kPlain)
        return y;

    TallyText(kValueColumn, y, kValueColour, "%d*%d", row.count, row.points);
    const i32 sum = RowSum(row.count, row.points);
    TallyText(kResultColumn, y, kValueColour, "=%d", sum);
    if (row.sumScored)
        AddScore(sum);
    y += lineHeight;
    if (!row.bonusWon)
        return y;

    const char* bonus = Template(kBonusTemplate);
    const SBonusLine& line = row.bonusLine;
    if (line.namesAmount)
        TallyText(line.column, y, line.colour, "%s%d", bonus, row.bonus);
    else
        TallyText(line.column, y, line.colour, "%s", bonus);
    TallyText(kResultColumn, y, kValueColour, "%d", row.bonus);
    AddScore(row.bonus);
    return y + lineHeight;
}

void CResultsScreen::MakeTally()
{
    CPlayerShip* ship = Ship();
    const CGameLevel* level = GameLevelOf(m_engine);
    const i32 h = m_rowFont ? m_rowFont->LineHeight() : 0;

    const i32 stars = ship ? ship->stars : 0;
    const i32 starTotal = level ? static_cast<i32>(level->starsReleased) : 0;
    const i32 starPoints = level ? level->starPoints : 0;
    // Shots still in flight have neither hit nor missed yet: they are left
    // out, so a shot fired just before the end is no miss and no hit.
    m_accuracy = ship ? Accuracy(ship->shotsFired - ship->shotsFlying, ship->shotsLost) : 0;
    const i32 humans = ship ? ship->humans : 0;
    const i32 placed = level ? static_cast<i32>(level->humansPlaced) : 0;
    const i32 chain = ship ? ship->chainPoints : 0;
    // The row shows the percentage as the level left it; the sum counts a
    // nearly cleared level as cleared.
    const i32 shownPercent = m_screen ? m_screen->killPercent : 0;
    const i32 percent = shownPercent > CGameScreen::kFullPercent ? 100 : shownPercent;
    if (m_screen)
        m_screen->killPercent = percent;

    const STallyRow rows[] = {
        {kStarsTemplate, STallyRow::kOutOf, stars, starTotal, stars, starPoints, false, stars >= starTotal,
         kStarsBonus, kBonusUnderValues},
        {kAccuracyTemplate, STallyRow::kPercent, m_accuracy, 0, m_accuracy, kAccuracyPoints, true,
         m_accuracy >= kAccuracyBonusFrom, kAccuracyBonus, kBonusUnderTitles},
        {kHumansTemplate, STallyRow::kOutOf, humans, placed, humans, kHumanPoints, false, humans >= placed,
         kHumansBonus, kBonusWithAmount},
        {kChainTemplate, STallyRow::kPlain, chain, 0, 0, 0, false, false, 0, kBonusUnderTitles},
        {kKillsTemplate, STallyRow::kPercent, shownPercent, 0, percent, kKillPoints, true, percent == 100,
         kKillBonus, kBonusUnderTitles},
    };
    i32 y = h + kFirstLine;
    for (const STallyRow& row : rows)
        y = MakeTallyRow(row, y, h);

    TallyText(kTitleColumn, y, kTitleColour, "%s", Template(kTotalTemplate));
    TallyText(kResultColumn, y, kValueColour, "%d", ship ? ship->score : 0);
    m_lineY = y + h;
}

void CResultsScreen::Update()
{
    if (m_hiscorePhase || !m_screen || Countdown() <= kCloseFrames)
        return;
    const CKeyInput& keys = m_engine->keyMap;
    bool pressed = false;
    for (int key : kSkipKeys)
        pressed = pressed || (keys.IsDown(key) && !keys.WasDown(key));
    if (!pressed)
        return;
    Countdown() = kSkipFrames;
    for (int i = 0; i < m_itemCount; ++i)
        if (Alive(m_items[i], m_itemSerials[i]))
            m_items[i]->lifetime = kSkipFrames;
}

void CResultsScreen::Draw()
{
    if (!m_screen || Countdown() == 0)
        return;
    const i32 left = --Countdown();
    const CPlayerShip* ship = Ship();
    const bool livesLeft = !ship || ship->lives > 0;
    if (left == kTransitionFrame && (m_hiscorePhase || (m_app->levelIndex == 0 && livesLeft)))
        StartTransition(2, kFadeTransition, kTransitionFrame, 3, 7);
    if (left == kClearFrame && !m_hiscorePhase)
        if (CGameLevel* level = GameLevelOf(m_engine))
            level->ClearEnemies();
    if (left != 0)
        return;
    if (!m_hiscorePhase)
    {
        const CGameLevel* level = GameLevelOf(m_engine);
        const bool reached = m_screen->killPercent >= (level ? level->GetRequiredPercent() : 0);
        if (!livesLeft || (IsLastLevel(m_app->tier, m_app->levelIndex) && reached))
        {
            StartHiscores();
            return;
        }
    }
    else if (!m_closed && m_entryItem)
    {
        // Nobody typed a name in time: the score is kept all the same.
        Close(false);
        return;
    }
    GiveInputBack();
    m_screen->SetResultCode();
}

void CResultsScreen::StartHiscores()
{
    if (m_engine->sound)
        m_engine->sound->MusicControl(1, kHiscoreTune, -1);
    if (CLevelBase* level = m_engine->level)
    {
        level->AddChild(this);
        m_listenLevel = level;
    }
    StartTransition(1, kLinesTransition, 32, 3, 6);
    CFont* font = m_screen->GetFont(kTitleFont);
    m_heading = MakeItem(font, kEntryFrames);
    if (m_heading)
    {
        m_heading->SetText(0, kHeadingX, kHeadingY, "%s", Template(kHeadingTemplate));
        m_heading->SetScroll(1, kHeadingTarget, 0, kHeadingStep, 0);
        m_heading->SetBlendMode(0);
        m_heading->SetX(kFirstTitleX);
    }
    m_hiscorePhase = 1;
    m_inputTaken = 1;
    m_engine->keyMap.SetMode(CKeyInput::kModeTextEntry);
    Countdown() = kEntryFrames;
    LoadHiscores(m_engine, &m_table, m_app->tier);
    const CPlayerShip* ship = Ship();
    m_entryRow = InsertHiscore(&m_table, ship && ship->score > 0 ? static_cast<u32>(ship->score) : 0);
    MakeTableRows();
    if (!m_entryItem)
        Countdown() = kNoPlaceFrames;
}

void CResultsScreen::MakeTableRows()
{
    const i32 h = m_rowFont ? m_rowFont->LineHeight() : 0;
    for (int i = 0; i < static_cast<int>(SHiscoreTable::kRows); ++i)
    {
        const i32 startY = kRowStartY + i * (kRowStartGap + h);
        const i32 targetY = kRowTargetY + i * h;
        CTextItem* name = MakeItem(m_rowFont, kEntryFrames);
        CTextItem* score = MakeItem(m_rowFont, kEntryFrames);
        m_nameItems[i] = name;
        m_scoreItems[i] = score;
        m_nameSerials[i] = name ? name->Serial() : 0;
        m_scoreSerials[i] = score ? score->Serial() : 0;
        if (name)
        {
            if (i == m_entryRow)
            {
                name->SetText(kRightEdge, kTitleColumn, startY, "%s", kEmptyEntry);
                m_entryItem = name;
                m_entrySerial = m_nameSerials[i];
            }
            else
            {
                name->SetColourOffset(kTitleColour);
                name->SetText(kRightEdge, kTitleColumn, startY, "%s", m_table.rows[i].name);
            }
            name->SetScroll(1, 0, targetY * 256, 0, kRowStep);
        }
        if (score)
        {
            // Stored scores are unsigned: a large one is not shown negative.
            score->SetText(kRightEdge, kValueColumn, startY, "%u", m_table.rows[i].score);
            score->SetScroll(1, 0, targetY * 256, 0, kRowStep);
        }
    }
}

void CResultsScreen::OnDown(int key, int, int, int)
{
    if (!m_hiscorePhase || m_closed)
        return;
    if (key == kKeyConfirm || key == kKeyExit || key == kKeyFurther)
    {
        Close(true);
        return;
    }
    if (m_entryItem && Typable(key))
        Type(key);
}

void CResultsScreen::Type(int key)
{
    if (key == kKeyDelete)
    {
        if (m_nameLength == 0)
            return;
        m_name[--m_nameLength] = 0;
    }
    else
    {
        if (m_nameLength >= kNameLength)
            return;
        m_name[m_nameLength++] = static_cast<char>(key == kKeySpace ? ' ' : key);
        m_name[m_nameLength] = 0;
    }
    ShowEntry();
}

// The entry keeps its place on the table while it moves in.
void CResultsScreen::ShowEntry()
{
    if (!Alive(m_entryItem, m_entrySerial))
        return;
    const i32 y = m_entryItem->y >> 8;
    m_entryItem->SetText(kRightEdge, kTitleColumn, y, "%s", m_name);
    m_entryItem->SetBlendMode(0);
}

void CResultsScreen::Close(bool confirmed)
{
    m_closed = 1;
    i32 frames = kCloseFrames;
    if (m_entryItem && InTable(m_entryRow))
    {
        // A confirmed name is kept as typed, an empty one too: the player
        // chose to leave the row unnamed. A table left to time out with
        // nothing typed marks the unnamed score with the placeholder.
        const bool unnamed = !confirmed && m_nameLength == 0;
        SetHiscoreName(&m_table.rows[m_entryRow], unnamed ? kHiscorePlaceholder : m_name);
        m_saveFailed = !SaveHiscores(m_engine, m_table, m_app->tier);
        if (Alive(m_entryItem, m_entrySerial))
        {
            m_entryItem->SetHighlight(-1, -1);
            ShowEntry();
        }
        m_entryItem = nullptr;
    }
    GiveInputBack();
    if (m_saveFailed)
    {
        // Said where the player looks, and kept up long enough to read.
        frames = kNotSavedFrames;
        m_notSaved = MakeItem(m_rowFont, static_cast<u32>(frames));
        if (m_notSaved)
        {
            const i32 h = m_rowFont ? m_rowFont->LineHeight() : 0;
            m_notSaved->SetText(0, kNotSavedX, kRowTargetY + static_cast<i32>(SHiscoreTable::kRows + 1) * h,
                                "%s", kNotSavedText);
        }
    }
    const u32 life = m_saveFailed ? static_cast<u32>(frames) : kTableItemCloseLife;
    for (u32 i = 0; i < SHiscoreTable::kRows; ++i)
    {
        if (Alive(m_nameItems[i], m_nameSerials[i]))
            m_nameItems[i]->lifetime = life;
        if (Alive(m_scoreItems[i], m_scoreSerials[i]))
            m_scoreItems[i]->lifetime = life;
    }
    Countdown() = frames;
    if (!m_saveFailed)
        StartTransition(2, kFadeTransition, kCloseFrames, 0, 7);
}

// The effects and the game keys come back whichever way the table ends.
void CResultsScreen::GiveInputBack()
{
    if (!m_inputTaken)
        return;
    m_inputTaken = 0;
    if (m_engine->sound)
        m_engine->sound->SetEffectsVolume(m_savedEffectsVolume);
    m_engine->keyMap.SetMode(CKeyInput::kModeGameKeys);
    if (m_listenLevel && m_engine->level == m_listenLevel)
        m_listenLevel->RemoveChild(this);
    m_listenLevel = nullptr;
}
