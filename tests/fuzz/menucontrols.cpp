// Menu controls from arbitrary record bytes. Byte 0 picks the record type
// (bits 2-4: 1 hiscore table, 2 point, 3 picture, 4 menu sprite, 5 key
// list; otherwise bit 0: slider, else label; host keys go to the key input
// too, so a key list waiting takes them), whether the record's control also
// gets a twin
// (bit 1: a second control made from the same bytes, so its slots can name
// itself and the twin) and the host's state colours (the byte itself); byte 1
// seeds the pointer's places. The rest is the record body, in a block of its
// own size so any read past it is caught. Each control is loaded, entered,
// asked every key (pointer presses on and off it), dragged, drawn for some
// frames, left and deleted beside a fixed ring of disabled controls whose
// focus moves go round; every walk must end and every control must give back
// all it took from the engine heap. The package holds two pictures a picture
// record may name: "menu.pic" (whole) and "cut.pic" (its pixels cut short).
#include "frontend/MenuControls.h"
#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CListenerList.h"
#include "engine/CLocStrings.h"
#include "engine/CRecordFile.h"
#include "frontend/CMenuControl.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"
#include "scene/CTrajectorySet.h"
#include "tests/fuzz/FuzzEngine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/demo/DemoFonts.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/MenuWriters.h"
#include "tools/writers/StringTableWriter.h"
#include "tools/writers/TrajectoryWriter.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int kFrames = 12;
constexpr u16 kRingIds[3] = {1, 2, 3};

class CFuzzScreen : public CScreen
{
public:
    explicit CFuzzScreen(CEngine* engine) : CScreen(engine) {}
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override
    {
        return paths ? paths->CreateTrajectory(id, x, y) : nullptr;
    }
    CTrajectorySet* paths = nullptr;
};

class CFuzzHost : public CMenuControlHost
{
public:
    u8 StateColour(int state) const override { return static_cast<u8>(colours + 0x29 * state); }
    u32 AnimationStart() const override { return 3; }
    void SetNavigatorFocus(CMenuControl* control) override { focus = control; }
    u8 colours = 0;
    CMenuControl* focus = nullptr;
};

class CFuzzApp : public CFuzzActorEngine
{
public:
    CFuzzApp() : CFuzzActorEngine(MenuFrameSets(), ECamera::kNone)
    {
        listeners = new CListenerList;
        fontFile = FontFile({PixelFont(1252)});
        fonts.LoadFromMemory(fontFile.data(), fontFile.size(), true);
        STrajDesc line;
        line.curves.push_back(TrajCurve({0, 0}, {10, 0}, {30, 40}, {40, 40}, 6));
        pathFile = TrajectoryFile({line});
        paths.LoadFromMemory(pathFile.data(), pathFile.size(), true);
        SStringTableDesc desc;
        desc.languages = {{"English", 1252}};
        desc.strings = {{"A"}, {"MENU %s %d"}, {"LONGER TEXT OF A LABEL"}};
        std::string error;
        if (!StringTableFile(desc, &table, &error))
            std::abort();
        strings = new (this) CLocStrings(this);
        strings->UseTables(table.data(), table.size(), table.data(), table.size());
        fuzzScreen = new (this) CFuzzScreen(this);
        fuzzScreen->fonts = &fonts;
        fuzzScreen->paths = &paths;
        fuzzScreen->paletteBlock = fuzzScreen->AllocPalettes();
        if (!fuzzScreen->paletteBlock)
            std::abort();
        for (u32 i = 0; i < 512; ++i)
            fuzzScreen->paletteBlock[i] = static_cast<u16>(i * 0x0841);
        screen = fuzzScreen;
        keyMap.LoadDefaults(nullptr);
        keyMap.engine = this;  // raw host keys reach a key list
        page = new (this) CLevelBase(this, 0);
        level = page;
        std::vector<u16> palette;
        for (u32 i = 0; i < 256; ++i)
            palette.push_back(static_cast<u16>(i * 0x0101));
        std::vector<u8> pixels(40 * 30);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<u8>(i * 7);
        std::vector<u8> cut = MenuPictureFileBytes(9, 9, palette, std::vector<u8>(80, 3));
        if (!FuzzWritePackage(
                "data.pak", {{"menu.pic", MenuPictureFileBytes(40, 30, palette, pixels)}, {"cut.pic", cut}}))
            std::abort();
        package = new CPakFile(nullptr);
        if (!package->Open(this))
            std::abort();
        frameBuffer = pixelsOut.data();
        viewWidth = 288;
        viewHeight = 320;
    }
    ~CFuzzApp() override { frameBuffer = nullptr; }
    i32 GetValue(i32 id, i32 index) override { return (void)index, id == 51 ? value : id * 37; }
    void SetValue(i32 id, i32 v, i32 index) override
    {
        (void)index;
        if (id == 51)
            value = v;
    }

