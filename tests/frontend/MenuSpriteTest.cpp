// The menu sprite control: its record, standing still, flying a straight
// path with its waypoints, the loop and the animation's restart each lap,
// the restart waypoint, spinning by its phase, the slide-in window, the hit
// box, the state colours and a bound value, the shadow, and the end of its
// animation.
//
// Records are assembled byte by hand. The sprite is frame set 0 of bank 0:
// 16 x 6 pixels, 4 frames. Paths are absolute (the sprite's place does not
// move them); heading 0 points up the screen, so a path straight up needs
// no turn: the cross product with the way to the target stays 0.
#include "frontend/CMenuSprite.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CListenerList.h"
#include "engine/CRecordFile.h"
#include "engine/FixedOps.h"
#include "frontend/MenuControls.h"
#include "graphics/CAnimSequencer.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTrajectory.h"
#include "scene/CTrajectorySet.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/MenuWriters.h"
#include "tools/writers/TrajectoryWriter.h"

namespace
{
using Bytes = std::vector<u8>;

// Animation commands: a frame range (passes, ticks, first, last).
constexpr u32 Range(u32 passes, u32 ticks, u32 first, u32 last)
{
    return passes << 24 | ticks << 16 | first << 8 | last;
}
constexpr u32 kForever = Range(0, 0, 0, 3);  // 256 passes of frames 0..3
constexpr u32 kOnce = Range(1, 0, 0, 2);     // frames 0..2 once

// Paths of the fixture's file.
enum Path : u16
{
    kUp = 0,       // (100, 200), (100, 150), (100, 100): two curves straight up
    kSlide = 1,    // (-64, 0) to (0, 0) in 4 frames, control points on the ends
    kUpAgain = 2,  // as kUp, restart waypoint 1
    kUpRight = 3,  // (100, 200), (100, 150), then right to (160, 150)
};

struct SSpriteRecord
{
    u8 layer = 4;
    i16 x = 60, y = 70;
    u16 flags = 0;
    u16 boundId = 0, boundValue = 0;
    u8 colours[4] = {};
    u32 phaseStep = 0;
    u16 path = 0xBADA;
    i16 speed = 0;
    u16 window = 0xBADA;
    u16 windowDelay = 0;
    u8 spriteFlags = 0;
    u32 animation = kForever;
};

// Lead 0, the fields above, control id 9, no key actions; three unread
// bytes 0xAB; the sprite record: frame set 0, flags 0, bank 0, a table of
// one command.
Bytes Record(const SSpriteRecord& r)
{
    Bytes b = {0, r.layer};
    Put16(b, static_cast<u16>(r.x));
    Put16(b, static_cast<u16>(r.y));
    Put16(b, 0);
    Put16(b, r.flags);
    Put16(b, 0);
    b.insert(b.end(), {0, 0});
    for (int i = 0; i < 10; ++i)
        Put32(b, 0);
    b.insert(b.end(), r.colours, r.colours + 4);
    Put16(b, r.boundId);
    Put16(b, r.boundValue);
    Put16(b, 9);
    Put16(b, 0);
    Put32(b, r.phaseStep);
    Put16(b, r.path);
    Put16(b, static_cast<u16>(r.speed));
    Put16(b, r.window);
    Put16(b, r.windowDelay);
    b.push_back(r.spriteFlags);
    b.insert(b.end(), {0xAB, 0xAB, 0xAB});
    b.insert(b.end(), {0, 0, 0, 0, 1, 0, 0, 0});
    Put32(b, r.animation);
    return b;
}

class CValueApp : public CApplication
{
public:
    i32 GetValue(i32 id, i32 index) override
    {
        (void)index;
        const auto it = values.find(id);
        return it == values.end() ? 0 : it->second;
    }
    std::map<i32, i32> values;
};

class CTestHost : public CMenuControlHost
{
public:
    u8 StateColour(int state) const override { return static_cast<u8>(0x08 * (state + 1)); }
    u32 AnimationStart() const override { return animStart; }
    void SetNavigatorFocus(CMenuControl* control) override { focus = control; }
    u32 animStart = 0;
    CMenuControl* focus = nullptr;
};

class CPathScreen : public CScreen
{
public:
    explicit CPathScreen(CEngine* engine) : CScreen(engine) {}
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override
    {
        return paths ? paths->CreateTrajectory(id, x, y) : nullptr;
    }
    CTrajectorySet* paths = nullptr;
};

STrajDesc StraightUp(u16 restart)
{
    STrajDesc up;
    up.restart = restart;
    up.curves.push_back(TrajCurve({100, 200}, {100, 200}, {100, 150}, {100, 150}, 8));
    up.curves.push_back(TrajCurve({100, 150}, {100, 150}, {100, 100}, {100, 100}, 8));
    return up;
}

struct MenuSprite : ::testing::Test
{
    CValueApp app;
    Bytes bankFile, pathFile;
    CTrajectorySet* paths = nullptr;
    CPathScreen* screen = nullptr;
    CLevelBase* level = nullptr;
    CTestHost host;
    std::deque<Bytes> records;

