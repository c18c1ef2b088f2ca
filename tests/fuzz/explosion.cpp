// Explosions from arbitrary template bytes: the first byte picks the pool's
// detail, the spread the creator gives and the view origin; the rest is one
// explosion template. The template's sprite records (and the raw bytes as a
// record) are spawned into the pool, and an emitter and a piece made from it
// run through an object list for some frames, drawn into a frame buffer.
// Every read must stay inside the template and the sprite banks.
#include "scene/CExplosion.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPiece.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "scene/ExplosionTemplate.h"
#include "tests/fuzz/FuzzEngine.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace
{
constexpr int kFrames = 48;

// Banks 0 and 1 the growing frame sets (bank 1's a pixel wider), an
// explosion pool as the application makes one, a grey scene palette and the
// view origin the input picks.
struct CFuzzEngine : CFuzzActorEngine
{
    CFuzzEngine() : CFuzzActorEngine(GrowingFrameSets(), ECamera::kNone)
    {
        AddBank(1, GrowingFrameSets(0, 1));
        explosionPool = new (std::nothrow) CExplosionPool(this);
        if (!explosionPool)
            std::abort();
    }
    bool GetViewOrigin(i32* x, i32* y) const override
    {
        *x = originX;
        *y = originY;
        return true;
    }
    const u16* GetScenePalette() const override { return palette.data(); }
    CObjectList* GetObjectList() const override { return list; }

    std::vector<u16> palette = std::vector<u16>(256, 0x7BEF);
    CObjectList* list = nullptr;
    i32 originX = 0, originY = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static CFuzzEngine engine;
    if (size < 1)
        return 0;
    const u8 control = data[0];
    // The template in a block of its own size, so any read past it is caught.
    const std::vector<u8> bytes(data + 1, data + size);
    const CByteCursor templ(bytes.data(), bytes.size());
    engine.randomB.Seed(0x5EED + static_cast<u32>(size), 0x1234);
    engine.explosionDetail = control & 1 ? 0 : 255;
    engine.originX = (control >> 1 & 3) * 40 - 40;
    engine.originY = (control >> 3 & 3) * 100 - 100;
    engine.explosionPool->Init();
    engine.list = new (&engine) CObjectList(&engine);

    SExplosionTemplate t;
    if (ReadExplosionTemplate(templ, &t))
        for (const CByteCursor& r : {t.first, t.debris, t.trail, t.second, t.third})
            if (CExplosion* p =
                    engine.explosionPool->Spawn(r, 150 << 8, 150 << 8, control << 8, control % 9, control))
            {
                p->vx = static_cast<i16>(t.debrisSpeed);
                p->vy = static_cast<i16>(t.trailDamping);
                p->vz = static_cast<i16>(t.debrisDamping);
                p->damping = static_cast<i16>(t.trailDamping >> 8);
                p->spinRate = static_cast<i16>(t.keptWord);
            }
    engine.explosionPool->Spawn(templ, 100 << 8, 200 << 8, -(control << 7), 8, control >> 2);

    const i32 spread = control >> 5;
    if (auto* emitter =
            new (&engine) CExplosionEmitter(control % 9, &engine, 140, 160, templ, spread, spread * 3))
    {
        emitter->soundEffect = 3;  // no sound manager: nothing is played
        engine.list->AddTail(emitter);
    }
    if (auto* piece = new (&engine) CExplosionPiece(3, &engine, 60, 300, templ))
        engine.list->AddTail(piece);
    for (int frame = 0; frame < kFrames; ++frame)
    {
        engine.list->Update();
        engine.output.DrawAndClear();
        if (engine.explosionPool->LiveCount() > engine.explosionPool->Size())
            std::abort();
    }
    delete engine.list;
    engine.list = nullptr;
    engine.explosionPool->Clear();
    return 0;
}
