// The lightning flash (its four mappings at both pixel depths, its timing
// through the object list, the restore, many palettes, a full heap) and the
// scroll trigger that sets one off.
#include "game/CPaletteFlash.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/CApplication.h"
#include "audio/CSoundManager.h"
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "game/CGameScreen.h"
#include "game/CScrollTrigger.h"
#include "headless/CNullAudioBackend.h"
#include "scene/CCamera.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "tools/writers/WavWriter.h"

namespace
{
class CFlashEngine : public CEngine
{
public:
    bool GetViewOrigin(i32* x, i32* y) const override
    {
        *x = 0;
        *y = originY;
        return true;
    }
    CObjectList* GetObjectList() const override { return objectList; }

    i32 originY = 0;
    CObjectList* objectList = nullptr;
};

struct Flash : ::testing::Test
{
    CFlashEngine engine;
    void* filler = nullptr;

    void SetUp() override
    {
        new CHeap(&engine);
        engine.objectList = new (&engine) CObjectList(&engine);
        ASSERT_NE(engine.objectList, nullptr);
    }
    void TearDown() override
    {
        delete engine.objectList;
        if (filler)
            engine.heap->Free(filler);
    }
    CObjectList& List() { return *engine.objectList; }
    u32 FreeBytes() const
    {
        u32 free = 0, largest = 0, blocks = 0;
        engine.heap->GetStats(&free, &largest, &blocks);
        return free;
    }
    // Leaves exactly `bytes` (a multiple of 16) of the arena free.
    void LeaveFree(u32 bytes) { filler = engine.heap->Alloc(FreeBytes() - bytes); }
    int Count() const
    {
        int n = 0;
        for (CGameObject* o = engine.objectList->Head(); o; o = o->Next())
            ++n;
        return n;
    }
};

// The colours under F0, F4, F8 and F12, worked out from the channel tests.
struct MapRow
{
    u32 bits;
    u16 colour;
    u16 f0, f4, f8, f12;
};

TEST(FlashMapping, EachMappingAtBothDepths)
{
    const MapRow rows[] = {
        // 16-bit: brightness s = red | upper five green bits | blue.
        {16, 0x001F, 0xF79E, 0x3186, 0xF79E, 0x4208},  // s 31: pure blue
        {16, 0x8000, 0xC618, 0x1082, 0x8410, 0x2104},  // s 16: red 16
        {16, 0x0300, 0x8410, 0x0000, 0x4208, 0x1082},  // s 12: green 24 gives 12
        {16, 0x0014, 0xF79E, 0x2104, 0xF79E, 0x2104},  // s 20
        {16, 0x5006, 0x8410, 0x0000, 0x4208, 0x1082},  // s 10 | 6 = 14, not the larger channel
        {16, 0x0008, 0x0000, 0x0000, 0x0000, 0x1082},  // s 8
        {16, 0x0020, 0x0000, 0x0000, 0x0000, 0x0000},  // the low green bit does not count
        {16, 0xFFFF, 0xF79E, 0x3186, 0xF79E, 0x4208},
        // 12-bit: each channel against 7.
        {12, 0x800, 0xBBB, 0x777, 0x777, 0x777},
        {12, 0x080, 0x777, 0xFFF, 0xBBB, 0xFFF},
        {12, 0x880, 0xFFF, 0x777, 0xFFF, 0x777},
        {12, 0x008, 0x777, 0xFFF, 0x000, 0xFFF},
        {12, 0x000, 0x000, 0xFFF, 0x000, 0xFFF},
        {12, 0xFFF, 0xFFF, 0x000, 0xFFF, 0x000},
        {12, 0x777, 0x000, 0xFFF, 0x000, 0xFFF},
        // Any other depth: black.
        {8, 0x001F, 0, 0, 0, 0},
        {24, 0x0FFF, 0, 0, 0, 0},
    };
    for (const MapRow& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.bits << "-bit colour " << std::hex << r.colour);
        EXPECT_EQ(CPaletteFlash::MapColour(r.colour, CPaletteFlash::kMapStart, r.bits), r.f0);
        EXPECT_EQ(CPaletteFlash::MapColour(r.colour, CPaletteFlash::kMapDim, r.bits), r.f4);
        EXPECT_EQ(CPaletteFlash::MapColour(r.colour, CPaletteFlash::kMapBright, r.bits), r.f8);
        EXPECT_EQ(CPaletteFlash::MapColour(r.colour, CPaletteFlash::kMapFade, r.bits), r.f12);
    }
}

