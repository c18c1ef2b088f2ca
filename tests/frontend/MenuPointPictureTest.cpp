// The menu's point and picture controls: their records (the picture's
// padding counted from the page file's start), the writers' bytes, the point
// that draws nothing but carries key actions, and the picture copied into
// the frame buffer through its palette, centred, clipped at the margin, and
// not drawn at all when its file is missing or damaged.
//
// Records and picture files are assembled byte by hand here. The frame
// buffer is 304 x 336 with a visible area of 288 x 320 inside an 8-pixel
// margin; it starts filled with 0xA5A5.
#include "frontend/CMenuPicture.h"
#include "frontend/CMenuPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CListenerList.h"
#include "engine/CPakFile.h"
#include "frontend/MenuControls.h"
#include "graphics/CDrawQueue.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/MenuWriters.h"

namespace
{
using Bytes = std::vector<u8>;

constexpr u16 kFill = 0xA5A5;
constexpr int kPitch = 304;

// The point record, every field its own value: lead 0xEE, layer 3, x -20,
// y 300; text id 0x0708, flags 0x0801, linked id 0x090A, value-to-set id
// 0x51 and value 0x52; down: focus 0x0B, the other slots none; colours 5, 6,
// 7, 8; bound id 0x0C, bound value 0x0D, control id 0x0E, reserved 0x0F0F.
// 6 + 60 = 66 bytes.
const Bytes kPointRecord = {
    0xEE, 0x03, 0xEC, 0xFF, 0x2C, 0x01,              // head
    0x08, 0x07, 0x01, 0x08, 0x0A, 0x09, 0x51, 0x52,  // ids, flags, value to set
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0B, 0x00,  // up: none, down: focus 11
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // left, right
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // confirm, fire
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // special, exit
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // key 19, pointer
    0x05, 0x06, 0x07, 0x08,                          // state colours
    0x0C, 0x00, 0x0D, 0x00, 0x0E, 0x00, 0x0F, 0x0F,  // bound, id, reserved
};

// A page file holding one picture record: the object record's head (u32
// lead, u16 type 98) at 0, the body at 6: lead 0xEE, layer 6, x 20, y 30;
// text id 0x0304, flags 0x0020, linked id 0x0506, value-to-set id 0x41 and
// value 0x42; confirm: page 3; colours 1, 2, 3, 4; bound id 0x61, bound
// value 0x62, control id 0x63, reserved 0. The common record ends at 72, a
// multiple of 4 of the page (66 bytes into the body: the record alone would
// pad 2), so width 9 and height 7 follow at once at 72 and 76, then
// "menu.pic" and its zero at 80 to 88 and three zeros to 92.
const Bytes kPicturePage = {
    0x11, 0x22, 0x33, 0x44, 0x62, 0x00,              // object record head
    0xEE, 0x06, 0x14, 0x00, 0x1E, 0x00,              // body head
    0x04, 0x03, 0x20, 0x00, 0x06, 0x05, 0x41, 0x42,  // ids, flags, value to set
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // up, down
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // left, right
    0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,  // confirm: page 3, fire
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // special, exit
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // key 19, pointer
    0x01, 0x02, 0x03, 0x04,                          // state colours
    0x61, 0x00, 0x62, 0x00, 0x63, 0x00, 0x00, 0x00,  // bound, id, reserved
    0x09, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,  // width, height
    'm',  'e',  'n',  'u',  '.',  'p',  'i',  'c',  0x00, 0x00, 0x00, 0x00,
};

// A picture record of the test cases: layer 0 at (x, y), flags, an empty
// common record otherwise, width 1 and height 1, the name; the body taken
// to start on a multiple of 4 of the page.
Bytes PictureRecord(i16 x, i16 y, const std::string& name, u16 flags = 0)
{
    Bytes b = {0, 0};
    Put16(b, static_cast<u16>(x));
    Put16(b, static_cast<u16>(y));
    Put16(b, 0);
    Put16(b, flags);
    Put16(b, 0);
    Put16(b, 0);
    for (int i = 0; i < 10; ++i)
        Put32(b, 0);
    for (int i = 0; i < 3; ++i)
        Put32(b, 0);            // colours, bound id and value, control id and reserved
    b.insert(b.end(), {0, 0});  // 66 bytes: padded to 68
    Put32(b, 1);
    Put32(b, 1);
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
    while (b.size() % 4)
        b.push_back(0);
    return b;
}

// Colour i of the test pictures' palette.
u16 Colour(u32 i)
{
    return static_cast<u16>(0x4000 + 3 * i);
}

// A picture file: u32 width, u32 height, 256 colours, the pixels.
Bytes PictureFile(u32 width, u32 height, const Bytes& pixels)
{
    Bytes b;
    Put32(b, width);
    Put32(b, height);
    for (u32 i = 0; i < 256; ++i)
        Put16(b, Colour(i));
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

class CPageHost : public CMenuControlHost
{
public:
    u8 StateColour(int state) const override { return static_cast<u8>(state); }
    u32 AnimationStart() const override { return 0; }
    void SetNavigatorFocus(CMenuControl* control) override { (void)control; }
    const u8* PageData() const override { return page; }
    const u8* page = nullptr;
};

struct PointAndPicture : ::testing::Test
{
    CTempDataFolder folder;
    CApplication app;
    CLevelBase* level = nullptr;
    CPageHost host;
    std::vector<u16> buffer = std::vector<u16>(304 * 336, kFill);

    void SetUp() override
    {
        Bytes big;
        for (u8 i = 0; i < 16; ++i)
            big.push_back(i);
        Bytes huge = PictureFile(0x10000, 0x10000, Bytes(8, 1));
        Bytes cut = PictureFile(1, 1, {});  // one byte short of its palette
        ASSERT_TRUE(folder.WritePackage({
            {"menu.pic", PictureFile(3, 2, {0, 1, 255, 7, 8, 9})},
            {"big.pic", PictureFile(4, 4, big)},
            {"short.pic", Bytes(cut.begin(), cut.end() - 1)},
            {"few.pic", PictureFile(3, 2, {1, 2, 3, 4, 5})},
            {"zero.pic", PictureFile(0, 5, {1, 2, 3})},
            {"huge.pic", huge},
        }));
        app.package = new CPakFile(nullptr);
        ASSERT_TRUE(app.package->Open(&app));
        new CHeap(&app);
        app.drawQueue = new (&app) CDrawQueue(&app);
        app.listeners = new CListenerList;
        app.bufferWidth = 304;
        app.bufferHeight = 336;
        app.viewWidth = 288;
        app.viewHeight = 320;
        app.frameBuffer = buffer.data();
        level = new (&app) CLevelBase(&app, 0);
        ASSERT_NE(level, nullptr);
        app.level = level;
    }
    void TearDown() override
    {
        delete level;
        app.level = nullptr;
        app.frameBuffer = nullptr;
        delete app.drawQueue;
        app.drawQueue = nullptr;
    }

    template <class T> T* Make(u32 type, const Bytes& record, size_t at, CByteCursor* after = nullptr)
    {
        const CByteCursor body(record.data() + at, record.data() + record.size());
        auto* control = static_cast<T*>(CreateMenuControl(&app, type, body, &host));
        EXPECT_NE(control, nullptr);
        if (!control)
            return nullptr;
        EXPECT_EQ(control->GetType(), static_cast<i32>(type));
        const CByteCursor c = control->Load(body, &host);
        if (after)
            *after = c;
        level->GetObjectList()->AddTail(control);
        return control;
    }
    CMenuPicture* Picture(const Bytes& record) { return Make<CMenuPicture>(98, record, 0); }
    u16 At(int x, int y) const { return buffer[static_cast<size_t>(y) * kPitch + static_cast<size_t>(x)]; }
    int Touched() const
    {
        int n = 0;
        for (const u16 v : buffer)
            n += v != kFill ? 1 : 0;
        return n;
    }
};

TEST_F(PointAndPicture, PointRecordAsAssembled)
{
    CMenuPoint fresh(&app);
    EXPECT_EQ(fresh.Layer(), 7);
    CByteCursor after;
    auto* point = Make<CMenuPoint>(83, kPointRecord, 0, &after);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(after.pos, kPointRecord.data() + 66);
    EXPECT_FALSE(after.overrun);
    EXPECT_EQ(point->IsKindOf(4097), 1);
    EXPECT_EQ(point->Layer(), 3);
    EXPECT_EQ(point->X(), -20 * 256);
    EXPECT_EQ(point->Y(), 300 * 256);
    EXPECT_EQ(point->TextId(), 0x0708);
    EXPECT_EQ(point->Flags(), 0x0801);
    EXPECT_EQ(point->LinkedId(), 0x090A);
    EXPECT_EQ(point->ValueToSetId(), 0x51);
    EXPECT_EQ(point->ValueToSet(), 0x52);
    EXPECT_EQ(point->Slot(1).type, 1u);
    EXPECT_EQ(point->Slot(1).param, 0x0Bu);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(point->OwnColour(i), i + 5);
    EXPECT_EQ(point->BoundId(), 0x0C);
    EXPECT_EQ(point->BoundValue(), 0x0D);
    EXPECT_EQ(point->ControlId(), 0x0E);
    EXPECT_TRUE(point->ActsWithoutFocus());

    SMenuControlHeadDesc desc;
    desc.lead = 0xEE;
    desc.layer = 3;
    desc.x = -20;
    desc.y = 300;
    desc.control.textId = 0x0708;
    desc.control.flags = 0x0801;
    desc.control.linkedId = 0x090A;
    desc.control.valueToSetId = 0x51;
    desc.control.valueToSet = 0x52;
    desc.control.slots[1] = {1, 0x0B, {}};
    for (u8 i = 0; i < 4; ++i)
        desc.control.colours[i] = static_cast<u8>(i + 5);
    desc.control.boundId = 0x0C;
    desc.control.boundValue = 0x0D;
    desc.control.controlId = 0x0E;
    desc.control.reserved = 0x0F0F;
    EXPECT_EQ(MenuPointRecordBytes(desc), kPointRecord);
}

// A point draws nothing and enters and leaves its page without a trace, but
// its keys act: down asks for the focus to move to control 11.
TEST_F(PointAndPicture, PointDrawsNothingButCarriesKeys)
{
    auto* point = Make<CMenuPoint>(83, kPointRecord, 0);
    ASSERT_NE(point, nullptr);
    point->OnPageEnter();
    for (int frame = 0; frame < 3; ++frame)
        point->Draw();
    point->OnPageLeave();
    for (int layer = 0; layer < CDrawQueue::kLayerCount; ++layer)
        EXPECT_EQ(app.drawQueue->Count(layer), 0) << layer;
    EXPECT_EQ(Touched(), 0);
    SMenuRequest request;
    EXPECT_EQ(point->HandleKey(17, &request), 1u);
    EXPECT_EQ(request.param, 0x0Bu);
    EXPECT_EQ(request.boundId, 0x0C);
    EXPECT_EQ(point->HandleKey(16, &request), 0u);
}

TEST_F(PointAndPicture, PictureRecordPaddedFromThePageStart)
{
    host.page = kPicturePage.data();
    CByteCursor after;
    auto* picture = Make<CMenuPicture>(98, kPicturePage, 6, &after);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(after.pos, kPicturePage.data() + 92);
    EXPECT_FALSE(after.overrun);
    EXPECT_EQ(picture->Layer(), 6);
    EXPECT_EQ(picture->X(), 20);
    EXPECT_EQ(picture->Y(), 30);
    EXPECT_EQ(picture->TextId(), 0x0304);
    EXPECT_EQ(picture->Flags(), 0x0020);
    EXPECT_EQ(picture->LinkedId(), 0x0506);
    EXPECT_EQ(picture->ValueToSetId(), 0x41);
    EXPECT_EQ(picture->ValueToSet(), 0x42);
    EXPECT_EQ(picture->Slot(4).type, 2u);
    EXPECT_EQ(picture->Slot(4).param, 3u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(picture->OwnColour(i), i + 1);
    EXPECT_EQ(picture->BoundId(), 0x61);
    EXPECT_EQ(picture->BoundValue(), 0x62);
    EXPECT_EQ(picture->ControlId(), 0x63);
    EXPECT_STREQ(picture->FileName(), "menu.pic");
    ASSERT_TRUE(picture->HasPicture());
    EXPECT_EQ(picture->Width(), 3u);  // the file's, not the record's 9 x 7
    EXPECT_EQ(picture->Height(), 2u);
    EXPECT_EQ(picture->PaletteColour(255), 0x42FD);

    // The same body two bytes further on pads two zeros behind its common
    // record (at 74 and 75), so everything behind moves on by 4.
    Bytes moved(kPicturePage.begin(), kPicturePage.begin() + 72);
    moved.insert(moved.begin() + 6, {0xDD, 0xDD});
    moved.insert(moved.end(), {0, 0});
    moved.insert(moved.end(), kPicturePage.begin() + 72, kPicturePage.end());
    host.page = moved.data();
    auto* second = Make<CMenuPicture>(98, moved, 8, &after);
    EXPECT_EQ(after.pos, moved.data() + 96);
    EXPECT_FALSE(after.overrun);
    EXPECT_STREQ(second->FileName(), "menu.pic");
    EXPECT_EQ(second->Width(), 3u);

    // Without a page start the padding counts from the data's address: the
    // page's buffer is aligned as the engine heap's blocks are.
    host.page = nullptr;
    auto* third = Make<CMenuPicture>(98, kPicturePage, 6, &after);
    EXPECT_EQ(after.pos, kPicturePage.data() + 92);
    EXPECT_TRUE(third->HasPicture());

    SMenuPictureDesc desc;
    desc.head.lead = 0xEE;
    desc.head.layer = 6;
    desc.head.x = 20;
    desc.head.y = 30;
    desc.head.control.textId = 0x0304;
    desc.head.control.flags = 0x0020;
    desc.head.control.linkedId = 0x0506;
    desc.head.control.valueToSetId = 0x41;
    desc.head.control.valueToSet = 0x42;
    desc.head.control.slots[4] = {2, 3, {}};
    for (u8 i = 0; i < 4; ++i)
        desc.head.control.colours[i] = static_cast<u8>(i + 1);
    desc.head.control.boundId = 0x61;
    desc.head.control.boundValue = 0x62;
    desc.head.control.controlId = 0x63;
    desc.width = 9;
    desc.height = 7;
    desc.fileName = "menu.pic";
    desc.bodyOffset = 6;
    EXPECT_EQ(MenuPictureRecordBytes(desc), Bytes(kPicturePage.begin() + 6, kPicturePage.end()));
}

// Centred on (20, 30): pixel (i, j) at column 20 - 1 + 8 + i, row 30 - 1 + 8
// + j; index 0 is a colour like any other.
TEST_F(PointAndPicture, PictureCopiedThroughItsPalette)
{
    host.page = kPicturePage.data();
    auto* picture = Make<CMenuPicture>(98, kPicturePage, 6);
    ASSERT_NE(picture, nullptr);
    picture->Draw();
    EXPECT_EQ(At(27, 37), Colour(0));
    EXPECT_EQ(At(28, 37), Colour(1));
    EXPECT_EQ(At(29, 37), Colour(255));
    EXPECT_EQ(At(27, 38), Colour(7));
    EXPECT_EQ(At(28, 38), Colour(8));
    EXPECT_EQ(At(29, 38), Colour(9));
    EXPECT_EQ(Touched(), 6);
    for (int layer = 0; layer < CDrawQueue::kLayerCount; ++layer)
        EXPECT_EQ(app.drawQueue->Count(layer), 0) << layer;

    // Disabled: nothing.
    std::fill(buffer.begin(), buffer.end(), kFill);
    picture->SetDisabled(true);
    picture->Draw();
    EXPECT_EQ(Touched(), 0);
}

// A 4 x 4 picture (pixel (i, j) has index i + 4j) at the corners: the
// columns from 8 to 296 and the rows from 8 to 328 are written.
TEST_F(PointAndPicture, PictureClippedAtTheMargin)
{
    auto* topLeft = Picture(PictureRecord(0, 0, "big.pic"));
    ASSERT_NE(topLeft, nullptr);
    topLeft->Draw();
    EXPECT_EQ(Touched(), 4);
    EXPECT_EQ(At(8, 8), Colour(10));
    EXPECT_EQ(At(9, 8), Colour(11));
    EXPECT_EQ(At(8, 9), Colour(14));
    EXPECT_EQ(At(9, 9), Colour(15));

    std::fill(buffer.begin(), buffer.end(), kFill);
    auto* bottomRight = Picture(PictureRecord(288, 320, "big.pic"));
    bottomRight->Draw();
    EXPECT_EQ(Touched(), 9);
    EXPECT_EQ(At(294, 326), Colour(0));
    EXPECT_EQ(At(296, 326), Colour(2));
    EXPECT_EQ(At(296, 328), Colour(10));
    EXPECT_EQ(At(297, 328), kFill);
    EXPECT_EQ(At(296, 329), kFill);

    // Far outside: nothing, and nothing past the buffer.
    std::fill(buffer.begin(), buffer.end(), kFill);
    Picture(PictureRecord(-32768, 32767, "big.pic"))->Draw();
    Picture(PictureRecord(32767, -32768, "big.pic"))->Draw();
    EXPECT_EQ(Touched(), 0);
}

// A file that is missing or does not hold what its head announces leaves
// the control without a picture: it draws nothing.
TEST_F(PointAndPicture, MissingOrDamagedPicturesDrawNothing)
{
    for (const char* name : {"", "absent.pic", "short.pic", "few.pic", "zero.pic", "huge.pic"})
    {
        auto* picture = Picture(PictureRecord(100, 100, name));
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_FALSE(picture->HasPicture()) << name;
        EXPECT_EQ(picture->Width(), 1u) << name;  // the record's
        picture->Draw();
        EXPECT_EQ(Touched(), 0) << name;
    }
    // A name cut by the record's end, and one longer than any name.
    Bytes cut = PictureRecord(100, 100, "big.pic");
    cut.resize(cut.size() - 2);
    CByteCursor after;
    auto* picture = Make<CMenuPicture>(98, cut, 0, &after);
    EXPECT_TRUE(after.overrun);
    EXPECT_EQ(after.pos, cut.data() + cut.size());
    EXPECT_FALSE(picture->HasPicture());
    auto* longName = Picture(PictureRecord(100, 100, std::string(300, 'a')));
    EXPECT_FALSE(longName->HasPicture());
    EXPECT_STREQ(longName->FileName(), "");
    longName->Draw();
    EXPECT_EQ(Touched(), 0);
}

// On a 12-bit display the palette is taken as RGB444, as the other
// pictures': 0x4003 is red 8, green 0, blue 3 in RGB565, so 0x401.
TEST_F(PointAndPicture, PictureOnA12BitDisplay)
{
    app.bitsPerPixel = 12;
    auto* picture = Picture(PictureRecord(20, 30, "menu.pic"));
    picture->Draw();
    EXPECT_EQ(At(28, 37), 0x0401);
    EXPECT_EQ(At(27, 37), 0x0400);
}
}  // namespace
