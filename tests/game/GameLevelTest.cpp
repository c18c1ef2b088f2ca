// The game level: its header laid out by hand, a round trip through the level
// writer, data that does not hold what it promises, header values bounded at
// load (the actors' layer, the play area's edges) and played at the ends of
// their ranges, the scroll ratio, the layers, the spawning order, the area
// records, the music position, the end of a level and the required
// percentage.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/CApplication.h"
#include "audio/CSoundManager.h"
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "engine/FixedOps.h"
#include "game/CBonus.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/CScrollTrigger.h"
#include "game/Speeds.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CLayer.h"
#include "graphics/CLayerList.h"
#include "graphics/CScreenEffect.h"
#include "graphics/CTransition.h"
#include "headless/CNullAudioBackend.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "scene/ObjectTypes.h"
#include "tests/support/CActorDouble.h"
#include "tests/support/FrameImage.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestBytes.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/ModWriter.h"
#include "tools/writers/SceneWriters.h"
#include "tools/writers/TemplateWriters.h"

namespace
{
using Bytes = std::vector<u8>;
using Entries = std::vector<std::pair<std::string, Bytes>>;

// The header by hand, every field a value of its own; the star sprite
// records are a plain one (4 bytes) and one with a one-command table (12),
// so the object table starts at 92.
Bytes HandHeader()
{
    Bytes b(76, 0xEE);
    Put32(b, 0, 0x01020304);
    Put32(b, 4, 0x05060708);
    Put32(b, 8, 0x090A0B0C);
    Put32(b, 12, 0x0D0E0F10);
    Put32(b, 16, 0x11121314);
    Put16(b, 20, 0xFFF6);  // shadow x -10
    Put16(b, 22, 0x0015);
    Put32(b, 28, 100);
    Put32(b, 32, 200);
    Put16(b, 36, 0x0001);
    Put16(b, 38, 0x2627);
    b[40] = 3;
    b[41] = 1;
    Put16(b, 42, 50);
    Put16(b, 44, 70);
    Put16(b, 46, 90);
    Put32(b, 48, 0x180);
    b[52] = 5;
    Put16(b, 54, 500);
    Put16(b, 56, 0x38);
    Put16(b, 58, 120);
    for (u32 i = 0; i < 8; ++i)
        Put16(b, 60 + 2 * i, 0x100 + i);
    const Bytes sprites = {0x21, 0x00, 0x40, 0x01, 0x22, 0x00, 0x00, 0x02,
                           0x01, 0x00, 0x00, 0x00, 0xA1, 0xA2, 0xA3, 0xA4};
    b.insert(b.end(), sprites.begin(), sprites.end());
    return b;
}

// The header, the count and table, then the records back to back.
Bytes HandLevel(const std::vector<Bytes>& records)
{
    Bytes b = HandHeader();
    const size_t table = b.size();
    b.resize(table + 4 + 4 * records.size(), 0);
    Put32(b, table, static_cast<u32>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
    {
        Put32(b, table + 4 + 4 * i, static_cast<u32>(b.size()));
        b.insert(b.end(), records[i].begin(), records[i].end());
    }
    return b;
}

// A scroll-trigger record (type 38) with the distance at offset 10.
Bytes TriggerRecord(u16 templateId, u16 distance)
{
    Bytes r(12, 0);
    Put16(r, 0, kObjectScrollTrigger);
    Put16(r, 2, templateId);
    Put16(r, 10, distance);
    return r;
}

SLevelObjectDesc Trigger(u16 templateId, u16 distance)
{
    SLevelObjectDesc o;
    o.type = kObjectScrollTrigger;
    o.templateId = templateId;
    o.data = {0, 0, 0, 0, static_cast<u8>(distance), static_cast<u8>(distance >> 8)};
    return o;
}

SLevelObjectDesc Area(i16 x, i16 y, u16 templateId)
{
    SLevelObjectDesc o;
    o.type = kObjectArea;
    o.templateId = templateId;
    o.data = {
        0xEE, 0xEE, static_cast<u8>(x), static_cast<u8>(x >> 8), static_cast<u8>(y), static_cast<u8>(y >> 8)};
    return o;
}

// A record file by hand (offsets from the file start).
Bytes HandRecordFile(const std::vector<Bytes>& records)
{
    u32 offset = 8 + 4 * static_cast<u32>(records.size());
    Bytes head(offset, 0);
    Bytes body;
    Put32(head, 4, static_cast<u32>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
    {
        Put32(head, 8 + 4 * i, offset + static_cast<u32>(body.size()));
        body.insert(body.end(), records[i].begin(), records[i].end());
    }
    head.insert(head.end(), body.begin(), body.end());
    Put32(head, 0, static_cast<u32>(head.size()));
    return head;
}

// Template 0: a trigger's offset 0x0567 at 8; template 1: area weights 7, -2
// and radius 40 at 8, 10, 12.
Bytes Templates()
{
    Bytes t0(10, 0);
    Put16(t0, 8, 0x0567);
    Bytes t1(14, 0);
    Put16(t1, 8, 7);
    Put16(t1, 10, 0xFFFE);
    Put16(t1, 12, 40);
    return HandRecordFile({t0, t1});
}

SLayerDesc MainLayer(u16 columns)
{
    SLayerDesc l;
    l.mainLayer = 1;
    l.columns = columns;
    l.rows = 1;
    return l;
}

class CLevelEngine : public CApplication
{
public:
    CGameLevel* CreateGameLevel(int arg) override { return new (this) CGameLevel(this, arg); }
    CGameObject* CreateLevelBanner(CScreen* screen, const CGameLevel* level, int number) override
    {
        bannerScreen = screen;
        bannerNumber = number;
        bannerTime = level ? level->bannerTime : 0;
        return new (this) CActorDouble(this, "banner", nullptr, kObjectLevelBanner);
    }
    i32 GetValue(i32 id, i32 index) override
    {
        return id == 101 ? gameLength : CApplication::GetValue(id, index);
    }

    i32 gameLength = 0;
    CScreen* bannerScreen = nullptr;
    u16 bannerTime = 0;
    int bannerNumber = -1;
};

struct GameLevelFixture : ::testing::Test
{
    CTempDataFolder folder;
    CNullAudioBackend backend;  // outlives the application's sound manager
    CLevelEngine app;
    CGameScreen* screen = nullptr;
    std::vector<std::string> log;  // of the actor doubles, which live until the screen goes

    ~GameLevelFixture() override
    {
        delete screen;
        app.screen = nullptr;
    }
    void Boot(const Bytes& level, const Entries& more = {}, const Bytes& templates = Templates())
    {
        SSceneDesc scene;
        scene.values[0] = 0xFFF0;  // the ship starts 16 pixels left of the level's start x
        scene.tiles = TileSetFiles({TilePixels{}}, {0}, {std::array<u16, 16>{}});
        Entries entries = SceneFiles(scene, "tware", "tdemo");
        entries.emplace_back("tdemo.lvl000.dat", level);
        entries.emplace_back("stw_templates.dat", templates);
        for (const auto& e : more)
            entries.push_back(e);
        ASSERT_TRUE(folder.WritePackage(entries));
        app.Init();
        ASSERT_NE(app.heap, nullptr);
    }
    // Levels 0, 1, ... each of a header and no objects, and the files of
    // `more` beside them.
    void BootLevels(const std::vector<SLevelHeaderDesc>& headers, const Entries& more)
    {
        Entries entries;
        for (size_t n = 1; n < headers.size(); ++n)
            entries.emplace_back("tdemo.lvl00" + std::to_string(n) + ".dat", LevelFile(headers[n], {}));
        entries.insert(entries.end(), more.begin(), more.end());
        Boot(LevelFile(headers[0], {}), entries);
    }
    bool LoadScreen(int number = 0)
    {
        screen = new (&app) CGameScreen(&app);
        app.screen = screen;
        return screen && screen->Load(number, "tware", "tdemo");
    }
    void DropScreen()
    {
        delete screen;
        screen = nullptr;
        app.screen = nullptr;
    }
    CGameLevel* Level() const { return static_cast<CGameLevel*>(app.level); }
    std::vector<i32> ListTypes() const
    {
        std::vector<i32> types;
        for (CGameObject* o = Level()->GetObjectList()->Head(); o; o = o->Next())
            types.push_back(o->GetType());
        return types;
    }
    // A level made and loaded by hand from a heap copy of bytes (the level
    // keeps and frees the copy).
    CGameLevel* LoadDirect(const Bytes& bytes, const char* prefix = "tdemo")
    {
        auto* level = new (&app) CGameLevel(&app, 0);
        auto* data = static_cast<u8*>(app.heap->Alloc(static_cast<u32>(bytes.size() + 1)));
        if (!level || !data)
            return level;
        std::memcpy(data, bytes.data(), bytes.size());
        level->Load(data, static_cast<u32>(bytes.size()), 0, prefix);
        return level;
    }
};

TEST_F(GameLevelFixture, HeaderFieldsComeFromTheirOffsets)
{
    Boot(HandLevel({TriggerRecord(0, 9)}));
    ASSERT_TRUE(LoadScreen());
    const CGameLevel* level = Level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->loadFailed, 0);
    EXPECT_EQ(level->playLeft, 0x01020304);
    EXPECT_EQ(level->playTop, 0x05060708);
    EXPECT_EQ(level->playRight, 0x090A0B0C);
    EXPECT_EQ(level->playBottom, 0x0D0E0F10);
    EXPECT_EQ(level->fireTerm, 0x11121314u);
    EXPECT_EQ(level->shadowX, -10);
    EXPECT_EQ(level->shadowY, 21);
    EXPECT_EQ(level->startX, 100);
    EXPECT_EQ(level->startY, 200);
    EXPECT_EQ(level->headerFlags, CGameLevel::kEndsAtTop);
    EXPECT_EQ(level->headerValue38, 0x2627);
    EXPECT_EQ(level->actorLayer, 3);
    EXPECT_EQ(level->ShadowLayer(), 2);
    EXPECT_EQ(level->hasShadows, 1);
    EXPECT_EQ(level->requiredPercent[0], 50);
    EXPECT_EQ(level->requiredPercent[1], 70);
    EXPECT_EQ(level->requiredPercent[2], 90);
    EXPECT_EQ(level->shadowScale, 0x180u);
    EXPECT_EQ(level->modelDepth, 5);
    EXPECT_EQ(level->starPoints, 500);
    EXPECT_EQ(level->transitionValue, 0x38);
    EXPECT_EQ(level->bannerTime, 120);
    for (int i = 0; i < CGameLevel::kBriefingTexts; ++i)
        EXPECT_EQ(level->briefingIds[i], 0x100 + i) << i;
    ASSERT_EQ(level->starSprite[0].Remaining(), 4u);
    EXPECT_EQ(level->starSprite[0].pos[0], 0x21);
    ASSERT_EQ(level->starSprite[1].Remaining(), 12u);
    EXPECT_EQ(level->starSprite[1].pos[0], 0x22);
    EXPECT_EQ(level->starSprite[1].pos[11], 0xA4);
    EXPECT_EQ(level->ObjectCount(), 1u);
    // The view starts at (128, 128) until the first frame.
    EXPECT_EQ(screen->viewX, 128);
    EXPECT_EQ(screen->viewY, 128);
}

TEST_F(GameLevelFixture, WriterRoundTrip)
{
    Boot(HandLevel({}));
    SLevelHeaderDesc h;
    h.playLeft = -256;
    h.playTop = 512;
    h.playRight = 1000 * 256;
    h.playBottom = 2000 * 256;
    h.value16 = 77;
    h.shadowX = 3;
    h.shadowY = -4;
    h.startX = 150;
    h.startY = 1900;
    h.flags = 1;
    h.value38 = 38;
    h.actorLayer = 4;
    h.hasShadows = 1;
    h.requiredPercent[0] = 10;
    h.requiredPercent[1] = 20;
    h.requiredPercent[2] = 30;
    h.shadowScale = 200;
    h.modelDepth = 2;
    h.starPoints = 25;
    h.transitionValue = 9;
    h.bannerTime = 300;
    for (u16 i = 0; i < 8; ++i)
        h.briefing[i] = static_cast<u16>(20 + i);
    const std::vector<u32> animation = {0x11223344};
    h.starSprite[0] = SpriteRecordBytes(3, 0, 1, &animation);
    h.starSprite[1] = SpriteRecordBytes(4, 0, 1);
    const Bytes file = LevelFile(h, {Trigger(0, 5), Area(1, 2, 1)});
    CGameLevel* level = LoadDirect(file);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->loadFailed, 0);
    EXPECT_EQ(level->playLeft, -256);
    EXPECT_EQ(level->playBottom, 2000 * 256);
    EXPECT_EQ(level->fireTerm, 77u);
    EXPECT_EQ(level->shadowY, -4);
    EXPECT_EQ(level->startX, 150);
    EXPECT_EQ(level->startY, 1900);
    EXPECT_EQ(level->actorLayer, 4);
    EXPECT_EQ(level->requiredPercent[2], 30);
    EXPECT_EQ(level->shadowScale, 200u);
    EXPECT_EQ(level->modelDepth, 2);
    EXPECT_EQ(level->starPoints, 25);
    EXPECT_EQ(level->bannerTime, 300);
    EXPECT_EQ(level->briefingIds[7], 27);
    EXPECT_EQ(level->starSprite[0].Remaining(), 12u);
    EXPECT_EQ(level->starSprite[1].Remaining(), 4u);
    EXPECT_EQ(level->ObjectCount(), 2u);
    delete level;
}

// Every way the data can fall short refuses the whole file.
TEST_F(GameLevelFixture, DataThatFallsShortIsRefused)
{
    Boot(HandLevel({}));
    const Bytes good = HandLevel({TriggerRecord(0, 1), Bytes{77, 0, 0, 0, 0, 0}});
    const size_t table = 92;
    struct Row
    {
        const char* what;
        Bytes bytes;
        bool fails;
    };
    std::vector<Row> rows = {
        {"whole", good, false},
        {"header cut inside its fields", Bytes(good.begin(), good.begin() + 75), true},
        {"no sprite records", Bytes(good.begin(), good.begin() + 76), true},
        {"second sprite's table cut", Bytes(good.begin(), good.begin() + 90), true},
        {"no count", Bytes(good.begin(), good.begin() + table), true},
        {"table shorter than the count", Bytes(good.begin(), good.begin() + table + 8), true},
    };
    Bytes hugeCount = good;
    Put32(hugeCount, table, 0x40000000);
    rows.push_back({"count past the data", hugeCount, true});
    Bytes offsetPast = good;
    Put32(offsetPast, table + 4, static_cast<u32>(good.size()));
    rows.push_back({"offset at the end", offsetPast, true});
    Bytes shortTrigger = HandLevel({Bytes{38, 0, 0, 0, 0, 0, 0, 0}});
    rows.push_back({"trigger record without its distance", shortTrigger, true});
    // Starts the ship's 24.8 position cannot hold (with the scene's offset).
    for (const u32 start : {0x400000u, 0xFFC00000u, 0x7FFFFFFFu})
    {
        Bytes far = good;
        Put32(far, 28, start);
        rows.push_back({"start x out of range", far, true});
        far = good;
        Put32(far, 32, start);
        rows.push_back({"start y out of range", far, true});
    }
    Bytes edge = good;
    Put32(edge, 28, 0x3FFFFF);
    Put32(edge, 32, 0xFFC00001);
    rows.push_back({"starts at the edge", edge, false});
    for (const Row& r : rows)
    {
        CGameLevel* level = LoadDirect(r.bytes);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->loadFailed != 0, r.fails) << r.what;
        if (r.fails)
        {
            EXPECT_EQ(level->ObjectCount(), 0u) << r.what;
        }
        delete level;
    }
}

