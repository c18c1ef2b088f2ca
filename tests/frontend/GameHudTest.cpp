// The head-up display: what each Draw* queues (place, frame, mode), the gauge
// arithmetic with its clamps, the digits, the pop-ups' drift and the centred
// message, and a display whose panels are missing.
//
// The package is written here: sprite bank 1 holds frame sets 0-4, each 4 x 4
// with frame k filled with k + 1 (set 0: 11 frames, the digits and the sign;
// set 1: 3 frames, a gauge segment; sets 2-4: one frame, the three gauge
// frames). Panels 0-8 are sprite panels; panel 0 uses set 0, panel 3 set 1,
// panels 8, 1 and 7 sets 2, 3 and 4, the others set 0. The level-set table
// gives 4, 10 and 1 gauge segments for ship options 0, 1 and 2. Font 0 is 4
// pixels a glyph with line height 5, font 1 6 pixels with line height 9, both
// spaced by 1.
#include "frontend/CGameHud.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/ByteStream.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CCamera.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTextItem.h"
#include "tests/support/TempDataFolder.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoHud.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/RecordFileWriter.h"

namespace
{
using Bytes = std::vector<u8>;
constexpr u8 kScreenFlag = CDrawQueue::kScreenFlag;

// A panel record with a sprite (flag 4) of frame set `set` in bank 1, no
// animation table; its place fields are never read by the display.
Bytes PanelRecord(u32 id, i16 set)
{
    Bytes out(32, 0);
    StoreU32(&out[0], id);
    StoreU16(&out[4], 0x04);
    StoreU16(&out[8], 77);  // x and y that the display does not use
    StoreU16(&out[10], 66);
    const Bytes sprite = {static_cast<u8>(set), 0, 0x40, 1};
    out.insert(out.end(), sprite.begin(), sprite.end());
    return out;
}

SFrameSetDesc Frames(int count)
{
    SFrameSetDesc set;
    set.width = set.height = 4;
    for (int k = 0; k < count; ++k)
        set.frames.push_back(Bytes(16, static_cast<u8>(k + 1)));
    return set;
}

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

// Head word, block length 20, then the level set's eight values: the first
// three the segment counts less 1 (by default 4, 10 and 1 segments).
Bytes Nps(u16 a = 3, u16 b = 9, u16 c = 0)
{
    Bytes nps(24, 0);
    StoreU32(&nps[4], 20);
    StoreU16(&nps[8], a);
    StoreU16(&nps[10], b);
    StoreU16(&nps[12], c);
    return nps;
}

struct CHudApp : CApplication
{
    CLevelBase* CreateSceneLevel(int number) override { return new (this) CLevelBase(this, number); }
    i32 GetValue(i32 id, i32 index) override
    {
        return id == CGameHud::kOptionShip ? shipOption : CApplication::GetValue(id, index);
    }
    i32 shipOption = 1;
};

struct SEntry
{
    int x, y, frame, set, flags;
};

struct GameHud : ::testing::Test
{
    CTempDataFolder folder;
    CHudApp app;
    CScreen* screen = nullptr;
    CGameHud* hud = nullptr;

