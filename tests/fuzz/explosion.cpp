// Explosions from arbitrary template bytes: the first byte picks the pool's
// detail, the spread the creator gives and the view origin; the rest is one
// explosion template. The template's sprite records (and the raw bytes as a
// record) are spawned into the pool, and an emitter and a piece made from it
// run through an object list for some frames, drawn into a frame buffer.
// Every read must stay inside the template and the sprite banks.
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CPolyRenderer.h"
#include "scene/CExplosion.h"
#include "scene/CExplosionEmitter.h"
#include "scene/CExplosionPiece.h"
#include "scene/CExplosionPool.h"
#include "scene/CObjectList.h"
#include "scene/ExplosionTemplate.h"
#include "tools/writers/GraphicsWriters.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr int kFrames = 48;

class CFuzzEngine : public CEngine
{
public:
    CFuzzEngine()
    {
        new CHeap(this);
        bufferWidth = 304;
        bufferHeight = 336;
        frame.assign(304 * 336, 0);
        drawQueue = new (this) CDrawQueue(this);
        renderer = new CPolyRenderer;
        renderer->engine = this;
        renderer->SetTarget(frame.data());
        // Banks 0 and 1: frame sets of a few sizes and frame counts.
        for (int b = 0; b < 2; ++b)
        {
            std::vector<SFrameSetDesc> sets;
            for (u8 k = 0; k < 3; ++k)
            {
                SFrameSetDesc set;
                set.width = static_cast<u8>(4 + 6 * k + b);
                set.height = static_cast<u8>(3 + 5 * k);
                set.angle = static_cast<u16>(k * 0x3000);
                set.length = 20;
                for (u8 f = 0; f <= k + 1; ++f)
                    set.frames.push_back(std::vector<u8>(set.width * set.height, static_cast<u8>(f + 1)));
                sets.push_back(set);
            }
            banks[b] = SpriteBankFile(sets);
            auto* file = new (this) CPlainRecordFile(this, 0);
            file->LoadFromMemory(banks[b].data(), banks[b].size(), false);
            spriteBanks[b] = file;
        }
        explosionPool = &pool;
        palette.assign(256, 0x7BEF);
    }
    bool GetViewOrigin(i32* x, i32* y) const override
    {
        *x = originX;
        *y = originY;
        return true;
    }
    const u16* GetScenePalette() const override { return palette.data(); }
    CObjectList* GetObjectList() const override { return list; }

    std::vector<u16> frame;
    std::vector<u16> palette;
    std::vector<u8> banks[2];
    CExplosionPool pool{this};
    CObjectList* list = nullptr;
    i32 originX = 0, originY = 0;
};

void DrawFrame(CFuzzEngine& engine)
{
    for (int layer = 0; layer < CDrawQueue::kLayerCount; ++layer)
        engine.drawQueue->DrawLayer(layer, SDrawTarget{engine.frame.data(), 16, engine.renderer},
                                    engine.originX, engine.originY);
    engine.drawQueue->ClearLayers(0x1FF, false);
}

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
    engine.pool.Init();
    engine.list = new (&engine) CObjectList(&engine);

    SExplosionTemplate t;
    if (ReadExplosionTemplate(templ, &t))
        for (const CByteCursor& r : {t.first, t.debris, t.trail, t.second, t.third})
            if (CExplosion* p = engine.pool.Spawn(r, 150 << 8, 150 << 8, control << 8, control % 9, control))
            {
                p->vx = static_cast<i16>(t.debrisSpeed);
                p->vy = static_cast<i16>(t.trailDamping);
                p->vz = static_cast<i16>(t.debrisDamping);
                p->damping = static_cast<i16>(t.trailDamping >> 8);
                p->spinRate = static_cast<i16>(t.keptWord);
            }
    engine.pool.Spawn(templ, 100 << 8, 200 << 8, -(control << 7), 8, control >> 2);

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
        DrawFrame(engine);
        if (engine.pool.LiveCount() > engine.pool.Size())
            std::abort();
    }
    delete engine.list;
    engine.list = nullptr;
    engine.pool.Clear();
    return 0;
}
