// Fuzz target for the game-play screen's weapon and template files: a fixed
// scene that loads, and five files from the input written beside it into the
// package, then the screen's Load run on them.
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
#include "game/CGameScreen.h"
#include "scene/CLevelBase.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/writers/SceneWriters.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace
{
const char* const kNames[] = {"tware_weaps.dat", "flyingships.dat", "bonusy.dat", "bossy.dat",
                              "stw_templates.dat"};
constexpr int kParts = 5;

using CGameEngine = CFuzzSceneEngine;

CGameEngine& Engine()
{
    static CGameEngine* engine = []
    {
        FuzzFolder();
        if (!FuzzWritePackage("data.pak", {{"none", {0}}}))
            std::abort();
        static CGameEngine app;
        app.Init();
        if (app.quitCode != kQuitNone || !app.heap || !app.package)
            std::abort();
        return &app;
    }();
    return *engine;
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
    entries.push_back({"t.lvl001.dat", {1}});
    return entries;
}

u32 HeapFree(const CApplication& engine)
{
    u32 freeBytes = 0;
    engine.heap->GetStats(&freeBytes, nullptr, nullptr);
    return freeBytes;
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    CGameEngine& engine = Engine();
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

    const u32 before = HeapFree(engine);
    auto* screen = new (&engine) CGameScreen(&engine);
    if (!screen)
        std::abort();
    engine.screen = screen;
    if (!screen->Load(1, "t", "t"))
        std::abort();
    CheckScreen(*screen, parts);
    delete screen;
    engine.screen = nullptr;
    if (HeapFree(engine) != before || engine.level)
        std::abort();
    return 0;
}