    // The package with the given panels (all of 0-8 by default).
    void Start(const std::vector<Bytes>& panels, int option = 1, const Bytes& nps = Nps(),
               const std::vector<DemoEntry>& more = {})
    {
        std::vector<DemoEntry> entries = {
            {"a001.dat", SpriteBankFile({Frames(11), Frames(3), Frames(1), Frames(1), Frames(1)})},
            {"tdemo.npp", Bytes(548, 0)},
            {"tware.nps", nps},
            {"panels.dat", CRecordFileWriter::Build(0, panels)},
            {"fonts.dat", FontFile({EvenFont(4, 5), EvenFont(6, 9)})},
            {"tdemo.pals.dat", {0, 0}},
            {"tdemo.brk.dat", {0, 0, 0, 0}},
            {"tdemo.brk.pals.dat", {1}},
            {"tdemo.lvl000.dat", {9}},
        };
        entries.insert(entries.end(), more.begin(), more.end());
        ASSERT_TRUE(folder.WritePackage(entries));
        app.Init();
        ASSERT_EQ(app.quitCode, kQuitNone);
        app.bufferWidth = 304;
        app.bufferHeight = 336;
        app.drawQueue = new (&app) CDrawQueue(&app);
        app.camera = new (&app) CCamera(&app);
        screen = new (&app) CScreen(&app);
        app.screen = screen;
        ASSERT_TRUE(screen->Load(0, "tware", "tdemo"));
        screen->SetViewOrigin(0, 0);
        app.level = screen->Level(0);
        app.shipOption = option;
        hud = new (&app) CGameHud(&app);
        ASSERT_NE(hud, nullptr);
        app.hud = hud;
    }
    void Start() { Start(AllPanels()); }
    static std::vector<Bytes> AllPanels()
    {
        return {PanelRecord(0, 0), PanelRecord(1, 3), PanelRecord(2, 0), PanelRecord(3, 1), PanelRecord(4, 0),
                PanelRecord(5, 0), PanelRecord(6, 0), PanelRecord(7, 4), PanelRecord(8, 2)};
    }
    void TearDown() override
    {
        delete hud;
        app.hud = nullptr;
        app.level = nullptr;
        delete screen;
        app.screen = nullptr;
    }

    // What layer 7 holds, emptied after.
    std::vector<SEntry> Queued()
    {
        std::vector<SEntry> out;
        const DrawQueueEntry* e = app.drawQueue->Entries(7);
        for (int i = 0; i < app.drawQueue->Count(7); ++i)
        {
            const auto* sprite = static_cast<const CSprite*>(e[i].image);
            out.push_back({e[i].x, e[i].y, sprite->pixels[0] - 1, sprite->frameSetId, e[i].flags});
        }
        app.drawQueue->ClearLayers(0x1FF);
        return out;
    }
    std::vector<CTextItem*> Texts() const
    {
        std::vector<CTextItem*> out;
        for (CGameObject* o = app.level->GetObjectList()->Head(); o; o = o->Next())
            out.push_back(static_cast<CTextItem*>(o));
        return out;
    }
};

void ExpectEntries(const std::vector<SEntry>& got, const std::vector<SEntry>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_EQ(got[i].x, want[i].x) << i;
        EXPECT_EQ(got[i].y, want[i].y) << i;
        EXPECT_EQ(got[i].frame, want[i].frame) << i;
        EXPECT_EQ(got[i].set, want[i].set) << i;
        EXPECT_EQ(got[i].flags, want[i].flags) << i;
    }
}

