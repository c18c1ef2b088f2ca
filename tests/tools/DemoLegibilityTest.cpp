// Texts of the demo data as a player sees them over the levels, played
// headless and read in the frames the game draws.
//
// The quit pop-up: in each level (and in Polish in one), Escape opens it
// over the level, and the frames are read where its three texts are drawn. The texts' letters are
// the ink pixels of their boxes (palette index 1 of a 16-entry ramp, which
// the demo fonts draw letters in), the ground of a letter the pixels beside
// it that are no letter of that text.
//
// - Every letter of the title and of both choices stands out from its ground
//   by at least a fifth of the luma range, while the darkening that the
//   pop-up starts still runs and once it has ended.
// - The selected choice is plainly marked: once the picture is still, moving
//   the selection to the other choice changes how the first choice looks by
//   at least a quarter of the range on average over its box.
//
// The head-up display's kills label: in each level, once the level's opening
// effects are over, its plate (frame-buffer columns 256..276, rows 22..28:
// the label's 32 x 8 frame is centred on (264, 25) and its plate starts at
// its column 8, row 1) shows two colours as drawn, the letters and the plate
// between them, which differ by at least half the range in two channels of
// three.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/CKeyState.h"
#include "frontend/CGameApp.h"
#include "frontend/CLevelBanner.h"
#include "game/CGroundGunner.h"
#include "game/CGroundStructure.h"
#include "game/GameWorld.h"
#include "graphics/CFont.h"
#include "headless/CFrameDriver.h"
#include "host/CFrameCapture.h"
#include "scene/CChoiceDialog.h"
#include "scene/CObjectList.h"
#include "scene/CTextItem.h"
#include "scene/ObjectTypes.h"
#include "tests/support/ReplayKit.h"
#include "tests/tools/DemoDataFixture.h"

namespace
{
constexpr u32 kSeed = 1;
constexpr int kWidth = 304, kHeight = 336;
constexpr int kLetterContrast = 51;                          // of 255
constexpr int kMarkedChange = 64;                            // of 255
constexpr u32 kDuringDarkening = 12, kAfterDarkening = 100;  // frames after Escape

struct SRgb
{
    int r, g, b;
};

SRgb At(const u16* frame, int x, int y)
{
    const u16 p = frame[y * kWidth + x];
    return {(p >> 11) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31};
}

int Luma(SRgb c)
{
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

// Where a text's box lies in the frame buffer: centred on its position plus
// its offset, moved by the view's 8-pixel margin.
struct SBox
{
    const CTextItem* text;
    int left, top;
    bool Letter(int x, int y) const
    {
        const int u = x - left, v = y - top;
        if (u < 0 || v < 0 || u >= text->Width() || v >= text->Height())
            return false;
        const u8 i = text->Bitmap()[v * text->Width() + u];
        return i != 0 && (i & 15) == 1;
    }
};

SBox BoxOf(const CTextItem* text)
{
    const int cx = ((text->x + text->spriteOffsetX) >> 8) + 8,
              cy = ((text->y + text->spriteOffsetY) >> 8) + 8;
    return {text, cx - text->Width() / 2, cy - text->Height() / 2};
}

// The letters whose ground, on some side, is within kLetterContrast of
// their luma; and the letters counted.
struct SLegibility
{
    int letters = 0, faint = 0;
};

SLegibility Legibility(const u16* frame, const SBox& box)
{
    SLegibility out;
    for (int y = std::max(box.top, 1); y < std::min(box.top + box.text->Height(), kHeight - 1); ++y)
        for (int x = std::max(box.left, 1); x < std::min(box.left + box.text->Width(), kWidth - 1); ++x)
        {
            if (!box.Letter(x, y))
                continue;
            ++out.letters;
            const int luma = Luma(At(frame, x, y));
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            bool faint = false;
            for (const auto& n : around)
                faint |=
                    !box.Letter(n[0], n[1]) && std::abs(Luma(At(frame, n[0], n[1])) - luma) < kLetterContrast;
            out.faint += faint;
        }
    return out;
}

// The mean over a box of the largest channel difference between two frames.
int MeanChange(const u16* a, const u16* b, const SBox& box)
{
    long sum = 0, count = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.top + box.text->Height(), kHeight); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.left + box.text->Width(), kWidth); ++x)
        {
            const SRgb p = At(a, x, y), q = At(b, x, y);
            sum += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            ++count;
        }
    return count ? static_cast<int>(sum / count) : 0;
}

// An object of the list, known by its address and serial as it was made: a
// text item ends and is deleted by its own life, and another object can be
// made where it was.
struct SKnown
{
    const CGameObject* object;
    u32 serial;
};

