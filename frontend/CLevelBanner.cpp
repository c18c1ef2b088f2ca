#include "frontend/CLevelBanner.h"

#include "engine/CLocStrings.h"
#include "game/CGameScreen.h"
#include "graphics/CFont.h"
#include "scene/CObjectList.h"
#include "scene/CTextItem.h"

namespace
{
constexpr u32 kTitleFont = 1;
constexpr u32 kLineFont = 0;
constexpr u32 kLineFlags = 16;  // centred on x
constexpr i32 kStartX = 50, kStartY = 70;
// Title and number start outside the view on either side and meet near the
// middle, the title moving right, the number left.
constexpr i32 kTitleX = -20 * 256, kTitleTargetX = 35328, kTitleStepX = 1536;
constexpr i32 kNumberX = 300 * 256, kNumberTargetX = 42496, kNumberStepX = -1616;
constexpr i32 kLineX = 144;  // half the 288-pixel view
// Lines start below the view, 20 pixels apart, and rise 8 pixels a frame to
// stack one text height apart from y = 95.
constexpr i32 kLineStartY = 300, kLineSpacing = 20;
constexpr i32 kLineTargetY = 95, kLineStepY = -2048;
}  // namespace

CLevelBanner::CLevelBanner(CApplication* app, CGameScreen* screen, const SLevelBannerText& text)
    : CGameObject(app), m_lineFont(screen ? screen->GetFont(kLineFont) : nullptr), m_screen(screen),
      m_time(text.bannerTime)
{
    MakeTitleAndNumber(text);
    MakeLines(text);
}

// A moving item with the given life, on the level's list; null when the heap is full.
CTextItem* CLevelBanner::MakeItem(CFont* font, u32 life)
{
    auto* item = new (m_engine) CTextItem(m_engine, font, 1);
    if (!item)
        return nullptr;
    item->lifetime = life;
    if (CObjectList* list = m_engine->GetObjectList())
        list->AddTail(item);
    return item;
}

void CLevelBanner::MakeTitleAndNumber(const SLevelBannerText& text)
{
    CFont* font = m_screen ? m_screen->GetFont(kTitleFont) : nullptr;
    const CLocStrings* strings = text.strings ? text.strings : m_screen ? m_screen->GetStrings() : nullptr;
    const char* title = strings ? strings->GetStringById(kTitleTemplate) : nullptr;
    m_title = MakeItem(font, text.bannerTime);
    if (m_title)
    {
        m_title->SetText(0, kStartX, kStartY, "%s", title ? title : "");
        m_title->SetBlendMode(0);
        m_title->SetX(kTitleX);
        m_title->SetScroll(1, kTitleTargetX, 0, kTitleStepX, 0);
    }
    m_number = MakeItem(font, text.bannerTime);
    if (m_number)
    {
        m_number->SetText(0, kStartX, kStartY, "%d", text.levelIndex + 1);
        m_number->SetBlendMode(0);
        m_number->SetX(kNumberX);
        m_number->SetScroll(1, kNumberTargetX, 0, kNumberStepX, 0);
    }
}

void CLevelBanner::MakeLines(const SLevelBannerText& text)
{
    const i32 fontHeight = m_lineFont ? m_lineFont->LineHeight() : 0;
    for (int i = 0; i < kLines; ++i)
    {
        CTextItem* line = MakeItem(m_lineFont, text.bannerTime + kLineGap * static_cast<u32>(i));
        m_lines[i] = line;
        if (!line)
            continue;
        const char* s = text.briefing[i];
        line->SetText(kLineFlags, kLineX, fontHeight + kLineStartY + kLineSpacing * i, "%s", s ? s : "");
        int w = 0, h = 0;
        line->MeasureBox("A", &w, &h);
        line->SetScroll(1, 0, (kLineTargetY + i * h) * 256, 0, kLineStepY);
    }
}

void CLevelBanner::Update()
{
    // A banner time of 0 never runs out.
    if (m_time == 0 || --m_time != 0)
        return;
    if (CObjectList* list = m_engine->GetObjectList())
    {
        list->Remove(this);
        list->DeferDelete(this);
    }
}
