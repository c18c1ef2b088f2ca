// Fuzz target for the menu screen's files: the menu's scene head and pages
// from the input, written into the package beside fixed tile sets, string
// tables and a sprite bank, then the menu screen's Load run on them.
//
// Input: one option byte, a key script of 4 bytes (a nibble a frame for the
// first 8 frames of each run: 0-12 keys 10-22, 13-15 none; later frames press
// none, so that a page change waits out its transition while the controls
// run on), then parts, each a u32 length and that many bytes
// (cut to what is there): "menu.npp", "menu.nps", "menu_trajs.dat",
// "menu_fonts.dat", "menu_animparams.dat", then for pages 0 to 3 the page
// file "menu.lvl%03d.dat" and its layer file "menu.lls%03d.dat" (an empty
// part is an absent file). Option bits: 0-1 the first page shown, 2 12-bit
// colour, 3-7 where the pointer goes.
//
// A menu that loads must show one of its pages, convert its end-of-game
// table to page indices, and find each page by its id; every page is
// entered and run for some frames, drawn into a frame buffer. One that is refused must
// be left empty. Either way the engine heap must be as before once the
// screen is gone, and no level may be left current.
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "frontend/CMenuPage.h"
#include "frontend/CMenuScreen.h"
#include "graphics/CDrawQueue.h"
#include "scene/CObjectList.h"
#include "tests/fuzz/FuzzDraw.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/demo/DemoMenu.h"
#include "tools/demo/DemoStrings.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

constexpr int kMaxPages = 4;
constexpr int kFrames = 32;
constexpr int kScriptBytes = 4;
constexpr int kFirstKey = 10;
constexpr int kKeyCount = 13;

// An engine whose menu screen makes real menu pages.
class CMenuFuzzEngine : public CApplication
{
public:
    CMenuPage* CreateMenuPage(int arg) override { return new (this) CMenuPage(this, arg); }
    ~CMenuFuzzEngine() override { output.Return(); }
    CFuzzFrame output{this};  // each frame's queue is drawn here
};

CMenuFuzzEngine& Engine()
{
    static CMenuFuzzEngine* engine = []
    {
        FuzzFolder();
        if (!FuzzWritePackage("data.pak", {{"none", {0}}}))
            std::abort();
        static CMenuFuzzEngine app;
        app.Init();
        if (app.quitCode != kQuitNone || !app.heap || !app.package)
            std::abort();
        app.output.Lend();  // the transitions draw on it
        return &app;
    }();
    return *engine;
}

// What the input does not give: the demo menu's tile sets and sprite bank,
// and the string tables its labels read.
const FuzzEntries& FixedEntries()
{
    static const FuzzEntries entries = []
    {
        FuzzEntries fixed;
        for (auto& e : MakeDemoMenu())
            if (e.first == "menu.pals.dat" || e.first == "menu.brk.dat" || e.first == "menu.brk.pals.dat" ||
                e.first == "a000.dat")
                fixed.push_back({e.first, e.second});
        std::string error;
        for (auto& e : MakeDemoStrings(&error))
            fixed.push_back({e.first, e.second});
        if (fixed.size() < 5)
            std::abort();
        return fixed;
    }();
    return entries;
}

Bytes TakePart(CByteCursor& c)
{
    const u32 length = ReadU32(c);
    const size_t taken = length < c.Remaining() ? length : c.Remaining();
    Bytes part(c.pos, c.pos + taken);
    c.Skip(taken);
    return part;
}

void AddPart(FuzzEntries& entries, const std::string& name, Bytes part)
{
    if (!part.empty())
        entries.push_back({name, std::move(part)});
}

std::string PageName(const char* kind, int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "menu.%s%03d.dat", kind, i);
    return name;
}

void RunFrames(CMenuFuzzEngine& engine, const u8* script, u32 seed)
{
    for (int frame = 0; frame < kFrames; ++frame)
    {
        engine.keyMap.pointerX = static_cast<i32>((seed * (frame + 3)) % 340) - 20;
        engine.keyMap.pointerY = static_cast<i32>((seed * (frame + 7)) % 360) - 10;
        const int nibble = frame < 2 * kScriptBytes ? (script[frame / 2] >> (frame % 2 * 4)) & 15 : kKeyCount;
        if (nibble < kKeyCount && engine.level)
            engine.level->OnDown(kFirstKey + nibble, engine.keyMap.pointerX, engine.keyMap.pointerY, 0);
        if (CObjectList* list = engine.GetObjectList())
            list->Update();
        engine.output.DrawAndClear();
    }
}

// Every page of a loaded menu: found by its id, entered and run.
void CheckLoaded(CMenuFuzzEngine& engine, CMenuScreen* screen, const u8* script, u32 seed)
{
    const u32 count = screen->PageCount();
    if (count == 0 || count > kMaxPages)
        std::abort();
    // The page shown, or the page it redirects to.
    bool shown = false;
    for (u32 i = 0; i < count; ++i)
        shown = shown || engine.level == screen->Page(i);
    if (!shown)
        std::abort();
    for (int i = 1; i < CMenuScreen::kMenuPageSlots; ++i)
        if (screen->MenuPages()[i] >= count)
            std::abort();
    // An id finds the first page that has it.
    for (u32 i = 0; i < count; ++i)
    {
        u32 first = 0;
        while (screen->PageIdAt(first) != screen->PageIdAt(i))
            ++first;
        if (screen->FindLevel(static_cast<int>(screen->PageIdAt(i))) != screen->Page(first))
            std::abort();
    }
    RunFrames(engine, script, seed);
    for (u32 i = 0; i < count; ++i)
    {
        engine.SwitchLevel(static_cast<int>(screen->PageIdAt(i)));
        RunFrames(engine, script, seed + i);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    CMenuFuzzEngine& engine = Engine();
    CByteCursor c(data, size);
    const u8 options = ReadU8(c);
    u8 script[kScriptBytes] = {0xFF, 0xFF, 0xFF, 0xFF};
    for (u8& b : script)
        b = c.Remaining() ? ReadU8(c) : 0xFF;
    FuzzEntries entries = FixedEntries();
    for (const char* name :
         {"menu.npp", "menu.nps", "menu_trajs.dat", "menu_fonts.dat", "menu_animparams.dat"})
        AddPart(entries, name, TakePart(c));
    for (int i = 0; i < kMaxPages; ++i)
    {
        AddPart(entries, PageName("lvl", i), TakePart(c));
        AddPart(entries, PageName("lls", i), TakePart(c));
    }
    if (!FuzzWritePackage("data.pak", entries) || !engine.package->Open(&engine))
        std::abort();
    engine.bitsPerPixel = (options & 4) ? 12 : 16;

    const u32 before = FuzzHeapFree(engine);
    auto* screen = new (&engine) CMenuScreen(&engine);
    if (!screen)
        std::abort();
    engine.screen = screen;
    if (screen->Load(options & 3, "menu", "menu"))
        CheckLoaded(engine, screen, script, options >> 3);
    else if (screen->PageCount() != 0 || engine.level)
        std::abort();
    delete screen;
    engine.screen = nullptr;
    if (FuzzHeapFree(engine) != before || engine.level)
        std::abort();
    return 0;
}
