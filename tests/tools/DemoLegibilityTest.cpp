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
#include "headless/CFrameDriver.h"
#include "host/CFrameCapture.h"
#include "scene/CChoiceDialog.h"
#include "scene/CTextItem.h"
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

class DemoLegibility : public CDemoDataTest
{
protected:
    // Steps until the level is entered and 60 frames more.
    bool EnterLevel(int level)
    {
        return replaykit::EnterLevel(&m_driver, level, 2000) && m_driver.Run(60) == 60;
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

TEST_F(DemoLegibility, HudsKillsLabelReadsOnItsOwnPlateInEveryLevel)
{
    // The plate's rows 23..27 from column 257 to 274: the letters and the
    // plate between them, clear of the percent sign drawn after the label,
    // which reaches the plate's top right corner.
    constexpr int kLeft = 257, kRight = 275, kTop = 23, kBottom = 28;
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
    }
}