// The screen's load fails with its level; nothing is left behind.
TEST_F(GameLevelFixture, ARefusedLevelFailsTheScreen)
{
    Bytes cut = HandLevel({TriggerRecord(0, 1)});
    cut.resize(cut.size() - 1);
    Boot(cut);
    EXPECT_FALSE(LoadScreen());
    EXPECT_EQ(app.level, nullptr);
}

// No main layer and layers no wider than the view give 0; wider ones
// (width - 288) * 256 / 288, truncated.
TEST_F(GameLevelFixture, ScrollRatioTable)
{
    const struct
    {
        const char* prefix;
        std::vector<SLayerDesc> layers;
        i32 ratio;
    } rows[] = {
        {"none", {}, 0},
        {"w200", {MainLayer(25)}, 0},
        {"w288", {MainLayer(36)}, 0},
        {"w304", {MainLayer(38)}, 14},  // 16 * 256 / 288 = 14.2
        {"w576", {MainLayer(72)}, 256},
        {"last", {MainLayer(72), MainLayer(25)}, 0},  // the last main layer wins
    };
    Entries entries;
    for (const auto& r : rows)
        if (!r.layers.empty())
            entries.emplace_back(std::string(r.prefix) + ".lls000.dat", LayerFile(r.layers));
    Boot(HandLevel({}), entries);
    for (const auto& r : rows)
    {
        CGameLevel* level = LoadDirect(HandLevel({}), r.prefix);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->scrollRatio, r.ratio) << r.prefix;
        delete level;
    }
    EXPECT_EQ(CGameLevel::ScrollRatioFor(0), 0);
    EXPECT_EQ(CGameLevel::ScrollRatioFor(287), 0);
    EXPECT_EQ(CGameLevel::ScrollRatioFor(289), 0);  // 256 / 288
    EXPECT_EQ(CGameLevel::ScrollRatioFor(65535), 57997);
}