TEST(GameHudDigits, ToDigitsAndThePointsLine)
{
    u8 d[8];
    CGameHud::ToDigits(12345678, d, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(d[i], i + 1) << i;
    CGameHud::ToDigits(987654321, d, 3);  // only the last three
    EXPECT_EQ(d[0], 3);
    EXPECT_EQ(d[1], 2);
    EXPECT_EQ(d[2], 1);

    const struct
    {
        i32 points;
        const char* text;
    } cases[] = {
        {100, "+100"}, {20000, "+20000"},      {7, "+7"},
        {0, "+0"},     {12345678, "12345678"}, {123456789, "23456789"},
    };
    for (const auto& c : cases)
    {
        char text[10];
        CGameHud::PointsText(c.points, text);
        EXPECT_STREQ(text, c.text) << c.points;
    }
}

TEST_F(GameHud, ScoreShowsEightDigitsWithLeadingZeros)
{
    Start();
    hud->DrawScore(305);
    const int digits[8] = {0, 0, 0, 0, 0, 3, 0, 5};
    std::vector<SEntry> want;
    for (int i = 0; i < 8; ++i)
        want.push_back({120 + 8 * i, 16, digits[i], 0, kScreenFlag});
    ExpectEntries(Queued(), want);
}

TEST_F(GameHud, PercentIsClampedAndDropsLeadingZeros)
{
    Start();
    const struct
    {
        i32 percent;
        std::vector<std::pair<int, int>> digits;  // x, frame
    } cases[] = {
        {100, {{270, 9}, {278, 9}}}, {5, {{278, 5}}}, {0, {{278, 0}}}, {-3, {{278, 0}}},
        {42, {{270, 4}, {278, 2}}},
    };
    for (const auto& c : cases)
    {
        hud->DrawPercent(c.percent, 43);
        std::vector<SEntry> want = {{264, 25, 0, 0, kScreenFlag}};
        for (const auto& [x, frame] : c.digits)
            want.push_back({x, 18, frame, 0, kScreenFlag});
        want.push_back({286, 18, 10, 0, kScreenFlag});  // the sign
        want.push_back({252, 28, 5, 0, kScreenFlag});   // the charge bar: 43 >> 3
        SCOPED_TRACE(c.percent);
        ExpectEntries(Queued(), want);
    }
}

TEST_F(GameHud, LivesAndIconsShowOnlyWhenTheyApply)
{
    Start();
    hud->DrawLives(3);
    ExpectEntries(Queued(), {{15, 18, 3, 0, kScreenFlag}});
    hud->DrawLives(9);
    ExpectEntries(Queued(), {{15, 18, 9, 0, kScreenFlag}});
    for (const i32 lives : {10, 12, -1})
    {
        hud->DrawLives(lives);
        EXPECT_TRUE(Queued().empty()) << lives;
    }
    EXPECT_EQ(hud->LivesFrameCount(), 11);  // the digits and the sign

    hud->DrawSpecialIcon(0);
    hud->DrawMissileIcon(0);
    EXPECT_TRUE(Queued().empty());
    hud->DrawSpecialIcon(-4);
    hud->DrawMissileIcon(1);
    ExpectEntries(Queued(), {{244, 18, 0, 0, kScreenFlag}, {89, 18, 0, 0, kScreenFlag}});
}

// Option 1: gauge frame panel 1 (set 3), N = 10, segments of 3 frames.
// reciprocal(10) = 6553: segment i shows (6553 * 3 * i) >> 16.
TEST_F(GameHud, GaugeFillsItsSegmentsByTheShield)
{
    Start();
    ASSERT_EQ(hud->SegmentCount(), 10);
    const int segmentFrames[10] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    const struct
    {
        i32 shield, maximum, filled;
    } cases[] = {
        {64, 64, 10},      // 10 * 64 / 64
        {0, 64, 0},        // only the frame
        {32, 64, 5},       //
        {100, 100, 10},    // a full shield fills all ten, whatever the maximum
        {99, 100, 9},      // 990 / 100
        {200, 64, 10},     // never more than N
        {-5, 64, 0},       //
        {50, 0, 0},        // no maximum: nothing filled
        {50, -8, 0},       //
        {5000, 5000, 10},  //
    };
    for (const auto& c : cases)
    {
        hud->DrawGauge(c.shield, c.maximum);
        std::vector<SEntry> want = {{9, 9, 0, 3, kScreenFlag | 2}};
        for (int i = 0; i < c.filled; ++i)
            want.push_back({25 + 4 * i, 26, segmentFrames[i], 1, kScreenFlag | 2});
        SCOPED_TRACE(c.shield);
        SCOPED_TRACE(c.maximum);
        ExpectEntries(Queued(), want);
    }
}

// Option 0: panel 8 (set 2) and 4 segments; option 2: panel 7 (set 4) and 1
// segment; a damaged option reads as the nearest end.
TEST_F(GameHud, GaugeFrameAndSegmentCountFollowTheShipOption)
{
    const struct
    {
        int option, set, segments;
    } cases[] = {{0, 2, 4}, {2, 4, 1}, {5, 4, 1}, {-1, 2, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        app.shipOption = c.option;
        if (!hud)
            Start(AllPanels(), c.option);
        else
        {
            delete hud;
            hud = new (&app) CGameHud(&app);
            app.hud = hud;
        }
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->SegmentCount(), c.segments);
        hud->DrawGauge(1, 1);  // full
        const std::vector<SEntry> got = Queued();
        ASSERT_EQ(got.size(), static_cast<size_t>(1 + c.segments));
        EXPECT_EQ(got[0].set, c.set);
        // One segment: reciprocal(1) = 65536, so its frame (3 * 0) >> 16 = 0.
        EXPECT_EQ(got.back().x, 25 + 4 * (c.segments - 1));
    }
    // Four segments of three frames: (16384 * 3 * i) >> 16 = 0, 0, 1, 2.
    app.shipOption = 0;
    delete hud;
    hud = new (&app) CGameHud(&app);
    app.hud = hud;
    hud->DrawGauge(7, 7);  // 4 * 7 / 7 = 4: full
    const std::vector<SEntry> got = Queued();
    ASSERT_EQ(got.size(), 5u);
    const int frames[4] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(got[1 + i].frame, frames[i]) << i;
}

// "+250" in font 0: 4 glyphs of 4 and 3 spaces = 19 pixels, a box 24 wide,
// centred: offset (24 - 19) >> 1 = 2 pixels.
TEST_F(GameHud, ScorePopupsDriftToTheFourDiagonalsInTurn)
{
    Start();
    for (int i = 0; i < 5; ++i)
        hud->ScorePopup(100 << 8, 50 << 8, 250, 0);
    EXPECT_EQ(hud->PopupCounter(), 5u);
    const std::vector<CTextItem*> items = Texts();
    ASSERT_EQ(items.size(), 5u);
    const i32 drift[5][4] = {
        {256000, 256000, 256, 256},     {256000, -256000, 256, -256}, {-256000, 256000, -256, 256},
        {-256000, -256000, -256, -256}, {256000, 256000, 256, 256},
    };
    for (int i = 0; i < 5; ++i)
    {
        const CTextItem* item = items[static_cast<size_t>(i)];
        EXPECT_STREQ(item->Text(), "+250") << i;
        EXPECT_EQ(item->x, 100 * 256) << i;
        EXPECT_EQ(item->y, 50 * 256) << i;
        EXPECT_EQ(item->Width(), 24) << i;
        EXPECT_EQ(item->spriteOffsetX, 2 * 256) << i;
        EXPECT_EQ(item->lifetime, 30u) << i;
        EXPECT_EQ(item->layer, 7) << i;
        EXPECT_EQ(item->moves, 1) << i;
        EXPECT_EQ(item->screenCoords, 0) << i;
        ASSERT_NE(item->Scroll(), nullptr) << i;
        EXPECT_EQ(item->Scroll()->enabled, 1) << i;
        EXPECT_EQ(item->Scroll()->targetX, drift[i][0]) << i;
        EXPECT_EQ(item->Scroll()->targetY, drift[i][1]) << i;
        EXPECT_EQ(item->Scroll()->stepX, drift[i][2]) << i;
        EXPECT_EQ(item->Scroll()->stepY, drift[i][3]) << i;
    }

    // One frame of the list: the first moves one pixel down-right and is
    // queued at its centre (100 + 1 + 2) + 8 = 111, (50 + 1) + 8 = 59 in level
    // coordinates.
    app.drawQueue->ClearLayers(0x1FF);
    app.level->GetObjectList()->Update();
    ASSERT_EQ(app.drawQueue->Count(7), 5);
    const DrawQueueEntry& first = app.drawQueue->Entries(7)[0];
    EXPECT_EQ(first.x, 111);
    EXPECT_EQ(first.y, 59);
    EXPECT_EQ(first.flags & kScreenFlag, 0);

    // A text pop-up counts too and shows the text as it is.
    hud->TextPopup(-(8 << 8), 20 << 8, "%d", 1);
    EXPECT_EQ(hud->PopupCounter(), 6u);
    const CTextItem* text = Texts().back();
    EXPECT_STREQ(text->Text(), "%d");
    EXPECT_EQ(text->x, -8 * 256);
    EXPECT_EQ(text->Scroll()->targetX, 256000);  // counter 5: the second direction
    EXPECT_EQ(text->Scroll()->targetY, -256000);
}

// Camera at (200, 1000): view origin (200 - 152, 1000 - 168) = (48, 832).
// "GO" in font 1: 6 + 1 + 6 = 13 pixels, a box 16 wide and 9 high; "CHAIN"
// 5 x 7 - 1 = 34 pixels, a box 40 wide. The points line in font 0 keeps the
// title's box: "+100" (4 x 5 - 1 = 19 pixels) stands in 40 under "CHAIN",
// centred on its x by an offset of (40 - 19) >> 1 = 10; under "GO" the line
// is wider than the title and keeps its own 24 (and "+20000", 29 pixels,
// its 32), whole.
TEST_F(GameHud, CentredMessageShowsTitleAndPointsLine)
{
    Start();
    app.camera->SetPosition(200 << 8, 1000 << 8);
    const struct
    {
        const char* title;
        int titleWidth;
        i32 points;
        const char* line;
        int lineTextWidth, lineWidth, lineOffset;
    } cases[] = {
        {"GO", 16, 100, "+100", 19, 24, 2},
        {"GO", 16, 20000, "+20000", 29, 32, 1},
        {"CHAIN", 40, 100, "+100", 19, 40, 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.title) + " " + c.line);
        hud->ShowMessage(c.title, c.points, 1, 0);
        const std::vector<CTextItem*> items = Texts();
        ASSERT_GE(items.size(), 2u);
        const CTextItem* title = items[items.size() - 2];
        const CTextItem* line = items.back();
        EXPECT_STREQ(title->Text(), c.title);
        EXPECT_EQ(title->Width(), c.titleWidth);
        EXPECT_EQ(title->Height(), 9);
        EXPECT_EQ(title->x, (48 + 304) * 256);
        EXPECT_EQ(title->y, (832 + 168) * 256);
        EXPECT_EQ(title->layer, 6);
        EXPECT_EQ(title->lifetime, 40u);
        EXPECT_EQ(title->moves, 1);
        EXPECT_EQ(title->Scroll()->targetX, -256000);
        EXPECT_EQ(title->Scroll()->targetY, -256000);
        EXPECT_EQ(title->Scroll()->stepX, -1536);
        EXPECT_EQ(title->Scroll()->stepY, -80);

        EXPECT_STREQ(line->Text(), c.line);
        EXPECT_EQ(line->Width(), c.lineWidth);
        EXPECT_EQ(line->Height(), 5);
        EXPECT_EQ(line->spriteOffsetX, c.lineOffset * 256);
        // The digits are drawn whole from the box's left; the rest is clear.
        ASSERT_NE(line->Bitmap(), nullptr);
        for (int col = 0; col < line->Width(); ++col)
            EXPECT_EQ(line->Bitmap()[col] != 0, col < c.lineTextWidth && col % 5 != 4) << col;
        EXPECT_EQ(line->x, 60 * 256);
        EXPECT_EQ(line->y, (832 + 168 + 9) * 256);
        EXPECT_EQ(line->layer, 6);
        EXPECT_EQ(line->lifetime, 40u);
        EXPECT_EQ(line->moves, 1);
        EXPECT_EQ(line->Scroll()->targetX, 256000);
        EXPECT_EQ(line->Scroll()->targetY, -256000);
        EXPECT_EQ(line->Scroll()->stepX, 1024);
        EXPECT_EQ(line->Scroll()->stepY, -80);
    }
    EXPECT_EQ(hud->PopupCounter(), 0u);  // messages do not turn the drift
}

