#include "app/CApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CKeyState.h"
#include "engine/CRecordFile.h"
#include "engine/CSettings.h"
#include "graphics/CFont.h"
#include "scene/CLevelBase.h"
#include "scene/CScreen.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDataFolder.h"
#include "tools/writers/RecordFileWriter.h"

namespace
{
// An engine object with its settings, without Init (no package needed).
struct EngineFixture : ::testing::Test
{
    CApplication app;
    CSettings options;
    EngineFixture() { app.settings = &options; }
};
}  // namespace

TEST(Application, ConstructorPublishesTheEngine)
{
    CApplication app;
    EXPECT_EQ(g_engine, &app);
    EXPECT_EQ(app.explosionDetail, 255);
    EXPECT_EQ(app.quitCode, kQuitNone);
    EXPECT_EQ(app.GetPlayerIndex(), 0);
}

// The engine alone makes no levels: a screen's Load then has none.
TEST(Application, SceneLevelWithoutAGameIsNone)
{
    CApplication app;
    EXPECT_EQ(app.CreateSceneLevel(3), nullptr);
    EXPECT_EQ(app.level, nullptr);
}

TEST(Application, DestructorClearsTheGlobalEngine)
{
    {
        CApplication app;
    }
    EXPECT_EQ(g_engine, nullptr);
}

TEST(Application, InitWithoutPackageStopsWithQuitCode5)
{
    CApplication app;
    app.Init();
    EXPECT_EQ(app.quitCode, kQuitNoPackage);
    EXPECT_EQ(app.heap, nullptr);  // nothing after the package step exists
    app.Start();
    EXPECT_EQ(app.frameBuffer, nullptr);  // Start returns at once
}

// Init seeds both streams from the engine's clock with the carry 0x1234; with
// no clock the seed is 0, which keeps the state the streams had.
TEST(Application, InitSeedsFromTheClockItIsGiven)
{
    CClockSpy fake(0xCAFE0042u);
    CApplication timed;
    timed.clock = &fake;
    timed.Init();
    EXPECT_EQ(timed.seed, 0xCAFE0042u);
    EXPECT_EQ(timed.randomA.state, 0xCAFE0042u);
    EXPECT_EQ(timed.randomB.state, 0xCAFE0042u);
    EXPECT_EQ(timed.randomA.carry, 0x1234u);
    fake.Advance(5);
    timed.SeedFromClock();
    EXPECT_EQ(timed.randomB.state, 0xCAFE0047u);
    EXPECT_TRUE(fake.sleeps.empty());

    CApplication untimed;
    untimed.randomA.state = 77;
    untimed.randomB.state = 78;
    untimed.Init();
    EXPECT_EQ(untimed.seed, 0u);
    EXPECT_EQ(untimed.randomA.state, 77u);
    EXPECT_EQ(untimed.randomB.state, 78u);
    EXPECT_EQ(untimed.randomA.carry, 0x1234u);
}

TEST(Application, ModuloTable)
{
    CApplication app;
    app.Init();
    for (u32 x = 0; x < 64; ++x)
        EXPECT_EQ(app.Mod(x, 0), 0) << x;
    EXPECT_EQ(app.Mod(63, 8), 7);
    EXPECT_EQ(app.Mod(5, 7), 5);
    EXPECT_EQ(app.Mod(64, 3), 0);  // outside the table
}

TEST_F(EngineFixture, SetValueClampsVolumes)
{
    struct Case
    {
        i32 value;
        u16 stored;
    } cases[] = {{300, 250}, {-5, 0}, {128, 128}, {250, 250}, {0, 0}, {0x10080, 128}};
    for (const Case& c : cases)
    {
        app.SetValue(kValueEffectsVolume, c.value, 0);
        EXPECT_EQ(options.effectsVolume, c.stored) << c.value;
        app.SetValue(kValueMusicVolume, c.value, 0);
        EXPECT_EQ(options.musicVolume, c.stored) << c.value;
    }
}

TEST_F(EngineFixture, ApplySettingsClampsStoredValues)
{
    options.effectsVolume = 300;
    options.musicVolume = 0xFFFF;  // -1 as signed 16-bit
    options.option = 7;
    app.ApplySettings();
    EXPECT_EQ(options.effectsVolume, 255);
    EXPECT_EQ(options.musicVolume, 0);
    EXPECT_EQ(options.option, 2);
    EXPECT_EQ(options.language, 127);  // not chosen stays not chosen
}

// The host reads the quit code: each reason has its own number.
TEST(Application, QuitCodes)
{
    const struct
    {
        QuitCode code;
        u8 number;
    } codes[] = {
        {kQuitNone, 0}, {kQuitMenu, 1}, {kQuitNoFrameBuffer, 2}, {kQuitNoMemory, 3}, {kQuitNoPackage, 5}};
    for (const auto& c : codes)
        EXPECT_EQ(static_cast<u8>(c.code), c.number);
}

