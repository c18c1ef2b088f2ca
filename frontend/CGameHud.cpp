#include "frontend/CGameHud.h"

#include "engine/CHeap.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/CFont.h"
#include "graphics/CImage.h"
#include "graphics/CSprite.h"
#include "scene/CCamera.h"
#include "scene/CLevelSetTable.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTextItem.h"

namespace
{
// Where things are drawn, frame-buffer pixels.
constexpr i32 kScoreX = 120, kScoreY = 16, kScoreStep = 8;
constexpr i32 kGaugeFrameX = 9, kGaugeFrameY = 9;
constexpr i32 kSegmentX = 25, kSegmentY = 26, kSegmentStep = 4;
constexpr i32 kLivesX = 15, kLivesY = 18;
constexpr i32 kSpecialX = 244, kSpecialY = 18;
constexpr i32 kMissileX = 89, kMissileY = 18;
constexpr i32 kLabelX = 264, kLabelY = 25;
constexpr i32 kPercentX = 262, kPercentY = 18, kPercentStep = 8;
constexpr i32 kSignX = 286, kSignY = 18;
constexpr i32 kChargeX = 252, kChargeY = 28;
constexpr i32 kMaxPercent = 99;
constexpr u32 kPointerBytes = sizeof(void*);  // an entry of the segments' array

// Drift of the pop-ups by the counter's low two bits: the four diagonals.
struct SDrift
{
    i32 targetX, targetY, stepX, stepY;
};
constexpr SDrift kDrifts[4] = {
    {256000, 256000, 256, 256},
    {256000, -256000, 256, -256},
    {-256000, 256000, -256, 256},
    {-256000, -256000, -256, -256},
};

// The centred message: the title slides in from the right, the points line
// first with it and then off to the right; both rise slowly.
constexpr SDrift kTitleDrift = {-256000, -256000, -1536, -80};
constexpr SDrift kPointsDrift = {256000, -256000, 1024, -80};
constexpr i32 kTitleDx = 304;      // from the view's left edge
constexpr i32 kTitleDy = 336 / 2;  // from the view's top edge
constexpr i32 kPointsX = 60;
constexpr i32 kPointsDy = 168;  // from the view's top, plus the title font's height

// 65536 / k from the engine's table, whose range ends below 4096; nothing
// (0) for k of 0 or below, so an empty maximum fills nothing.
i32 Reciprocal(i32 k)
{
    if (k <= 0)
        return 0;
    return k < 4096 ? Recip(k) : 65536 / k;
}

void SetDrift(CTextItem* item, const SDrift& d)
{
    item->SetScroll(1, d.targetX, d.targetY, d.stepX, d.stepY);
}

// The text's width up to the next multiple of 8.
int BoxWidth(CFont* font, const char* text)
{
    int w = 0, h = 0;
    font->MeasureBox(reinterpret_cast<const u8*>(text), &w, &h);
    return (w + 7) & ~7;
}
}  // namespace

CGameHud::CGameHud(CEngine* engine) : m_engine(engine)
{
    for (CPanelItem*& digit : m_score)
        digit = MakeItem(kPanelDigits);
    const i32 option = engine ? engine->GetValue(kOptionShip, 0) : 0;
    m_gaugeFrame = MakeItem(option <= 0   ? kPanelGaugeFrameA
                            : option == 1 ? kPanelGaugeFrameB
                                          : kPanelGaugeFrameC);

    const CScreen* screen = engine ? engine->screen : nullptr;
    const CLevelSetTable* set = screen ? screen->GetLevelSet() : nullptr;
    const i32 count = set ? set->GetGaugeSegments() : 0;
    if (count > 0 && engine->heap)
        m_segments = static_cast<CPanelItem**>(engine->heap->Alloc(static_cast<u32>(count) * kPointerBytes));
    if (m_segments)
    {
        m_segmentCount = count;
        for (i32 i = 0; i < count; ++i)
            m_segments[i] = MakeItem(kPanelSegment);
    }

    m_lives = MakeItem(kPanelDigits);
    m_specialIcon = MakeItem(kPanelSpecialIcon);
    m_missileIcon = MakeItem(kPanelMissileIcon);
    for (CPanelItem*& digit : m_percent)
        digit = MakeItem(kPanelDigits);
    m_percentSign = MakeItem(kPanelDigits);
    m_percentLabel = MakeItem(kPanelPercentLabel);
    m_chargeBar = MakeItem(kPanelChargeBar);
}

