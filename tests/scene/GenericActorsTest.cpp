// The generic actors in a level's object list: the depth decoration's one-shot
// animation and height shift, the path follower's waypoints and steering, the
// text actor's record and data text, and the two-choice pop-up driven through
// the key state. Checked through the queued draw entries and the lists.
//
// Sprite bank 0 holds frame set 0: 8 x 8 pixels in four frames, frame k
// filled with k + 1, so a queued entry tells the frame it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CApplication.h"
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CKeyState.h"
#include "engine/CLocStrings.h"
#include "engine/CRecordFile.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CSprite.h"
#include "scene/CChoiceDialog.h"
#include "scene/CDecoration.h"
#include "scene/CDepthDecoration.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CPathFollower.h"
#include "scene/CScreen.h"
#include "scene/CSpriteObject.h"
#include "scene/CTextActor.h"
#include "scene/CTextItem.h"
#include "scene/CTrajectory.h"
#include "scene/CTrajectorySet.h"
#include "tests/scene/ExplosionTestEngine.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/RecordFileWriter.h"
#include "tools/writers/StringTableWriter.h"
#include "tools/writers/TrajectoryWriter.h"

namespace
{
constexpr u32 Range(u32 passes, u32 ticks, u32 first, u32 last)
{
    return passes << 24 | ticks << 16 | first << 8 | last;
}
constexpr u32 kEnd = 0xC0000000u;
// Frame 2 shown for ever (63 passes of one tick, then again).
const std::vector<u32> kHoldFrame2 = {Range(63, 0, 2, 2)};

// A screen with the test's fonts and trajectories.
struct CGenericScreen : CScreen
{
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override
    {
        return paths ? paths->CreateTrajectory(id, x, y) : nullptr;
    }
    // Each call notes whether a pop-up was still open when it came.
    void SetLeftThroughPopup() override { calls += engine->popup ? "left(open) " : "left "; }
    void SetResultCode() override { calls += engine->popup ? "result(open) " : "result "; }
    CTrajectorySet* paths = nullptr;
    const CEngine* engine = nullptr;
    std::string calls;
};

// An application with a heap, a draw queue, sprite bank 0, a screen and a
// current level; the pop-up's keys reach it through the key state.
struct CGenericEngine : CApplication
{
    CGenericEngine()
    {
        GiveTestGraphics(this, &bank);
        genericScreen = new (this) CGenericScreen;
        genericScreen->engine = this;
        genericScreen->viewX = genericScreen->viewY = 0;
        screen = genericScreen;
        current = new (this) CLevelBase(this, 0);
        keyState = new CKeyState(this);
    }
    ~CGenericEngine() override
    {
        delete current;
        delete screen;
        screen = nullptr;
    }
    CObjectList* List() const { return current->GetObjectList(); }
    // One frame as the tick runs it: the queue emptied, the level's objects
    // run (the active ones only without a pop-up), then the keys.
    void Frame()
    {
        drawQueue->ClearLayers(0x1FF);
        if (!popup)
            List()->Update();
        List()->UpdateOverlays();
        keyState->Update();
    }
    int Count(int layer) const { return drawQueue->Count(layer); }
    const DrawQueueEntry& Entry(int layer, int i = 0) const { return drawQueue->Entries(layer)[i]; }
    static int FrameOf(const DrawQueueEntry& e)
    {
        return static_cast<const CSprite*>(e.image)->pixels[0] - 1;
    }

    std::vector<u8> bank;
    CGenericScreen* genericScreen;
    CLevelBase* current;
};

struct GenericActors : testing::Test
{
    CGenericEngine engine;
    std::vector<std::vector<u8>> kept;  // records the actors read in place