// The ids are written in the menus' data: their numbers are fixed.
TEST(Application, ValueIds)
{
    const struct
    {
        ValueId id;
        i32 number;
    } ids[] = {{kValueEffectsVolume, 50}, {kValueMusicVolume, 51},  {kValueOption, 52},
               {kValueLanguage, 54},      {kValueSettingsWord, 55}, {kValueHostKey, 56}};
    for (const auto& v : ids)
        EXPECT_EQ(static_cast<i32>(v.id), v.number);
}

TEST_F(EngineFixture, ValueTable)
{
    app.SetValue(kValueOption, 1, 0);
    app.SetValue(kValueLanguage, 3, 0);
    app.SetValue(kValueSettingsWord, 0x1234, 0);
    EXPECT_EQ(app.GetValue(kValueOption, 0), 1);
    EXPECT_EQ(app.GetValue(kValueLanguage, 0), 3);
    EXPECT_EQ(app.GetValue(kValueSettingsWord, 0), 0x1234);
    EXPECT_EQ(app.GetValue(kValueHostKey, kKeyFire), 0x51);  // Q fires by default
    EXPECT_EQ(app.GetValue(kValueHostKey, 24), 0);           // past the key table
    EXPECT_EQ(app.GetValue(kValueEffectsVolume, 0), 0);      // no sound manager
    EXPECT_EQ(app.GetValue(53, 0), 0);                       // an id nobody answers
    app.SetValue(kValueHostKey, 7, kKeyFire);                // not settable
    EXPECT_EQ(app.GetValue(kValueHostKey, kKeyFire), 0x51);
}

TEST_F(EngineFixture, ExitKeyRequestsTheExitDialog)
{
    app.OnKey(kKeyDown);
    EXPECT_EQ(app.popupRequest, 0);
    app.OnKey(kKeyExit);
    EXPECT_EQ(app.popupRequest, 1);
    EXPECT_EQ(app.popupArg, 0);
}

TEST(Application, Convert565To444)
{
    u16 colours[] = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0000, 0x8410};
    Convert565To444(colours, 6);
    EXPECT_EQ(colours[0], 0x0FFF);
    EXPECT_EQ(colours[1], 0x0F00);
    EXPECT_EQ(colours[2], 0x00F0);
    EXPECT_EQ(colours[3], 0x000F);
    EXPECT_EQ(colours[4], 0x0000);
    // 0x8410: red 10000 -> 8, green 100000 -> 8, blue 10000 -> 8.
    EXPECT_EQ(colours[5], 0x0888);
}

TEST_F(EngineFixture, TextTagSetsTheColourShift)
{
    STextPen pen;
    u8 bitmap[8] = {};
    const u8 text[] = "ab#PS3cd";
    int index = 2;
    app.OnTextTag(&pen, bitmap, text, nullptr, &index, 0, 0, 8, 1);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(pen.colourOffset, 48);

    // Measuring (no bitmap) moves past the tag but leaves the pen alone.
    STextPen measured;
    index = 2;
    app.OnTextTag(&measured, nullptr, text, nullptr, &index, 0, 0, 0, 0);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(measured.colourOffset, 0);

    const u8 other[] = "#PX3";
    index = 0;
    app.OnTextTag(&pen, bitmap, other, nullptr, &index, 0, 0, 8, 1);
    EXPECT_EQ(index, 0);

    const u8 shortTag[] = "#P";
    app.OnTextTag(&pen, bitmap, shortTag, nullptr, &index, 0, 0, 8, 1);
    EXPECT_EQ(index, 0);
}

namespace
{
// A level that records what the engine asks of it.
struct RecordingLevel : CLevelBase
{
    std::vector<std::string>* log;
    std::string name;
    CLevelBase* redirect = nullptr;
    // No engine: the tests make a level current themselves.
    RecordingLevel(std::vector<std::string>* l, std::string n)
        : CLevelBase(nullptr, 0), log(l), name(std::move(n))
    {
    }
    CLevelBase* CheckState(CLevelBase*) override
    {
        log->push_back(name + ".CheckState");
        return redirect;
    }
    void UpdateLists() override { log->push_back(name + ".UpdateLists"); }
    void Build() override { log->push_back(name + ".Build"); }
};
}  // namespace

TEST_F(EngineFixture, SetLevelOrder)
{
    std::vector<std::string> log;
    RecordingLevel a(&log, "a"), b(&log, "b");
    app.level = &a;
    app.SetLevel(&a);  // same level: no UpdateLists
    EXPECT_EQ(log, (std::vector<std::string>{"a.CheckState", "a.Build"}));
    log.clear();
    app.SetLevel(&b);
    EXPECT_EQ(log, (std::vector<std::string>{"a.UpdateLists", "b.CheckState", "b.Build"}));
    EXPECT_EQ(app.level, &b);
    app.SetLevel(nullptr);
    EXPECT_EQ(app.level, &b);
}

