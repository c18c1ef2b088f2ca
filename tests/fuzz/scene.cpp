// Fuzz target for a screen's scene loading: the six files of a scene from the
// input, written into the package, and the screen's Load run on them.
//
// Input: one option byte, then six parts, each a u32 length and that many
// bytes (cut to what is there): "t.npp", "t.nps", "t.pals.dat", "t.brk.dat",
// "t.brk.pals.dat", "t.lvl001.dat" (an empty part is an absent file).
// Option bits: 0 12-bit colour, 1-2 the header extension's length, 3-4 the
// palette extension's length, 5 the weapon data read is 4 bytes long.
//
// Whether Load succeeds is worked out here from the input's own bytes. Every
// value kept must lie inside the files, the lookups with "none" ids give
// none, and the engine heap must be as before once the screen is gone (and
// as constructed after a failed Load). A scene that loads is then run: its
// level made current, an explosion emitter from each of its first explosion
// templates and a panel item from each of its first panel records run for
// some frames in the level's object list, every waypoint of its first paths
// read, a text set in each of its first fonts, and two tile layers of fixed
// maps drawn from its tiles, attributes and colour sets as the camera moves,
// all into a frame buffer. (The templates, panels, paths and sprite bank 1
// are files of their own, "wybuchy.dat", "panels.dat", "trajectories.dat"
// and "a001.dat": fixed ones from our writers are in the package; a plain
// screen loads no fonts.)
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "graphics/CLayer.h"
#include "graphics/CLayerList.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPool.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CPanelItem.h"
#include "scene/CScreen.h"
#include "scene/CTextBox.h"
#include "scene/CTrajectory.h"
#include "tests/fuzz/FuzzDraw.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/writers/ExplosionWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/PanelWriter.h"
#include "tools/writers/TrajectoryWriter.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace
{
const char* const kNames[] = {"t.npp", "t.nps", "t.pals.dat", "t.brk.dat", "t.brk.pals.dat", "t.lvl001.dat"};
constexpr int kParts = 6;

using CSceneEngine = CFuzzSceneEngine;

CSceneEngine& Engine()
{
    static CSceneEngine* engine = []
    {
        FuzzFolder();
        if (!FuzzWritePackage("data.pak", {{"none", {0}}}))
            std::abort();
        static CSceneEngine app;
        app.Init();
        if (app.quitCode != kQuitNone || !app.heap || !app.package || !app.explosionPool)
            std::abort();
        return &app;
    }();
    return *engine;
}

class CFuzzScreen : public CScreen
{
public:
    explicit CFuzzScreen(CEngine* engine) : CScreen(engine) {}
    CByteCursor ReadHeaderExtension(CByteCursor c) override
    {
        c.Skip(headerBytes);
        return c;
    }
    CByteCursor ReadPaletteExtension(CByteCursor c) override
    {
        c.Skip(paletteBytes);
        return c;
    }
    CByteCursor LoadWeapons(CByteCursor c) override
    {
        c.Skip(weaponBytes);
        return c;
    }
    size_t headerBytes = 0, paletteBytes = 0, weaponBytes = 0;
};

u32 HeapFree(const CApplication& engine)
{
    u32 freeBytes = 0;
    engine.heap->GetStats(&freeBytes, nullptr, nullptr);
    return freeBytes;
}

// Whether the files make a whole scene, by the layout the screen reads.
bool Expected(const std::vector<u8> (&parts)[kParts], const CFuzzScreen& s)
{
    for (const std::vector<u8>& p : parts)
        if (p.empty())
            return false;
    const std::vector<u8>& npp = parts[0];
    const std::vector<u8>& nps = parts[1];
    const std::vector<u8>& brk = parts[3];
    if (nps.size() < 8)
        return false;
    const u64 length = LoadU32(&nps[4]);
    if (length < 20 || length > nps.size() - 4 || 4 + length + s.weaponBytes > nps.size())
        return false;
    const u64 values = (12 + s.headerBytes + 3) & ~static_cast<u64>(3);
    if (npp.size() < values + 8 + 512 + s.paletteBytes + 12)
        return false;
    if (brk.size() < 4)
        return false;
    const u64 tiles = LoadU32(&brk[0]);
    return tiles * 32 <= brk.size() - 4 && tiles <= parts[4].size();
}

constexpr u32 kRunIds = 6;

// What the scene's objects read beside the six files: two explosion
// templates, two panels, two paths and the sprite bank they draw from.
const FuzzEntries& FixedEntries()
{
    static const FuzzEntries entries = []
    {
        std::vector<SFrameSetDesc> sets;
        for (u8 k = 0; k < 3; ++k)
        {
            SFrameSetDesc set;
            set.width = static_cast<u8>(6 + 4 * k);
            set.height = static_cast<u8>(5 + 3 * k);
            set.length = 12;
            for (u8 f = 0; f <= k + 1; ++f)
                set.frames.push_back(std::vector<u8>(set.width * set.height, static_cast<u8>(f + 1)));
            sets.push_back(set);
        }
        const std::vector<u32> frames = {0x10, 0x20, 0x30};
        SExplosionTemplateDesc burst;
        burst.debrisCount = 4;
        burst.trailLength = 3;
        burst.pieceFlags = 7;
        burst.debrisSpeed = 0x300;
        burst.interval = 4;
        burst.lifetime = 12;
        burst.first = burst.second = burst.third = SpriteRecordBytes(1, 0, 1, &frames);
        burst.debris = burst.trail = SpriteRecordBytes(2, 0, 1, &frames);
        SExplosionTemplateDesc bare;
        bare.lifetime = 5;
        SPanelDesc sprite;
        sprite.flags = 4 | 0x10 | 0x80;
        sprite.blinkPeriod = 3;
        sprite.x = 100;
        sprite.y = 40;
        sprite.sprite = SpriteRecordBytes(0, 0, 1, &frames);
        SPanelDesc text = sprite;
        text.flags = 8 | 0x20 | 0x40;
        text.pathId = 1;
        STrajDesc line;
        line.curves.push_back(TrajCurve({0, 0}, {10, 0}, {30, 40}, {40, 40}, 6));
        STrajDesc relative = line;
        relative.relative = true;
        return FuzzEntries{{"a001.dat", SpriteBankFile(sets)},
                           {"wybuchy.dat", ExplosionTemplateFile({burst, bare})},
                           {"panels.dat", PanelFile({sprite, text})},
                           {"trajectories.dat", TrajectoryFile({line, relative})}};
    }();
    return entries;
}
constexpr int kFrames = 24;

// Two layers over the scene's tiles: a main layer whose map names tiles
// 0-299 (past the count of most scenes) with flip bits, and a compressed
// one further back.
CLayerList* MakeLayers(CSceneEngine& engine, const CFuzzScreen& screen)
{
    auto* layers = new (&engine) CLayerList(&engine);
    if (!layers)
        return nullptr;
    layers->SetTileSetA(screen.TileSet());
    static const std::array<std::vector<u8>, 2> records = []
    {
        SLayerDesc main;
        main.mainLayer = 1;
        main.columns = 30;
        main.rows = 20;
        main.depth = 2;
        for (int i = 0; i < 600; ++i)
            main.tiles.push_back(static_cast<i16>((i % 300) | (i % 7 == 0 ? 0x4000 : 0)));
        SLayerDesc far = main;
        far.mainLayer = 0;
        far.z = -256;
        far.depth = 0;
        far.compress = true;
        return std::array<std::vector<u8>, 2>{LayerRecordBytes(main), LayerRecordBytes(far)};
    }();
    for (const std::vector<u8>& bytes : records)
        if (auto* layer = new (&engine) CLayer(&engine))
        {
            CByteCursor record(bytes.data(), bytes.size());
            layer->Load(record, true, engine.explosionDetail);
            if (layers->AppendPtr(layer) < 0)
                delete layer;
        }
    return layers;
}

// Builds what the scene holds and runs it.
void Run(CSceneEngine& engine, CFuzzScreen& screen)
{
    static CFuzzFrame output(&engine);
    CLayerList* layers = MakeLayers(engine, screen);
    screen.SetViewOrigin(0, 0);
    CLevelBase* level = screen.Level(0);
    engine.level = level;
    CObjectList* list = level->GetObjectList();
    std::vector<CPanelItem*> panels;
    for (u32 id = 0; id < kRunIds; ++id)
    {
        const CByteCursor explosion = screen.GetExplosionTemplate(id);
        if (explosion.pos)
            if (auto* emitter = new (&engine) CExplosionEmitter(3, &engine, 150, 160, explosion, 20, 30))
                list->AddTail(emitter);
        const CByteCursor panel = screen.GetPanelRecord(id);
        if (panel.pos)
            if (auto* item = new (&engine) CPanelItem(&engine, panel))
                panels.push_back(item);
        if (CTrajectory* path = screen.CreateTrajectory(id, 100, 100))
        {
            for (int i = -1; i <= path->GetPointCount(); ++i)
            {
                i32 x = 0, y = 0, flag1 = 0, flag2 = 0;
                path->GetPoint(i, &x, &y, &flag1, &flag2);
                (void)path->GetPointFlags(i);
            }
            delete path;
        }
        if (CFont* font = screen.GetFont(id))
        {
            CTextBox box(&engine, font);
            box.SetString(0, 100, 100, "Score 0123456789 \xC4\xD6 %d");
            box.SetText(1, 10, 10, "%s\n%d", "Lives", 3);
            box.Draw(nullptr);
        }
    }
    for (int frame = 0; frame < kFrames; ++frame)
    {
        list->Update();
        for (CPanelItem* item : panels)
        {
            item->Update();
            item->DrawQueued(frame, frame * 3, -frame);
        }
        SLayerDrawContext context;
        context.target = output.Target();
        context.queue = engine.drawQueue;
        if (layers)
            layers->Draw(frame * 13 - 40, frame * 29 - 100, context);
        output.Draw();
    }
    delete layers;
    for (CPanelItem* item : panels)
        delete item;
    while (CGameObject* obj = list->Head())
        delete obj;
    list->DeleteDeferred();
    engine.level = nullptr;
}

void CheckLoaded(const CFuzzScreen& screen, const std::vector<u8> (&parts)[kParts])
{
    if (!screen.paletteBlock || screen.LevelCount() != 1 || !screen.Level(0) || !screen.GetLevelSet())
        std::abort();
    if (screen.ColourSetCount() != parts[2].size() / 2 || !screen.ColourSets())
        std::abort();
    const CByteCursor tiles = screen.BreakRecords();
    if (screen.BreakCount() != LoadU32(parts[3].data()) || tiles.Remaining() != screen.BreakCount() * 32u)
        std::abort();
    if (screen.BreakPalettes().Remaining() != parts[4].size())
        std::abort();
    for (const u32 id : {0xBADAu, 0xFFFFu})
        if (screen.GetPanelRecord(id).pos || screen.GetExplosionTemplate(id).pos ||
            screen.GetTrajectoryRecord(id).pos || screen.GetFontRecord(id).pos || screen.GetFont(id))
            std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size < 1)
        return 0;
    CSceneEngine& engine = Engine();
    const u8 options = data[0];
    CByteCursor c(data + 1, size - 1);
    std::vector<u8> parts[kParts];
    FuzzEntries entries;
    for (int i = 0; i < kParts; ++i)
    {
        const u32 length = ReadU32(c);
        const size_t taken = length < c.Remaining() ? length : c.Remaining();
        parts[i].assign(c.pos, c.pos + taken);
        c.Skip(taken);
        if (!parts[i].empty())
            entries.push_back({kNames[i], parts[i]});
    }
    for (const auto& e : FixedEntries())
        entries.push_back(e);
    if (!FuzzWritePackage("data.pak", entries) || !engine.package->Open(&engine))
        std::abort();
    engine.bitsPerPixel = options & 1 ? 12 : 16;

    const u32 before = HeapFree(engine);
    auto* screen = new (&engine) CFuzzScreen(&engine);
    if (!screen)
        std::abort();
    engine.screen = screen;
    screen->headerBytes = (options >> 1) & 3;
    screen->paletteBytes = (options >> 3) & 3;
    screen->weaponBytes = options & 32 ? 4 : 0;
    const u32 constructed = HeapFree(engine);
    const bool loaded = screen->Load(1, "t", "t");
    if (loaded != Expected(parts, *screen))
        std::abort();
    if (loaded)
    {
        CheckLoaded(*screen, parts);
        Run(engine, *screen);
    }
    else if (HeapFree(engine) != constructed || engine.level || screen->paletteBlock)
        std::abort();
    delete screen;
    engine.screen = nullptr;
    // Sprite banks are absent here, so the screen owned none and the heap is whole.
    if (HeapFree(engine) != before || engine.level || engine.explosionPool->Size() != 0)
        std::abort();
    return 0;
}