    CByteCursor Keep(std::vector<u8> bytes)
    {
        kept.push_back(std::move(bytes));
        return CByteCursor(kept.back().data(), kept.back().size());
    }
    int ActiveCount() const
    {
        int n = 0;
        for (CGameObject* o = engine.List()->Head(); o; o = o->Next())
            ++n;
        return n;
    }
};

// ---- Depth decoration ----

std::vector<u8> DecorationRecord(u8 layer, u16 x, u16 y)
{
    std::vector<u8> r = {88, layer};
    Put16(r, x);
    Put16(r, y);
    return r;
}

std::vector<u8> DecorationTemplate(u16 z, const std::vector<u32>& script, u8 kept)
{
    std::vector<u8> t;
    Put16(t, z);
    Put16(t, 0xEEEE);  // not read
    const std::vector<u8> sprite = SpriteRecordBytes(0, 0, 0, &script);
    t.insert(t.end(), sprite.begin(), sprite.end());
    t.push_back(kept);
    return t;
}

TEST_F(GenericActors, DepthDecorationPlaysItsAnimationOnce)
{
    // Frames 0..2 one tick each, then the end: the sequencer shows 0 and 1 and
    // reports the end on the tick that would show 2.
    auto* deco = new (&engine) CDepthDecoration(&engine, Keep(DecorationRecord(3, 60, 200)),
                                                Keep(DecorationTemplate(0, {Range(1, 0, 0, 2), kEnd}, 0x5A)));
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(engine.List()->Tail(), deco);
    EXPECT_EQ(deco->GetType(), 88);
    EXPECT_EQ(deco->Layer(), 3);
    EXPECT_EQ(deco->X(), 60 * 256);
    EXPECT_EQ(deco->Y(), 200 * 256);
    EXPECT_EQ(deco->TemplateByte(), 0x5A);
    for (int frame : {0, 1})
    {
        engine.Frame();
        ASSERT_EQ(engine.Count(3), 1);
        EXPECT_EQ(CGenericEngine::FrameOf(engine.Entry(3)), frame);
        EXPECT_EQ(engine.Entry(3).x, 60);
        EXPECT_EQ(engine.Entry(3).y, 200);
    }
    engine.Frame();
    EXPECT_EQ(engine.Count(3), 0);
    EXPECT_EQ(ActiveCount(), 0);  // ended and deleted at the frame's last deletion point
}

TEST_F(GenericActors, DepthDecorationIsShiftedTowardTheMiddleByItsHeight)
{
    // z = 16 px: k = 256 - 16 = 240, f = 65536 / 240 = 273. With the view at
    // (0, 0) and the buffer's middle at (152, 168): x 60 gives
    // ((60 - 152) * 273 >> 8) + 152 - 60 = -99 + 92 = -7; y 200 gives
    // ((200 - 168) * 273 >> 8) + 168 - 200 = 34 - 32 = 2.
    new (&engine) CDepthDecoration(&engine, Keep(DecorationRecord(2, 60, 200)),
                                   Keep(DecorationTemplate(16, kHoldFrame2, 0)));
    engine.Frame();
    ASSERT_EQ(engine.Count(2), 1);
    EXPECT_EQ(engine.Entry(2).x, 53);
    EXPECT_EQ(engine.Entry(2).y, 202);
    EXPECT_EQ(CGenericEngine::FrameOf(engine.Entry(2)), 2);
}

TEST_F(GenericActors, DepthDecorationTakesItsLayerFromTheAnimation)
{
    // A 0x86 command with variant 1 moves the decoration from layer 3 to 1.
    auto* deco =
        new (&engine) CDepthDecoration(&engine, Keep(DecorationRecord(3, 60, 200)),
                                       Keep(DecorationTemplate(0, {0x86000001u, Range(63, 0, 1, 1)}, 0)));
    engine.Frame();
    EXPECT_EQ(deco->Layer(), 1);
    EXPECT_EQ(engine.Count(3), 0);
    ASSERT_EQ(engine.Count(1), 1);
    EXPECT_EQ(CGenericEngine::FrameOf(engine.Entry(1)), 1);
}

// A record's layer byte past the draw queue's top draws on 7 (under the
// pop-up) instead of never; 8 is what the data asks for and stays. (The
// animation's variant, which also sets the layer, holds 0..3 only.)
TEST_F(GenericActors, DepthDecorationLayersAboveTheTopDrawOnSeven)
{
    for (const u8 layer : {u8{9}, u8{255}, u8{8}})
    {
        auto* deco = new (&engine) CDepthDecoration(&engine, Keep(DecorationRecord(layer, 60, 200)),
                                                    Keep(DecorationTemplate(0, kHoldFrame2, 0)));
        const u8 drawn = layer == 8 ? 8 : 7;
        EXPECT_EQ(deco->Layer(), drawn) << int{layer};
        engine.Frame();
        EXPECT_EQ(engine.Count(drawn), 1) << int{layer};
        engine.List()->Remove(deco);
        engine.List()->DeferDelete(deco);
        engine.List()->DeleteDeferred();
    }
}

// ---- Path follower ----

std::vector<u8> FollowerRecord(u8 layer, i16 x, i16 y)
{
    std::vector<u8> r = {9, layer};
    Put16(r, static_cast<u16>(x));
    Put16(r, static_cast<u16>(y));
    return r;
}

std::vector<u8> FollowerTemplate(i16 z, u16 path, i16 speed, u16 flags,
                                 const std::vector<u32>& script = kHoldFrame2)
{
    std::vector<u8> t;
    Put16(t, static_cast<u16>(z));
    Put16(t, 0xEEEE);  // not read
    const std::vector<u8> sprite = SpriteRecordBytes(0, 0, 0, &script);
    t.insert(t.end(), sprite.begin(), sprite.end());
    Put16(t, path);
    Put16(t, static_cast<u16>(speed));
    Put16(t, flags);
    return t;
}

struct PathFollowers : GenericActors
{
    std::vector<u8> pathFile;
    CTrajectorySet paths{&engine};

