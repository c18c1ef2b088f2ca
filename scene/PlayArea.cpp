/*
 * Reads the current level's play rectangle through the engine, falling back to SPlayArea's
 * defaults, and the frame-buffer size, falling back to 304 x 336; ClampToPlayArea takes that
 * rectangle and pins a point inside it.
 */
#include "scene/PlayArea.h"

#include "engine/CEngine.h"
#include "scene/CLevelBase.h"

namespace
{
// The pixel size FrameSize reports with no engine; SPlayArea's default right and bottom are these
// times 256.
constexpr i32 kDefaultWidth = 304;
constexpr i32 kDefaultHeight = 336;

// Lower bound first, so a range whose ends cross ends on its upper bound.
i32 ClampRange(i32 v, i32 low, i32 high)
{
    if (v < low)
        v = low;
    if (v > high)
        v = high;
    return v;
}
}  // namespace

SPlayArea CurrentPlayArea(const CEngine* engine)
{
    SPlayArea area;
    const CLevelBase* level = engine ? engine->level : nullptr;
    if (level)
    {
        area.left = level->playLeft;
        area.top = level->playTop;
        area.right = level->playRight;
        area.bottom = level->playBottom;
    }
    return area;
}

void FrameSize(const CEngine* engine, i32* width, i32* height)
{
    *width = engine ? static_cast<i32>(engine->bufferWidth) : kDefaultWidth;
    *height = engine ? static_cast<i32>(engine->bufferHeight) : kDefaultHeight;
}

void ClampToPlayArea(const CEngine* engine, i32* x, i32* y)
{
    const SPlayArea area = CurrentPlayArea(engine);
    *x = ClampRange(*x, area.left, area.right);
    *y = ClampRange(*y, area.top, area.bottom);
}