    void SetUp() override
    {
        new CHeap(&app);
        app.drawQueue = new (&app) CDrawQueue(&app);
        app.listeners = new CListenerList;
        app.bufferWidth = 304;
        app.bufferHeight = 336;
        level = new (&app) CLevelBase(&app, 0);
        ASSERT_NE(level, nullptr);
        app.level = level;

        SFrameSetDesc set;
        set.width = 16;
        set.height = 6;
        for (u8 f = 0; f < 4; ++f)
            set.frames.push_back(Bytes(16 * 6, static_cast<u8>(f + 1)));
        bankFile = SpriteBankFile({set});
        auto* bank = new (&app) CPlainRecordFile(&app, 0);
        ASSERT_NE(bank, nullptr);
        bank->LoadFromMemory(bankFile.data(), bankFile.size(), false);
        app.spriteBanks[0] = bank;

        STrajDesc slide;
        slide.curves.push_back(TrajCurve({-64, 0}, {-64, 0}, {0, 0}, {0, 0}, 4));
        STrajDesc upRight;
        upRight.curves.push_back(TrajCurve({100, 200}, {100, 200}, {100, 150}, {100, 150}, 8));
        upRight.curves.push_back(TrajCurve({100, 150}, {100, 150}, {160, 150}, {160, 150}, 8));
        pathFile = TrajectoryFile({StraightUp(0), slide, StraightUp(1), upRight});
        paths = new (&app) CTrajectorySet(&app);
        ASSERT_NE(paths, nullptr);
        paths->LoadFromMemory(pathFile.data(), pathFile.size(), true);

        screen = new (&app) CPathScreen(&app);
        ASSERT_NE(screen, nullptr);
        screen->paths = paths;
        screen->paletteBlock = screen->AllocPalettes();
        ASSERT_NE(screen->paletteBlock, nullptr);
        for (u32 i = 0; i < 512; ++i)
            screen->paletteBlock[i] = static_cast<u16>(0x2000 + i);
        app.screen = screen;
    }
    void TearDown() override
    {
        delete level;
        app.level = nullptr;
        app.screen = nullptr;
        delete screen;
        delete paths;
        delete app.drawQueue;
        app.drawQueue = nullptr;
    }

    // The sprite's animation table stays in its record, as it stays in the
    // page data: the fixture keeps every record for the test's length.
    CMenuSprite* Make(const Bytes& bytes)
    {
        records.push_back(bytes);
        const Bytes& record = records.back();
        const CByteCursor body(record.data(), record.size());
        auto* sprite = static_cast<CMenuSprite*>(CreateMenuControl(&app, 43, body, &host));
        EXPECT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Load(body, &host).pos, body.pos);
        level->GetObjectList()->AddTail(sprite);
        return sprite;
    }
    // One frame as the object list runs it: update, then draw; the queue
    // holds that frame's drawing until the next.
    void Frame(CMenuSprite* sprite)
    {
        app.drawQueue->ClearLayers(0x1FF);
        sprite->Update();
        sprite->Draw();
    }
    const DrawQueueEntry* Drawn(int layer) const
    {
        return app.drawQueue->Count(layer) == 1 ? &app.drawQueue->Entries(layer)[0] : nullptr;
    }
};