// The flash through 17 frames of the object list: F0 from the start, F4 from
// the fifth Draw, F8 from the ninth, F12 from the thirteenth, and the saved
// colours once the seventeenth has ended it. A 256-entry palette changes
// only in its first 16 entries.
TEST_F(Flash, StepsAndRestoreAtBothDepths)
{
    struct Depth
    {
        u8 bits;
        u16 colour;
        u16 f0, f4, f8, f12;
    };
    const Depth depths[] = {
        {16, 0x8000, 0xC618, 0x1082, 0x8410, 0x2104},
        {12, 0x080, 0x777, 0xFFF, 0xBBB, 0xFFF},
    };
    for (const Depth& d : depths)
    {
        SCOPED_TRACE(testing::Message() << int(d.bits) << "-bit");
        engine.bitsPerPixel = d.bits;
        std::vector<u16> main(256, d.colour), small(16, d.colour);
        main[15] = 0;  // maps to black under F0 at both depths and back to 0 on restore
        u16* palettes[2] = {main.data(), small.data()};
        u8 running = 0;
        auto* flash = new (&engine) CPaletteFlash(&engine, palettes, 2, &running);
        ASSERT_NE(flash, nullptr);
        List().AddTail(flash);
        EXPECT_EQ(running, 1);
        EXPECT_EQ(flash->GetType(), 37);

        auto expectAll = [&](u16 want, int frame)
        {
            SCOPED_TRACE(testing::Message() << "after frame " << frame);
            EXPECT_EQ(main[0], want);
            EXPECT_EQ(main[14], want);
            EXPECT_EQ(small[15], want);
            EXPECT_EQ(main[16], d.colour);  // past the 16 flashed entries
            EXPECT_EQ(main[255], d.colour);
        };
        expectAll(d.f0, 0);
        EXPECT_EQ(main[15], CPaletteFlash::MapColour(0, CPaletteFlash::kMapStart, d.bits));
        for (int frame = 1; frame <= 16; ++frame)
        {
            List().Update();
            const u16 want = frame < 5 ? d.f0 : frame < 9 ? d.f4 : frame < 13 ? d.f8 : d.f12;
            expectAll(want, frame);
            EXPECT_EQ(running, 1);
        }
        EXPECT_EQ(Count(), 1);
        List().Update();  // the seventeenth Draw ends it; the list deletes it after the pass
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(running, 0);
        std::vector<u16> saved(256, d.colour);
        saved[15] = 0;
        EXPECT_EQ(main, saved);
        EXPECT_EQ(small, std::vector<u16>(16, d.colour));
    }
}

// The thunder: effect 8 at priority 5 on the first Draw, and no other sound
// for the rest of the flash. Effects 0..8 are told apart by their lengths.
TEST_F(Flash, ThunderOnTheFirstDrawOnly)
{
    CNullAudioBackend backend;
    CSoundManager sound;
    ASSERT_TRUE(sound.Init(0, 128, 100, &backend));
    for (u32 effect = 0; effect <= 8; ++effect)
    {
        const std::vector<u8> wav = WriteWav8(std::vector<u8>(1000 + effect, 0x90), 22050);
        ASSERT_EQ(sound.RegisterWav(wav.data(), static_cast<u32>(wav.size())), static_cast<int>(effect));
    }
    sound.Mixer().ReserveVoice(0, true);  // as the game's output starts
    sound.MusicControl(1, 0, -1);
    backend.Advance(sound.Mixer().BufferLength());
    engine.sound = &sound;

    auto playing = [&]
    {
        std::vector<CMixerChannel*> voices;
        for (int v = 0; v < CMixer::kVoices; ++v)
            if (sound.Mixer().GetVoice(v)->sample)
                voices.push_back(sound.Mixer().GetVoice(v));
        return voices;
    };
    std::vector<u16> palette(16, 0x001F);
    u16* palettes[1] = {palette.data()};
    u8 running = 0;
    auto* flash = new (&engine) CPaletteFlash(&engine, palettes, 1, &running);
    ASSERT_NE(flash, nullptr);
    List().AddTail(flash);
    EXPECT_TRUE(playing().empty());  // making the flash is silent
    List().Update();
    std::vector<CMixerChannel*> voices = playing();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0]->sample, sound.Mixer().GetSample(8));
    EXPECT_EQ(voices[0]->sample->length, 1008u);
    EXPECT_EQ(voices[0]->priority, 5u);
    for (int frame = 2; frame <= 17; ++frame)
        List().Update();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(playing(), voices);
    engine.sound = nullptr;
}

