// Generic actors from arbitrary record bytes: the first byte picks the actor
// (depth decoration, path follower, text actor, decoration, sprite object)
// and the view origin, the second where the record ends and the template
// begins. The actor is made from the two, each in a block of its own size so
// that any read past it is caught, and runs through a level's object list
// for some frames with fonts, strings, a trajectory file and a sprite bank
// made by our writers.
#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CLocStrings.h"
#include "engine/CRecordFile.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "scene/CDecoration.h"
#include "scene/CDepthDecoration.h"
#include "scene/CLevelBase.h"
#include "scene/CObjectList.h"
#include "scene/CPathFollower.h"
#include "scene/CScreen.h"
#include "scene/CSpriteObject.h"
#include "scene/CTextActor.h"
#include "scene/CTrajectorySet.h"
#include "tests/fuzz/FuzzEngine.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/RecordFileWriter.h"
#include "tools/writers/StringTableWriter.h"
#include "tools/writers/TrajectoryWriter.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kFrames = 40;

// Builds one font record: a 528-byte head whose bytes 4-5 hold the glyph count 96, then 96 u32
// offsets from byte 528, then 96 width bytes, then each glyph's pixels appended. Widths cycle 2 to
// 6 (g % 5 + 2), and glyph g gets width × 4 bytes of value g + 1; for example glyph 0 has width 2,
// offset 1008 and 8 bytes.
std::vector<u8> FontBytes()
{
    const u32 count = 96;
    std::vector<u8> out(528 + 5 * count, 0);
    StoreU16(&out[4], count);
    out[6] = 4;
    out[7] = 1;
    for (u32 g = 0; g < count; ++g)
    {
        const u8 w = static_cast<u8>(g % 5 + 2);
        // The offset is taken before the insert, so it points at the glyph's own bytes, which
        // start where the vector ended.
        StoreU32(&out[528 + 4 * g], static_cast<u32>(out.size()));
        out[528 + 4 * count + g] = w;
        out.insert(out.end(), static_cast<size_t>(w) * 4, static_cast<u8>(g + 1));
    }
    return out;
}

// Sends trajectory requests to the engine's trajectory set, so path followers get the paths built
// below.
struct CFuzzScreen : CScreen
{
    CTrajectory* CreateTrajectory(u32 id, i32 x, i32 y) override { return paths->CreateTrajectory(id, x, y); }
    CTrajectorySet* paths = nullptr;
};

struct CFuzzEngine : CFuzzActorEngine
{
    // The engine has a sprite bank of growing frame sets and no camera, and it is built once for
    // all inputs.
    CFuzzEngine() : CFuzzActorEngine(GrowingFrameSets(), ECamera::kNone)
    {
        // The font file holds two identical records, so any font index the record bytes give that
        // is below 2 finds a font.
        fontFile = CRecordFileWriter::Build(0, {FontBytes(), FontBytes()});
        fonts.LoadFromMemory(fontFile.data(), fontFile.size(), true);
        SStringTableDesc desc;
        desc.languages = {{"English", 1252}};
        // The strings are a format with % sequences, a 400-character run that the text actor must
        // cut below its capacity, and a text with a line break and a tag.
        desc.strings = {{"100% %s%n%p"}, {std::string(400, 'W')}, {"A\nB#PS3C"}};
        std::string error;
        StringTableFile(desc, &table, &error);
        strings = new (this) CLocStrings(this);
        strings->UseTables(table.data(), table.size(), table.data(), table.size());

        STrajDesc square;
        square.restart = 1;
        // The first path runs right and then down and restarts; the second has no curves, so one
        // path id gives an empty trajectory.
        square.curves.push_back(TrajCurve({100, 100}, {120, 100}, {140, 100}, {160, 100, 1}, 10));
        square.curves.push_back(TrajCurve({160, 100}, {160, 120}, {160, 140}, {160, 160}, 10));
        STrajDesc empty;
        pathFile = TrajectoryFile({square, empty});
        paths.LoadFromMemory(pathFile.data(), pathFile.size(), true);

        auto* s = new (this) CFuzzScreen;
        s->fonts = &fonts;
        s->paths = &paths;
        screen = s;
    }

    std::vector<u8> fontFile, table, pathFile;
    CFontSet fonts{this};
    CTrajectorySet paths{this};
    CLocStrings* strings = nullptr;
};

// Record and template are read through cursors over their own vectors. Kinds 2 to 4 are put on the
// object list here. The text actor uses only the record and the strings; the decoration and sprite
// object use only the template's first byte, or 0 when it is empty.
CGameObject* Make(CFuzzEngine& engine, int kind, const std::vector<u8>& record, const std::vector<u8>& templ)
{
    const CByteCursor r(record.data(), record.size()), t(templ.data(), templ.size());
    switch (kind)
    {
    case 0:
        return new (&engine) CDepthDecoration(&engine, r, t);
    case 1:
        return new (&engine) CPathFollower(&engine, r, t);
    case 2:
    {
        auto* actor = new (&engine) CTextActor(&engine);
        if (actor)
        {
            engine.GetObjectList()->AddTail(actor);
            actor->Load(r, engine.strings);
            // Whatever string the record picks, the text and its terminator must fit in the text
            // box's capacity.
            if (std::strlen(actor->Text()) >= CTextBox::kTextCapacity)
                std::abort();
            actor->Redraw();
        }
        return actor;
    }
    case 3:
    {
        auto* deco = new (&engine) CDecoration(&engine, r);
        if (deco)
        {
            engine.GetObjectList()->AddTail(deco);
            deco->SetFrameByFraction(t.Has(1) ? t.pos[0] : 0);
        }
        return deco;
    }
    default:
    {
        // r is const, so the constructor gets a copy of its own.
        CByteCursor c = r;
        auto* object = new (&engine) CSpriteObject(&engine, c, 3);
        if (object)
        {
            engine.GetObjectList()->AddTail(object);
            object->flags = t.Has(1) ? t.pos[0] : 0;
            // Positions are 8.8 fixed point: 150, 160 in pixels.
            object->SetPosition(150 << 8, 160 << 8);
        }
        return object;
    }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CFuzzEngine engine;
    if (size < 2)
        return 0;
    const u8 control = data[0];
    // The split is clamped to the bytes left. With size 10 and data[1] = 200 the record takes 8
    // bytes and the template is empty; with data[1] = 3 they get 3 and 5.
    const size_t split = data[1] < size - 2 ? data[1] : size - 2;
    const std::vector<u8> record(data + 2, data + 2 + split);
    const std::vector<u8> templ(data + 2 + split, data + size);
    // Bits 3-4 give viewX -40, 0, 40 or 80, and bits 5-6 give viewY -100, 0, 100 or 200. The kind
    // comes from control % 5, so it shares bits with these.
    engine.screen->viewX = (control >> 3 & 3) * 40 - 40;
    engine.screen->viewY = (control >> 5 & 3) * 100 - 100;
    auto* level = new (&engine) CLevelBase(&engine, 0);
    if (!level)
        return 0;
    Make(engine, control % 5, record, templ);
    // Each of the 40 frames updates every object on the level's list and then draws the output.
    for (int frame = 0; frame < kFrames; ++frame)
    {
        level->GetObjectList()->Update();
        engine.output.Draw();
    }
    delete level;
    return 0;
}