TEST_F(GameHud, MissingPanelsDrawNothing)
{
    Start({PanelRecord(0, 0)});  // the digits only
    hud->DrawGauge(64, 64);
    hud->DrawMissileIcon(1);
    hud->DrawSpecialIcon(1);
    EXPECT_TRUE(Queued().empty());
    hud->DrawPercent(7, 0);
    ExpectEntries(Queued(), {{278, 18, 7, 0, kScreenFlag}, {286, 18, 10, 0, kScreenFlag}});
}

// The demo's panels and bank: with level-set values 11, 15 and 19 option 1
// takes the 16-segment frame (frame set 2), 4 x 16 + 20 = 84 pixels wide.
TEST_F(GameHud, DemoPanelsServeTheDisplay)
{
    std::vector<Bytes> panels;
    for (const SPanelDesc& panel : DemoHudPanels())
        panels.push_back(PanelRecordBytes(panel));
    Start(panels, 1, Nps(11, 15, 19), MakeDemoHud());
    EXPECT_EQ(hud->SegmentCount(), 16);
    EXPECT_EQ(hud->LivesFrameCount(), 11);
    hud->DrawGauge(16, 16);
    const DrawQueueEntry* e = app.drawQueue->Entries(7);
    ASSERT_EQ(app.drawQueue->Count(7), 17);
    const auto* frame = static_cast<const CSprite*>(e[0].image);
    EXPECT_EQ(frame->frameSetId, kDemoHudGaugeMedium);
    EXPECT_EQ(frame->width, 84);
    EXPECT_EQ(frame->height, 28);
    // The trough's top-left corner is one pixel up and left of the first
    // segment: (25 - 1 - 9, 26 - 1 - 9) = (15, 16) of the frame, smoke (1).
    EXPECT_EQ(frame->pixels[16 * 84 + 15], 1);
    EXPECT_EQ(frame->pixels[17 * 84 + 16], 0);  // where the first segment goes
    // Segments: 3 x 8; the first red (2), the last white (4): (4096 * 3 * 15) >> 16 = 2.
    const auto* first = static_cast<const CSprite*>(e[1].image);
    EXPECT_EQ(first->width, 3);
    EXPECT_EQ(first->height, 8);
    EXPECT_EQ(first->pixels[0], 2);
    EXPECT_EQ(static_cast<const CSprite*>(e[16].image)->pixels[0], 4);
    app.drawQueue->ClearLayers(0x1FF);

    // The digit 1 (".#.", "##.", ".#.", ".#.", "###" at twice the size) in
    // white (4) a pixel in from the corner of a dark plate (7) that fills the
    // frame's top 12 rows; 8 x 14, the last two rows see-through.
    hud->DrawLives(1);
    ASSERT_EQ(app.drawQueue->Count(7), 1);
    const auto* digit = static_cast<const CSprite*>(app.drawQueue->Entries(7)[0].image);
    EXPECT_EQ(digit->width, 8);
    EXPECT_EQ(digit->height, 14);
    const u8* p = digit->pixels;
    EXPECT_EQ(p[0 * 8 + 3], 7);   // the plate's row above the glyph
    EXPECT_EQ(p[1 * 8 + 3], 4);   // row 0 of the glyph: the middle column
    EXPECT_EQ(p[1 * 8 + 1], 7);   // and the plate beside it
    EXPECT_EQ(p[3 * 8 + 1], 4);   // row 1 of the glyph: "##."
    EXPECT_EQ(p[3 * 8 + 5], 7);   // the plate where the smoke shadow was
    EXPECT_EQ(p[10 * 8 + 6], 4);  // the last row's right end
    EXPECT_EQ(p[11 * 8 + 7], 7);  // the plate's last corner
    EXPECT_EQ(p[12 * 8 + 0], 0);  // under the plate
}