TEST_F(MenuSprite, RecordFieldsAsAssembled)
{
    SSpriteRecord r;
    r.layer = 5;
    r.x = -12;
    r.y = 34;
    r.flags = 0x0060;
    r.boundId = 0x0102;
    r.boundValue = 0x0304;
    r.colours[0] = 0x11;
    r.colours[3] = 0x44;
    r.phaseStep = 0x05060708;
    r.path = kUp;
    r.speed = -300;
    r.window = kSlide;
    r.windowDelay = 0x0A0B;
    r.spriteFlags = 0x0F;
    const Bytes bytes = Record(r);
    ASSERT_EQ(bytes.size(), 6u + 60 + 16 + 12);
    CMenuSprite* sprite = Make(bytes);
    EXPECT_EQ(sprite->GetType(), 43);
    EXPECT_EQ(sprite->IsKindOf(4097), 1);
    EXPECT_EQ(sprite->Layer(), 5);
    EXPECT_EQ(sprite->Flags(), 0x0060);
    EXPECT_EQ(sprite->BoundId(), 0x0102);
    EXPECT_EQ(sprite->BoundValue(), 0x0304);
    EXPECT_EQ(sprite->OwnColour(0), 0x11);
    EXPECT_EQ(sprite->OwnColour(3), 0x44);
    EXPECT_EQ(sprite->ControlId(), 9);
    EXPECT_EQ(sprite->PhaseStep(), 0x05060708u);
    EXPECT_EQ(sprite->Speed(), -300);
    EXPECT_EQ(sprite->WindowDelay(), 0x0A0B);
    EXPECT_EQ(sprite->SpriteFlags(), 0x0F);
    EXPECT_TRUE(sprite->WindowEnabled());
    EXPECT_EQ(sprite->WindowFrame(), -1);
    ASSERT_NE(sprite->Path(), nullptr);
    ASSERT_NE(sprite->WindowPath(), nullptr);
    EXPECT_EQ(sprite->WindowPath()->GetPointCount(), 2);
    ASSERT_NE(sprite->Sprite(), nullptr);
    EXPECT_EQ(sprite->Sprite()->FrameCount(), 4);
    EXPECT_EQ(sprite->DrawnX(), -12 * 256);
    EXPECT_EQ(sprite->DrawnY(), 34 * 256);
    // Placed on waypoint 0, aiming at waypoint 1; straight up needs no turn.
    EXPECT_EQ(sprite->Body().x, 100 * 256);
    EXPECT_EQ(sprite->Body().y, 200 * 256);
    EXPECT_EQ(sprite->WaypointIndex(), 1);
    EXPECT_EQ(sprite->TargetX(), 100 * 256);
    EXPECT_EQ(sprite->TargetY(), 150 * 256);
    EXPECT_EQ(sprite->Heading(), 0);
    const CTurnRate& turn = sprite->TurnRate();
    EXPECT_EQ(turn.maxRate, 4096);
    EXPECT_EQ(turn.acceleration, 204);
    EXPECT_EQ(turn.deceleration, 204);
    EXPECT_EQ(turn.startRate, 256);
    EXPECT_EQ(turn.rate, 0);
    EXPECT_EQ(sprite->screenCoords, 1);
    EXPECT_EQ(sprite->visible, 1);
    EXPECT_EQ(sprite->animate, 1);

    // The writer puts out the same bytes.
    SMenuSpriteDesc d;
    d.head.layer = 5;
    d.head.x = -12;
    d.head.y = 34;
    d.head.control.flags = 0x0060;
    d.head.control.boundId = 0x0102;
    d.head.control.boundValue = 0x0304;
    d.head.control.colours[0] = 0x11;
    d.head.control.colours[3] = 0x44;
    d.head.control.controlId = 9;
    d.phaseStep = 0x05060708;
    d.pathId = kUp;
    d.speed = -300;
    d.windowId = kSlide;
    d.windowDelay = 0x0A0B;
    d.spriteFlags = 0x0F;
    d.unread[0] = d.unread[1] = d.unread[2] = 0xAB;
    const std::vector<u32> script = {kForever};
    d.sprite = SpriteRecordBytes(0, 0, 0, &script);
    EXPECT_EQ(MenuSpriteRecordBytes(d), bytes);
}