TEST_F(EngineFixture, SetLevelFollowsARedirect)
{
    std::vector<std::string> log;
    RecordingLevel a(&log, "a"), b(&log, "b"), c(&log, "c");
    b.redirect = &c;
    app.level = &a;
    app.SetLevel(&b);
    EXPECT_EQ(app.level, &c);
    EXPECT_EQ(log, (std::vector<std::string>{"a.UpdateLists", "b.CheckState", "b.CheckState", "c.Build"}));
}

namespace
{
// A ".pic" of the given size: colour i is i * 0x0101, pixels count up from
// pixel value first (wrapping past 255).
std::vector<u8> MakePicture(u8 width, u8 height, u8 first)
{
    std::vector<u8> pic(516 + width * height, 0);
    for (int i = 0; i < 256; ++i)
    {
        pic[2 * i] = static_cast<u8>(i);
        pic[2 * i + 1] = static_cast<u8>(i);
    }
    pic[512] = width;
    pic[514] = height;
    for (int i = 0; i < width * height; ++i)
        pic[516 + i] = static_cast<u8>(first + i);
    return pic;
}

// An engine whose menu-screen factory gives a plain screen, as a game's does.
struct CScreenMakingApp : CApplication
{
    CScreen* CreateMenuScreen() override { return new (this) CScreen; }
};

struct StartedEngine : ::testing::Test
{
    CTempDataFolder folder;
    CScreenMakingApp app;
    CSettings options;
    void Boot(const std::vector<std::pair<std::string, std::vector<u8>>>& entries)
    {
        ASSERT_TRUE(folder.WritePackage(entries));
        app.settings = &options;
        app.Init();
        ASSERT_EQ(app.quitCode, kQuitNone);
        app.Start();
        ASSERT_EQ(app.quitCode, kQuitNone);
    }
    u16 Pixel(int x, int y) const { return app.frameBuffer[y * 304 + x]; }
};
}  // namespace

TEST_F(StartedEngine, InitAndStartBuildEveryService)
{
    Boot({{"x", {1}}});
    EXPECT_NE(app.heap, nullptr);
    EXPECT_NE(app.keyState, nullptr);
    EXPECT_NE(app.drawQueue, nullptr);
    EXPECT_NE(app.renderer, nullptr);
    EXPECT_NE(app.transition, nullptr);
    EXPECT_NE(app.navBlock, nullptr);
    EXPECT_NE(app.screen, nullptr);
    EXPECT_EQ(app.level, nullptr);
    EXPECT_EQ(app.bufferWidth, 304u);
    EXPECT_EQ(app.viewHeight, 320u);
    // No loading picture: the frame buffer stays filled with 0xFF bytes.
    EXPECT_EQ(Pixel(0, 0), 0xFFFF);
    EXPECT_EQ(Pixel(303, 335), 0xFFFF);
}

TEST_F(StartedEngine, LoadingPictureIsDrawnWithIndexZeroTransparent)
{
    Boot({{"loading.pic", MakePicture(4, 2, 0)}});
    EXPECT_EQ(Pixel(0, 0), 0xFFFF);  // index 0: the fill shows through
    EXPECT_EQ(Pixel(1, 0), 0x0101);
    EXPECT_EQ(Pixel(3, 1), 0x0707);
    EXPECT_EQ(Pixel(4, 0), 0xFFFF);
}

TEST_F(StartedEngine, PicturesAreClippedToTheFrameBuffer)
{
    Boot({{"x", {1}}, {"p.pic", MakePicture(8, 8, 1)}});
    app.ShowPicture("p.pic", 300, 332);
    EXPECT_EQ(Pixel(303, 335), 0x1C1C);  // picture pixel (3, 3): index 1 + 3 * 8 + 3 = 28
    app.ShowPicture("p.pic", -2, -2);
    EXPECT_EQ(Pixel(0, 0), 0x1313);  // picture pixel (2, 2): index 1 + 2 * 8 + 2 = 19
}

TEST_F(StartedEngine, APictureShorterThanItsSizeIsRefused)
{
    std::vector<u8> pic = MakePicture(8, 8, 1);
    pic.pop_back();
    Boot({{"p.pic", pic}});
    app.ShowPicture("p.pic", 0, 0);
    EXPECT_EQ(Pixel(0, 0), 0xFFFF);
    EXPECT_EQ(app.LoadPicture("p.pic", 8, 8), nullptr);
}

