// The play area: the rectangle of the current level that movement and the
// camera keep to, and the frame-buffer size the camera centres on.
#pragma once

#include "engine/Types.h"

class CEngine;

// A play-area rectangle, 24.8 level coordinates.
struct SPlayArea
{
    i32 left = 0;
    i32 top = 0;
    i32 right = 304 * 256;
    i32 bottom = 336 * 256;
};

// The current level's play area; the frame buffer's 304 x 336 (the area a
// level starts with) when there is no engine or no current level.
SPlayArea CurrentPlayArea(const CEngine* engine);

// The frame buffer's width and height in pixels; 304 x 336 without an engine.
void FrameSize(const CEngine* engine, i32* width, i32* height);

// Keeps a point inside the current play area: x within [left, right], y within
// [top, bottom] (the upper bound applied after the lower one).
void ClampToPlayArea(const CEngine* engine, i32* x, i32* y);
