// The level banner: its items (text, font, place, life, motion), its own
// timing, and what the items queue for drawing frame by frame. The fonts have
// one width for every glyph, so each text's size is worked out by hand:
// font 0 is 4 pixels a glyph with line height 5, font 1 is 6 pixels with line
// height 9; both space glyphs by 1.
#include "frontend/CLevelBanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CHeap.h"
#include "engine/CLocStrings.h"
#include "game/CGameScreen.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CTextItem.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/StringTableWriter.h"

namespace
{
constexpr int kTextLayer = 7;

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

// A game-play screen with the test's fonts.
struct CBannerScreen : CGameScreen
{
    CBannerScreen(CApplication* app, CFontSet* set) : CGameScreen(app) { fonts = set; }
};

struct LevelBanner : ::testing::Test
{
    CApplication app;
    std::vector<u8> table, templates, fontFile;
    CFontSet* fontSet = nullptr;
    CBannerScreen* screen = nullptr;
    CLevelBase* current = nullptr;
    CLocStrings* strings = nullptr;

    void SetUp() override
    {
        new CHeap(&app);
        app.drawQueue = new (&app) CDrawQueue(&app);
        app.bufferWidth = 304;
        app.bufferHeight = 336;
        current = new (&app) CLevelBase(&app, 0);
        ASSERT_NE(current, nullptr);
        app.level = current;

        SStringTableDesc desc;
        desc.languages = {{"English", 1252}};
        desc.strings = {{"XX"}, {"GO"}};
        std::string error;
        ASSERT_TRUE(StringTableFile(desc, &table, &error)) << error;
        STextTemplateDesc title;
        title.id = CLevelBanner::kTitleTemplate;
        title.stringIndex = 1;
        templates = TextTemplateFile({title});
        strings = new (&app) CLocStrings(&app);
        ASSERT_NE(strings, nullptr);
        strings->UseTables(table.data(), table.size(), table.data(), table.size());
        strings->LoadTemplates(templates.data(), templates.size());

        fontFile = FontFile({EvenFont(4, 5), EvenFont(6, 9)});
        fontSet = new (&app) CFontSet(&app);
        ASSERT_NE(fontSet, nullptr);
        fontSet->LoadFromMemory(fontFile.data(), fontFile.size(), true);
        screen = new (&app) CBannerScreen(&app, fontSet);
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override
    {
        app.level = nullptr;
        delete current;
        delete screen;
        delete fontSet;
        delete strings;
        delete app.drawQueue;
        app.drawQueue = nullptr;
    }

    CObjectList& List() { return *current->GetObjectList(); }
    CLevelBanner* Make(SLevelBannerText text)
    {
        text.strings = strings;
        auto* banner = new (&app) CLevelBanner(&app, screen, text);
        EXPECT_NE(banner, nullptr);
        if (banner)
            List().AddTail(banner);  // as the level's spawning does
        return banner;
    }
    // One frame as the tick runs it: the queue emptied, the level's objects run.
    void Frame()
    {
        app.drawQueue->ClearLayers(0x1FF);
        List().Update();
    }
    bool OnList(const CGameObject* obj)
    {
        for (CGameObject* o = List().Head(); o; o = o->Next())
            if (o == obj)
                return true;
        return false;
    }
    int ListCount()
    {
        int n = 0;
        for (CGameObject* o = List().Head(); o; o = o->Next())
            ++n;
        return n;
    }
    int Queued() const { return app.drawQueue->Count(kTextLayer); }
    const DrawQueueEntry& Entry(int i) const { return app.drawQueue->Entries(kTextLayer)[i]; }
};

SLevelBannerText Briefing(u16 time)
{
    SLevelBannerText text;
    text.bannerTime = time;
    text.levelIndex = 2;
    static const char* const lines[] = {"HI", "A", "", "BB", nullptr, "C", "D", "E"};
    for (int i = 0; i < SLevelBannerText::kLines; ++i)
        text.briefing[i] = lines[i];
    return text;
}

TEST_F(LevelBanner, ItemsTakeTheirTextPlaceLifeAndMotion)
{
    CLevelBanner* banner = Make(Briefing(40));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetType(), 40);
    EXPECT_EQ(banner->TimeLeft(), 40u);
    // Title, number, eight lines, then the banner.
    EXPECT_EQ(ListCount(), 11);
    EXPECT_EQ(List().Tail(), banner);

