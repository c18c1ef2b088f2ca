// Fuzz target for the game-play screen's weapon and template files: a fixed
// scene that loads, and five files from the input written beside it into the
// package, then the screen's Load run on them. The scene's level places one
// object of every actor kind the templates make (a ground target, vehicle,
// human, structure and boss on templates 0-4, a wave on template 5); it is
// spawned and played for some frames with the player's keys held in a
// pattern, so the ship, its weapons, the actors, their shots and bonuses run
// on what the files hold, drawn into a frame buffer.
//
// Input: five parts, each a u32 length and that many bytes (cut to what is
// there): "tware_weaps.dat", "flyingships.dat", "bonusy.dat", "bossy.dat",
// "stw_templates.dat" (an empty part is an absent file).
//
// Load must succeed whatever the files hold (they are not part of the
// scene); every record and sprite record handed out must lie inside its
// file, the "none" ids give none, and the engine heap must be as before once
// the screen is gone.
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "graphics/Blit.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CLayerList.h"
#include "graphics/CPolyRenderer.h"
#include "scene/CCamera.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "tests/fuzz/FuzzPlay.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/demo/DemoArt.h"
#include "tools/writers/EnemyWriters.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/LevelWriter.h"
#include "tools/writers/SceneWriters.h"
#include "tools/writers/TemplateWriters.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace
{
const char* const kNames[] = {"tware_weaps.dat", "flyingships.dat", "bonusy.dat", "bossy.dat",
                              "stw_templates.dat"};
constexpr int kParts = 5;

constexpr int kFrames = 160;

// The level: the ship starts low in the play area, the actors stand above it.
std::vector<u8> LevelBytes()
{
    SLevelHeaderDesc header;
    header.startX = 150;
    header.startY = 300;
    header.actorLayer = 4;
    header.requiredPercent[0] = 50;
    header.starPoints = 10;
    const std::vector<u32> frames = {0x10, 0x20};
    header.starSprite[0] = SpriteRecordBytes(0, 0, 1, &frames);
    header.starSprite[1] = SpriteRecordBytes(0, 0x40, 1);
    return LevelFile(header, {GroundTargetObject(0, 3, 60, 200), GroundVehicleObject(1, 3, 240, 180),
                              HumanObject(2, 3, 150, 220), GroundStructureObject(3, 2, 100, 120),
                              BossObject(4, 3, 150, 60), DemoArt::WaveObject(5, 150, 100)});
}

FuzzEntries SceneEntries()
{
    SSceneDesc scene;
    std::array<u16, 16> colours{};
    scene.tiles = TileSetFiles({TilePixels{}}, {0}, {colours, colours});
    scene.sceneByte = 2;  // the set's two palettes join the flash's list
    FuzzEntries entries;
    for (auto& e : SceneFiles(scene, "t", "t"))
        entries.push_back({e.first, e.second});
    entries.push_back({"t.lvl001.dat", LevelBytes()});
    // Bank 1, which the screen loads and frees: frame sets of a few sizes.
    std::vector<SFrameSetDesc> sets;
    for (u8 k = 0; k < 3; ++k)
    {
        SFrameSetDesc set;
        set.width = static_cast<u8>(6 + 4 * k);
        set.height = static_cast<u8>(5 + 3 * k);
        set.angle = static_cast<u16>(k * 0x2800);
        set.length = 12;
        for (u8 f = 0; f <= k + 1; ++f)
            set.frames.push_back(std::vector<u8>(set.width * set.height, static_cast<u8>(f + 1)));
        sets.push_back(set);
    }
    entries.push_back({"a001.dat", SpriteBankFile(sets)});
    return entries;
}

// The screen holds its own copy of the file: a cursor must be no longer than
// the file, and every byte of it is read so that the sanitizer sees a cursor
// running past the heap block.
void CheckInside(CByteCursor c, const std::vector<u8>& file)
{
    if (!c.pos)
        return;
    if (c.end < c.pos || static_cast<size_t>(c.end - c.pos) > file.size())
        std::abort();
    volatile u8 sum = 0;
    for (const u8* p = c.pos; p < c.end; ++p)
        sum = static_cast<u8>(sum + *p);
}

void CheckScreen(const CGameScreen& screen, const std::vector<u8> (&parts)[kParts])
{
    for (u32 kind = 0; kind <= CGameScreen::kWeaponKinds; ++kind)
        CheckInside(screen.GetWeaponRecord(kind), parts[0]);
    for (u32 id = 0; id < 64; ++id)
    {
        if (const CShipTemplate* ship = screen.GetShipTemplate(id))
            for (const CByteCursor& s : {ship->sprite, ship->exhaustSprite, ship->particleSprite})
                CheckInside(s, parts[1]);
        CheckInside(screen.GetBonusRecord(id), parts[2]);
        CheckInside(screen.GetBossRecord(id), parts[3]);
        CheckInside(screen.GetObjectTemplate(id), parts[4]);
    }
    for (const u32 id : {0xBADAu, 0xFFFFu})
        if (screen.GetShipTemplate(id) || screen.GetBonusRecord(id).pos || screen.GetBossRecord(id).pos ||
            screen.GetObjectTemplate(id).pos)
            std::abort();
    if (screen.PaletteCount() != 3)  // the main palette and the two of the set
        std::abort();
}

// The level spawned and played, then its enemies cleared.
void Play(CFuzzGameEngine& engine, u8 keys)
{
    auto* level = static_cast<CGameLevel*>(engine.level);
    if (!level)
        std::abort();
    level->SpawnObjects(1);
    PlayLevelFrames(engine, level, keys, kFrames);
    level->ClearEnemies();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    CFuzzGameEngine& engine = FuzzGameEngine();
    CByteCursor c(data, size);
    std::vector<u8> parts[kParts];
    FuzzEntries entries = SceneEntries();
    for (int i = 0; i < kParts; ++i)
    {
        const u32 length = ReadU32(c);
        const size_t taken = length < c.Remaining() ? length : c.Remaining();
        parts[i].assign(c.pos, c.pos + taken);
        c.Skip(taken);
        if (!parts[i].empty())
            entries.push_back({kNames[i], parts[i]});
    }
    if (!FuzzWritePackage("data.pak", entries) || !engine.package->Open(&engine))
        std::abort();

    const u32 before = FuzzHeapFree(engine);
    auto* screen = new (&engine) CGameScreen(&engine);
    if (!screen)
        std::abort();
    engine.screen = screen;
    if (!screen->Load(1, "t", "t"))
        std::abort();
    CheckScreen(*screen, parts);
    Play(engine, static_cast<u8>(size));
    delete screen;
    engine.screen = nullptr;
    if (FuzzHeapFree(engine) != before || engine.level)
        std::abort();
    return 0;
}