// Layers drawn above depth 8 are refused; ClearEnemies keeps only the layers
// at z = 0.
TEST_F(GameLevelFixture, LayersAboveEightAreRefusedAndClearingKeepsTheMainPlane)
{
    SLayerDesc a = MainLayer(40), b, c, d;
    a.depth = 8;
    b.depth = 9;
    c.depth = 0;
    c.z = -256;
    d.depth = 0xFFFF;
    Boot(HandLevel({}), {{"lay.lls000.dat", LayerFile({a, b, c, d})}});
    CGameLevel* level = LoadDirect(HandLevel({}), "lay");
    ASSERT_NE(level, nullptr);
    const CLayerList* layers = level->GetLayerList();
    ASSERT_EQ(layers->GetCount(), 2);
    EXPECT_EQ(layers->LayerAt(0)->GetDepth(), 8);
    EXPECT_EQ(layers->LayerAt(1)->Z(), -256);
    level->ClearEnemies();
    ASSERT_EQ(layers->GetCount(), 1);
    EXPECT_EQ(layers->LayerAt(0)->Z(), 0);
    delete level;
}

// The actors' layer byte is bounded as the records' layer bytes are: above
// the draw queue's top layer 8 it is 7, the highest layer a pop-up leaves
// drawn, and the level loads; 8 itself stays. The model's depth byte is no
// draw layer: it is kept as read, and past 8 (0xFF, the level's -1) no depth
// of the draw pass matches it, so such a level draws no model.
TEST_F(GameLevelFixture, HeaderLayerBytesAboveEightAreTheLayerBelowThePopup)
{
    Boot(HandLevel({}));
    const struct
    {
        u8 byte, layer, shadow;
    } rows[] = {{0, 0, 0}, {7, 7, 6}, {8, 8, 7}, {9, 7, 6}, {200, 7, 6}, {255, 7, 6}};
    for (const auto& r : rows)
    {
        Bytes bytes = HandLevel({TriggerRecord(0, 1)});
        bytes[40] = r.byte;
        bytes[52] = r.byte;
        CGameLevel* level = LoadDirect(bytes);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->loadFailed, 0) << int(r.byte);
        EXPECT_EQ(level->actorLayer, r.layer) << int(r.byte);
        EXPECT_EQ(level->modelDepth, r.byte) << int(r.byte);
        EXPECT_EQ(level->ShadowLayer(), r.shadow) << int(r.byte);
        EXPECT_EQ(level->ObjectCount(), 1u) << int(r.byte);
        delete level;
    }
}

