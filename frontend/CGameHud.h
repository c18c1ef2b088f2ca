// The head-up display: the eight-digit score, the lives digit, the shield
// gauge, the kill percentage with the special weapon's charge bar and two
// weapon icons, drawn over the play field each frame of play; and the
// floating texts the game world launches: "+points" and text pop-ups and the
// two-line centred message of a kill-chain milestone.
//
// Every element is a panel item of the screen's "panels.dat", by panel id:
//   0 the digits (frames 0-9; frame 10 the percent sign), used for the score,
//     the lives and the percentage;
//   1, 7, 8 the gauge's frame for ship options 1, 2 and 0;
//   2 the percentage's label; 3 one gauge segment; 4 the charge bar;
//   5 the missile icon; 6 the special weapon's icon.
// A panel that has no record (or no sprite) gives an item that draws nothing.
// Everything is queued on draw-queue layer 7 in frame-buffer pixels.
#pragma once

#include "game/CHud.h"

class CFont;
class CTextItem;

// Made on the engine heap; deleted through the engine's `hud`.
class CGameHud : public CHud, public CHeapObject
{
public:
    enum PanelId : i32
    {
        kPanelDigits = 0,
        kPanelGaugeFrameB = 1,  // ship option 1
        kPanelPercentLabel = 2,
        kPanelSegment = 3,
        kPanelChargeBar = 4,
        kPanelMissileIcon = 5,
        kPanelSpecialIcon = 6,
        kPanelGaugeFrameC = 7,  // ship option 2
        kPanelGaugeFrameA = 8,  // ship option 0
    };
    static constexpr int kScoreDigits = 8;
    static constexpr int kPercentDigits = 3;
    static constexpr int kPercentSignFrame = 10;
    static constexpr int kLayer = 7;
    static constexpr u8 kMessageLayer = 6;
    static constexpr u32 kPopupLife = 30;
    static constexpr u32 kMessageLife = 40;
    static constexpr int kLivesShown = 10;  // lives from here on are not shown
    static constexpr i32 kOptionShip = 102;

    // Builds every panel item from the engine's current screen; the number of
    // gauge segments comes from the screen's level-set table (none without).
    explicit CGameHud(CEngine* engine);
    ~CGameHud() override;
    CGameHud(const CGameHud&) = delete;
    CGameHud& operator=(const CGameHud&) = delete;

    void DrawScore(i32 score);
    void DrawGauge(i32 shield, i32 maxShield);
    void DrawLives(i32 lives);
    void DrawPercent(i32 percent, i32 charge);
    void DrawMissileIcon(int owned);
    void DrawSpecialIcon(i32 charge);

    void ScorePopup(i32 x, i32 y, i32 value, int font) override;
    void TextPopup(i32 x, i32 y, const char* text, int font) override;
    void ShowMessage(const char* text, i32 points, int titleFont, int pointsFont) override;
    int LivesFrameCount() const override;

    // n decimal digits of value, the last one the units (higher digits are
    // dropped), by n steps of the engine's tens-and-units split.
    static void ToDigits(u32 value, u8* digits, int n);
    // The points line of a centred message: the eight digits of points, the
    // leading zeros dropped and a '+' in their place ("+100" from 100); the
    // units digit always stays. out holds at least 10 bytes.
    static void PointsText(i32 points, char* out);

    i32 SegmentCount() const { return m_segmentCount; }
    u32 PopupCounter() const { return m_popupCounter; }

private:
    CPanelItem* MakeItem(i32 id);
    // Selects frame of the item's sprite and queues it at (x, y); nothing
    // without an item or a sprite.
    static void Show(CPanelItem* item, int frame, i32 x, i32 y, int mode);
    static int FrameCount(const CPanelItem* item);
    i32 FilledSegments(i32 shield, i32 maxShield) const;
    // A moving text item in font on the given layer with the given life;
    // null without a font or when the heap is full.
    CTextItem* MakeText(CFont* font, u8 layer, u32 life);
    // Hands a text item to the level's object list (deleted when there is none).
    void Launch(CTextItem* item);
    // Sets the drift of the next pop-up and counts it.
    void Drift(CTextItem* item);
    CFont* Font(int index) const;

    CPanelItem* m_score[kScoreDigits] = {};
    CPanelItem* m_gaugeFrame = nullptr;
    CPanelItem** m_segments = nullptr;  // m_segmentCount items, engine heap
    i32 m_segmentCount = 0;
    CPanelItem* m_lives = nullptr;
    CPanelItem* m_specialIcon = nullptr;
    CPanelItem* m_missileIcon = nullptr;
    CPanelItem* m_percent[kPercentDigits] = {};
    CPanelItem* m_percentSign = nullptr;
    CPanelItem* m_percentLabel = nullptr;
    CPanelItem* m_chargeBar = nullptr;
    u32 m_popupCounter = 0;  // its low two bits pick the next pop-up's drift
    CEngine* m_engine;
};
