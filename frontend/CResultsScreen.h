// The results of a level: the overlay the game-play screen makes when its end
// countdown starts. It judges the level (the outcome), slides in two title
// lines, counts the tally rows and adds their bonuses to the player's score,
// keeps the screen's end countdown as its clock (a key cuts it short) and,
// after a lost or finished game, shows the hiscore table with a row where the
// player types a name. When the clock runs out it has the screen set the
// transition code, and the game's tick moves on.
#pragma once

#include "engine/CEventListener.h"
#include "frontend/Hiscores.h"
#include "scene/CGameObject.h"

class CFont;
class CGameApp;
class CGameScreen;
class CLocStrings;
class CPlayerShip;
class CTextItem;

class CResultsScreen : public CGameObject, public CEventListener
{
public:
    enum Outcome : u8
    {
        kOutcomeGameOver = 0,   // no lives left
        kOutcomeThreeDone = 1,  // the last level of a three-level game passed
        kOutcomeEightDone = 2,  // the last level of an eight-level game passed
        kOutcomePassed = 3,     // a level passed, more to come
        kOutcomeFailed = 4,     // the kill percentage stayed below the requirement
    };

    static constexpr int kTallyItems = 30;
    static constexpr int kNameLength = 9;
    static constexpr i32 kGameOverFrames = 500;
    static constexpr i32 kSkipFrames = 18;       // what a key leaves of the tally
    static constexpr i32 kEntryFrames = 50000;   // how long the table waits for a name
    static constexpr i32 kNoPlaceFrames = 316;   // the table without a new row
    static constexpr i32 kCloseFrames = 16;      // from a confirmed name to the result
    static constexpr i32 kNotSavedFrames = 100;  // the table and its warning after a failed save
    static constexpr u32 kTableItemCloseLife = 30;
    // Points of the tally.
    static constexpr i32 kStarsBonus = 2000;
    static constexpr i32 kAccuracyPoints = 200;  // per percent
    static constexpr i32 kAccuracyBonusFrom = 90;
    static constexpr i32 kAccuracyBonus = 3000;
    static constexpr i32 kHumanPoints = 500;
    static constexpr i32 kHumansBonus = 4000;
    static constexpr i32 kKillPoints = 100;  // per percent
    static constexpr i32 kKillBonus = 6000;

    // Judges the level, makes the titles and the tally (appended to the
    // level's object list) and adds the bonuses to the ship's score; the
    // caller appends the results screen itself. strings: where the text
    // templates are looked up; null: the screen's own.
    CResultsScreen(CGameApp* app, CGameScreen* screen, const CLocStrings* strings = nullptr);
    // Takes the listener off the level it was given to.
    ~CResultsScreen() override;

    // During the tally, a new press of confirm, fire or special cuts the
    // countdown to 18 frames.
    void Update() override;
    // The clock: one frame of the end countdown and what happens on it.
    void Draw() override;
    i32 GetType() const override { return kObjectResultsScreen; }
    CEventListener* AsEventListener() override { return this; }
    // Name entry: letters, '.' to '9' and space are typed, delete takes the
    // last one back, confirm (13), exit (18) or further (19) saves.
    void OnDown(int key, int x, int y, int player) override;

    // The level's outcome for a percentage p against the requirement r, on
    // game tier and level index (0-based).
    static u8 OutcomeFor(bool livesLeft, u8 tier, int levelIndex, i32 percent, i32 required);
    // Percent of the shots fired that hit (not lost), 0..100; 0 without shots.
    static i32 Accuracy(i32 fired, i32 lost);
    // Whether the level is the last one of a game of its tier.
    static bool IsLastLevel(u8 tier, int levelIndex);

    u8 GetOutcome() const { return m_outcome; }
    bool InHiscores() const { return m_hiscorePhase != 0; }
    // The row being named (0..9) or kHiscoreNoRow.
    int EntryRow() const { return m_entryRow; }
    const char* Name() const { return m_name; }
    const SHiscoreTable& Table() const { return m_table; }
    // True once a name was to be saved and the file could not be written.
    bool SaveFailed() const { return m_saveFailed; }
    i32 Accuracy() const { return m_accuracy; }
    // The items as made (null where the heap had no room); each is valid only
    // while it lives.
    CTextItem* TallyItem(int i) const { return i >= 0 && i < kTallyItems ? m_items[i] : nullptr; }
    int TallyItemCount() const { return m_itemCount; }
    CTextItem* NameItem(int row) const { return InTable(row) ? m_nameItems[row] : nullptr; }
    CTextItem* ScoreItem(int row) const { return InTable(row) ? m_scoreItems[row] : nullptr; }
    CTextItem* EntryItem() const { return m_entryItem; }
    CTextItem* Heading() const { return m_heading; }
    CTextItem* NotSavedItem() const { return m_notSaved; }

private:
    struct STallyRow;

    static bool InTable(int row) { return row >= 0 && row < static_cast<int>(SHiscoreTable::kRows); }

    i32& Countdown();
    CPlayerShip* Ship() const;
    const char* Template(u32 id) const;
    // Whether the item made with that serial still lives: an item ends when
    // its life runs out, and the arena may give its address to a new object.
    bool Alive(const CTextItem* item, u32 serial) const;
    CTextItem* MakeItem(CFont* font, u32 life);
    CTextItem* MakeTallyItem(CFont* font);
    void Judge();
    void MakeTitles();
    // The tally: a table of rows, then the total.
    void MakeTally();
    // One row at line y; returns the line below it.
    i32 MakeTallyRow(const STallyRow& row, i32 y, i32 lineHeight);
    // One tally text, right-aligned to x in the row font, at line y.
    void TallyText(i32 x, i32 y, u8 colour, const char* format, ...);
    void AddScore(i32 points);
    void StartHiscores();
    void MakeTableRows();
    void Type(int key);
    void ShowEntry();
    // Saves the entry (if one is open), gives the input back and lets the
    // table go. confirmed: the player closed it, rather than the clock.
    void Close(bool confirmed);
    void GiveInputBack();
    void StartTransition(int mode, int type, int duration, int holdFlags, int phase);

    CGameApp* m_app;
    CGameScreen* m_screen;
    const CLocStrings* m_strings;
    CFont* m_rowFont;
    CTextItem* m_items[kTallyItems] = {};
    u32 m_itemSerials[kTallyItems] = {};
    int m_itemCount = 0;
    int m_savedEffectsVolume = 0;
    i8 m_nameLength = 0;
    char m_name[kNameLength + 1] = {};
    u8 m_hiscorePhase = 0;
    u8 m_closed = 0;      // the name is settled: keys are no longer taken
    u8 m_inputTaken = 0;  // the listener is on the level and the keys type
    bool m_saveFailed = false;
    CTextItem* m_nameItems[SHiscoreTable::kRows] = {};
    CTextItem* m_scoreItems[SHiscoreTable::kRows] = {};
    u32 m_nameSerials[SHiscoreTable::kRows] = {};
    u32 m_scoreSerials[SHiscoreTable::kRows] = {};
    CTextItem* m_entryItem = nullptr;
    u32 m_entrySerial = 0;
    CTextItem* m_heading = nullptr;
    CTextItem* m_notSaved = nullptr;
    int m_entryRow = kHiscoreNoRow;
    SHiscoreTable m_table;
    u8 m_outcome = kOutcomePassed;
    i32 m_accuracy = 0;
    i32 m_lineY = 0;  // the next tally line
    class CLevelBase* m_listenLevel = nullptr;
};
