// Panel files from arbitrary bytes: the first byte picks the screen's
// offerings (whether it has fonts and paths) and the gauge's maximum; the
// rest is loaded as "panels.dat" and, whole, read as a single panel record.
// Every panel of the file is built by its id and by its index's tail, run for
// some frames (with a grid, a timer and its animation), given text, a gauge
// value and drawn queued and straight into a frame buffer. Every read must
// stay inside the record, and every item must give back all it took from the
// engine heap.
#include "engine/CRecordFile.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "scene/CPanelItem.h"
#include "scene/CScreen.h"
#include "scene/CTrajectorySet.h"
#include "tests/fuzz/FuzzEngine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/demo/DemoFonts.h"
#include "tools/writers/FontWriter.h"
#include "tools/writers/TrajectoryWriter.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr int kFrames = 24;
constexpr u32 kRecordsTried = 16;

struct CFuzzScreen : CScreen
{
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override
    {
        return paths ? paths->CreateTrajectory(id, x, y) : nullptr;
    }
    CTrajectorySet* paths = nullptr;
};

// The growing frame sets (widened by `widen` pixels) without hit boxes:
// panels hit nothing.
std::vector<SFrameSetDesc> PanelFrameSets(u8 widen)
{
    std::vector<SFrameSetDesc> sets = GrowingFrameSets(0, widen);
    for (SFrameSetDesc& set : sets)
        set.angle = set.length = 0;
    return sets;
}

// Banks 0 and 1 (bank 1's frames a pixel wider), a font, two paths and a
// grey scene palette.
struct CFuzzEngine : CFuzzActorEngine
{
    CFuzzEngine() : CFuzzActorEngine(PanelFrameSets(0), ECamera::kNone)
    {
        AddBank(1, PanelFrameSets(1));
        fontFile = FontFile({PixelFont(1250)});
        fonts.LoadFromMemory(fontFile.data(), fontFile.size(), true);
        STrajDesc line;
        line.curves.push_back(TrajCurve({0, 0}, {10, 0}, {30, 40}, {40, 40}, 6));
        STrajDesc loop = line;
        loop.loop = true;
        loop.relative = true;
        pathFile = TrajectoryFile({line, loop});
        paths.LoadFromMemory(pathFile.data(), pathFile.size(), true);
        palette.assign(256, 0x7BEF);
        screen = &fuzzScreen;
    }
    const u16* GetScenePalette() const override { return palette.data(); }

    std::vector<u16> palette;
    std::vector<u8> fontFile, pathFile;
    CFontSet fonts{this};
    CTrajectorySet paths{this};
    CFuzzScreen fuzzScreen;
};

void Run(CFuzzEngine& engine, CPanelItem* item, u8 control)
{
    if (!item)
        return;
    item->gridColumns = static_cast<u8>(control & 3);
    item->gridRows = static_cast<u8>((control >> 2) & 3);
    item->animate = control & 1;
    item->timer = control >> 4;
    item->active = (control >> 3) & 1;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        item->Update();
        engine.drawQueue->ClearLayers(0x1FF, false);
    }
    item->SetTextF("%d", static_cast<int>(control) * 1234567);
    const i32 maximum = (control & 0x80) ? 4096 << (control & 7) : control >> 1;
    for (const i32 value : {0, 1, maximum / 2, maximum, maximum * 3, -7})
        (void)item->SetGaugeFrame(value, maximum);
    (void)item->GetString();
    item->DrawQueued(control, control * 3 - 200, 100 - control);
    // The engine frees its own frame buffer at exit: this one is lent for the call.
    engine.output.Lend();
    item->DrawDirect(&engine);
    engine.output.Return();
    item->ShowSprite(false);
    item->ShowText(false);
    item->Update();
    engine.drawQueue->ClearLayers(0x1FF, false);
    delete item;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CFuzzEngine engine;
    if (size < 1)
        return 0;
    const u8 control = data[0];
    engine.fuzzScreen.fonts = (control & 0x40) ? nullptr : &engine.fonts;
    engine.fuzzScreen.paths = (control & 0x20) ? nullptr : &engine.paths;
    // The data in a block of its own size, so any read past it is caught.
    const std::vector<u8> bytes(data + 1, data + size);
    const u32 before = FuzzHeapFree(engine);
    {
        CPlainRecordFile panels(&engine, 0);
        panels.LoadFromMemory(bytes.data(), bytes.size(), false);
        for (u32 i = 0; i < panels.Count() && i < kRecordsTried; ++i)
        {
            CByteCursor c = panels.RecordCursor(i);
            const i32 id = ReadS32(c);
            Run(engine, new (&engine) CPanelItem(&engine, &panels, id), control);
            const CByteCursor tail = CPanelItem::GetPanelRecordTail(&panels, i);
            if (tail.pos && (tail.pos < bytes.data() || tail.end > bytes.data() + bytes.size()))
                std::abort();
        }
        Run(engine, new (&engine) CPanelItem(&engine, CByteCursor(bytes.data(), bytes.size())), control);
    }
    if (FuzzHeapFree(engine) != before)
        std::abort();
    return 0;
}