    CTextItem* title = banner->Title();
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->Text(), "GO");
    EXPECT_EQ(title->Font(), fontSet->GetFont(1));
    EXPECT_EQ(title->x, -5120);
    EXPECT_EQ(title->y, 70 * 256);
    EXPECT_EQ(title->lifetime, 40u);
    EXPECT_EQ(title->moves, 1);
    ASSERT_NE(title->Scroll(), nullptr);
    EXPECT_EQ(title->Scroll()->targetX, 35328);
    EXPECT_EQ(title->Scroll()->stepX, 1536);
    EXPECT_EQ(title->Scroll()->stepY, 0);

    CTextItem* number = banner->Number();
    ASSERT_NE(number, nullptr);
    EXPECT_STREQ(number->Text(), "3");
    EXPECT_EQ(number->x, 76800);
    EXPECT_EQ(number->y, 70 * 256);
    EXPECT_EQ(number->lifetime, 40u);
    EXPECT_EQ(number->Scroll()->targetX, 42496);
    EXPECT_EQ(number->Scroll()->stepX, -1616);

    for (int i = 0; i < CLevelBanner::kLines; ++i)
    {
        SCOPED_TRACE(testing::Message() << "line " << i);
        CTextItem* line = banner->Line(i);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Font(), fontSet->GetFont(0));
        EXPECT_EQ(line->x, 144 * 256);
        EXPECT_EQ(line->y, (5 + 300 + 20 * i) * 256);  // line height 5
        EXPECT_EQ(line->lifetime, 40u + 15u * i);
        EXPECT_EQ(line->Scroll()->targetY, (95 + 5 * i) * 256);  // "A" is 5 high
        EXPECT_EQ(line->Scroll()->stepX, 0);
        EXPECT_EQ(line->Scroll()->stepY, -2048);
    }
    EXPECT_STREQ(banner->Line(0)->Text(), "HI");
    EXPECT_STREQ(banner->Line(2)->Text(), "");  // empty and missing lines still make items
    EXPECT_STREQ(banner->Line(4)->Text(), "");
}

// Where the items are queued: a box's entry is its pixel position plus the
// sprite's offset (half the spare of the 8-rounded width) plus the 8-pixel
// frame-buffer border.
TEST_F(LevelBanner, ItemsSlideAndRiseIntoPlace)
{
    CLevelBanner* banner = Make(Briefing(100));
    ASSERT_NE(banner, nullptr);
    CTextItem* title = banner->Title();
    CTextItem* number = banner->Number();
    CTextItem* line0 = banner->Line(0);

    Frame();
    // Title "GO": 13 wide in a 16-wide box, offset 1; x = -20 + 6 = -14 px.
    ASSERT_EQ(Entry(0).image, static_cast<const void*>(title->Sprite()));
    EXPECT_EQ(Entry(0).x, -14 + 1 + 8);
    EXPECT_EQ(Entry(0).y, 70 + 8);
    // Number "3": 6 wide in 8, offset 1; x = 76800 - 1616 = 75184, pixel 293.
    ASSERT_EQ(Entry(1).image, static_cast<const void*>(number->Sprite()));
    EXPECT_EQ(Entry(1).x, 293 + 1 + 8);
    // Line 0 "HI": 9 wide in 16, offset 3; y = 305 - 8.
    ASSERT_EQ(Entry(2).image, static_cast<const void*>(line0->Sprite()));
    EXPECT_EQ(Entry(2).x, 144 + 3 + 8);
    EXPECT_EQ(Entry(2).y, 297 + 8);

    // The title needs 27 steps to reach 138 px, the number 22 to reach 166 px,
    // line 0 27 steps to rise to 95.
    for (int frame = 2; frame <= 27; ++frame)
        Frame();
    EXPECT_EQ(title->x, 35328);
    EXPECT_EQ(number->x, 42496);
    EXPECT_EQ(line0->y, 95 * 256);
    EXPECT_EQ(Entry(0).x, 138 + 1 + 8);
    EXPECT_EQ(Entry(1).x, 166 + 1 + 8);
    EXPECT_EQ(Entry(2).y, 95 + 8);
    // Line 3 "BB" stops at 95 + 3 * 5 = 110 after (365 - 110) / 8 rounded up = 32 steps.
    for (int frame = 28; frame <= 32; ++frame)
        Frame();
    EXPECT_EQ(banner->Line(3)->y, 110 * 256);
    EXPECT_EQ(title->x, 35328);  // the title stays at its target
}

