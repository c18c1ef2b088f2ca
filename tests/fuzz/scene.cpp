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
// as constructed after a failed Load).
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "scene/CExplosionPool.h"
#include "scene/CLevelBase.h"
#include "scene/CScreen.h"
#include "tests/fuzz/FuzzSupport.h"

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
    if (entries.empty())
        entries.push_back({"none", {0}});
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
        CheckLoaded(*screen, parts);
    else if (HeapFree(engine) != constructed || engine.level || screen->paletteBlock)
        std::abort();
    delete screen;
    engine.screen = nullptr;
    // Sprite banks are absent here, so the screen owned none and the heap is whole.
    if (HeapFree(engine) != before || engine.level || engine.explosionPool->Size() != 0)
        std::abort();
    return 0;
}