// Speed 0 and phase step 0: the sprite stands at its record place and is
// queued there in screen coordinates (+8 for the margin), unturned.
TEST_F(MenuSprite, StandsStill)
{
    CMenuSprite* sprite = Make(Record(SSpriteRecord()));
    EXPECT_EQ(sprite->Path(), nullptr);
    for (int i = 0; i < 3; ++i)
        Frame(sprite);
    EXPECT_EQ(sprite->DrawnX(), 60 * 256);
    EXPECT_EQ(sprite->DrawnY(), 70 * 256);
    const DrawQueueEntry* e = Drawn(4);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->x, 68);
    EXPECT_EQ(e->y, 78);
    EXPECT_EQ(e->angle, 0);
    EXPECT_EQ(e->flags & CDrawQueue::kScreenFlag, CDrawQueue::kScreenFlag);
    EXPECT_EQ(sprite->Phase(), 0u);
}

// Speed 512 (2 pixels a frame) up from (100, 200). Frame k moves the body to
// y = 200 - 2k. Waypoint 1 (y 150) is within 25 pixels once y <= 175, which
// frame 14 sees (y = 174 after 13 frames): the target becomes waypoint 2
// (y 100), reached once y <= 125, seen by frame 39 (y = 124). Past the last
// waypoint without the loop flag the target is the restart waypoint (0).
TEST_F(MenuSprite, FliesItsPathWaypointByWaypoint)
{
    SSpriteRecord r;
    r.path = kUp;
    r.speed = 512;
    CMenuSprite* sprite = Make(Record(r));
    Frame(sprite);
    EXPECT_EQ(sprite->Body().x, 100 * 256);
    EXPECT_EQ(sprite->Body().y, 198 * 256);
    EXPECT_EQ(sprite->Body().vx, 0);
    EXPECT_EQ(sprite->Body().vy, -512);
    EXPECT_EQ(sprite->DrawnX(), 100 * 256);
    EXPECT_EQ(sprite->DrawnY(), 198 * 256);
    const DrawQueueEntry* e = Drawn(4);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->x, 108);
    EXPECT_EQ(e->y, 206);
    for (int k = 2; k <= 13; ++k)
        Frame(sprite);
    EXPECT_EQ(sprite->Body().y, 174 * 256);
    EXPECT_EQ(sprite->WaypointIndex(), 1);
    Frame(sprite);  // 14
    EXPECT_EQ(sprite->WaypointIndex(), 2);
    EXPECT_EQ(sprite->TargetY(), 100 * 256);
    EXPECT_EQ(sprite->Body().y, 172 * 256);
    for (int k = 15; k <= 38; ++k)
        Frame(sprite);
    EXPECT_EQ(sprite->Body().y, 124 * 256);
    EXPECT_EQ(sprite->WaypointIndex(), 2);
    Frame(sprite);  // 39
    EXPECT_EQ(sprite->WaypointIndex(), 0);
    EXPECT_EQ(sprite->TargetY(), 200 * 256);
    // The target lies straight behind: the cross product is 0, no turn.
    EXPECT_EQ(sprite->Body().y, 122 * 256);
    EXPECT_EQ(sprite->Heading(), 0);
}

TEST_F(MenuSprite, RestartWaypointFromThePath)
{
    SSpriteRecord r;
    r.path = kUpAgain;
    r.speed = 512;
    CMenuSprite* sprite = Make(Record(r));
    for (int k = 1; k <= 39; ++k)
        Frame(sprite);
    EXPECT_EQ(sprite->WaypointIndex(), 1);
    EXPECT_EQ(sprite->TargetY(), 150 * 256);
}

