// The camera: the point of the level shown at the centre of the frame buffer.
//
// It eases toward its target with the average of its last three steps and the
// new distance, at most 8 pixels a frame, snaps when the target is less than a
// pixel away, and never shows more than 8 pixels beyond the current level's
// play area. Positions are 24.8 level pixels.
#pragma once

#include "engine/CHeap.h"

class CCamera : public CHeapObject
{
public:
    static constexpr i32 kStepLimit = 2048;    // 8 pixels, the largest step a frame
    static constexpr i32 kSnapDistance = 255;  // closer than a pixel: no easing
    static constexpr i32 kMargin = 2048;       // how far the view may pass the play area
    static constexpr u16 kSettledFrames = 10;

    explicit CCamera(CEngine* engine) : m_engine(engine) {}
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    // Position and target both (x, y), easing forgotten: the next frame shows
    // that point.
    void SetPosition(i32 x, i32 y);
    // Position and target both moved by (dx, dy), easing forgotten.
    void MoveBy(i32 dx, i32 dy);
    // Forgets the easing (step history and settled count); keeps the position.
    void Reset();
    // The point the camera eases toward (the player's ship sets it each frame).
    void SetTarget(i32 x, i32 y)
    {
        m_targetX = x;
        m_targetY = y;
    }
    // One frame: ease toward the target, keep to the play area, count settled
    // frames.
    void Update();
    // Top-left pixel of the view: the position in whole pixels less half the
    // frame buffer.
    void GetOrigin(i32* x, i32* y) const;
    // Settled for ten frames, or on the target's pixel.
    bool IsSettled() const;

    i32 GetX() const { return m_x; }
    i32 GetY() const { return m_y; }
    i32 GetTargetX() const { return m_targetX; }
    i32 GetTargetY() const { return m_targetY; }
    u16 GetSettledCount() const { return m_settled; }

private:
    // One axis of the easing: snaps *position or returns the step.
    static i32 StepAxis(i32* position, i32 target, i32 limit, i32* history);
    void ClampToArea();

    i32 m_x = 0, m_y = 0;  // 24.8
    i32 m_targetX = 0, m_targetY = 0;
    i32 m_limit = kStepLimit;  // how far ahead the target counts
    i32 m_historyX[3] = {};    // last steps, oldest first
    i32 m_historyY[3] = {};
    u16 m_settled = 0;  // frames in which the position did not move
    CEngine* m_engine;
};
