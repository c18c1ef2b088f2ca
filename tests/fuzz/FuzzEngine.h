// The engine object of the fuzz targets that run straight on an engine of
// their own (not started on a package): actors, shots, explosions, panels,
// menu controls, fonts and string tables. A heap, a draw queue, a camera when
// the target's actors follow one, a 304 x 336 buffer, sprite bank 0 made by
// our writers from the target's frame sets (and more banks when it asks), and
// a frame each frame's queue is drawn into. A target derives from it and adds
// its own files, screen and game values.
#pragma once

#include "app/CApplication.h"
#include "engine/CHeap.h"
#include "engine/CRecordFile.h"
#include "graphics/CDrawQueue.h"
#include "scene/CCamera.h"
#include "tests/fuzz/FuzzDraw.h"
#include "tools/writers/GraphicsWriters.h"
#include "tools/writers/TrajectoryWriter.h"
#include "tools/writers/WeaponWriter.h"

#include <vector>

namespace
{

// Three frame sets k = 0..2 of (4 + 6k + widen) x (3 + 5k) pixels, turned
// k * 0x3000, with k + 2 frames each filled with its number; their length 20
// grows by lengthStep a set.
inline std::vector<SFrameSetDesc> GrowingFrameSets(u16 lengthStep = 0, u8 widen = 0)
{
    std::vector<SFrameSetDesc> sets;
    for (u8 k = 0; k < 3; ++k)
    {
        SFrameSetDesc set;
        set.width = static_cast<u8>(4 + 6 * k + widen);
        set.height = static_cast<u8>(3 + 5 * k);
        set.angle = static_cast<u16>(k * 0x3000);
        set.length = static_cast<u16>(20 + lengthStep * k);
        for (u8 f = 0; f <= k + 1; ++f)
            set.frames.push_back(std::vector<u8>(set.width * set.height, static_cast<u8>(f + 1)));
        sets.push_back(set);
    }
    return sets;
}

// Three frame sets k = 0..2 of (6 + 4k) x (5 + 3k) pixels, turned k * 0x2800,
// length 12, with 2k + 1 frames: the ships' and shots' pictures.
inline std::vector<SFrameSetDesc> ShipFrameSets()
{
    std::vector<SFrameSetDesc> sets(3);
    for (u8 k = 0; k < 3; ++k)
    {
        sets[k].width = static_cast<u8>(6 + 4 * k);
        sets[k].height = static_cast<u8>(5 + 3 * k);
        sets[k].angle = static_cast<u16>(k * 0x2800);
        sets[k].length = 12;
        for (u8 f = 0; f <= 2 * k; ++f)
            sets[k].frames.push_back(std::vector<u8>(sets[k].width * sets[k].height, static_cast<u8>(f + 1)));
    }
    return sets;
}

// One 16 x 6 frame set of five frames, as the menu sprites draw.
inline std::vector<SFrameSetDesc> MenuFrameSets()
{
    SFrameSetDesc set;
    set.width = 16;
    set.height = 6;
    for (u8 f = 0; f < 5; ++f)
        set.frames.push_back(std::vector<u8>(16 * 6, static_cast<u8>(f + 1)));
    return {set};
}

// Every weapon kind firing every 3 frames for 5 damage, its shots at 0x300.
inline std::vector<u8> EvenWeaponFile()
{
    std::vector<SWeaponDesc> kinds(15);
    for (SWeaponDesc& kind : kinds)
        for (u32 i = 0; i < 5; ++i)
        {
            kind.fireInterval[i] = 3;
            kind.damage[i] = 5;
            kind.speed[i] = 0x300;
        }
    return WeaponFile(kinds);
}

// Every weapon kind's shots at 0x100 to 0x500 by level, the rest left zero.
inline std::vector<u8> RisingSpeedWeaponFile(u32 kindCount)
{
    std::vector<SWeaponDesc> kinds(kindCount);
    for (SWeaponDesc& k : kinds)
        k.speed = {0x100, 0x200, 0x300, 0x400, 0x500};
    return WeaponFile(kinds);
}

// Trajectories 0 and 1 a right turn that starts again from its first curve
// (1 relative to where its follower stands), 2 one without curves.
inline std::vector<u8> LoopTrajectoryFile()
{
    STrajDesc loop;
    loop.restart = 1;
    loop.curves.push_back(TrajCurve({100, 100}, {120, 100}, {140, 100}, {160, 100, 1}, 10));
    loop.curves.push_back(TrajCurve({160, 100}, {160, 120}, {160, 140}, {160, 160}, 10));
    STrajDesc relative = loop;
    relative.relative = true;
    STrajDesc empty;
    return TrajectoryFile({loop, relative, empty});
}

class CFuzzActorEngine : public CApplication
{
public:
    enum class ECamera
    {
        kNone,
        kAfterQueue,   // made after the draw queue
        kBeforeQueue,  // made before it
    };

    // Without frame sets the engine has no sprite bank.
    explicit CFuzzActorEngine(const std::vector<SFrameSetDesc>& sets,
                              ECamera withCamera = ECamera::kAfterQueue)
    {
        new CHeap(this);
        // The order of the first blocks is kept as each target had it, so
        // that the heap's layout under the fuzzer stays the same.
        if (withCamera == ECamera::kBeforeQueue)
            camera = new (this) CCamera(this);
        drawQueue = new (this) CDrawQueue(this);
        if (withCamera == ECamera::kAfterQueue)
            camera = new (this) CCamera(this);
        bufferWidth = 304;
        bufferHeight = 336;
        if (!sets.empty())
            AddBank(0, sets);
    }

    // Sprite bank `slot` made by our writer from `sets`.
    void AddBank(u32 slot, const std::vector<SFrameSetDesc>& sets)
    {
        banks[slot] = SpriteBankFile(sets);
        auto* file = new (this) CPlainRecordFile(this, 0);
        file->LoadFromMemory(banks[slot].data(), banks[slot].size(), false);
        spriteBanks[slot] = file;
    }

    std::vector<u8> banks[kSpriteBankCount];  // the banks' files, read in place
    CFuzzFrame output{this};                  // each frame's queue is drawn here
};

}  // namespace