// More palettes than one byte counts: every one flashes and every one comes back.
TEST_F(Flash, ThreeHundredPalettes)
{
    engine.bitsPerPixel = 16;
    constexpr u32 kCount = 300;
    std::vector<std::vector<u16>> store(kCount, std::vector<u16>(16, 0x001F));
    std::vector<u16*> palettes;
    for (auto& p : store)
        palettes.push_back(p.data());
    u8 running = 0;
    const u32 freeBefore = FreeBytes();
    auto* flash = new (&engine) CPaletteFlash(&engine, palettes.data(), kCount, &running);
    ASSERT_NE(flash, nullptr);
    for (u32 i : {0u, 255u, 256u, 299u})
        EXPECT_EQ(store[i][7], 0xF79E) << "palette " << i;
    delete flash;
    for (u32 i = 0; i < kCount; ++i)
        ASSERT_EQ(store[i], std::vector<u16>(16, 0x001F)) << "palette " << i;
    EXPECT_EQ(running, 0);
    EXPECT_EQ(FreeBytes(), freeBefore);  // every backup and the list given back
}

// A palette whose copy cannot be made keeps its colours throughout.
TEST_F(Flash, PaletteWithoutRoomForACopyIsLeftAlone)
{
    engine.bitsPerPixel = 16;
    std::vector<u16> a(16, 0x001F), b(16, 0x001F);
    u16* palettes[2] = {a.data(), b.data()};
    u8 running = 0;
    const u32 object = (sizeof(CPaletteFlash) + 15) / 16 * 16;
    LeaveFree(object + 16 + 32);  // the object, the two-pointer list and one copy
    auto* flash = new (&engine) CPaletteFlash(&engine, palettes, 2, &running);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(a[0], 0xF79E);
    EXPECT_EQ(b[0], 0x001F);
    List().AddTail(flash);
    for (int frame = 1; frame <= 13; ++frame)
        List().Update();
    EXPECT_EQ(a[0], 0x4208);
    EXPECT_EQ(b[0], 0x001F);
    delete flash;
    EXPECT_EQ(a, std::vector<u16>(16, 0x001F));
    EXPECT_EQ(running, 0);

    // No room even for the list: nothing is touched, the running byte still works.
    engine.heap->Free(filler);
    LeaveFree(object);
    flash = new (&engine) CPaletteFlash(&engine, palettes, 2, &running);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(a[0], 0x001F);
    delete flash;
    EXPECT_EQ(running, 0);
}

// A count too large for its pointer list to be sized leaves every palette alone.
TEST_F(Flash, ACountBeyondAnyListIsRefused)
{
    engine.bitsPerPixel = 16;
    std::vector<u16> a(16, 0x001F);
    u16* palettes[1] = {a.data()};
    u8 running = 0;
    auto* flash = new (&engine) CPaletteFlash(&engine, palettes, 0x20000000u, &running);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(a[0], 0x001F);
    delete flash;
    EXPECT_EQ(running, 0);
}

// ---- Scroll trigger ----

// A level record with the distance at byte 10, a template with the offset at byte 8.
std::vector<u8> TriggerRecord(u16 distance)
{
    std::vector<u8> r(12, 0xEE);
    r[10] = static_cast<u8>(distance);
    r[11] = static_cast<u8>(distance >> 8);
    return r;
}

std::vector<u8> TriggerTemplate(u16 offset)
{
    std::vector<u8> t(10, 0xEE);
    t[8] = static_cast<u8>(offset);
    t[9] = static_cast<u8>(offset >> 8);
    return t;
}

TEST_F(Flash, TriggerReadsItsRecordAndJoinsTheList)
{
    const auto record = TriggerRecord(0x1234), templ = TriggerTemplate(0x0567);
    auto* t = new (&engine) CScrollTrigger(&engine, nullptr, CByteCursor(record.data(), record.size()),
                                           CByteCursor(templ.data(), templ.size()));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Distance(), 0x1234u);
    EXPECT_EQ(t->Offset(), 0x0567);
    EXPECT_EQ(t->GetType(), 38);
    EXPECT_FALSE(t->Fired());
    EXPECT_EQ(List().Tail(), t);

    // A short record reads as 0 rather than past its end.
    const std::vector<u8> shortRecord(10, 0xEE), shortTempl(9, 0xEE);
    auto* s =
        new (&engine) CScrollTrigger(&engine, nullptr, CByteCursor(shortRecord.data(), shortRecord.size()),
                                     CByteCursor(shortTempl.data(), shortTempl.size()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Distance(), 0u);
    EXPECT_EQ(s->Offset(), 0);
}