TEST_F(StartedEngine, LoadPictureDrawsIntoItsOwnBuffer)
{
    Boot({{"p.pic", MakePicture(4, 4, 1)}});
    u16* pixels = app.LoadPicture("p.pic", 2, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0x0101);
    EXPECT_EQ(pixels[1 * 2 + 1], 0x0606);  // picture pixel (1, 1): index 1 + 4 + 1
    EXPECT_EQ(pixels[2 * 2 + 0], 0x0909);
    EngineFree(pixels);
}

namespace
{
// A frame-set record: u32 pixel offset, 4 unread bytes, the 20-byte header
// (u16 bytes per frame at 8, u16 frame count at 10, ...), then pixels.
std::vector<u8> FrameSet(u32 pixelOffset, u16 bytesPerFrame, u16 frameCount, size_t pixelBytes)
{
    std::vector<u8> r(28 + pixelBytes, 0);
    StoreU32(r.data(), pixelOffset);
    StoreU16(r.data() + 8, bytesPerFrame);
    StoreU16(r.data() + 10, frameCount);
    for (size_t i = 0; i < pixelBytes; ++i)
        r[28 + i] = static_cast<u8>(0xA0 + i);
    return r;
}
}  // namespace

// The accessors hand out addresses inside a bank's file data only: a short
// record or a pixel offset from the file that points past the frames' end
// gives null. Each bad record is its file's last, so nothing follows it.
TEST(Application, SpriteBankAccessorsStayInTheData)
{
    // Bank 0: record 0 is whole (2 frames of 3 x 2 = 12 pixel bytes at 28),
    // record 1 has only 11 bytes. Bank 1: pixel offset 29 leaves one byte too
    // few for 12 frame bytes. Bank 2: frame count 0xFFFE (read signed: -2)
    // announces far more than there is. Bank 3 is not loaded.
    const std::vector<u8> files[3] = {
        CRecordFileWriter::Build(2, {FrameSet(28, 6, 2, 12), std::vector<u8>(11, 1)}),
        CRecordFileWriter::Build(2, {FrameSet(29, 6, 2, 12)}),
        CRecordFileWriter::Build(2, {FrameSet(28, 6, 0xFFFE, 12)}),
    };
    CApplication app;
    new CHeap(&app);
    for (int b = 0; b < 3; ++b)
    {
        app.spriteBanks[b] = new (&app) CPlainRecordFile(&app, 2);
        ASSERT_NE(app.spriteBanks[b], nullptr);
        ASSERT_NE(app.spriteBanks[b]->LoadFromMemory(files[b].data(), files[b].size(), false), nullptr);
    }
    const u8* rec0 = app.GetSpriteRecord(0, 0);
    ASSERT_NE(rec0, nullptr);
    struct Case
    {
        int id, bank;
        const u8* header;
        const u8* pixels;
        i16 frameCount;
    } cases[] = {
        {0, 0, rec0 + 8, rec0 + 28, 2},
        {1, 0, nullptr, nullptr, 0},  // 11 bytes: no header, no frame count
        {0, 1, app.GetSpriteRecord(0, 1) + 8, nullptr, 2},
        {0, 2, app.GetSpriteRecord(0, 2) + 8, nullptr, -2},
        {2, 0, nullptr, nullptr, 0},           // past the count
        {-1, 0, nullptr, nullptr, 0},          // negative id
        {0x10000, 0, rec0 + 8, rec0 + 28, 2},  // the id is 16-bit
        {0, 3, nullptr, nullptr, 0},           // bank not loaded
        {0, 4, nullptr, nullptr, 0},           // no such bank
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(app.GetFrameHeader(c.id, c.bank), c.header) << c.id << " " << c.bank;
        EXPECT_EQ(app.GetFramePixels(c.id, c.bank), c.pixels) << c.id << " " << c.bank;
        EXPECT_EQ(app.GetFrameCount(c.id, c.bank), c.frameCount) << c.id << " " << c.bank;
    }
    EXPECT_EQ(app.GetFramePixels(0, 0)[11], 0xAB);  // the last frame byte
}

namespace
{
// A level that redirects on its first question only.
struct FickleLevel : RecordingLevel
{
    int asked = 0;
    using RecordingLevel::RecordingLevel;
    CLevelBase* CheckState(CLevelBase* prev) override
    {
        RecordingLevel::CheckState(prev);
        return ++asked == 1 ? redirect : nullptr;
    }
};
}  // namespace

TEST_F(EngineFixture, SetLevelKeepsARedirectThatIsNotRepeated)
{
    std::vector<std::string> log;
    RecordingLevel a(&log, "a"), c(&log, "c");
    FickleLevel b(&log, "b");
    b.redirect = &c;
    app.level = &a;
    app.SetLevel(&b);
    EXPECT_EQ(app.level, &c);
    EXPECT_EQ(log.back(), "c.Build");
}