    // Path 0: straight up from (100, 100) to (100, 40); the second waypoint
    // has flag bit 0, so the start set-up aims at it. Restart index 0.
    PathFollowers()
    {
        STrajDesc up;
        up.restart = 0;
        up.curves.push_back(TrajCurve({100, 100}, {100, 80}, {100, 60}, {100, 40, 1}, 30));
        pathFile = TrajectoryFile({up});
        paths.LoadFromMemory(pathFile.data(), pathFile.size(), true);
        engine.genericScreen->paths = &paths;
    }
    CPathFollower* Make(u16 path, u16 flags)
    {
        return new (&engine) CPathFollower(&engine, Keep(FollowerRecord(4, 100, 100)),
                                           Keep(FollowerTemplate(0, path, 512, flags)));
    }
};

TEST_F(PathFollowers, FliesStraightToTheWaypointThenTurnsBack)
{
    CPathFollower* f = Make(0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(engine.List()->Tail(), f);
    EXPECT_EQ(f->GetType(), 9);
    EXPECT_EQ(f->TargetIndex(), 1);
    EXPECT_EQ(f->TargetX(), 100);
    EXPECT_EQ(f->TargetY(), 40);
    // Heading 0 points up (sine step 192: sin -256, cos 0), straight at the
    // target: every cross product is 0, so the set-up and the rate leave it.
    EXPECT_EQ(f->Heading(), 0);
    EXPECT_EQ(f->Body().x, 100 * 256);
    EXPECT_EQ(f->Body().y, 100 * 256);
    // 2 pixels a frame up (512 * -256 >> 8 = -512); the check for the
    // waypoint comes before the move, so frames 1..28 fly and frame 29
    // starts at y = 44, within 5 pixels of 40.
    for (int k = 1; k <= 28; ++k)
    {
        engine.Frame();
        ASSERT_EQ(f->Body().y, 100 * 256 - 512 * k) << k;
        EXPECT_EQ(f->Body().x, 100 * 256);
        EXPECT_EQ(f->Heading(), 0);
        EXPECT_EQ(f->TurnRate().rate, 0);
        ASSERT_EQ(engine.Count(4), 1);
        EXPECT_EQ(engine.Entry(4).x, 100);
        EXPECT_EQ(engine.Entry(4).y, 100 - 2 * k);
        EXPECT_EQ(engine.Entry(4).angle, 0);
        EXPECT_EQ(engine.Entry(4).scale, 256);
        EXPECT_EQ(CGenericEngine::FrameOf(engine.Entry(4)), 2);
    }
    // Frame 29: past the last waypoint, on at the restart index 0, (100, 100),
    // straight behind: the cross product 0 becomes 1, the rate starts at
    // -51 (start 0, acceleration 51) and the heading turns to -51, sine step
    // 191 (sin -255, cos -6): vx = -6 * 512 >> 8 = -12, vy = -255 * 512 >> 8 = -510.
    engine.Frame();
    EXPECT_EQ(f->TargetIndex(), 0);
    EXPECT_EQ(f->TargetX(), 100);
    EXPECT_EQ(f->TargetY(), 100);
    EXPECT_EQ(f->TurnRate().rate, -51);
    EXPECT_EQ(f->Heading(), -51);
    EXPECT_EQ(f->Body().x, 25600 - 12);
    EXPECT_EQ(f->Body().y, 44 * 256 - 510);
    ASSERT_EQ(engine.Count(4), 1);
    EXPECT_EQ(engine.Entry(4).x, 99);
    EXPECT_EQ(engine.Entry(4).y, 42);
    EXPECT_EQ(engine.Entry(4).angle, 255);
    // Frame 30: cross = (100 - 99) * -255 - (100 - 42) * -6 = 93, so the turn
    // goes on the same way, 51 faster.
    engine.Frame();
    EXPECT_EQ(f->TurnRate().rate, -102);
    EXPECT_EQ(f->Heading(), -153);
    EXPECT_EQ(f->Body().x, 25588 - 12);
    EXPECT_EQ(f->Body().y, 10754 - 510);
    EXPECT_EQ(f->FrameCount(), 30u);
}

TEST_F(PathFollowers, RestartFlagJumpsBackOntoTheFirstWaypoint)
{
    CPathFollower* f = Make(0, CPathFollower::kRestartAtStart);
    for (int k = 1; k <= 28; ++k)
        engine.Frame();
    // Frame 29: the start set-up again (on (100, 100), heading 0, aiming at
    // waypoint 1); the cross product there is 0, made 1 after the waypoint,
    // so the follower's own rate (kept) turns it to -51 before the move.
    engine.Frame();
    EXPECT_EQ(f->TargetIndex(), 1);
    EXPECT_EQ(f->TargetY(), 40);
    EXPECT_EQ(f->Heading(), -51);
    EXPECT_EQ(f->Body().x, 25600 - 12);
    EXPECT_EQ(f->Body().y, 25600 - 510);
}

TEST_F(PathFollowers, WithoutATrajectoryTheFollowerStaysWhereItsRecordPutIt)
{
    // 0xBADA names none; id 5 is past the file's paths.
    for (u16 id : {CPathFollower::kNoTrajectory, u16{5}})
    {
        CPathFollower* f = Make(id, 0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Path(), nullptr);
        engine.Frame();
        engine.Frame();
        EXPECT_EQ(f->Body().x, 100 * 256);
        EXPECT_EQ(f->Body().y, 100 * 256);
        ASSERT_EQ(engine.Count(4), 1);
        EXPECT_EQ(engine.Entry(4).x, 100);
        EXPECT_EQ(engine.Entry(4).y, 100);
        engine.List()->DeferDelete(f);
        engine.List()->DeleteDeferred();
    }
}

TEST_F(PathFollowers, LayersAboveTheTopDrawOnSeven)
{
    for (const u8 layer : {u8{9}, u8{255}, u8{8}})
    {
        auto* f =
            new (&engine) CPathFollower(&engine, Keep(FollowerRecord(layer, 100, 100)),
                                        Keep(FollowerTemplate(0, CPathFollower::kNoTrajectory, 512, 0)));
        const u8 drawn = layer == 8 ? 8 : 7;
        EXPECT_EQ(f->Layer(), drawn) << int{layer};
        engine.Frame();
        EXPECT_EQ(engine.Count(drawn), 1) << int{layer};
        engine.List()->Remove(f);
        engine.List()->DeferDelete(f);
        engine.List()->DeleteDeferred();
    }
}

TEST_F(PathFollowers, EndsWithItsAnimationAndHoldsItsDrawnAxes)
{
    // Frames 0..2 then the end: drawn twice, ended on the third frame. With
    // flag 0x80 the drawn y stays at the record's while the body flies.
    auto* f = new (&engine)
        CPathFollower(&engine, Keep(FollowerRecord(4, 100, 100)),
                      Keep(FollowerTemplate(0, 0, 512, CPathFollower::kHoldY, {Range(1, 0, 0, 2), kEnd})));
    engine.Frame();
    ASSERT_EQ(engine.Count(4), 1);
    EXPECT_EQ(engine.Entry(4).y, 100);
    EXPECT_EQ(f->Body().y, 100 * 256 - 512);
    EXPECT_EQ(f->DrawnY(), 100 * 256);
    engine.Frame();
    EXPECT_EQ(engine.Count(4), 1);
    engine.Frame();
    EXPECT_EQ(engine.Count(4), 0);
    EXPECT_EQ(ActiveCount(), 0);
}

// ---- Text actor ----

// A font of 224 glyphs, glyph g g % 7 + 1 pixels wide and 3 high, spacing 1.
std::vector<u8> FontBytes()
{
    const u32 count = 224;
    std::vector<u8> out(528 + 5 * count, 0);
    StoreU16(&out[4], count);
    out[6] = 3;
    out[7] = 1;
    for (u32 g = 0; g < count; ++g)
    {
        const u8 w = static_cast<u8>(g % 7 + 1);
        StoreU32(&out[528 + 4 * g], static_cast<u32>(out.size()));
        out[528 + 4 * count + g] = w;
        out.insert(out.end(), static_cast<size_t>(w) * 3, static_cast<u8>(g % 200 + 1));
    }
    return out;
}

// The fonts and strings the text actor and the pop-up read: string 0 has
// format characters in it, string 1 is 300 letters long; strings 2..4 are
// the pop-up's title and choices.
struct TextActors : GenericActors
{
    std::vector<u8> table, templates, fontFile;
    CFontSet fonts{&engine};
    CLocStrings* strings = nullptr;

    TextActors()
    {
        SStringTableDesc desc;
        desc.languages = {{"English", 1252}};
        desc.strings = {{"100% %s %n done"}, {std::string(300, 'A')}, {"Leave?"}, {"Yes"}, {"No"}};
        std::string error;
        EXPECT_TRUE(StringTableFile(desc, &table, &error)) << error;
        fontFile = CRecordFileWriter::Build(0, {FontBytes()});
        fonts.LoadFromMemory(fontFile.data(), fontFile.size(), true);
        strings = new (&engine) CLocStrings(&engine);
        strings->UseTables(table.data(), table.size(), table.data(), table.size());
        AlignChoices(0, 0);
        engine.genericScreen->fonts = &fonts;
    }
    // The pop-up's texts: the title centred on (152, 100), the choices on
    // (100, 160) and (200, 160) with the given alignment flags.
    void AlignChoices(u16 leaveFlags, u16 stayFlags)
    {
        STextTemplateDesc title;
        title.id = CChoiceDialog::kTitleText;
        title.stringIndex = 2;
        title.x = 152;
        title.y = 100;
        STextTemplateDesc leave = title;
        leave.id = CChoiceDialog::kLeaveText;
        leave.stringIndex = 3;
        leave.x = 100;
        leave.y = 160;
        leave.flags = leaveFlags;
        STextTemplateDesc stay = leave;
        stay.id = CChoiceDialog::kStayText;
        stay.stringIndex = 4;
        stay.x = 200;
        stay.flags = stayFlags;
        templates = TextTemplateFile({title, leave, stay});
        strings->LoadTemplates(templates.data(), templates.size());
    }
    ~TextActors() override
    {
        // The level's objects go first: they hold the fonts' palettes.
        delete engine.current;
        engine.current = nullptr;
        delete strings;
    }
};

std::vector<u8> TextRecord(u8 layer, i16 x, i16 y, u16 flags, u16 font, u16 blend, u16 colourOffset, u16 id)
{
    std::vector<u8> r = {54, layer};
    Put16(r, static_cast<u16>(x));
    Put16(r, static_cast<u16>(y));
    Put16(r, flags);
    Put16(r, font);
    Put16(r, 0xEEEE);  // not read
    Put16(r, static_cast<u16>(0xAB00 | blend));
    Put16(r, static_cast<u16>(0xCD00 | colourOffset));
    Put16(r, id);
    return r;
}

TEST_F(TextActors, DataTextIsShownAsItIs)
{
    auto* actor = new (&engine) CTextActor(&engine);
    ASSERT_NE(actor, nullptr);
    engine.List()->AddTail(actor);
    actor->Load(Keep(TextRecord(5, 120, 50, CTextBox::kLeftEdge | 4, 0, 1, 16, 0)), strings);
    EXPECT_EQ(actor->GetType(), 54);
    // "%s" and "%n" in the string are text: nothing is read or written for them.
    EXPECT_STREQ(actor->Text(), "100% %s %n done");
    EXPECT_EQ(actor->StringId(), 0);
    EXPECT_EQ(actor->layer, 5);
    EXPECT_EQ(actor->blend, 1);
    EXPECT_EQ(actor->colourOffset, 16);
    EXPECT_EQ(actor->StoredX(), 120 * 256);
    EXPECT_EQ(actor->StoredY(), 50 * 256);
    EXPECT_EQ(actor->x, 120 * 256);
    EXPECT_EQ(actor->screenCoords, 1);
    // Left edge at x: the sprite's middle is half the bitmap to the right.
    EXPECT_EQ(actor->spriteOffsetX, actor->Width() / 2 * 256);
    engine.Frame();
    ASSERT_EQ(engine.Count(5), 1);
    EXPECT_EQ(engine.Entry(5).x, 120 + actor->Width() / 2 + 8);
    EXPECT_EQ(engine.Entry(5).y, 50 + 8);
    EXPECT_EQ(engine.Entry(5).flags & CDrawQueue::kScreenFlag, CDrawQueue::kScreenFlag);

    // Moved away, Redraw puts it back and renders the same text again.
    actor->x = actor->y = 0;
    actor->SetHighlight(false);
    EXPECT_EQ(actor->blend, 2);
    actor->Redraw();
    EXPECT_EQ(actor->x, 120 * 256);
    EXPECT_EQ(actor->y, 50 * 256);
    EXPECT_STREQ(actor->Text(), "100% %s %n done");
    actor->SetHighlight(true);
    EXPECT_EQ(actor->blend, 0);
}

TEST_F(TextActors, LongTextIsCutToTheBox)
{
    auto* actor = new (&engine) CTextActor(&engine);
    engine.List()->AddTail(actor);
    actor->Load(Keep(TextRecord(5, 10, 10, 0, 0, 0, 0, 1)), strings);
    EXPECT_EQ(std::string(actor->Text()), std::string(255, 'A'));
}

TEST_F(TextActors, WithoutItsFontTheActorShowsNothing)
{
    auto* actor = new (&engine) CTextActor(&engine);
    engine.List()->AddTail(actor);
    actor->Load(Keep(TextRecord(5, 10, 10, 0, 3, 0, 0, 0)), strings);
    EXPECT_EQ(actor->Font(), nullptr);
    EXPECT_STREQ(actor->Text(), "");
    EXPECT_EQ(actor->x, 10 * 256);
    engine.Frame();
    EXPECT_EQ(engine.Count(5), 0);
    EXPECT_EQ(engine.List()->Head(), actor);
}

// ---- Choice dialog ----

// The pop-up opened as the tick opens it, its keys sent by the key state.
struct ChoiceDialogs : TextActors
{
    CChoiceDialog* dialog = nullptr;

    ChoiceDialogs()
    {
        dialog = new (&engine) CChoiceDialog(&engine, 7, strings);
        engine.popup = dialog;
    }
    // A key change is sent by the second update after it.
    void Press(int key)
    {
        engine.keyState->KeyDown(key);
        engine.Frame();
        engine.Frame();
    }
    void Release(int key)
    {
        engine.keyState->KeyUp(key);
        engine.Frame();
        engine.Frame();
    }
    std::vector<CGameObject*> Overlays() const
    {
        std::vector<CGameObject*> out;
        for (CGameObject* o = engine.List()->OverlayHead(); o; o = o->Next())
            out.push_back(o);
        return out;
    }
    // After an answer: nothing is linked, and the next frame deletes the
    // dialog and its texts (the sanitizers see any later use).
    void ExpectClosed()
    {
        EXPECT_EQ(engine.popup, nullptr);
        EXPECT_TRUE(Overlays().empty());
        EXPECT_EQ(engine.List()->Head(), nullptr);
        engine.Frame();
        EXPECT_TRUE(Overlays().empty());
        EXPECT_EQ(engine.Count(8), 0);
    }
};

TEST_F(ChoiceDialogs, OpensOnTheOverlayListWithTheSecondChoiceSelected)
{
    EXPECT_EQ(dialog->GetType(), 48);
    EXPECT_EQ(dialog->Argument(), 7);
    EXPECT_EQ(dialog->Selection(), CChoiceDialog::kSelectStay);
    ASSERT_NE(dialog->Title(), nullptr);
    ASSERT_NE(dialog->Choice(0), nullptr);
    ASSERT_NE(dialog->Choice(1), nullptr);
    EXPECT_EQ(Overlays(),
              (std::vector<CGameObject*>{dialog, dialog->Title(), dialog->Choice(0), dialog->Choice(1)}));
    EXPECT_EQ(engine.List()->Head(), nullptr);  // taken off the active list
    EXPECT_STREQ(dialog->Title()->Text(), "Leave?");
    EXPECT_STREQ(dialog->Choice(0)->Text(), "Yes");
    EXPECT_STREQ(dialog->Choice(1)->Text(), "No");
    const u8 blends[3] = {0, 3, 0};
    CTextItem* texts[3] = {dialog->Title(), dialog->Choice(0), dialog->Choice(1)};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(texts[i]->InList());
        EXPECT_EQ(texts[i]->layer, 8);
        EXPECT_EQ(texts[i]->blend, blends[i]);
    }
    engine.Frame();
    EXPECT_EQ(engine.Count(8), 3);
}

TEST_F(ChoiceDialogs, ConfirmingAtOnceStays)
{
    Press(kKeyConfirm);
    EXPECT_TRUE(dialog->Closed());
    EXPECT_TRUE(dialog->Closing());
    EXPECT_EQ(engine.genericScreen->calls, "");  // staying leaves the screen's result alone
    ExpectClosed();
    // The level runs again.
    auto* deco = new (&engine) CDepthDecoration(&engine, Keep(DecorationRecord(3, 60, 200)),
                                                Keep(DecorationTemplate(0, kHoldFrame2, 0)));
    ASSERT_NE(deco, nullptr);
    engine.Frame();
    EXPECT_EQ(engine.Count(3), 1);
}

TEST_F(ChoiceDialogs, LeftSelectsTheFirstChoiceAndFireLeaves)
{
    Press(kKeyLeft);
    EXPECT_EQ(dialog->Selection(), CChoiceDialog::kSelectLeave);
    engine.Frame();  // the choices are drawn again: the selected one in full
    EXPECT_EQ(dialog->Choice(0)->blend, 0);
    EXPECT_EQ(dialog->Choice(1)->blend, 3);
    EXPECT_STREQ(dialog->Choice(0)->Text(), "Yes");
    EXPECT_EQ(dialog->Choice(0)->x, 100 * 256);
    Release(kKeyLeft);
    Press(kKeyRight);
    EXPECT_EQ(dialog->Selection(), CChoiceDialog::kSelectStay);
    Release(kKeyRight);
    Press(kKeyRight);
    EXPECT_EQ(dialog->Selection(), CChoiceDialog::kSelectLeave);
    Press(kKeyFire);
    EXPECT_TRUE(dialog->Closed());
    EXPECT_FALSE(dialog->Closing());
    // The pop-up is given up first, then the screen learns how it ends.
    EXPECT_EQ(engine.genericScreen->calls, "left result ");
    ExpectClosed();
}

// A quick tap (down and up before one frame) is a press like any other: it
// confirms the selected choice, the second one.
TEST_F(ChoiceDialogs, PressAndReleaseInOneFrameConfirms)
{
    engine.keyState->KeyDown(kKeyConfirm);
    engine.keyState->KeyUp(kKeyConfirm);
    engine.Frame();
    engine.Frame();
    EXPECT_TRUE(dialog->Closing());
    ExpectClosed();
}

TEST_F(ChoiceDialogs, ThePointerPicksAChoice)
{
    // The pointer in frame-buffer pixels: view (100, 160), the first choice's
    // place, is (108, 168). Outside both choices nothing changes.
    engine.keyMap.pointerX = 20;
    engine.keyMap.pointerY = 20;
    Press(kKeyPointerPress);
    EXPECT_FALSE(dialog->Closed());
    EXPECT_EQ(dialog->Selection(), CChoiceDialog::kSelectStay);
    engine.keyState->KeyUp(kKeyPointerPress);
    engine.keyMap.pointerX = 108;
    engine.keyMap.pointerY = 168;
    engine.Frame();
    engine.Frame();
    Press(kKeyPointerPress);
    EXPECT_TRUE(dialog->Closed());
    EXPECT_FALSE(dialog->Closing());  // the first choice: leave
    EXPECT_EQ(engine.genericScreen->calls, "left result ");
    ExpectClosed();
}

TEST_F(ChoiceDialogs, ThePointerOnTheSecondChoiceStays)
{
    engine.keyMap.pointerX = 208;
    engine.keyMap.pointerY = 168;
    Press(kKeyPointerPress);
    EXPECT_TRUE(dialog->Closing());
    ExpectClosed();
}

TEST_F(ChoiceDialogs, KeysAfterTheAnswerInTheSameFrameGoNowhere)
{
    // Fire (10) and right (15) go down together; fire is sent first and
    // closes the dialog, so right must not reach it.
    engine.keyState->KeyDown(kKeyFire);
    engine.keyState->KeyDown(kKeyRight);
    engine.Frame();
    engine.Frame();
    EXPECT_TRUE(dialog->Closing());
    EXPECT_EQ(dialog->Selection(), CChoiceDialog::kSelectStay);
    ExpectClosed();
}

TEST_F(TextActors, ThePointerPicksSideAlignedChoicesOnTheirText)
{
    // "Yes" (18 pixels in a 24-pixel bitmap) with its left edge on view x
    // 100 is drawn on frame columns 108..125; "No" (9 in 16) with its right
    // edge on 200 on columns 199..207; both on rows 167..169. A box centred
    // on x - offset would cover 84..107 and 201..216 instead.
    AlignChoices(CTextBox::kLeftEdge, CTextBox::kRightEdge);
    const struct
    {
        i32 px;
        bool leaves;
    } clicks[] = {{108, true}, {125, true}, {199, false}, {200, false}};
    for (const auto& click : clicks)
    {
        auto* dialog = new (&engine) CChoiceDialog(&engine, 0, strings);
        ASSERT_NE(dialog, nullptr);
        engine.popup = dialog;
        engine.keyMap.pointerX = click.px;
        engine.keyMap.pointerY = 168;
        engine.keyState->KeyDown(kKeyPointerPress);
        engine.Frame();
        engine.Frame();
        EXPECT_TRUE(dialog->Closed()) << click.px;
        EXPECT_EQ(dialog->Closing(), !click.leaves) << click.px;
        engine.keyState->KeyUp(kKeyPointerPress);
        engine.Frame();
        engine.Frame();
    }
}

TEST_F(GenericActors, ADialogWithoutItsTextsStillAnswers)
{
    // The screen gives no strings: no texts are made, the keys still work.
    auto* dialog = new (&engine) CChoiceDialog(&engine, 0);
    ASSERT_NE(dialog, nullptr);
    engine.popup = dialog;
    EXPECT_EQ(dialog->Title(), nullptr);
    EXPECT_EQ(dialog->Choice(0), nullptr);
    EXPECT_EQ(engine.List()->OverlayHead(), dialog);
    engine.keyMap.pointerX = 108;
    engine.keyMap.pointerY = 168;
    engine.keyState->KeyDown(kKeyPointerPress);  // on no choice: nothing
    engine.Frame();
    engine.Frame();
    EXPECT_FALSE(dialog->Closed());
    engine.keyState->KeyDown(kKeyConfirm);
    engine.Frame();
    engine.Frame();
    EXPECT_TRUE(dialog->Closing());
    EXPECT_EQ(engine.popup, nullptr);
    EXPECT_EQ(engine.List()->OverlayHead(), nullptr);
    engine.Frame();
}

// A pop-up that goes away on the first key it hears.
struct CVanishingPopup : CGameObject, CEventListener
{
    explicit CVanishingPopup(CEngine* engine) : CGameObject(engine) {}
    CEventListener* AsEventListener() override { return this; }
    void OnDown(int, int, int, int) override
    {
        ++heard;
        m_engine->popup = nullptr;
    }
    void OnUp(int, int, int, int) override { ++heard; }
    int heard = 0;
};

TEST_F(GenericActors, DispatchStopsWhenThePopupGoesAway)
{
    CVanishingPopup popup(&engine);
    engine.popup = &popup;
    engine.keyState->KeyDown(kKeyFire);
    engine.keyState->KeyDown(kKeyLeft);
    engine.keyState->KeyDown(kKeyPointerPress);
    engine.keyState->Update();
    engine.keyState->Update();
    EXPECT_EQ(popup.heard, 1);
    EXPECT_EQ(engine.popup, nullptr);
}

// ---- Sprite object and decoration ----

// Counts the end events a sprite object sends.
struct CEndListener : CGameObject
{
    explicit CEndListener(CEngine* engine) : CGameObject(engine) {}
    i32 OnControlEvent(CGameObject* source, i32 kind, i32 code, i32 value) override
    {
        events.push_back({source, kind, code, value});
        return 0;
    }
    struct SEvent
    {
        CGameObject* source;
        i32 kind, code, value;
    };
    std::vector<SEvent> events;
};

TEST_F(GenericActors, SpriteObjectEndsWithItsAnimationAndTellsItsListener)
{
    const std::vector<u32> script = {Range(1, 0, 0, 2), kEnd};
    CByteCursor record = Keep(SpriteRecordBytes(0, 0, 0, &script));
    auto* object = new (&engine) CSpriteObject(&engine, record, 6);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetType(), 12);
    EXPECT_EQ(record.Remaining(), 0u);  // the cursor moved past the record
    CEndListener listener(&engine);
    EXPECT_EQ(object->SetListener(&listener, 0), &listener);
    engine.List()->AddTail(object);
    object->SetPosition(50 * 256, 60 * 256);
    for (int frame : {0, 1})
    {
        engine.Frame();
        ASSERT_EQ(engine.Count(6), 1);
        EXPECT_EQ(CGenericEngine::FrameOf(engine.Entry(6)), frame);
        EXPECT_EQ(engine.Entry(6).x, 50);
        EXPECT_EQ(engine.Entry(6).y, 60);
    }
    EXPECT_TRUE(listener.events.empty());
    engine.Frame();
    EXPECT_EQ(engine.Count(6), 0);
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].source, object);
    EXPECT_EQ(listener.events[0].kind, 2);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(GenericActors, SpriteObjectTurnsByTheAnimationsAngle)
{
    // A 0x85 command with selector 0 and value 32: the angle is 32 << 8.
    const std::vector<u32> script = {0x85000020u, Range(63, 0, 1, 1)};
    CByteCursor record = Keep(SpriteRecordBytes(0, 0, 0, &script));
    auto* object = new (&engine) CSpriteObject(&engine, record, 6);
    engine.List()->AddTail(object);
    object->flags = CSpriteObject::kRotated;
    object->screenCoords = 1;
    object->SetPosition(50 * 256, 60 * 256);
    engine.Frame();
    EXPECT_EQ(object->angle, 32 << 8);
    ASSERT_EQ(engine.Count(6), 1);
    EXPECT_EQ(engine.Entry(6).angle, 32);
    EXPECT_EQ(engine.Entry(6).flags & CDrawQueue::kScreenFlag, CDrawQueue::kScreenFlag);
}

