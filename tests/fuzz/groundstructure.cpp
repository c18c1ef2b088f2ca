// Ground structures from arbitrary bytes. Input: a control byte (bits 0-2
// how hard the structures are hit, bit 3 a second structure from the same
// bytes, bits 4-7 h: shots stand at them in frames 2h and 2h + 9), a split
// byte (where the level record ends and the template begins), the level
// record (read from its offset 6) and the template (read from its offset 8).
// Each part lives in a block of its own size, so a read past it is caught.
// The structures run through a game level's object list while the view
// climbs past them and then jumps far above, so that every structure
// scrolls out below it; player shots stand at their places on the way.
// Once all have left, the model selector must be 0 again, and whatever the
// input made must be gone from the engine heap once its level and screen
// are.
#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "engine/FixedOps.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CGroundStructure.h"
#include "game/CPlayerShip.h"
#include "game/CShot.h"
#include "graphics/CDrawQueue.h"
#include "scene/CCamera.h"
#include "scene/CObjectList.h"
#include "tests/fuzz/FuzzEngine.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/writers/GraphicsWriters.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr int kFrames = 60;
constexpr int kClimbFrames = 40;
constexpr i32 kFarAbove = -40000;  // pixels: below it every i16 y has left

// Bank 0 adds to the growing frame sets the shots' picture: a box of about
// 11 pixels each way (its half sizes come out negative, as a hit test needs
// them).
std::vector<SFrameSetDesc> StructureFrameSets()
{
    std::vector<SFrameSetDesc> sets = GrowingFrameSets();
    SFrameSetDesc shot;
    shot.width = shot.height = 4;
    shot.angle = 0xA000;
    shot.length = 0x1000;
    shot.frames.push_back(std::vector<u8>(16, 1));
    sets.push_back(shot);
    return sets;
}

struct CFuzzEngine : CFuzzActorEngine
{
    CFuzzEngine() : CFuzzActorEngine(StructureFrameSets()) {}

    const std::vector<u8> shotSprite = {3, 0, 0x40, 0};  // frame set 3, no table
};

void SetView(CFuzzEngine& engine, CGameScreen* screen, i32 top)
{
    engine.camera->SetPosition(Shl(152, 8), Shl(top + 168, 8));
    screen->SetViewOrigin(0, top);
}

// A player shot standing at the structure's place, offset included.
void ShootAt(CFuzzEngine& engine, CGroundStructure* s, u16 damage)
{
    const i32 x = WrapAdd(s->body.x, s->body.offsetX), y = WrapAdd(s->body.y, s->body.offsetY);
    const CByteCursor sprite(engine.shotSprite.data(), engine.shotSprite.size());
    if (auto* shot = new (&engine) CShot(1, &engine, 0, x, y, 0, 0, sprite, 0xFFFF))
        shot->damage = damage;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CFuzzEngine engine;
    if (size < 2)
        return 0;
    const u8 control = data[0];
    const size_t split = data[1] < size - 2 ? data[1] : size - 2;
    const std::vector<u8> record(data + 2, data + 2 + split);
    const std::vector<u8> templ(data + 2 + split, data + size);
    const u32 freeBefore = FuzzHeapFree(engine);
    auto* screen = new (&engine) CGameScreen(&engine);
    if (!screen)
        return 0;
    engine.screen = screen;
    engine.modelSelector = 0;
    auto* level = new (&engine) CGameLevel(&engine, 0);
    CObjectList* list = level ? level->GetObjectList() : nullptr;
    if (list)
    {
        level->playerShip = new (&engine) CPlayerShip(&engine, 150, 300, nullptr);
        if (level->playerShip)
            list->AddTail(level->playerShip);
        SetView(engine, screen, 0);
        std::vector<CGroundStructure*> made;
        const int count = (control & 8) ? 2 : 1;
        for (int i = 0; i < count; ++i)
            made.push_back(new (&engine) CGroundStructure(&engine, CByteCursor(record.data(), record.size()),
                                                          CByteCursor(templ.data(), templ.size())));
        const u16 damage = static_cast<u16>((control & 7) * 9);
        const int hitFrame = 2 * (control >> 4);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            SetView(engine, screen, frame < kClimbFrames ? -6 * frame : kFarAbove);
            if (frame == hitFrame || frame == hitFrame + 9)
                for (CGroundStructure* s : made)
                    if (s && list->Contains(s))
                        ShootAt(engine, s, damage);
            list->Update();
            engine.output.Draw();
            if (engine.modelSelector > 1)
                std::abort();
        }
        // Every structure has scrolled out, and the last to leave set 0.
        bool anyStays = false;
        for (CGroundStructure* s : made)
            anyStays = anyStays || (s && list->Contains(s));
        if (anyStays || engine.modelSelector != 0)
            std::abort();
    }
    delete level;
    engine.level = nullptr;
    delete screen;
    engine.screen = nullptr;
    // Every structure, sprite and shot an input made is gone with its level.
    if (FuzzHeapFree(engine) != freeBefore)
        std::abort();
    return 0;
}