TEST_F(GameLevelFixture, ShadowLayerOfLayerZeroStaysZero)
{
    Bytes bytes = HandLevel({});
    bytes[40] = 0;
    Boot(bytes);
    CGameLevel* level = LoadDirect(bytes);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ShadowLayer(), 0);
    delete level;
}

// The ship first (at the scene's signed first value plus the start x), the
// records that make objects in table order (a human among them), the banner
// last; areas, unknown types and bad template ids make nothing.
TEST_F(GameLevelFixture, SpawnOrderShipRecordsBanner)
{
    SLevelHeaderDesc h;
    h.startX = 100;
    h.startY = 200;
    h.bannerTime = 77;
    SLevelObjectDesc human;
    human.type = kObjectHuman;
    SLevelObjectDesc unknown;
    unknown.type = 77;
    Boot(LevelFile(h, {Trigger(0, 0x111), Area(5, 6, 1), human, unknown, Trigger(0xBADA, 1),
                       Trigger(0xFFFF, 2), Trigger(2, 3), Trigger(0, 0x222)}));
    ASSERT_TRUE(LoadScreen());
    CGameLevel* level = Level();
    level->SpawnObjects(0);
    const std::vector<i32> expected = {kObjectPlayerShip, kObjectScrollTrigger, kObjectHuman,
                                       kObjectScrollTrigger, kObjectLevelBanner};
    EXPECT_EQ(ListTypes(), expected);
    CGameObject* o = level->GetObjectList()->Head();
    ASSERT_EQ(o, level->playerShip);
    EXPECT_EQ(level->playerShip->body.x, (100 - 16) * 256);
    EXPECT_EQ(level->playerShip->body.y, 200 * 256);
    EXPECT_EQ(level->ChildCount(), 1);
    EXPECT_EQ(level->Child(0), static_cast<CEventListener*>(level->playerShip));
    EXPECT_EQ(static_cast<CScrollTrigger*>(o->Next())->Distance(), 0x111u);
    EXPECT_EQ(static_cast<CScrollTrigger*>(o->Next())->Offset(), 0x0567);
    EXPECT_EQ(static_cast<CScrollTrigger*>(o->Next()->Next()->Next())->Distance(), 0x222u);
    EXPECT_EQ(level->banner, level->GetObjectList()->Tail());
    EXPECT_EQ(app.bannerScreen, screen);
    EXPECT_EQ(app.bannerTime, 77);
    EXPECT_EQ(level->humansPlaced, 1u);
    EXPECT_EQ(screen->areaCount, 1);
    EXPECT_EQ(screen->levelEnd, 0);
}