// Flags 1 and 2 keep the drawn x and y where the record put them.
TEST_F(MenuSprite, KeepXAndKeepY)
{
    SSpriteRecord r;
    r.path = kUp;
    r.speed = 512;
    r.spriteFlags = 2;
    CMenuSprite* sprite = Make(Record(r));
    Frame(sprite);
    EXPECT_EQ(sprite->DrawnX(), 100 * 256);
    EXPECT_EQ(sprite->DrawnY(), 70 * 256);
    r.spriteFlags = 1;
    sprite = Make(Record(r));
    Frame(sprite);
    EXPECT_EQ(sprite->DrawnX(), 60 * 256);
    EXPECT_EQ(sprite->DrawnY(), 198 * 256);
}

// With the loop flag frame 39 jumps back onto waypoint 0 and flies on
// toward waypoint 1: y = 200 - 2. Bit 3 restarts the animation there: after
// 38 draws of frames 0..3 it shows frame 38 mod 4 = 2, after the lap 0.
TEST_F(MenuSprite, LoopingPathRestartsTheAnimationEachLap)
{
    for (const u8 flags : {u8{4 | 8}, u8{4}})
    {
        SSpriteRecord r;
        r.path = kUp;
        r.speed = 512;
        r.spriteFlags = flags;
        CMenuSprite* sprite = Make(Record(r));
        for (int k = 1; k <= 38; ++k)
            Frame(sprite);
        EXPECT_EQ(sprite->Animation()->GetFrame(), 2);
        sprite->Update();  // 39
        EXPECT_EQ(sprite->Body().y, 198 * 256);
        EXPECT_EQ(sprite->WaypointIndex(), 1);
        EXPECT_EQ(sprite->TargetY(), 150 * 256);
        EXPECT_EQ(sprite->Animation()->GetFrame(), (flags & 8) ? 0 : 2) << int(flags);
    }
}

// A lap only moves the body back onto waypoint 0: the heading and the turn
// rate go on from where the lap ended. The path turns right at waypoint 1,
// so the sprite ends its lap heading east (a heading whose whole part lies
// in 1..127), turning at some rate above -256. From waypoint 0 the way to
// waypoint 1 is straight up, to its left: the turn rate takes the start
// rate of that sense, -256, and the heading turns by it. The body then
// moves from waypoint 0 by the velocity of that heading, still eastward.
TEST_F(MenuSprite, LapMovesOnlyTheBodyBackToTheStart)
{
    SSpriteRecord r;
    r.path = kUpRight;
    r.speed = 512;
    r.spriteFlags = 4;
    CMenuSprite* sprite = Make(Record(r));
    int frames = 0;
    while (sprite->WaypointIndex() != 2 && ++frames < 400)
        sprite->Update();
    i32 heading = 0, rate = 0;
    do
    {
        heading = sprite->Heading();
        rate = sprite->TurnRate().rate;
        sprite->Update();
    } while (sprite->WaypointIndex() != 1 && ++frames < 400);
    ASSERT_LT(frames, 400) << "no lap";
    ASSERT_GT(Sar(heading, 8), 0);
    ASSERT_LT(Sar(heading, 8), 128);
    ASSERT_GT(rate, -256);
    EXPECT_EQ(sprite->TargetX(), 100 * 256);
    EXPECT_EQ(sprite->TargetY(), 150 * 256);
    EXPECT_EQ(sprite->TurnRate().rate, -256);
    EXPECT_EQ(sprite->Heading(), heading - 256);
    EXPECT_GT(sprite->Body().vx, 0);
    EXPECT_EQ(sprite->Body().x, 100 * 256 + sprite->Body().vx);
    EXPECT_EQ(sprite->Body().y, 200 * 256 + sprite->Body().vy);
}

// Phase step 0x180: the phase's second byte turns the sprite, 1 step in the
// first frame (0x180), 3 in the second (0x300), 4 in the third (0x480).
TEST_F(MenuSprite, SpinsByItsPhase)
{
    SSpriteRecord r;
    r.phaseStep = 0x180;
    CMenuSprite* sprite = Make(Record(r));
    const u8 angles[] = {1, 3, 4};
    for (const u8 angle : angles)
    {
        Frame(sprite);
        const DrawQueueEntry* e = Drawn(4);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->angle, angle);
        EXPECT_EQ(e->scale, 256);
    }
    EXPECT_EQ(sprite->Phase(), 0x480u);
}

