// An engine for the explosion tests: an arena heap, a draw queue, sprite
// bank 0 from our bank writer and a view origin and object list the test sets.
#pragma once

#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "graphics/CDrawQueue.h"

#include <vector>

class CExplosionTestEngine : public CEngine
{
public:
    // Bank 0, frame set 0: 8 x 8 pixels in four frames; frame k is filled with k + 1.
    CExplosionTestEngine();
    ~CExplosionTestEngine() override;

    bool GetViewOrigin(i32* x, i32* y) const override
    {
        *x = originX;
        *y = originY;
        return true;
    }
    CObjectList* GetObjectList() const override { return objectList; }

    // Leaves exactly `bytes` (a multiple of 16) of the arena free, in one block.
    void LeaveFree(u32 bytes);
    u32 FreeBytes() const;
    // The frame an entry's sprite shows (read before the sprite moves on).
    static int FrameOf(const DrawQueueEntry& e);

    i32 originX = 0, originY = 0;
    CObjectList* objectList = nullptr;

private:
    std::vector<u8> m_bank;
    void* m_filler = nullptr;
};

// Gives a test engine an arena heap, a draw queue, the 304 x 336 buffer size
// and sprite bank 0 (frame set 0: 8 x 8 pixels in four frames, frame k filled
// with k + 1), whose file bytes *bankBytes keeps.
void GiveTestGraphics(CEngine* engine, std::vector<u8>* bankBytes);

// A sprite record of frame set 0 in bank 0 with an animation table.
std::vector<u8> AnimatedRecord(const std::vector<u32>& commands, u8 flags = 0);
// Rounded to the heap's 16-byte units.
constexpr u32 HeapUnits(size_t bytes)
{
    return static_cast<u32>((bytes + 15) / 16 * 16);
}
