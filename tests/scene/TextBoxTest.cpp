// Text boxes and text items: layout and alignment, rendering line by line,
// the queued sprite and its shadow, lifetime with its fade, blinking, the
// alive flag, scrolling and paths, hit tests; and text items made from text
// templates. Fonts are laid out byte by byte here: glyph g is g % 7 + 1
// pixels wide and inked with (g % 200) + 1, so 'A' is 6 wide (index 34) and
// 'B' 7 wide (index 35); with spacing 1 the line height is 3.
#include "scene/CTextBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CLocStrings.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTextItem.h"
#include "scene/CTrajectory.h"
#include "scene/CTrajectorySet.h"
#include "scene/TextItems.h"
#include "tools/writers/RecordFileWriter.h"
#include "tools/writers/StringTableWriter.h"
#include "tools/writers/TrajectoryWriter.h"

namespace
{
std::vector<u8> FontBytes(const std::vector<u8>& widths = {}, u8 lineHeight = 3)
{
    const u32 count = 224;
    std::vector<u8> out(528 + 5 * count, 0);
    StoreU16(&out[4], count);
    out[6] = lineHeight;
    out[7] = 1;
    for (u32 g = 0; g < count; ++g)
    {
        const u8 w = g < widths.size() ? widths[g] : static_cast<u8>(g % 7 + 1);
        StoreU32(&out[528 + 4 * g], static_cast<u32>(out.size()));
        out[528 + 4 * count + g] = w;
        out.insert(out.end(), static_cast<size_t>(w) * lineHeight, static_cast<u8>(g % 200 + 1));
    }
    return out;
}

// An application with a heap, a draw queue and a current level; its tags are
// the application's own.
struct CTextEngine : CApplication
{
    CTextEngine()
    {
        new CHeap(this);
        drawQueue = new (this) CDrawQueue(this);
        bufferWidth = 304;
        bufferHeight = 336;
        current = new (this) CLevelBase(this, 0);
    }
    ~CTextEngine() override
    {
        delete screen;
        screen = nullptr;
        delete current;
    }
    u32 GetCodePage() const override { return 1250; }
    CObjectList* List() const { return current->GetObjectList(); }
    // One frame as the tick runs it: the queue emptied, the level's objects run.
    void Frame()
    {
        drawQueue->ClearLayers(0x1FF);
        List()->Update();
    }

    CLevelBase* current;
};

struct TextBoxFixture : testing::Test
{
    CTextEngine engine;
    std::vector<u8> fontBytes = FontBytes();
    CFont* font = CFont::Create(&engine, CByteCursor(fontBytes.data(), fontBytes.size()));
    CTextBox box{&engine, font};