const CGameObject* Listed(CObjectList* list, const SKnown& known)
{
    for (CGameObject* o = list ? list->Head() : nullptr; o; o = o->Next())
        if (o == known.object && o->Serial() == known.serial)
            return o;
    return nullptr;
}

bool Inked(const CTextItem* text)
{
    const u8* bitmap = text->Bitmap();
    for (int i = 0; bitmap && i < text->Width() * text->Height(); ++i)
        if (bitmap[i] != 0)
            return true;
    return false;
}

// The colours a frame shows in columns [left, right) and rows [top, bottom),
// in increasing order.
std::vector<u16> Colours(const u16* frame, int left, int right, int top, int bottom)
{
    std::vector<u16> colours;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (std::find(colours.begin(), colours.end(), frame[y * kWidth + x]) == colours.end())
                colours.push_back(frame[y * kWidth + x]);
    std::sort(colours.begin(), colours.end());
    return colours;
}

class DemoLegibility : public CDemoDataTest
{
protected:
    // Steps until the level is entered and `more` frames more.
    bool EnterLevel(int level, u32 more = 60)
    {
        return replaykit::EnterLevel(&m_driver, level, 2000) && m_driver.Run(more) == more;
    }
    void Press(u32 key)
    {
        const u32 now = m_driver.Frame();
        m_driver.AddKey({now, true, false, key});
        m_driver.AddKey({now + 2, false, false, key});
    }
    const CChoiceDialog* Dialog() const { return dynamic_cast<const CChoiceDialog*>(m_driver.Game()->popup); }
    std::vector<u16> Frame() const
    {
        const u16* f = m_driver.Game()->frameBuffer;
        return std::vector<u16>(f, f + kWidth * kHeight);
    }
    // With ZARNIX_POPUP_SHOTS set, the frame as a BMP in that folder, to look at.
    void Shot(const std::string& name) const
    {
        if (const char* dir = std::getenv("ZARNIX_POPUP_SHOTS"))
            WriteScreenBmp(m_driver.Game()->frameBuffer, (std::string(dir) + "/" + name + ".bmp").c_str());
    }
    void ExpectLegible(const char* when)
    {
        const CChoiceDialog* dialog = Dialog();
        ASSERT_NE(dialog, nullptr) << when;
        const CTextItem* texts[3] = {dialog->Title(), dialog->Choice(0), dialog->Choice(1)};
        const char* names[3] = {"title", "first choice", "second choice"};
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_NE(texts[i], nullptr) << names[i];
            const SLegibility l = Legibility(m_driver.Game()->frameBuffer, BoxOf(texts[i]));
            EXPECT_GT(l.letters, 20) << when << ": " << names[i] << " has too few letters to look at";
            EXPECT_EQ(l.faint, 0) << when << ": " << names[i] << ", of " << l.letters << " letter pixels";
        }
    }

    CFrameDriver m_driver;
};
}  // namespace

TEST_F(DemoLegibility, QuitPopUpsChoicesReadOverEveryLevelAndTheSelectedOneIsMarked)
{
    const struct
    {
        int level;
        i32 language;  // 0 English, 1 Polish
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", language " << c.language);
        ASSERT_TRUE(m_driver.Start(m_data.string(), kSeed, kSeed));
        m_driver.Game()->SetValue(54, c.language, 0);
        ASSERT_TRUE(EnterLevel(c.level));
        ASSERT_EQ(Dialog(), nullptr);
        Press(kKeyExit);
        m_driver.Run(kDuringDarkening);
        ASSERT_NE(Dialog(), nullptr) << "Escape opened no pop-up";
        ASSERT_EQ(Dialog()->Selection(), CChoiceDialog::kSelectStay);
        const std::string name = "popup-l" + std::to_string(c.level) + (c.language ? "-pl" : "");
        Shot(name + "-darkening");
        ExpectLegible("while the picture darkens");
        m_driver.Run(kAfterDarkening - kDuringDarkening);
        Shot(name + "-no");
        ExpectLegible("once it is dark");
        const std::vector<u16> stay = Frame();
        Press(kKeyLeft);
        m_driver.Run(10);
        ASSERT_NE(Dialog(), nullptr);
        ASSERT_EQ(Dialog()->Selection(), CChoiceDialog::kSelectLeave);
        Shot(name + "-yes");
        ExpectLegible("with the first choice selected");
        const std::vector<u16> leave = Frame();
        for (int i = 0; i < 2; ++i)
            EXPECT_GE(MeanChange(stay.data(), leave.data(), BoxOf(Dialog()->Choice(i))), kMarkedChange)
                << "choice " << i << " looks nearly the same selected and not";
    }
}