    std::vector<u8> fontFile, pathFile, table;
    std::vector<u16> pixelsOut = std::vector<u16>(304 * 336);
    // Members, so that their element arrays go with the program's end.
    CFontSet fonts{this};
    CTrajectorySet paths{this};
    CLocStrings* strings = nullptr;
    CFuzzScreen* fuzzScreen = nullptr;
    CLevelBase* page = nullptr;
    i32 value = 0;
};

u32 FreeBytes(const CEngine& engine)
{
    u32 freeBytes = 0, largest = 0, blocks = 0;
    engine.heap->GetStats(&freeBytes, &largest, &blocks);
    return freeBytes;
}

// Three disabled labels whose up keys name each other in a ring.
std::vector<std::vector<u8>> RingRecords()
{
    std::vector<std::vector<u8>> records;
    for (int i = 0; i < 3; ++i)
    {
        SMenuLabelDesc label;
        label.control.controlId = kRingIds[i];
        label.control.flags = 0x1000;
        label.control.slots[0] = {1, kRingIds[(i + 1) % 3], {}};
        label.fontId = 0;
        records.push_back(MenuLabelRecordBytes(label));
    }
    return records;
}

CMenuControl* Make(CFuzzApp& app, CFuzzHost& host, u32 type, const std::vector<u8>& body)
{
    const CByteCursor c(body.data(), body.size());
    CMenuControl* control = CreateMenuControl(&app, type, c, &host);
    if (!control)
        return nullptr;
    const CByteCursor after = control->Load(c, &host);
    if (after.pos < body.data() || after.pos > body.data() + body.size())
        std::abort();
    app.page->GetObjectList()->AddTail(control);
    return control;
}

void Exercise(CFuzzApp& app, CMenuControl* control, u8 seed)
{
    SMenuRequest request;
    control->OnPageEnter();
    CEventListener* input = control->AsEventListener();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        app.keyMap.pointerX = (seed * (frame + 3)) % 340 - 20;
        app.keyMap.pointerY = (seed * (frame + 7)) % 360 - 10;
        for (u32 key = 10; key <= 22; ++key)
        {
            request.depth = static_cast<u8>(frame & 1 ? 0 : CMenuDispatchScope::kMaxDispatchDepth);
            (void)control->HandleKey(key, &request);
        }
        if (input)
        {
            input->OnDown(frame & 1 ? 21 : 22, app.keyMap.pointerX, app.keyMap.pointerY, 0);
            if (frame == kFrames - 2)
                input->OnUp(21, 0, 0, 0);
        }
        for (const u32 code : {u32{seed}, u32{0x26}, u32(seed * 7u + frame), u32{0}, u32{0x10041}})
        {
            app.keyMap.OnHostKey(code, true);
            app.keyMap.OnHostKey(code, false);
        }
        control->SetFocus(frame & 2);
        control->SetChecked(frame & 4);
        (void)control->HitTest(app.keyMap.pointerX, app.keyMap.pointerY);
        control->Draw();
        app.output.DrawAndClear();
    }
    control->OnPageLeave();
    control->Draw();
    app.output.DrawAndClear();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CFuzzApp app;
    static CFuzzHost host;
    static const std::vector<std::vector<u8>> ring = RingRecords();
    if (size < 2)
        return 0;
    const u8 options = data[0];
    const u8 seed = data[1];
    host.colours = options;
    host.focus = nullptr;
    static const u32 kMoreTypes[6] = {0, 56, 83, 98, 43, 80};
    const u32 more = (options >> 2) & 7;
    const u32 type = more > 0 && more < 6 ? kMoreTypes[more] : (options & 1) ? 55 : 35;
    const std::vector<u8> body(data + 2, data + size);
    const u32 before = FreeBytes(app);
    {
        for (const std::vector<u8>& record : ring)
            (void)Make(app, host, 35, record);
        CMenuControl* control = Make(app, host, type, body);
        CMenuControl* twin = (options & 2) ? Make(app, host, type, body) : nullptr;
        if (control)
            Exercise(app, control, seed);
        if (twin)
            Exercise(app, twin, static_cast<u8>(seed ^ 0x5A));
        // The hiscore table hands its rows to deferred deletion when its
        // page is left, as a page does with its objects.
        CObjectList* list = app.page->GetObjectList();
        // Labels a key list ended and sprites that ended themselves wait
        // for deletion.
        list->DeleteDeferred();
        while (CGameObject* obj = list->Head())
            delete obj;
    }
    if (app.page->ChildCount() != 0 || FreeBytes(app) != before)
        std::abort();
    return 0;
}