TEST_F(GameLevelFixture, NoRecordsStillShipThenBanner)
{
    Boot(LevelFile(SLevelHeaderDesc(), {}));
    ASSERT_TRUE(LoadScreen());
    screen->levelEnd = 1;
    Level()->SpawnObjects(3);
    EXPECT_EQ(app.bannerNumber, 3);
    EXPECT_EQ(ListTypes(), (std::vector<i32>{kObjectPlayerShip, kObjectLevelBanner}));
    EXPECT_EQ(screen->levelEnd, 0);
}

// x and y from the record (signed), weights and radius from the template;
// the 17th area and after are ignored.
TEST_F(GameLevelFixture, AreaRecordsFillTheScreensAreas)
{
    std::vector<SLevelObjectDesc> objects = {Area(-5, 300, 1)};
    for (int i = 1; i < 17; ++i)
        objects.push_back(Area(static_cast<i16>(i), static_cast<i16>(-i), 1));
    Boot(LevelFile(SLevelHeaderDesc(), objects));
    ASSERT_TRUE(LoadScreen());
    Level()->SpawnObjects(0);
    EXPECT_EQ(ListTypes(), (std::vector<i32>{kObjectPlayerShip, kObjectLevelBanner}));
    ASSERT_EQ(screen->areaCount, CGameScreen::kMaxAreas);
    const AreaWeightRecord& first = screen->areas[0];
    EXPECT_EQ(first.x, -5);
    EXPECT_EQ(first.y, 300);
    EXPECT_EQ(first.weightA, 7);
    EXPECT_EQ(first.weightB, -2);
    EXPECT_EQ(first.radius, 40);
    EXPECT_EQ(screen->areas[15].x, 15);
    EXPECT_EQ(screen->areas[15].y, -15);
}

// An area's radius past the reciprocal table's reach (4095) is held there: at
// 32767 the table gave the entry of -1 and the area weighed the other way. A
// radius read negative stays so: no area at all.
TEST_F(GameLevelFixture, AreaRadiiPastTheTableAreHeldThere)
{
    const struct
    {
        u16 radius;
        i16 held;
    } cases[] = {{40, 40},      {4095, 4095},     {4096, 4095}, {5000, 4095},
                 {32767, 4095}, {0x8000, -32768}, {0xFFFF, -1}};
    std::vector<Bytes> templates;
    std::vector<SLevelObjectDesc> objects;
    for (const auto& c : cases)
    {
        Bytes t(14, 0);
        Put16(t, 8, 7);
        Put16(t, 12, c.radius);
        objects.push_back(Area(0, 0, static_cast<u16>(templates.size())));
        templates.push_back(t);
    }
    Boot(LevelFile(SLevelHeaderDesc(), objects), {}, HandRecordFile(templates));
    ASSERT_TRUE(LoadScreen());
    Level()->SpawnObjects(0);
    ASSERT_EQ(screen->areaCount, std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(screen->areas[i].radius, cases[i].held) << cases[i].radius;
        EXPECT_EQ(screen->areas[i].weightA, 7) << cases[i].radius;
    }
}

