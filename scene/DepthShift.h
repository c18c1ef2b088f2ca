// The perspective shift of a thing at a height toward the viewer: it moves
// toward the middle of the frame buffer the higher it stands, as the
// explosion particles and the depth actors are drawn.
#pragma once

#include "engine/Types.h"

// The shift (in pixels) of a thing at pixel (px, py) and height z (24.8);
// (0, 0) for z = 0 or without an engine.
void DepthShift(const CEngine* engine, i32 z, i32 px, i32 py, i32* sx, i32* sy);