TEST_F(DemoLegibility, HudsKillsLabelPercentageAndChargeBarReadOnPlatesInEveryLevel)
{
    // The plate's rows 23..27 from column 257 to 274: the letters and the
    // plate between them, clear of the percent sign drawn after the label,
    // which reaches the plate's top right corner.
    constexpr int kLeft = 257, kRight = 275, kTop = 23, kBottom = 28;
    std::vector<u16> barColours;
    for (int level = 0; level < 3; ++level)
    {
        SCOPED_TRACE(testing::Message() << "level " << level);
        ASSERT_TRUE(m_driver.Start(m_data.string(), kSeed, kSeed));
        ASSERT_TRUE(EnterLevel(level));
        m_driver.Run(kAfterDarkening);  // the level's opening effects are over
        Shot("hud-l" + std::to_string(level));
        const u16* f = m_driver.Game()->frameBuffer;
        std::vector<std::pair<int, u16>> counts;
        for (int y = kTop; y < kBottom; ++y)
            for (int x = kLeft; x < kRight; ++x)
            {
                const u16 c = f[y * kWidth + x];
                auto it =
                    std::find_if(counts.begin(), counts.end(), [c](const auto& e) { return e.second == c; });
                if (it == counts.end())
                    counts.push_back({1, c});
                else
                    ++it->first;
            }
        ASSERT_EQ(counts.size(), 2u) << "the letters and the plate, nothing of the level";
        std::sort(counts.rbegin(), counts.rend());
        const u16 plate = counts[0].second, letters = counts[1].second;
        EXPECT_GT(counts[1].first, 20);
        const int channels[3][2] = {{plate >> 11, letters >> 11},
                                    {(plate >> 6) & 31, (letters >> 6) & 31},
                                    {plate & 31, letters & 31}};
        int apart = 0;
        for (const auto& ch : channels)
            apart += std::abs(ch[0] - ch[1]) >= 16;
        EXPECT_GE(apart, 2) << std::hex << plate << " against " << letters;

        // The percentage's last digit and its sign (always drawn), columns
        // 274..289, rows 11..22: the letters' white and the plate, which is
        // the label's, and nothing of the level. The charge bar, columns
        // 249..255, rows 19..36: its plate, case and lit rows, the same
        // colours over every level's ground.
        std::vector<u16> digits = Colours(f, 274, 290, 11, 23), bar = Colours(f, 249, 256, 19, 37);
        EXPECT_EQ(digits.size(), 2u) << "the digits and their plate, nothing of the level";
        EXPECT_NE(std::find(digits.begin(), digits.end(), plate), digits.end()) << "the digits' plate";
        EXPECT_NE(std::find(digits.begin(), digits.end(), 0xFFFF), digits.end()) << "the digits' white";
        if (level == 0)
            barColours = bar;
        EXPECT_EQ(bar, barColours) << "the charge bar shows the level's ground";
        EXPECT_NE(std::find(bar.begin(), bar.end(), plate), bar.end()) << "the bar's plate";
    }
}

