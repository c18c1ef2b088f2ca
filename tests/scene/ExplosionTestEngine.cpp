/*
 * Sets up a test engine's graphics and reads results back from it. GiveTestGraphics gives any
 * engine its heap, draw queue and sprite bank 0, and the explosion engine calls it on
 * construction. LeaveFree then shrinks the heap with one filler block, and FrameOf recovers the
 * frame a queued sprite shows.
 */
#include "tests/scene/ExplosionTestEngine.h"

#include "engine/CRecordFile.h"
#include "graphics/CSprite.h"
#include "tools/writers/GraphicsWriters.h"

void GiveTestGraphics(CEngine* engine, std::vector<u8>* bankBytes)
{
    new CHeap(engine);
    engine->drawQueue = new (engine) CDrawQueue(engine);
    engine->bufferWidth = 304;
    engine->bufferHeight = 336;
    SFrameSetDesc set;
    set.width = set.height = 8;
    for (u8 k = 0; k < 4; ++k)
        set.frames.push_back(std::vector<u8>(64, static_cast<u8>(k + 1)));
    *bankBytes = SpriteBankFile({set});
    auto* bank = new (engine) CPlainRecordFile(engine, 0);
    bank->LoadFromMemory(bankBytes->data(), bankBytes->size(), false);
    engine->spriteBanks[0] = bank;
}

CExplosionTestEngine::CExplosionTestEngine()
{
    GiveTestGraphics(this, &m_bank);
}

CExplosionTestEngine::~CExplosionTestEngine()
{
    // m_filler is set only once LeaveFree has run.
    if (m_filler)
        heap->Free(m_filler);
    delete drawQueue;
    drawQueue = nullptr;
}

void CExplosionTestEngine::LeaveFree(u32 bytes)
{
    const u32 free = FreeBytes();
    // The filler takes the difference between the free bytes and `bytes`; for example, 4096 free
    // and bytes 1024 asks for 3072.
    m_filler = heap->Alloc(free - bytes);
}

u32 CExplosionTestEngine::FreeBytes() const
{
    u32 free = 0, largest = 0, blocks = 0;
    heap->GetStats(&free, &largest, &blocks);
    return free;
}

int CExplosionTestEngine::FrameOf(const DrawQueueEntry& e)
{
    // Frame k is filled with k + 1, so a first pixel of 3 means frame 2.
    return static_cast<const CSprite*>(e.image)->pixels[0] - 1;
}

std::vector<u8> AnimatedRecord(const std::vector<u32>& commands, u8 flags)
{
    return SpriteRecordBytes(0, flags, 0, &commands);
}