// Odd levels start their tune at module position 43, even ones at 0.
TEST_F(GameLevelFixture, MusicPositionByLevelParity)
{
    Boot(LevelFile(SLevelHeaderDesc(), {}));
    ASSERT_TRUE(LoadScreen());
    auto* sound = new CSoundManager(&app);
    app.sound = sound;  // the application deletes it
    ASSERT_TRUE(sound->Init(0, 128, 100, &backend));
    CModSong song;
    song.orders.assign(50, 0);
    song.Cell(0, 0, 0);
    const Bytes module = song.Write();
    ASSERT_TRUE(sound->StartMusic(module.data(), static_cast<u32>(module.size())));
    for (int number : {0, 1, 2, 3, 6, 7})
    {
        u32 pos[4] = {};
        Level()->SpawnObjects(number);
        sound->GetMusicPosition(pos);
        EXPECT_EQ(pos[0], number % 2 ? 43u : 0u) << number;
        EXPECT_TRUE(sound->MusicPlaying());
    }
}

// Exactly the listed types leave the list (and are deleted after the pass);
// the ship, banner, results screen, path followers and decorations stay.
TEST_F(GameLevelFixture, ClearEnemiesRemovesExactlyTheListedTypes)
{
    Boot(LevelFile(SLevelHeaderDesc(), {}));
    ASSERT_TRUE(LoadScreen());
    CObjectList* list = Level()->GetObjectList();
    const std::vector<i32> removed = {12, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 36, 37, 42, 49, 50, 51, 52};
    const std::vector<i32> kept = {24, 40, 39, 9, 88, 34, 38, 0};
    for (size_t i = 0; i < removed.size() || i < kept.size(); ++i)
    {
        if (i < kept.size())
        {
            ASSERT_NE(CActorDouble::Spawn(list, "k" + std::to_string(kept[i]), &log, kept[i]), nullptr);
        }
        if (i < removed.size())
        {
            ASSERT_NE(CActorDouble::Spawn(list, "r" + std::to_string(removed[i]), &log, removed[i]), nullptr);
        }
    }
    ASSERT_NE(screen->starField, nullptr);
    Level()->ClearEnemies();
    EXPECT_EQ(ListTypes(), kept);
    EXPECT_EQ(screen->starField, nullptr);
    list->DeleteDeferred();
    size_t deleted = 0;
    for (const std::string& line : log)
        if (line.find(" deleted") != std::string::npos)
        {
            ++deleted;
            EXPECT_EQ(line[0], 'r') << line;
        }
    EXPECT_EQ(deleted, removed.size());
}

// Loading opens the level with transition 1 played in over 16 frames at
// depth 7; spawning starts transition 8 played out over 336 >> 2 = 84
// frames at depth 6, after the header's transition value (0x38) as delay.
TEST_F(GameLevelFixture, LoadAndSpawnStartTheirTransitions)
{
    Boot(HandLevel({}));
    std::vector<u16> frame(304 * 336);
    struct SFrameGuard
    {
        CApplication* app;
        ~SFrameGuard()
        {
            if (app->transition)
                app->transition->Stop();
            app->frameBuffer = nullptr;
        }
    } guard{&app};
    app.bitsPerPixel = 16;
    app.frameBuffer = frame.data();
    ASSERT_TRUE(LoadScreen());
    ASSERT_NE(app.transition, nullptr);
    const CScreenEffect* in = app.transition->Effect();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->Mode(), CScreenEffect::kIn);
    EXPECT_EQ(in->Duration(), 16);
    EXPECT_EQ(in->Delay(), 0);
    EXPECT_EQ(in->Phase(), 7);

    Level()->SpawnObjects(0);
    const CScreenEffect* out = app.transition->Effect();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Mode(), CScreenEffect::kOut);
    EXPECT_EQ(out->Duration(), 84);
    EXPECT_EQ(out->Delay(), 0x38);
    EXPECT_EQ(out->Phase(), 6);
}

TEST_F(GameLevelFixture, RequiredPercentByGameLength)
{
    Boot(HandLevel({}));
    CGameLevel* level = LoadDirect(HandLevel({}));
    ASSERT_NE(level, nullptr);
    const struct
    {
        i32 option, percent;
    } rows[] = {{0, 50}, {1, 70}, {2, 90}, {3, 0}, {-1, 0}};
    for (const auto& r : rows)
    {
        app.gameLength = r.option;
        EXPECT_EQ(level->GetRequiredPercent(), r.percent) << r.option;
    }
    delete level;
}