CGameHud::~CGameHud()
{
    for (CPanelItem* digit : m_score)
        delete digit;
    delete m_gaugeFrame;
    for (i32 i = 0; i < m_segmentCount; ++i)
        delete m_segments[i];
    if (m_segments && m_engine && m_engine->heap)
        m_engine->heap->Free(m_segments);
    delete m_lives;
    delete m_specialIcon;
    delete m_missileIcon;
    for (CPanelItem* digit : m_percent)
        delete digit;
    delete m_percentSign;
    delete m_percentLabel;
    delete m_chargeBar;
}

// Null when the heap is full: that element is simply not drawn.
CPanelItem* CGameHud::MakeItem(i32 id)
{
    return m_engine ? new (m_engine) CPanelItem(m_engine, id) : nullptr;
}

void CGameHud::Show(CPanelItem* item, int frame, i32 x, i32 y, int mode)
{
    CSprite* sprite = item ? item->Sprite() : nullptr;
    if (!sprite)
        return;
    sprite->SelectFrame(frame);
    sprite->DrawScreen(kLayer, x, y, mode);
}

int CGameHud::FrameCount(const CPanelItem* item)
{
    return item && item->Sprite() ? item->Sprite()->FrameCount() : 0;
}

void CGameHud::ToDigits(u32 value, u8* digits, int n)
{
    for (int i = n - 1; i >= 0; --i)
    {
        SDigitPair pair;
        SplitDigits(value, pair);
        digits[i] = static_cast<u8>(pair.units);
        value = pair.tens;
    }
}

void CGameHud::DrawScore(i32 score)
{
    u8 digits[kScoreDigits];
    ToDigits(static_cast<u32>(score), digits, kScoreDigits);
    for (int i = 0; i < kScoreDigits; ++i)
        Show(m_score[i], digits[i], kScoreX + kScoreStep * i, kScoreY, CImage::kDrawNormal);
}

// Divided directly: the table's truncated reciprocal left a full shield one
// segment short whenever the maximum does not divide 65536.
i32 CGameHud::FilledSegments(i32 shield, i32 maxShield) const
{
    if (maxShield <= 0)
        return 0;
    const i64 filled = static_cast<i64>(m_segmentCount) * shield / maxShield;
    return filled < 0 ? 0 : filled > m_segmentCount ? m_segmentCount : static_cast<i32>(filled);
}

void CGameHud::DrawGauge(i32 shield, i32 maxShield)
{
    Show(m_gaugeFrame, 0, kGaugeFrameX, kGaugeFrameY, CImage::kDrawDirect);
    const i32 filled = FilledSegments(shield, maxShield);
    const i32 step = Reciprocal(m_segmentCount);
    for (i32 i = 0; i < filled; ++i)
    {
        // The segments run through their frames from the first to the last.
        const int frames = FrameCount(m_segments[i]);
        const i64 frame = Sar64(static_cast<i64>(step) * frames * i, 16);
        Show(m_segments[i], frame > frames - 1 ? frames - 1 : static_cast<int>(frame),
             kSegmentX + kSegmentStep * i, kSegmentY, CImage::kDrawDirect);
    }
}

void CGameHud::DrawLives(i32 lives)
{
    if (lives >= 0 && lives < kLivesShown)
        Show(m_lives, lives, kLivesX, kLivesY, CImage::kDrawNormal);
}

void CGameHud::DrawSpecialIcon(i32 charge)
{
    if (charge != 0)
        Show(m_specialIcon, 0, kSpecialX, kSpecialY, CImage::kDrawNormal);
}

void CGameHud::DrawMissileIcon(int owned)
{
    if (owned)
        Show(m_missileIcon, 0, kMissileX, kMissileY, CImage::kDrawNormal);
}

