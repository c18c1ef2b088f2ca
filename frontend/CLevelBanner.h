// The banner that opens a level: a title line and the level number slide in
// from the two sides, and up to eight briefing lines fly up into place and
// leave one after the other. The text items draw and end themselves; the
// banner only keeps time and then goes.
#pragma once

#include "app/CApplication.h"
#include "scene/CGameObject.h"

class CFont;
class CLocStrings;
class CGameScreen;
class CTextItem;

// What the level supplies from its header and string table (the game
// application fills it in from the game level).
struct SLevelBannerText
{
    static constexpr int kLines = 8;

    u16 bannerTime = 0;                 // frames; 0 keeps the banner and its title up for the whole level
    i32 levelIndex = 0;                 // 0-based; the banner shows it + 1
    const char* briefing[kLines] = {};  // null reads as an empty line
    // Where the title's text template is looked up; null: the screen's own
    // strings.
    const CLocStrings* strings = nullptr;
};

class CLevelBanner : public CGameObject
{
public:
    static constexpr int kLines = SLevelBannerText::kLines;
    static constexpr u32 kTitleTemplate = 5;
    static constexpr u32 kLineGap = 15;  // frames between two lines leaving

    // Makes the items and appends them to the level's object list; the
    // caller appends the banner itself. An item the heap has no room for is
    // left out.
    CLevelBanner(CApplication* app, CGameScreen* screen, const SLevelBannerText& text);

    // Counts the banner time down and ends the banner at 0.
    void Update() override;
    i32 GetType() const override { return kObjectLevelBanner; }

    u32 TimeLeft() const { return m_time; }
    // The items as made (null where the heap had no room); each is valid only
    // while it lives, since it ends and is deleted by its own life.
    CTextItem* Title() const { return m_title; }
    CTextItem* Number() const { return m_number; }
    CTextItem* Line(int i) const { return i >= 0 && i < kLines ? m_lines[i] : nullptr; }

private:
    CTextItem* MakeItem(CFont* font, u32 life);
    void MakeTitleAndNumber(const SLevelBannerText& text);
    void MakeLines(const SLevelBannerText& text);

    CFont* m_lineFont;
    CTextItem* m_lines[kLines] = {};
    CTextItem* m_title = nullptr;
    CTextItem* m_number = nullptr;
    CGameScreen* m_screen;
    u32 m_time;
};