// The slide-in window: the page's animation start 2 and the delay 3 open it
// at frame 5 for 200 frames. Outside it the sprite stands (first - last) =
// (-64, 0) off; inside it follows the slide path minus its last waypoint:
// the first step, t = 1/4 on a line whose control points lie on its ends,
// weighs the start by 27/64 + 27/64: -64 x 54/64 = -54 pixels.
TEST_F(MenuSprite, SlidesInThroughItsWindow)
{
    host.animStart = 2;
    SSpriteRecord r;
    r.window = kSlide;
    r.windowDelay = 3;
    r.spriteFlags = 4;
    CMenuSprite* sprite = Make(Record(r));
    Frame(sprite);
    EXPECT_EQ(Drawn(4)->x, 68);  // before the page is entered: no window
    sprite->OnPageEnter();
    EXPECT_EQ(sprite->WindowFrame(), 0);
    for (int f = 0; f < 5; ++f)
    {
        Frame(sprite);
        EXPECT_EQ(Drawn(4)->x, 60 - 64 + 8) << f;
        EXPECT_EQ(Drawn(4)->y, 78) << f;
    }
    Frame(sprite);  // window frame 5
    EXPECT_EQ(Drawn(4)->x, 60 - 54 + 8);
    for (int f = 6; f < 205; ++f)
        Frame(sprite);
    EXPECT_EQ(Drawn(4)->x, 68);  // the path has ended at its last waypoint
    Frame(sprite);               // 205: the window has closed
    EXPECT_EQ(Drawn(4)->x, 60 - 64 + 8);
    EXPECT_EQ(sprite->WindowFrame(), 206);
}

// A delay beyond the page's time keeps the sprite off by (first - last).
TEST_F(MenuSprite, WindowBeyondThePageTimeKeepsItOff)
{
    SSpriteRecord r;
    r.window = kSlide;
    r.windowDelay = 60000;
    r.spriteFlags = 4;
    CMenuSprite* sprite = Make(Record(r));
    sprite->OnPageEnter();
    for (int f = 0; f < 300; ++f)
        Frame(sprite);
    EXPECT_EQ(Drawn(4)->x, 60 - 64 + 8);
}