TEST_F(GenericActors, DecorationPicksFramesAndStaysInTheView)
{
    std::vector<u8> r = {43, 2};
    Put16(r, 30);
    Put16(r, 40);
    const std::vector<u32> script = {Range(63, 0, 1, 1)};
    const std::vector<u8> sprite = SpriteRecordBytes(0, 0, 0, &script);
    r.insert(r.end(), sprite.begin(), sprite.end());
    r.push_back(CDecoration::kStill);
    r.push_back(5);
    auto* deco = new (&engine) CDecoration(&engine, Keep(r));
    ASSERT_NE(deco, nullptr);
    engine.List()->AddTail(deco);
    EXPECT_EQ(deco->GetType(), 43);
    EXPECT_EQ(deco->Layer(), 2);
    EXPECT_EQ(deco->Slot(), 5);
    EXPECT_EQ(deco->RecordFlags(), CDecoration::kStill);
    deco->SetFrame(2);
    engine.Frame();
    ASSERT_EQ(engine.Count(2), 1);
    EXPECT_EQ(CGenericEngine::FrameOf(engine.Entry(2)), 2);  // still: the frame picked stays
    EXPECT_EQ(engine.Entry(2).x, 30);
    EXPECT_EQ(engine.Entry(2).y, 40);
    // 192 / 256 of 4 frames is frame 3.
    deco->SetFrameByFraction(192);
    engine.Frame();
    ASSERT_EQ(engine.Count(2), 1);
    EXPECT_EQ(CGenericEngine::FrameOf(engine.Entry(2)), 3);
    // The view moved by (100, 200): the decoration moves with it through the level.
    engine.genericScreen->viewX = 100;
    engine.genericScreen->viewY = 200;
    engine.Frame();
    ASSERT_EQ(engine.Count(2), 1);
    EXPECT_EQ(engine.Entry(2).x, 130);
    EXPECT_EQ(engine.Entry(2).y, 240);
}
}  // namespace