// The banner leaves when its time runs out; the title and number leave with it
// and the lines one after the other, 15 frames apart.
TEST_F(LevelBanner, TimingOfTheBannerAndItsItems)
{
    CLevelBanner* banner = Make(Briefing(10));
    ASSERT_NE(banner, nullptr);
    CTextItem* line1 = banner->Line(1);
    for (int frame = 1; frame <= 9; ++frame)
        Frame();
    EXPECT_EQ(banner->TimeLeft(), 1u);
    EXPECT_EQ(ListCount(), 11);
    EXPECT_EQ(Queued(), 8);  // every item but the two empty lines draws

    Frame();  // frame 10: banner, title, number and line 0 end
    EXPECT_EQ(ListCount(), 7);
    EXPECT_TRUE(OnList(line1));
    for (int frame = 11; frame <= 25; ++frame)
        Frame();
    EXPECT_FALSE(OnList(line1));  // life 10 + 15
    EXPECT_EQ(ListCount(), 6);
    for (int frame = 26; frame <= 114; ++frame)
        Frame();
    EXPECT_EQ(ListCount(), 1);  // line 7 lives 10 + 105 frames: it ends in frame 115
    Frame();
    EXPECT_EQ(ListCount(), 0);
}

// A banner time of 0: the banner, title, number and line 0 stay for good,
// line i > 0 leaves after 15 i frames.
TEST_F(LevelBanner, ZeroBannerTimeNeverRunsOut)
{
    CLevelBanner* banner = Make(Briefing(0));
    ASSERT_NE(banner, nullptr);
    CTextItem* title = banner->Title();
    CTextItem* line0 = banner->Line(0);
    CTextItem* line1 = banner->Line(1);
    for (int frame = 1; frame <= 14; ++frame)
        Frame();
    EXPECT_TRUE(OnList(line1));
    Frame();
    EXPECT_FALSE(OnList(line1));
    for (int frame = 16; frame <= 300; ++frame)
        Frame();
    EXPECT_EQ(ListCount(), 4);
    EXPECT_TRUE(OnList(banner));
    EXPECT_TRUE(OnList(title));
    EXPECT_TRUE(OnList(line0));
    EXPECT_EQ(banner->TimeLeft(), 0u);
}

// Without room on the heap for its items the banner still keeps time.
TEST_F(LevelBanner, FullHeapLeavesItemsOut)
{
    u32 free = 0, largest = 0, blocks = 0;
    app.heap->GetStats(&free, &largest, &blocks);
    const u32 object = (sizeof(CLevelBanner) + 15) / 16 * 16;
    void* filler = app.heap->Alloc(free - object);
    ASSERT_NE(filler, nullptr);
    CLevelBanner* banner = Make(Briefing(3));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Title(), nullptr);
    EXPECT_EQ(banner->Number(), nullptr);
    EXPECT_EQ(banner->Line(7), nullptr);
    EXPECT_EQ(ListCount(), 1);
    for (int frame = 1; frame <= 3; ++frame)
        Frame();
    EXPECT_EQ(ListCount(), 0);
    app.heap->Free(filler);
}
}  // namespace