void CGameHud::DrawPercent(i32 percent, i32 charge)
{
    Show(m_percentLabel, 0, kLabelX, kLabelY, CImage::kDrawNormal);
    const i32 shown = percent < 0 ? 0 : percent > kMaxPercent ? kMaxPercent : percent;
    u8 digits[kPercentDigits];
    ToDigits(static_cast<u32>(shown), digits, kPercentDigits);
    bool leading = true;
    for (int i = 0; i < kPercentDigits; ++i)
    {
        if (leading && digits[i] == 0 && i < kPercentDigits - 1)
            continue;
        leading = false;
        Show(m_percent[i], digits[i], kPercentX + kPercentStep * i, kPercentY, CImage::kDrawNormal);
    }
    Show(m_percentSign, kPercentSignFrame, kSignX, kSignY, CImage::kDrawNormal);
    Show(m_chargeBar, Sar(charge, 3), kChargeX, kChargeY, CImage::kDrawNormal);
}

// Without a digit sprite the display could still show ten (0-9): a lives
// bonus must not be capped below what the player has.
int CGameHud::LivesFrameCount() const
{
    const int count = FrameCount(m_lives);
    return count > 0 ? count : kLivesShown;
}

CFont* CGameHud::Font(int index) const
{
    const CScreen* screen = m_engine ? m_engine->screen : nullptr;
    return screen && index >= 0 ? screen->GetFont(static_cast<u32>(index)) : nullptr;
}

CTextItem* CGameHud::MakeText(CFont* font, u8 layer, u32 life)
{
    if (!font || !m_engine)
        return nullptr;
    auto* item = new (m_engine) CTextItem(m_engine, font, 1);
    if (!item)
        return nullptr;
    item->layer = layer;
    item->lifetime = life;
    return item;
}

void CGameHud::Launch(CTextItem* item)
{
    // The texts stand where things happen in the level: level coordinates
    // (the text box places them in view coordinates).
    item->screenCoords = 0;
    if (CObjectList* list = m_engine->GetObjectList())
        list->AddTail(item);
    else
        delete item;
}

void CGameHud::Drift(CTextItem* item)
{
    SetDrift(item, kDrifts[m_popupCounter & 3]);
    ++m_popupCounter;
}

void CGameHud::ScorePopup(i32 x, i32 y, i32 value, int font)
{
    CTextItem* item = MakeText(Font(font), CTextBox::kDefaultLayer, kPopupLife);
    if (!item)
        return;
    item->SetText(0, Sar(x, 8), Sar(y, 8), "+%d", value);
    Drift(item);
    Launch(item);
}

void CGameHud::TextPopup(i32 x, i32 y, const char* text, int font)
{
    CTextItem* item = MakeText(Font(font), CTextBox::kDefaultLayer, kPopupLife);
    if (!item)
        return;
    item->SetString(0, Sar(x, 8), Sar(y, 8), text ? text : "");
    Drift(item);
    Launch(item);
}

void CGameHud::PointsText(i32 points, char* out)
{
    u8 digits[kScoreDigits];
    ToDigits(static_cast<u32>(points), digits, kScoreDigits);
    int first = 0;
    while (first < kScoreDigits - 1 && digits[first] == 0)
        ++first;
    char* p = out;
    if (first > 0)
        *p++ = '+';
    for (int i = first; i < kScoreDigits; ++i)
        *p++ = static_cast<char>('0' + digits[i]);
    *p = '\0';
}

void CGameHud::ShowMessage(const char* text, i32 points, int titleFont, int pointsFont)
{
    CFont* title = Font(titleFont);
    if (!title)
        return;
    if (!text)
        text = "";
    i32 viewX = 0, viewY = 0;
    if (m_engine->camera)
        m_engine->camera->GetOrigin(&viewX, &viewY);
    const int width = BoxWidth(title, text);

    if (CTextItem* item = MakeText(title, kMessageLayer, kMessageLife))
    {
        item->Resize(width, title->LineHeight());
        item->SetString(0, viewX + kTitleDx, viewY + kTitleDy, text);
        SetDrift(item, kTitleDrift);
        Launch(item);
    }

    CFont* font = Font(pointsFont);
    if (CTextItem* item = MakeText(font, kMessageLayer, kMessageLife))
    {
        char line[kScoreDigits + 2];
        PointsText(points, line);
        // The line keeps the title's box, so the two lines of the message
        // are one width; points wider than the title are not cut.
        item->SetStringInWidth(0, kPointsX, viewY + kPointsDy + title->LineHeight(), line, width);
        SetDrift(item, kTitleDrift);
        SetDrift(item, kPointsDrift);
        Launch(item);
    }
}