// A ship started far down (or up) the level is drawn where it stands in the
// view, 80 pixels below its top: the draw queue keeps 16 bits of a world
// position, and a start of y = 40000 had been drawn 65536 pixels away.
TEST_F(GameLevelFixture, AShipStartedFarOutIsDrawnWhereItStands)
{
    constexpr i32 kStarts[] = {40000, -40000, 70000, CGameLevel::kMaxStart - 1, 1 - CGameLevel::kMaxStart};
    std::vector<SLevelHeaderDesc> headers;
    for (const i32 start : kStarts)
    {
        SLevelHeaderDesc h;
        h.playTop = -CGameLevel::kMaxEdge;
        h.playBottom = CGameLevel::kMaxEdge;
        h.startX = 100;
        h.startY = start;
        h.actorLayer = 4;
        headers.push_back(h);
    }
    SFrameSetDesc set;
    set.width = set.height = 8;
    set.frames.assign(1, std::vector<u8>(64, 1));
    SShipTemplateDesc ship;
    ship.sprite = SpriteRecordBytes(0, 0x40, 1);
    ship.hitPoints = 10;
    BootLevels(headers, {{"flyingships.dat", ShipTemplateFile({ship})}, {"a001.dat", SpriteBankFile({set})}});
    ASSERT_NE(app.heap, nullptr);
    app.camera = new (&app) CCamera(&app);
    for (int n = 0; n < static_cast<int>(std::size(kStarts)); ++n)
    {
        ASSERT_TRUE(LoadScreen(n)) << n;
        CGameLevel* level = Level();
        level->SpawnObjects(n);
        app.transition->Stop();
        const CPlayerShip* player = level->playerShip;
        ASSERT_NE(player, nullptr);
        app.drawQueue->ClearLayers(0x1FF);
        level->GetObjectList()->Update();
        app.camera->Update();
        i32 viewX = 0, viewY = 0;
        app.camera->GetOrigin(&viewX, &viewY);
        ASSERT_EQ(app.drawQueue->Count(4), 1) << kStarts[n];
        CTestFrame frame;
        frame.Fill(0x1234);
        app.drawQueue->DrawLayer(4, SDrawTarget{frame.Data(), 16, nullptr}, viewX, viewY);
        // The 8 x 8 sprite covers its centre less 4 to plus 3.
        const int x = Sar(player->body.x, 8) - viewX, y = Sar(player->body.y, 8) - viewY;
        ASSERT_TRUE(x >= 4 && x < 300 && y >= 4 && y < 332) << kStarts[n] << ": " << x << ", " << y;
        EXPECT_NE(frame.At(x - 4, y - 4), 0x1234) << kStarts[n];
        EXPECT_NE(frame.At(x + 3, y + 3), 0x1234) << kStarts[n];
        EXPECT_EQ(frame.At(x + 4, y), 0x1234) << kStarts[n];
        DropScreen();
    }
}