// 16 x 6 at (60, 70): hit for pointer x 61..76 and y 76..81 (frame-buffer
// pixels, 8 of margin).
TEST_F(MenuSprite, HitBoxAroundItsDrawnPlace)
{
    CMenuSprite* sprite = Make(Record(SSpriteRecord()));
    struct
    {
        i32 x, y;
        bool in;
    } const rows[] = {
        {61, 76, true}, {60, 76, false}, {76, 81, true}, {77, 81, false}, {68, 75, false}, {68, 82, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(sprite->HitTest(row.x, row.y), row.in) << row.x << "," << row.y;
}

// Own colours (flag 0x20) and a bound value (0x40): value 7 checks it;
// colour 2 is 0x1B (blend 3, bank 3), colour 3 0x24 (blend 4, bank 4).
TEST_F(MenuSprite, StateColoursAndBoundValue)
{
    SSpriteRecord r;
    r.flags = 0x60;
    r.boundId = 52;
    r.boundValue = 7;
    r.colours[0] = 0x09;
    r.colours[1] = 0x12;
    r.colours[2] = 0x1B;
    r.colours[3] = 0x24;
    CMenuSprite* sprite = Make(Record(r));
    struct
    {
        i32 value;
        bool focused;
        u8 blend;
        u16 first;
    } const rows[] = {
        {0, false, 1, 0x2010},
        {0, true, 2, 0x2020},
        {7, false, 3, 0x2030},
        {7, true, 4, 0x2040},
    };
    for (const auto& row : rows)
    {
        app.values[52] = row.value;
        sprite->SetFocus(row.focused);
        Frame(sprite);
        EXPECT_EQ(sprite->IsChecked(), row.value == 7);
        EXPECT_EQ(sprite->Sprite()->blend, row.blend);
        EXPECT_EQ(sprite->Sprite()->palette[0], row.first);
    }
}

// Flag 0x400 queues a shadow first, a layer lower, moved by the page's
// shadow offset (2, 3).
TEST_F(MenuSprite, DropShadow)
{
    level->shadowX = 2;
    level->shadowY = 3;
    SSpriteRecord r;
    r.flags = 0x400;
    CMenuSprite* sprite = Make(Record(r));
    Frame(sprite);
    ASSERT_NE(Drawn(3), nullptr);
    EXPECT_EQ(Drawn(3)->x, 70);
    EXPECT_EQ(Drawn(3)->y, 81);
    EXPECT_EQ(Drawn(3)->flags & 0x7F, CImage::kDrawShadow);
    EXPECT_EQ(Drawn(4)->x, 68);
}

// Frames 0..2 once: the third draw shows frame 2 (its pixels are 3) and
// ends the sprite, which still queues that last frame. From then on it takes
// no keys (its confirm key goes to page 5 before), no pointer hits it, and
// it has left the navigator's focus; its next update takes it off the
// object list, into deletion.
TEST_F(MenuSprite, EndsWithItsAnimation)
{
    SSpriteRecord r;
    r.animation = kOnce;
    Bytes bytes = Record(r);
    bytes[14 + 4 * 4] = 2;  // the confirm slot: type 2, page 5
    bytes[14 + 4 * 4 + 2] = 5;
    CMenuSprite* sprite = Make(bytes);
    host.focus = sprite;
    sprite->SetFocus(true);
    SMenuRequest request;
    EXPECT_EQ(sprite->HandleKey(13, &request), 2u);
    EXPECT_EQ(FindMenuControl(&app, sprite->ControlId()), sprite);
    EXPECT_EQ(CountMenuControls(&app), 1u);
    for (const u8 pixel : {1, 2, 3})
    {
        Frame(sprite);
        const DrawQueueEntry* e = Drawn(4);
        ASSERT_NE(e, nullptr) << int(pixel);
        EXPECT_EQ(e->image->pixels[0], pixel);
        EXPECT_EQ(e->x, 68);
    }
    CObjectList* list = level->GetObjectList();
    EXPECT_TRUE(sprite->Ending());
    // Showing its last frame it is still on the list, but no focus move or
    // forward can find it: the focus would be lost when it goes.
    EXPECT_TRUE(list->Contains(sprite));
    EXPECT_EQ(FindMenuControl(&app, sprite->ControlId()), nullptr);
    EXPECT_EQ(CountMenuControls(&app), 0u);
    EXPECT_EQ(host.focus, nullptr);
    EXPECT_FALSE(sprite->IsFocused());
    EXPECT_EQ(sprite->HandleKey(13, &request), 0u);
    EXPECT_FALSE(sprite->HitTest(68, 78));
    Frame(sprite);
    EXPECT_EQ(app.drawQueue->Count(4), 0);
    EXPECT_FALSE(list->Contains(sprite));
    EXPECT_TRUE(list->IsPending(sprite));
    list->DeleteDeferred();
    EXPECT_EQ(list->Head(), nullptr);
}

// A disabled or invisible sprite draws nothing.
TEST_F(MenuSprite, DisabledOrInvisibleDrawsNothing)
{
    CMenuSprite* sprite = Make(Record(SSpriteRecord()));
    sprite->SetDisabled(true);
    Frame(sprite);
    EXPECT_EQ(app.drawQueue->Count(4), 0);
    sprite->SetDisabled(false);
    sprite->visible = 0;
    Frame(sprite);
    EXPECT_EQ(app.drawQueue->Count(4), 0);
}

// A record cut inside its sprite record makes no picture: nothing drawn, no
// hit, and the heap gets back all it gave.
TEST_F(MenuSprite, CutRecordMakesNoPicture)
{
    Bytes bytes = Record(SSpriteRecord());
    bytes.resize(bytes.size() - 9);
    CMenuSprite* sprite = Make(bytes);
    EXPECT_EQ(sprite->Sprite(), nullptr);
    Frame(sprite);
    EXPECT_EQ(app.drawQueue->Count(4), 0);
    EXPECT_FALSE(sprite->HitTest(68, 78));
}
}  // namespace