// The level banner's briefing lines fly up over the level as it opens and
// leave one after the other. In each level, every frame from the level's
// first until the last line with letters has left: no enemy craft flies
// (no wave has released a ship), and no ground enemy that has woken
// (a target, vehicle or structure, which fire and can be shot) stands within
// 16 pixels of a line with letters; so neither jets nor explosions are drawn
// over the briefing.
TEST_F(DemoLegibility, BriefingsLeaveBeforeTheEnemiesComeNearThem)
{
    constexpr int kMargin = 16;
    for (int level = 0; level < 3; ++level)
    {
        SCOPED_TRACE(testing::Message() << "level " << level);
        ASSERT_TRUE(m_driver.Start(m_data.string(), kSeed, kSeed));
        ASSERT_TRUE(EnterLevel(level, 0));
        CGameApp* game = m_driver.Game();
        const auto* banner = dynamic_cast<const CLevelBanner*>(GameLevelOf(game)->banner);
        ASSERT_NE(banner, nullptr);
        // The banner goes once its time is up, the lines one by one after it.
        SKnown known[CLevelBanner::kLines] = {};
        for (int i = 0; i < CLevelBanner::kLines; ++i)
            if (const CTextItem* line = banner->Line(i))
                known[i] = {line, line->Serial()};
        u32 shown = 0;  // frames with a line up
        i32 lastY[CLevelBanner::kLines] = {};
        for (u32 frame = 0; frame < 1000; ++frame)
        {
            CObjectList* list = game->GetObjectList();
            std::vector<SBox> lines;  // those that have flown up into place
            bool up = false;
            for (int i = 0; i < CLevelBanner::kLines; ++i)
                if (const auto* line =
                        static_cast<const CTextItem*>(known[i].object ? Listed(list, known[i]) : nullptr);
                    line && Inked(line))
                {
                    up = true;
                    if (line->y == lastY[i])
                        lines.push_back(BoxOf(line));
                    lastY[i] = line->y;
                }
            if (!up && frame > 0)
                break;
            ++shown;
            const CGameScreen* screen = GameScreenOf(game);
            int flying = 0, near = 0;
            for (CGameObject* o = list->Head(); o; o = o->Next())
            {
                const i32 type = o->GetType();
                flying += type == kObjectEnemyShip;
                EXPECT_NE(type, kObjectEnemyShip) << "an enemy craft flies in frame " << frame;
                bool awake = false;
                if (type == kObjectGroundTarget || type == kObjectGroundVehicle)
                    awake = static_cast<const CGroundGunner*>(o)->Active() &&
                            !static_cast<const CGroundGunner*>(o)->Dead();
                else if (type == kObjectGroundStructure)
                    awake = static_cast<const CGroundStructure*>(o)->Active() &&
                            !static_cast<const CGroundStructure*>(o)->Destroyed();
                const CBody* body = awake ? o->GetBody() : nullptr;
                if (!body)
                    continue;
                const int x = (body->x >> 8) - screen->viewX + 8, y = (body->y >> 8) - screen->viewY + 8;
                int by = 0;
                for (const SBox& line : lines)
                    by += x > line.left - kMargin && x < line.left + line.text->Width() + kMargin &&
                          y > line.top - kMargin && y < line.top + line.text->Height() + kMargin;
                EXPECT_EQ(by, 0) << "a ground enemy (type " << type << ") at " << x << ", " << y
                                 << " stands by a line in frame " << frame;
                near += by;
            }
            if (flying || near)
                break;
            ASSERT_TRUE(m_driver.StepFrame());
        }
        EXPECT_GT(shown, 60u) << "the briefing is up for too short a time to read";
        EXPECT_LT(shown, 1000u) << "the briefing never left";
    }
}

// The game-play screen's two fonts (the tally's rows, pop-ups and briefings;
// the titles): every glyph drawn on its own shows no letter pixel (ink 1 or
// 2 of a ramp) beside anything but its letter or the outline (ink 3 of a
// ramp), on any of the eight sides, so each letter stands in a dark rim over
// any ground; the outline is dark in every ramp (luma below an eighth) and
// the letters' ink bright against it.
TEST_F(DemoLegibility, GameFontsOutlineEveryLetterInDark)
{
    ASSERT_TRUE(m_driver.Start(m_data.string(), kSeed, kSeed));
    ASSERT_TRUE(EnterLevel(0, 0));
    const CGameScreen* screen = GameScreenOf(m_driver.Game());
    ASSERT_NE(screen, nullptr);
    for (u32 f = 0; f < 2; ++f)
    {
        SCOPED_TRACE(testing::Message() << "font " << f);
        CFont* font = screen->GetFont(f);
        ASSERT_NE(font, nullptr);
        const u16* palette = font->Palette();
        for (int k = 0; k < 16; ++k)
        {
            const SRgb rgb = {(palette[16 * k + 3] >> 11) * 255 / 31,
                              ((palette[16 * k + 3] >> 5) & 63) * 255 / 63,
                              (palette[16 * k + 3] & 31) * 255 / 31};
            EXPECT_LT(Luma(rgb), 32) << "ramp " << k;
        }
        int letters = 0;
        for (int c = 33; c < 256; ++c)
        {
            const int w = font->GlyphWidth(font->GlyphOf(static_cast<u8>(c))) + 2, h = font->LineHeight() + 2;
            std::vector<u8> bitmap(static_cast<size_t>(w * h), 0);
            font->DrawChar(nullptr, bitmap.data(), static_cast<u8>(c), 1, 1, w, h);
            const auto at = [&](int x, int y) { return bitmap[static_cast<size_t>(y) * w + x] & 15; };
            for (int y = 1; y < h - 1; ++y)
                for (int x = 1; x < w - 1; ++x)
                {
                    if (at(x, y) != 1 && at(x, y) != 2)
                        continue;
                    ++letters;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            EXPECT_NE(at(x + dx, y + dy), 0) << "byte " << c << " at " << x << ", " << y;
                }
            if (HasFailure())
                return;
        }
        EXPECT_GT(letters, 1000);
    }
}