// Levels whose headers hold the ends of their fields' ranges: the play
// area's edges at the ends of 32 bits (every edge at the lowest value, every
// edge at the highest, each range whole, each range crossed), the largest
// fire term, shadow offsets and scale, starts at their limits, and a ship
// of the largest speeds steered every way with a scattered pick-up bursting
// beside it. The edges load held within +-kMaxEdge and the ship's speeds
// within kMaxSpeed; each frame the ship moves the way its key says by that
// speed, held in the play area (x) or by its rise (y), the pick-up flies the
// way it was thrown, and the camera stays on the edges' side; under the
// sanitizer build nothing overflows (the ship's right edge less one unit
// did, for an edge at the lowest value). A speed of 0x7FFFFFFF with the
// right key had put the ship on the left edge, and the pick-up thrown up at
// INT32_MAX crept down.
TEST_F(GameLevelFixture, HeadersOfExtremeValuesPlayWithinTheirBounds)
{
    constexpr i32 lo = INT32_MIN, hi = INT32_MAX;
    constexpr i32 kEdge = CGameLevel::kMaxEdge;
    const struct
    {
        i32 left, top, right, bottom;
    } areas[] = {{lo, lo, lo, lo}, {hi, hi, hi, hi}, {lo, lo, hi, hi}, {hi, hi, lo, lo}};
    std::vector<SLevelHeaderDesc> headers;
    for (size_t n = 0; n < 4; ++n)
    {
        SLevelHeaderDesc h;
        h.playLeft = areas[n].left;
        h.playTop = areas[n].top;
        h.playRight = areas[n].right;
        h.playBottom = areas[n].bottom;
        h.value16 = n % 2 ? 0x7FFFFFFF : 0xFFFFFFFF;
        h.shadowX = INT16_MAX;
        h.shadowY = INT16_MIN;
        h.startX = n % 2 ? CGameLevel::kMaxStart - 1 : 1 - CGameLevel::kMaxStart;
        h.startY = n % 2 ? 1 - CGameLevel::kMaxStart : CGameLevel::kMaxStart - 1;
        // The levels that start above the top do not end there at once.
        h.flags = n % 2 ? 0 : 1;
        h.actorLayer = 255;
        h.hasShadows = 1;
        h.shadowScale = 0xFFFFFFFF;
        h.modelDepth = 255;
        h.starPoints = 0xFFFF;
        h.transitionValue = 0xFFFF;
        h.bannerTime = 0xFFFF;
        headers.push_back(h);
    }
    SFrameSetDesc set;
    set.width = set.height = 8;
    set.frames.assign(3, std::vector<u8>(64, 1));
    SShipTemplateDesc ship;
    ship.sprite = ship.exhaust = ship.particle = SpriteRecordBytes(0, 0x40, 1);
    ship.speed = 0x7FFFFFFF;
    ship.speedY = 0x80000000;
    ship.hitPoints = 0xFFFF;
    ship.flags = 0x1F;
    ship.particle3[0] = 0xFFFFFFFF;
    ship.particle3[1] = 1;
    ship.particle3[2] = 0x80000000;
    SBonusDesc pickup;
    pickup.flags = CBonus::kAlwaysCreated;
    pickup.speed = INT32_MAX;
    pickup.sprite = SpriteRecordBytes(0, 0x40, 1);
    BootLevels(headers, {{"flyingships.dat", ShipTemplateFile({ship})},
                         {"bonusy.dat", BonusFile({pickup})},
                         {"a001.dat", SpriteBankFile({set})}});
    ASSERT_NE(app.heap, nullptr);
    app.camera = new (&app) CCamera(&app);
    constexpr int kKeys[] = {15, 14, 16, 17};  // right, left, up, down
    constexpr i32 kScroll = CPlayerShip::kScrollStep;
    for (int n = 0; n < 4; ++n)
    {
        ASSERT_TRUE(LoadScreen(n)) << n;
        CGameLevel* level = Level();
        EXPECT_EQ(level->playLeft, areas[n].left < 0 ? -kEdge : kEdge) << n;
        EXPECT_EQ(level->playTop, areas[n].top < 0 ? -kEdge : kEdge) << n;
        EXPECT_EQ(level->playRight, areas[n].right < 0 ? -kEdge : kEdge) << n;
        EXPECT_EQ(level->playBottom, areas[n].bottom < 0 ? -kEdge : kEdge) << n;
        level->SpawnObjects(n);
        app.transition->Stop();
        CPlayerShip* player = level->playerShip;
        ASSERT_NE(player, nullptr);
        CBonus* bonus = CBonus::Create(&app, 0, player->body.x, player->body.y, 0);
        ASSERT_NE(bonus, nullptr);
        const u32 bonusSerial = bonus->Serial();
        bonus->burstCountdown = 60;  // the longest a scatter gives is 66
        bonus->burstSpeed = INT32_MAX;
        bonus->body.auxC = 0;  // thrown straight up
        CObjectList* objects = level->GetObjectList();
        // x moved by a step and held in the play area, the upper bound last
        // (a crossed range ends on it).
        const auto held = [level](i64 x)
        {
            x = x < level->playLeft ? level->playLeft : x;
            return static_cast<i32>(x > level->playRight - 1 ? level->playRight - 1 : x);
        };
        for (int frame = 0; frame < 160; ++frame)
        {
            const int key = kKeys[(frame / 20) % 4];
            for (u8& down : app.keyMap.isDown)
                down = 0;
            app.keyMap.isDown[key] = 1;
            const i32 x = player->body.x, y = player->body.y, rise = player->GetRise();
            const bool ending = screen->endCode != 0;
            // The pick-up is read only while the list holds it.
            const bool bonusHeld = objects->Holds(bonus, bonusSerial);
            const i32 bonusY = bonusHeld ? bonus->body.y : 0;
            const bool bursting = bonusHeld && bonus->burstCountdown > 1;
            app.drawQueue->ClearLayers(0x1FF);
            objects->Update();
            app.camera->Update();
            i32 vx = 0, vy = 0;
            app.camera->GetOrigin(&vx, &vy);
            screen->SetViewOrigin(vx, vy);
            app.keyMap.EndFrame();
            const std::string at = std::to_string(n) + " frame " + std::to_string(frame);
            // The upper bound is applied last: a crossed range ends on it.
            EXPECT_LE(player->body.x, level->playRight - 1) << at;
            if (level->playLeft < level->playRight)
            {
                EXPECT_GE(player->body.x, level->playLeft) << at;
            }
            if (!ending)
            {
                ASSERT_EQ(screen->endCode, 0) << "moving ended the level at " << at;
                i32 stepX = 0, stepY = 0;
                if (key == 15 || key == 14)
                    stepX = key == 15 ? kMaxSpeed : -kMaxSpeed;
                else if (key == 16 && rise < CPlayerShip::kRiseMax)
                    stepY = -kMaxSpeed;
                else if (key == 17 && rise > CPlayerShip::kRiseMin)
                    stepY = kMaxSpeed + kScroll;
                EXPECT_EQ(player->body.x, held(static_cast<i64>(x) + stepX)) << at;
                EXPECT_EQ(player->body.y, y + stepY - kScroll) << at;
            }
            if (objects->Holds(bonus, bonusSerial))
            {
                EXPECT_LE(bonus->body.x, level->playRight - CBonus::kSideMargin) << at;
                if (bursting)
                {
                    EXPECT_EQ(bonus->body.y, bonusY - kMaxSpeed) << at;
                }
            }
        }
        // An area without width or height holds the camera at its upper
        // bound, on that edge's side of 0: no bound wrapped round.
        if (level->playLeft >= level->playRight)
        {
            EXPECT_EQ(app.camera->GetX() < 0, level->playRight < 0) << n;
        }
        if (level->playTop >= level->playBottom)
        {
            EXPECT_EQ(app.camera->GetY() < 0, level->playBottom < 0) << n;
        }
        DropScreen();
    }
}
}  // namespace