// The view climbs one pixel a frame; the trigger fires on the frame where
// (view top - offset) first drops below the distance, then is gone.
TEST_F(Flash, TriggerFiresOnceWhenTheViewPasses)
{
    struct Row
    {
        u16 distance, offset;
        i32 startY;
        int fireFrame;  // 1-based
    };
    const Row rows[] = {
        {100, 20, 125, 7},  // 105, 104, ..., 100 is not below; 119 - 20 = 99 fires on frame 7
        {100, 20, 119, 1},  // already holds: fires on its first update
        {0, 0, 2, 4},       // view top 0 is not below 0; -1 is (signed)
        {10, 300, 305, 1},  // 5 < 10
        {0, 5, 4, 1},       // -1 < 0: the comparison is signed
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << "distance " << r.distance << " offset " << r.offset);
        const auto record = TriggerRecord(r.distance), templ = TriggerTemplate(r.offset);
        auto* t = new (&engine) CScrollTrigger(&engine, nullptr, CByteCursor(record.data(), record.size()),
                                               CByteCursor(templ.data(), templ.size()));
        ASSERT_NE(t, nullptr);
        engine.originY = r.startY;
        int frame = 0;
        while (Count() > 0 && frame < 50)
        {
            ++frame;
            List().Update();
            --engine.originY;
        }
        EXPECT_EQ(frame, r.fireFrame);
    }
}
// The trigger watches the camera, not the screen's copy of its origin: on a
// level's first frame that copy is still the "no origin yet" -65536, which
// would set every trigger off at once. Camera at y = (125 + 168) x 256 is view
// top 125 in the 336-row buffer; it climbs a pixel a frame: 125 - 20 = 105,
// ..., 100 is not below 100, 99 (view top 119) fires on frame 7.
TEST_F(Flash, TriggerWatchesTheCamera)
{
    engine.bufferWidth = 304;
    engine.bufferHeight = 336;
    CCamera camera(&engine);
    camera.SetPosition(152 * 256, (125 + 168) * 256);
    engine.camera = &camera;
    engine.originY = -65536;
    const auto record = TriggerRecord(100), templ = TriggerTemplate(20);
    auto* t = new (&engine) CScrollTrigger(&engine, nullptr, CByteCursor(record.data(), record.size()),
                                           CByteCursor(templ.data(), templ.size()));
    ASSERT_NE(t, nullptr);
    int frame = 0;
    while (Count() > 0 && frame < 50)
    {
        ++frame;
        List().Update();
        camera.MoveBy(0, -256);
    }
    EXPECT_EQ(frame, 7);
    engine.camera = nullptr;
}

// A trigger that fires asks its game-play screen for a flash; while that
// flash runs, a second trigger's request is swallowed.
TEST(ScrollTrigger, FiringStartsOneFlashOnTheScreen)
{
    CApplication app;
    new CHeap(&app);
    auto* level = new (&app) CLevelBase(&app, 0);
    ASSERT_NE(level, nullptr);
    app.level = level;
    auto* screen = new (&app) CGameScreen(&app);
    ASSERT_NE(screen, nullptr);
    app.screen = screen;
    screen->viewX = 0;
    screen->viewY = 50;  // 50 - 0 < 100: both fire on their first update
    const auto record = TriggerRecord(100), templ = TriggerTemplate(0);
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(new (&app) CScrollTrigger(&app, screen, CByteCursor(record.data(), record.size()),
                                            CByteCursor(templ.data(), templ.size())),
                  nullptr);
    CObjectList* list = level->GetObjectList();
    list->Update();
    EXPECT_EQ(screen->flashRunning, 1);
    int flashes = 0, triggers = 0;
    for (CGameObject* o = list->Head(); o; o = o->Next())
    {
        flashes += o->GetType() == kObjectPaletteFlash;
        triggers += o->GetType() == kObjectScrollTrigger;
    }
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(triggers, 0);
    app.level = nullptr;
    app.screen = nullptr;
    delete level;  // the flash goes with the level's list and clears the running byte
    EXPECT_EQ(screen->flashRunning, 0);
    delete screen;
}
}  // namespace
