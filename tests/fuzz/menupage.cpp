// Menu pages from arbitrary page files. Input: a key script of 4 bytes, then
// the page file, in a block of its own size so any read past it is caught.
// A page that is not refused is entered (its objects spawned), run for some
// frames (the navigator with its pending changes and auto-advance, the
// controls drawn into a frame buffer, menu sprites whose animations end),
// asked for its redirect, left and entered again, and deleted; every walk
// must end and the page must give back all it took from the engine heap.
// The key script gives the first 8 frames a key each (a nibble: 0-12 keys
// 10-22, the pointer press and drag among them, with the pointer in a few
// places; 13-15 none); later frames press none, so that a page change the
// script asked for waits out its transition while the controls run on.
#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CListenerList.h"
#include "engine/CRecordFile.h"
#include "frontend/CMenuNavigator.h"
#include "frontend/CMenuPage.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "tests/fuzz/FuzzEngine.h"
#include "tools/demo/DemoFonts.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/StringTableWriter.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kFrames = 40;
constexpr int kScriptBytes = 4;
constexpr int kFirstKey = 10;
constexpr int kKeyCount = 13;

// The screen: its one page answers every id (so redirects and page changes
// lead back to it).
class CFuzzScreen : public CScreen
{
public:
    explicit CFuzzScreen(CEngine* engine) : CScreen(engine) {}
    CLevelBase* FindLevel(int id) override { return (id & 1) ? page : nullptr; }
    CLevelBase* page = nullptr;
};

// Menu sprites draw from bank 0.
class CFuzzApp : public CFuzzActorEngine
{
public:
    CFuzzApp() : CFuzzActorEngine(MenuFrameSets(), ECamera::kNone)
    {
        listeners = new CListenerList;
        // A page change waits for its transition, as in the game.
        transition = new (this) CTransition(this);
        fontFile = FontFile({PixelFont(1252)});
        fonts.LoadFromMemory(fontFile.data(), fontFile.size(), true);
        SStringTableDesc desc;
        desc.languages = {{"English", 1252}};
        desc.strings = {{"A"}, {"MENU"}, {"LONGER TEXT OF A LABEL"}};
        std::string error;
        if (!StringTableFile(desc, &table, &error))
            std::abort();
        fuzzScreen = new (this) CFuzzScreen(this);
        fuzzScreen->fonts = &fonts;
        fuzzScreen->paletteBlock = fuzzScreen->AllocPalettes();
        if (!fuzzScreen->paletteBlock)
            std::abort();
        std::memset(fuzzScreen->paletteBlock, 0x5A, CScreen::kPaletteBlockBytes);
        screen = fuzzScreen;
        output.Lend();
    }
    ~CFuzzApp() override { output.Return(); }
    i32 GetValue(i32 id, i32 index) override { return (void)index, id == 51 ? value : id * 37; }
    void SetValue(i32 id, i32 v, i32 index) override
    {
        (void)index;
        if (id == 51)
            value = v;
    }

    std::vector<u8> fontFile, table;
    CFontSet fonts{this};
    CFuzzScreen* fuzzScreen = nullptr;
    i32 value = 0;
};

u32 FreeBytes(const CEngine& engine)
{
    u32 freeBytes = 0, largest = 0, blocks = 0;
    engine.heap->GetStats(&freeBytes, &largest, &blocks);
    return freeBytes;
}

void Drive(CFuzzApp& app, CMenuPage* page, const u8* script, u32 seed)
{
    for (int frame = 0; frame < kFrames; ++frame)
    {
        app.keyMap.pointerX = static_cast<i32>((seed * (frame + 3)) % 340) - 20;
        app.keyMap.pointerY = static_cast<i32>((seed * (frame + 7)) % 360) - 10;
        const int nibble = frame < 2 * kScriptBytes ? (script[frame / 2] >> (frame % 2 * 4)) & 15 : kKeyCount;
        if (nibble < kKeyCount && app.level)
            app.level->OnDown(kFirstKey + nibble, app.keyMap.pointerX, app.keyMap.pointerY, 0);
        if (CObjectList* list = app.GetObjectList())
            list->Update();
        app.output.DrawAndClear();
    }
    (void)page->CheckState(nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CFuzzApp app;
    if (size < kScriptBytes || size > (1u << 20))
        return 0;
    const u8* script = data;
    data += kScriptBytes;
    size -= kScriptBytes;
    const u32 before = FreeBytes(app);
    {
        u8* copy = static_cast<u8*>(app.heap->Alloc(static_cast<u32>(size ? size : 1)));
        if (!copy)
            return 0;
        if (size)
            std::memcpy(copy, data, size);
        auto* page = new (&app) CMenuPage(&app, 0);
        if (!page)
            std::abort();
        app.fuzzScreen->page = page;
        page->Load(copy, static_cast<u32>(size), 0, nullptr);
        if (!page->loadFailed)
        {
            app.level = nullptr;
            app.SetLevel(page);
            Drive(app, page, script, size ? data[0] : 0);
            page->UpdateLists();
            page->Build();
            Drive(app, page, script, 77);
            page->UpdateLists();
        }
        app.fuzzScreen->page = nullptr;
        delete page;
        app.level = nullptr;
    }
    if (FreeBytes(app) != before)
        std::abort();
    return 0;
}
