// Frame capture: the frame buffer written to numbered 24-bit BMP files every
// captureInterval-th frame. The windowed window's commands switch it; the
// game's tick counts the frames and writes the files.
#pragma once

#include "engine/Types.h"

// What the capture commands switch; the game's tick counts the frames.
struct CaptureState
{
    u8 captureOn = 0;
    u32 captureInterval = 90;
    u32 tickCount = 0;
    u32 captureNumber = 0;
};

// Command ids of the windowed window that switch capture.
constexpr u32 kCaptureEvery1 = 32784;
constexpr u32 kCaptureEvery32 = 32783;
constexpr u32 kCaptureEvery64 = 32782;
constexpr u32 kCaptureEvery96 = 32776;
constexpr u32 kCaptureEvery150 = 32781;
constexpr u32 kCaptureOff = 32777;

// 1 writes only the 288 x 320 view, 0 the whole 304 x 336 buffer. The
// windowed window reads it from the profile value "hide_rant" (default 1).
extern u32 g_hideRant;

// Carries out a capture command on the state; false for any other id.
bool ApplyCaptureCommand(CaptureState& state, u32 id);

// Writes the 304 x 336 RGB565 frame buffer as a 24-bit BMP file: the view
// only when viewOnly is set, else the whole buffer with the margin around the
// view written black. False when the file cannot be written.
bool WriteScreenBmp(const u16* frameBuffer, const char* fileName, bool viewOnly);
// The same, choosing by g_hideRant.
bool WriteScreenBmp(const u16* frameBuffer, const char* fileName);