// The demo's percentage label reads over every ground and keeps off the
// charge bar drawn after it: placed as the display draws them (centred:
// left = x - width / 2, top = y - height / 2), no pixel of the label lies
// under a pixel of the bar at any charge; the label is two colours, and
// every pixel beside a pixel of the one (its letters) is the other (a
// plate of its own). (That the two colours stand apart as the game draws
// them is read in the frames of the demo's levels: DemoLegibility.)
TEST_F(GameHud, DemoLabelReadsOnItsOwnPlateClearOfTheChargeBar)
{
    std::vector<Bytes> panels;
    for (const SPanelDesc& panel : DemoHudPanels())
        panels.push_back(PanelRecordBytes(panel));
    Start(panels, 1, Nps(11, 15, 19), MakeDemoHud());
    struct SPlaced
    {
        const CSprite* sprite;
        int left, top;
        u8 At(int x, int y) const
        {
            const int u = x - left, v = y - top;
            return u < 0 || v < 0 || u >= sprite->width || v >= sprite->height
                       ? 0
                       : sprite->pixels[v * sprite->width + u];
        }
    };
    const auto placed = [](const DrawQueueEntry& e)
    {
        const auto* sprite = static_cast<const CSprite*>(e.image);
        return SPlaced{sprite, e.x - sprite->width / 2, e.y - sprite->height / 2};
    };
    SPlaced label{};
    for (i32 charge = 0; charge < 128; charge += 8)
    {
        hud->DrawPercent(50, charge);
        const int count = app.drawQueue->Count(7);
        ASSERT_GE(count, 2);
        const DrawQueueEntry* e = app.drawQueue->Entries(7);
        label = placed(e[0]);
        const SPlaced bar = placed(e[count - 1]);
        for (int y = 0; y < 336; ++y)
            for (int x = 0; x < 304; ++x)
                ASSERT_FALSE(label.At(x, y) && bar.At(x, y))
                    << "charge " << charge << " at " << x << ", " << y;
        app.drawQueue->ClearLayers(0x1FF);
    }

    // The label's colours: the plate is the one at its first inked pixel
    // (the top row of a plate), the letters the other.
    u8 plate = 0, letters = 0;
    int letterPixels = 0;
    for (int i = 0; i < label.sprite->width * label.sprite->height; ++i)
    {
        const u8 c = label.sprite->pixels[i];
        plate = plate ? plate : c;
        if (c && c != plate)
        {
            EXPECT_TRUE(!letters || c == letters) << "a third colour " << int{c};
            letters = c;
        }
    }
    ASSERT_NE(plate, 0);
    ASSERT_NE(letters, 0) << "the label has one colour";
    for (int v = 0; v < label.sprite->height; ++v)
        for (int u = 0; u < label.sprite->width; ++u)
        {
            if (label.sprite->pixels[v * label.sprite->width + u] != letters)
                continue;
            ++letterPixels;
            for (int dv = -1; dv <= 1; ++dv)
                for (int du = -1; du <= 1; ++du)
                    EXPECT_NE(label.At(label.left + u + du, label.top + v + dv), 0)
                        << "nothing beside the letters at " << u + du << ", " << v + dv;
        }
    EXPECT_GT(letterPixels, 20);
}

TEST(GameHudBare, WithoutScreenNothingIsDrawnOrLaunched)
{
    CHudApp app;
    new CHeap(&app);
    app.drawQueue = new (&app) CDrawQueue(&app);
    auto* hud = new (&app) CGameHud(&app);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->SegmentCount(), 0);
    hud->DrawScore(99);
    hud->DrawGauge(10, 10);
    hud->DrawGauge(10, 0);
    hud->DrawLives(2);
    hud->DrawPercent(50, 80);
    hud->DrawMissileIcon(1);
    hud->DrawSpecialIcon(1);
    EXPECT_EQ(app.drawQueue->Count(7), 0);
    hud->ScorePopup(0, 0, 10, 0);
    hud->TextPopup(0, 0, "x", 0);
    hud->ShowMessage("x", 100, 1, 0);
    EXPECT_EQ(hud->PopupCounter(), 0u);
    EXPECT_EQ(hud->LivesFrameCount(), 10);
    delete hud;
}
}  // namespace
