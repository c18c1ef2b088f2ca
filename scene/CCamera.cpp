#include "scene/CCamera.h"

#include "engine/FixedOps.h"
#include "scene/PlayArea.h"

namespace
{
i32 Clamp(i32 v, i32 low, i32 high)
{
    return v < low ? low : v > high ? high : v;
}

// Keeps the view's leading edge (position - half the view) within
// [low - margin, high - view + margin]; the upper bound is applied last, so a
// level narrower than the view ends at its upper bound.
i32 ClampAxis(i32 position, i32 low, i32 high, i32 viewPixels)
{
    const i32 half = Shl(viewPixels / 2, 8);
    i32 edge = WrapSub(position, half);
    const i32 lowest = WrapSub(low, CCamera::kMargin);
    const i32 highest = WrapAdd(WrapSub(high, Shl(viewPixels, 8)), CCamera::kMargin);
    if (edge < lowest)
        edge = lowest;
    if (edge > highest)
        edge = highest;
    return WrapAdd(edge, half);
}
}  // namespace

void CCamera::SetPosition(i32 x, i32 y)
{
    m_x = m_targetX = x;
    m_y = m_targetY = y;
    Reset();
}

void CCamera::MoveBy(i32 dx, i32 dy)
{
    m_x = WrapAdd(m_x, dx);
    m_y = WrapAdd(m_y, dy);
    m_targetX = WrapAdd(m_targetX, dx);
    m_targetY = WrapAdd(m_targetY, dy);
    Reset();
}

void CCamera::Reset()
{
    m_limit = kStepLimit;
    for (int i = 0; i < 3; ++i)
        m_historyX[i] = m_historyY[i] = 0;
    m_settled = 0;
}

// A target within a pixel is taken at once; farther away, the step is the
// average of the last three steps and the (limited) distance, so a jump ramps
// up over four frames instead of starting at full speed. *position becomes the
// position after the snap, before the step.
i32 CCamera::StepAxis(i32* position, i32 target, i32 limit, i32* history)
{
    const i32 distance = Clamp(WrapSub(target, *position), -limit, limit);
    i32 step = 0;
    if (distance >= -kSnapDistance && distance <= kSnapDistance)
        *position = target;
    else
        step = Sar(history[0] + history[1] + history[2] + distance, 2);
    step = Clamp(step, -kStepLimit, kStepLimit);
    history[0] = history[1];
    history[1] = history[2];
    history[2] = step;
    return step;
}

void CCamera::Update()
{
    i32 snappedX = m_x, snappedY = m_y;
    const i32 stepX = StepAxis(&snappedX, m_targetX, m_limit, m_historyX);
    const i32 stepY = StepAxis(&snappedY, m_targetY, m_limit, m_historyY);
    m_x = WrapAdd(snappedX, stepX);
    m_y = WrapAdd(snappedY, stepY);
    ClampToArea();
    // Settled: neither the step nor the area clamp moved it (a snap counts
    // as already there).
    if (m_x == snappedX && m_y == snappedY)
        ++m_settled;
    else
        m_settled = 0;
}

void CCamera::ClampToArea()
{
    const SPlayArea area = CurrentPlayArea(m_engine);
    i32 width = 0, height = 0;
    FrameSize(m_engine, &width, &height);
    m_x = ClampAxis(m_x, area.left, area.right, width);
    m_y = ClampAxis(m_y, area.top, area.bottom, height);
}

void CCamera::GetOrigin(i32* x, i32* y) const
{
    i32 width = 0, height = 0;
    FrameSize(m_engine, &width, &height);
    *x = Sar(m_x, 8) - width / 2;
    *y = Sar(m_y, 8) - height / 2;
}

bool CCamera::IsSettled() const
{
    if (m_settled >= kSettledFrames)
        return true;
    // The same whole pixel on both axes.
    const u32 apartX = static_cast<u32>(m_x) ^ static_cast<u32>(m_targetX);
    const u32 apartY = static_cast<u32>(m_y) ^ static_cast<u32>(m_targetY);
    return (apartX & ~0xFFu) == 0 && (apartY & ~0xFFu) == 0;
}