    ~TextBoxFixture() override { delete font; }
    int Count(int layer) const { return engine.drawQueue->Count(layer); }
    const DrawQueueEntry& Entry(int layer, int i = 0) const { return engine.drawQueue->Entries(layer)[i]; }
    // Column c of bitmap row r.
    u8 At(int c, int r = 0) const { return box.Bitmap()[r * box.Width() + c]; }
};

TEST_F(TextBoxFixture, ConstructedState)
{
    EXPECT_EQ(box.layer, 7);
    EXPECT_EQ(box.visible, 1);
    EXPECT_EQ(box.blinkPeriod, 10);
    EXPECT_EQ(box.highlightStart, -1);
    EXPECT_EQ(box.highlightEnd, -1);
    EXPECT_EQ(box.fadeCallback, &CTextBox::FadeByLifetime);
    EXPECT_EQ(box.Bitmap(), nullptr);
    ASSERT_NE(box.Sprite(), nullptr);
    EXPECT_EQ(box.Sprite()->palette, font->Palette());
}

TEST_F(TextBoxFixture, TwoLettersCentredOnAPoint)
{
    // "AB" measures 6 + 1 + 7 = 14 and gets a bitmap 16 wide; centred on view
    // x = 100 the sprite's offset is (16 - 14) >> 1 = 1 pixel.
    box.SetText(0, 100, 40, "AB");
    EXPECT_STREQ(box.Text(), "AB");
    EXPECT_EQ(box.Width(), 16);
    EXPECT_EQ(box.Height(), 3);
    EXPECT_EQ(box.spriteOffsetX, 256);
    EXPECT_EQ(box.spriteOffsetY, 0);
    EXPECT_EQ(box.x, 100 * 256);
    EXPECT_EQ(box.y, 40 * 256);
    EXPECT_EQ(box.screenCoords, 1);
    // Bitmap: 'A' in columns 0..5, 'B' in 7..13.
    EXPECT_EQ(At(0), 34);
    EXPECT_EQ(At(5), 34);
    EXPECT_EQ(At(6), 0);
    EXPECT_EQ(At(7), 35);
    EXPECT_EQ(At(13), 35);
    EXPECT_EQ(At(14), 0);
    box.Draw(nullptr);
    ASSERT_EQ(Count(7), 1);
    // Centre at view 101, frame buffer 109; the 16 columns span view 93..108
    // and the text view 93..106, centred on 100.
    EXPECT_EQ(Entry(7).x, 109);
    EXPECT_EQ(Entry(7).y, 48);
    EXPECT_EQ(Entry(7).flags, CDrawQueue::kScreenFlag | CImage::kDrawNormal);
    EXPECT_EQ(Entry(7).image, box.Sprite());
}

TEST_F(TextBoxFixture, FlagsPutAnEdgeOnThePoint)
{
    const struct
    {
        u32 flags;
        i32 offset;           // pixels
        int firstTextColumn;  // view
    } rows[] = {
        {0, 1, 93},                      // centred (above)
        {CTextBox::kLeftEdge, 8, 100},   // 16 / 2: the left edge at 100
        {CTextBox::kRightEdge, -6, 86},  // 16 - 8 - 14: the text ends at 100
        {CTextBox::kLeftEdge | CTextBox::kRightEdge, 8, 100},
    };
    for (const auto& row : rows)
    {
        engine.drawQueue->ClearLayers(0x1FF);
        box.SetText(row.flags, 100, 0, "AB");
        EXPECT_EQ(box.spriteOffsetX, row.offset * 256) << row.flags;
        box.Draw(nullptr);
        ASSERT_EQ(Count(7), 1);
        // The text starts at bitmap column 0, the sprite's left edge: its
        // centre less 8, in view coordinates less 8 more.
        EXPECT_EQ(Entry(7).x - 8 - 8, row.firstTextColumn) << row.flags;
        EXPECT_EQ(At(0), 34);
    }
}

TEST_F(TextBoxFixture, TwelvePixelsCentredOnAHundred)
{
    // 'A' 5 and 'B' 6 wide: "AB" measures 5 + 1 + 6 = 12 and gets a bitmap
    // 16 wide; centred on view x = 100 the offset is 2 pixels, the sprite's
    // centre view x 102, and the text covers view columns 94..105.
    std::vector<u8> widths(224, 3);
    widths[33] = 5;
    widths[34] = 6;
    const std::vector<u8> bytes = FontBytes(widths);
    CFont* narrow = CFont::Create(&engine, CByteCursor(bytes.data(), bytes.size()));
    ASSERT_NE(narrow, nullptr);
    box.SetFont(narrow);
    box.SetText(0, 100, 40, "AB");
    EXPECT_EQ(box.Width(), 16);
    EXPECT_EQ(box.spriteOffsetX, 2 * 256);
    box.Draw(nullptr);
    ASSERT_EQ(Count(7), 1);
    EXPECT_EQ(Entry(7).x, 102 + 8);
    std::vector<u16> frame(304 * 336, 0);
    u16 palette[256] = {};
    palette[34] = palette[35] = 0xFFFF;
    box.Sprite()->palette = palette;
    engine.frameBuffer = frame.data();
    engine.drawQueue->DrawLayer(7);
    engine.frameBuffer = nullptr;
    std::string row;
    for (int view = 92; view < 108; ++view)
        row += frame[48 * 304 + view + 8] ? '#' : '.';
    EXPECT_EQ(row, "..#####.######..");  // 94..98 'A', 100..105 'B'
    delete narrow;
}

TEST_F(TextBoxFixture, SeveralLinesArePlacedOneByOne)
{
    // "AB" (14) over "A" (6): the widest line is 14, the bitmap 16 x 6.
    const struct
    {
        u32 flags;
        int secondLineX;
    } rows[] = {
        {0, 4},                     // ((16 - 6) >> 1) less the offset's 1 pixel
        {CTextBox::kLeftEdge, 0},   // textX
        {CTextBox::kRightEdge, 8},  // 0 - 6 + 14
    };
    for (const auto& row : rows)
    {
        box.SetText(row.flags, 50, 50, "AB\r\nA");
        ASSERT_EQ(box.Width(), 16);
        ASSERT_EQ(box.Height(), 6);
        EXPECT_EQ(At(0, 0), 34);
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(At(c, 3), c >= row.secondLineX && c < row.secondLineX + 6 ? 34 : 0)
                << row.flags << " " << c;
    }
}

TEST_F(TextBoxFixture, TextIsCutAtItsCapacityAndDataIsNeverAFormat)
{
    const std::string longText(300, 'x');
    box.SetString(0, 0, 0, longText.c_str());
    EXPECT_EQ(std::strlen(box.Text()), CTextBox::kTextCapacity - 1);
    box.SetString(0, 0, 0, "%s%n%d");
    EXPECT_STREQ(box.Text(), "%s%n%d");
    box.SetText(0, 0, 0, "%d/%d", 3, 12);
    EXPECT_STREQ(box.Text(), "3/12");
}

TEST_F(TextBoxFixture, WideTextIsCutAtTheSpriteWidth)
{
    box.SetString(CTextBox::kLeftEdge, 0, 0, std::string(60, 'B').c_str());  // 60 x 8 - 1 pixels
    EXPECT_EQ(box.Width(), CTextBox::kMaxWidth);
    EXPECT_EQ(box.Sprite()->width, CTextBox::kMaxWidth);
    EXPECT_EQ(At(CTextBox::kMaxWidth - 2), 35);  // 'B' 31 ends in column 246
    EXPECT_EQ(At(CTextBox::kMaxWidth - 1), 0);
}

TEST_F(TextBoxFixture, TheBitmapIsReusedWhenTheTextFits)
{
    box.SetText(0, 0, 0, "ABAB");
    const u8* first = box.Bitmap();
    box.SetText(0, 0, 0, "A");
    EXPECT_EQ(box.Bitmap(), first);
    EXPECT_EQ(box.Width(), 8);
    EXPECT_EQ(At(0), 34);
    EXPECT_EQ(At(6), 0);
}

TEST_F(TextBoxFixture, ColourTagInABox)
{
    box.SetText(CTextBox::kLeftEdge, 0, 0, "#PS3Hi");
    EXPECT_EQ(box.colourOffset, 48);
    // 'H' (6 wide, 41) from column 1, 'i' (4 wide, 74) from column 8.
    EXPECT_EQ(At(0), 0);
    EXPECT_EQ(At(1), 41 + 48);
    EXPECT_EQ(At(7), 0);
    EXPECT_EQ(At(8), 74 + 48);
    EXPECT_EQ(At(11), 74 + 48);
    EXPECT_EQ(At(12), 0);
}

TEST_F(TextBoxFixture, ShadowGoesFirstOneLayerBelowMovedByTheLevel)
{
    engine.current->shadowX = 3;
    engine.current->shadowY = -2;
    box.SetText(0, 100, 40, "AB");
    box.shadow = 1;
    box.Draw(nullptr);
    ASSERT_EQ(Count(6), 1);
    ASSERT_EQ(Count(7), 1);
    EXPECT_EQ(Entry(6).x, 109 + 3);
    EXPECT_EQ(Entry(6).y, 48 - 2);
    EXPECT_EQ(Entry(6).flags, CDrawQueue::kScreenFlag | CImage::kDrawShadow);
    EXPECT_EQ(Entry(7).x, 109);
    // Level coordinates go through the visibility test and keep the flag clear.
    engine.drawQueue->ClearLayers(0x1FF);
    box.screenCoords = 0;
    box.shadow = 0;
    box.Draw(nullptr);
    ASSERT_EQ(Count(7), 1);
    EXPECT_EQ(Entry(7).flags, CImage::kDrawNormal);
}

TEST_F(TextBoxFixture, BlinkingHidesTenFramesAndShowsEleven)
{
    box.SetText(0, 100, 40, "AB");
    box.blink = 1;
    std::string seen;
    for (int frame = 0; frame < 42; ++frame)
    {
        engine.drawQueue->ClearLayers(0x1FF);
        box.Draw(nullptr);
        seen += Count(7) ? 'o' : '.';
    }
    EXPECT_EQ(seen,
              std::string(10, '.') + std::string(11, 'o') + std::string(10, '.') + std::string(11, 'o'));
}

TEST_F(TextBoxFixture, InvisibleBoxesQueueNothing)
{
    box.SetText(0, 100, 40, "AB");
    box.visible = 0;
    box.Draw(nullptr);
    EXPECT_EQ(Count(7), 0);
}

TEST_F(TextBoxFixture, LifetimeFadesOutAndEndsTheItem)
{
    auto* item = new (&engine) CTextItem(&engine, font, 0);
    ASSERT_NE(item, nullptr);
    item->SetText(0, 100, 40, "AB");
    item->lifetime = 20;
    engine.List()->AddTail(item);
    std::string blends;
    for (int frame = 0; frame < 20; ++frame)
    {
        engine.Frame();
        blends += Count(7) ? static_cast<char>('0' + Entry(7).image->blend) : '-';
    }
    EXPECT_EQ(blends, "0000001111122222333-");
    EXPECT_EQ(engine.List()->Head(), nullptr);  // removed and deleted by the list
}

TEST_F(TextBoxFixture, LifetimeWithoutAnObjectOnlySkipsTheLastFrame)
{
    box.SetText(0, 100, 40, "AB");
    box.SetBlendMode(2);
    box.lifetime = 2;
    std::string blends;
    for (int frame = 0; frame < 4; ++frame)
    {
        engine.drawQueue->ClearLayers(0x1FF);
        box.Draw(nullptr);
        blends += Count(7) ? static_cast<char>('0' + Entry(7).image->blend) : '-';
    }
    // The fade makes it a quarter; with no lifetime left the box's blend returns.
    EXPECT_EQ(blends, "3-22");
}

TEST_F(TextBoxFixture, AliveFlagEndsTheItem)
{
    u8 alive = 1;
    auto* item = new (&engine) CTextItem(&engine, font, 0);
    ASSERT_NE(item, nullptr);
    item->SetText(0, 100, 40, "AB");
    item->SetAliveFlag(&alive);
    engine.List()->AddTail(item);
    engine.Frame();
    EXPECT_EQ(Count(7), 1);
    alive = 0;
    engine.Frame();
    EXPECT_EQ(Count(7), 0);
    EXPECT_EQ(engine.List()->Head(), nullptr);
}

TEST_F(TextBoxFixture, ItemsEndOnTheOverlayListToo)
{
    auto* item = new (&engine) CTextItem(&engine, font, 0);
    ASSERT_NE(item, nullptr);
    item->SetText(0, 100, 40, "AB");
    item->lifetime = 1;
    engine.List()->AddOverlay(item);
    engine.List()->UpdateOverlays();
    EXPECT_EQ(engine.List()->OverlayHead(), nullptr);
}

TEST_F(TextBoxFixture, ScrollStepsTowardTheTargetAndStops)
{
    ASSERT_TRUE(box.SetScroll(1, 1000, -500, 300, -200));
    EXPECT_TRUE(box.OwnsScroll());
    std::vector<std::pair<i32, i32>> steps;
    for (int i = 0; i < 5; ++i)
    {
        box.Move();
        steps.emplace_back(box.x, box.y);
    }
    const std::vector<std::pair<i32, i32>> expected = {
        {300, -200}, {600, -400}, {900, -500}, {1000, -500}, {1000, -500}};
    EXPECT_EQ(steps, expected);
    // A step pointing away from the target does nothing; a disabled record neither.
    STextScroll own;
    own.enabled = 1;
    own.targetX = 0;
    own.stepX = 10;
    box.SetScrollRecord(&own);
    EXPECT_FALSE(box.OwnsScroll());
    box.Move();
    EXPECT_EQ(box.x, 1000);
    own.stepX = -600;
    box.Move();
    EXPECT_EQ(box.x, 400);
    own.enabled = 0;
    box.Move();
    EXPECT_EQ(box.x, 400);
    box.SetScrollRecord(nullptr);
}

TEST_F(TextBoxFixture, TheBoxsOwnScrollRecordHandedBackIsKept)
{
    ASSERT_TRUE(box.SetScroll(1, 1000, 0, 300, 0));
    STextScroll* own = box.Scroll();
    box.SetScrollRecord(own);
    EXPECT_EQ(box.Scroll(), own);
    EXPECT_TRUE(box.OwnsScroll());  // still the box's to free, once
    box.Move();                     // reads the record (the sanitizers see a freed one)
    EXPECT_EQ(box.x, 300);
}

TEST_F(TextBoxFixture, ItemsThatMoveFollowTheirPath)
{
    // One curve from (0, 0) to (40, 20) with its control points on its ends,
    // in four frames: B(1/4) = 0.140625 + 0.015625 of the end, 6.25 x 3.125 px.
    STrajDesc line;
    line.curves.push_back(TrajCurve({0, 0}, {0, 0}, {40, 20}, {40, 20}, 4));
    const std::vector<u8> record = TrajectoryRecordBytes(line);
    auto* item = new (&engine) CTextItem(&engine, font, 1);
    ASSERT_NE(item, nullptr);
    item->path = new (&engine) CTrajectory(&engine, CByteCursor(record.data(), record.size()), 0, 0);
    item->pathOriginX = 10;
    item->pathOriginY = 5;
    item->SetText(0, 0, 0, "A");
    engine.List()->AddTail(item);
    engine.Frame();
    EXPECT_EQ(item->x, 10 * 256 + 1600);
    EXPECT_EQ(item->y, 5 * 256 + 800);
    for (int i = 0; i < 3; ++i)
        engine.Frame();
    EXPECT_EQ(item->x, 50 * 256);
    EXPECT_EQ(item->y, 25 * 256);
}

TEST_F(TextBoxFixture, ContainsIsWhereTheTextIsDrawn)
{
    // "AB" on (100, 40): a 16 x 3 bitmap centred on frame pixel
    // (100 + offset + 8, 48), so columns centre - 8 .. centre + 7 and rows
    // 47..49. Centred: offset 1, columns 101..116 (text 101..114); left
    // edge on 100: offset 8, columns 108..123 (text 108..121); right edge
    // on 100: offset -6, columns 94..109 (text 94..107).
    const struct
    {
        u32 flags;
        i32 firstColumn;
    } alignments[] = {{0, 101}, {CTextBox::kLeftEdge, 108}, {CTextBox::kRightEdge, 94}};
    for (const auto& a : alignments)
    {
        box.SetText(a.flags, 100, 40, "AB");
        const i32 c = a.firstColumn;
        const struct
        {
            i32 px, py;
            bool in;
        } rows[] = {
            {c - 1, 48, false}, {c, 48, true}, {c + 13, 48, true}, {c + 15, 48, true}, {c + 16, 48, false},
            {c, 46, false},     {c, 47, true}, {c, 49, true},      {c, 50, false},
        };
        for (const auto& row : rows)
            EXPECT_EQ(box.Contains(row.px, row.py), row.in) << a.flags << ": " << row.px << "," << row.py;
    }
}

TEST_F(TextBoxFixture, DrawToABufferBlitsTheBitmapWhole)
{
    box.SetText(CTextBox::kLeftEdge, 0, 0, "A");
    std::vector<u16> buffer(304 * 336, 0);
    u16 palette[256] = {};
    palette[34] = 0x1234;
    box.Sprite()->palette = palette;
    box.DrawTo16(10, 20, buffer.data(), 304);
    EXPECT_EQ(buffer[20 * 304 + 10], 0x1234);
    EXPECT_EQ(buffer[22 * 304 + 15], 0x1234);
    EXPECT_EQ(buffer[20 * 304 + 16], 0);
    EXPECT_EQ(buffer[23 * 304 + 10], 0);
}

TEST_F(TextBoxFixture, QueuedTextReachesTheFrame)
{
    std::vector<u16> frame(304 * 336, 0);
    engine.frameBuffer = frame.data();
    u16 palette[256] = {};
    palette[34] = 0xFFFF;
    palette[35] = 0x07E0;
    box.SetText(0, 100, 40, "AB");
    box.Sprite()->palette = palette;
    box.Draw(nullptr);
    engine.drawQueue->DrawLayer(7);
    engine.frameBuffer = nullptr;
    // View columns 93..98 'A', 100..106 'B', rows 40..42; frame buffer + 8.
    const int row = 48 * 304;
    EXPECT_EQ(frame[row + 100], 0);
    EXPECT_EQ(frame[row + 101], 0xFFFF);
    EXPECT_EQ(frame[row + 106], 0xFFFF);
    EXPECT_EQ(frame[row + 107], 0);
    EXPECT_EQ(frame[row + 108], 0x07E0);
    EXPECT_EQ(frame[row + 114], 0x07E0);
    EXPECT_EQ(frame[row + 115], 0);
    EXPECT_EQ(frame[51 * 304 + 101], 0);
}

TEST_F(TextBoxFixture, AFullHeapLeavesAnEmptyBox)
{
    for (u32 size = 1u << 20; size >= CHeap::kUnit; size /= 2)
        while (engine.heap->Alloc(size))
        {
        }
    box.SetText(0, 100, 40, "AB");
    EXPECT_EQ(box.Bitmap(), nullptr);
    EXPECT_EQ(box.Width(), 0);
    box.Draw(nullptr);
    EXPECT_EQ(Count(7), 0);
    EXPECT_FALSE(box.SetScroll(1, 0, 0, 1, 1));
    box.Move();
}

TEST_F(TextBoxFixture, NoFontNoText)
{
    CTextBox bare(&engine, nullptr);
    bare.SetText(0, 10, 10, "AB");
    EXPECT_EQ(bare.Bitmap(), nullptr);
    bare.Draw(nullptr);
    EXPECT_EQ(Count(7), 0);
    int w = 1, h = 1;
    bare.MeasureBox("AB", &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// A screen with the test's fonts and trajectories.
struct CTextScreen : CScreen
{
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override { return paths->CreateTrajectory(id, x, y); }
    CTrajectorySet* paths = nullptr;
};

struct TemplateFixture : TextBoxFixture
{
    std::vector<u8> table, templates, fontFile, pathFile;
    CFontSet fonts{&engine};
    CTrajectorySet paths{&engine};
    CLocStrings* strings = nullptr;
    CTextScreen* screen = nullptr;

    TemplateFixture()
    {
        SStringTableDesc desc;
        desc.languages = {{"English", 1250}};
        desc.strings = {{"AB"}, {"%s%n"}, {"A"}};
        std::string error;
        EXPECT_TRUE(StringTableFile(desc, &table, &error)) << error;
        STextTemplateDesc plain;
        plain.id = 7;
        plain.stringIndex = 0;
        plain.fontId = 0;
        plain.flags = 8;  // the extra value follows
        plain.x = 100;
        plain.y = 40;
        plain.extraValue = 9;
        STextTemplateDesc data = plain;
        data.id = 8;
        data.stringIndex = 1;
        data.flags = 0;
        STextTemplateDesc moving = plain;
        moving.id = 9;
        moving.stringIndex = 2;
        moving.flags = 4 | 16;  // a box and a trajectory id follow; the item follows it
        moving.boxLeft = 1;
        moving.boxTop = 2;
        moving.boxRight = 3;
        moving.boxBottom = 4;
        moving.trajectoryId = 0;
        STextTemplateDesc noFont = plain;
        noFont.id = 10;
        noFont.fontId = 5;
        templates = TextTemplateFile({plain, data, moving, noFont});
        fontFile = CRecordFileWriter::Build(0, {FontBytes()});
        fonts.LoadFromMemory(fontFile.data(), fontFile.size(), true);
        STrajDesc line;
        line.curves.push_back(TrajCurve({0, 0}, {0, 0}, {40, 20}, {40, 20}, 4));
        pathFile = TrajectoryFile({line});
        paths.LoadFromMemory(pathFile.data(), pathFile.size(), true);
        strings = new (&engine) CLocStrings(&engine);
        strings->UseTables(table.data(), table.size(), table.data(), table.size());
        strings->LoadTemplates(templates.data(), templates.size());
        screen = new (&engine) CTextScreen;
        screen->fonts = &fonts;
        screen->paths = &paths;
        engine.screen = screen;
    }
    ~TemplateFixture() override { delete strings; }
};

TEST_F(TemplateFixture, TheTemplateGivesTextPlaceFontAndExtra)
{
    CTextItem* item = CreateTextItem(&engine, strings, 7, 0, 1, 0, 0, 0, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->Text(), "AB");
    EXPECT_EQ(item->x, 100 * 256);
    EXPECT_EQ(item->y, 40 * 256);
    EXPECT_EQ(item->spriteOffsetX, 256);  // no flag bits 0, 1: centred
    EXPECT_EQ(item->Font(), fonts.GetFont(0));
    EXPECT_EQ(item->moves, 1);
    EXPECT_EQ(item->extraValue, 9);
    EXPECT_EQ(item->extra, 1);
    EXPECT_EQ(item->hasClip, 0);
    EXPECT_EQ(item->path, nullptr);
    EXPECT_EQ(engine.List()->Head(), item);
}

TEST_F(TemplateFixture, OverridesReplaceTheTemplatesValues)
{
    CTextItem* item = CreateTextItem(&engine, strings, 7, kOverrideFlags | kOverridePosition, 0,
                                     CTextBox::kLeftEdge, 20, 30, 3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->x, 20 * 256);
    EXPECT_EQ(item->y, 30 * 256);
    EXPECT_EQ(item->spriteOffsetX, 8 * 256);
    EXPECT_EQ(item->extra, 0);  // the flags given have no bit 3
    // A font id past the fonts: no item, no text.
    EXPECT_EQ(CreateTextItem(&engine, strings, 7, kOverrideFont, 0, 0, 0, 0, 3), nullptr);
    EXPECT_EQ(CreateTextItem(&engine, strings, 10, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(CreateTextItem(&engine, strings, 99, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(engine.List()->Head(), item);
    EXPECT_EQ(engine.List()->Tail(), item);
}

TEST_F(TemplateFixture, TemplateTextIsAnArgument)
{
    CTextItem* item = CreateTextItem(&engine, strings, 8, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->Text(), "%s%n");
}

TEST_F(TemplateFixture, TrajectoryEndsAtTheItemsPlace)
{
    CTextItem* item = CreateTextItem(&engine, strings, 9, 0, 1, 0, 0, 0, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->hasClip, 1);
    EXPECT_EQ(item->clipLeft, 1);
    EXPECT_EQ(item->clipBottom, 4);
    ASSERT_NE(item->path, nullptr);
    // The path's last point (40, 20) lands on (100, 40).
    EXPECT_EQ(item->pathOriginX, 60);
    EXPECT_EQ(item->pathOriginY, 20);
    for (int i = 0; i < 4; ++i)
        engine.Frame();
    EXPECT_EQ(item->x, 100 * 256);
    EXPECT_EQ(item->y, 40 * 256);
}
}  // namespace
