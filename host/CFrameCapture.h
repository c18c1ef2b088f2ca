// Frame capture: the frame buffer written to numbered 24-bit BMP files every
// captureInterval-th frame, switched by the windowed window's commands.
#pragma once

#include <string>

#include "engine/Types.h"
#include "frontend/CFrameHook.h"

class CFrameCapture : public CFrameHook
{
public:
    // Command ids of the windowed window that switch capture.
    static constexpr u32 kCommandEvery1 = 32784;
    static constexpr u32 kCommandEvery32 = 32783;
    static constexpr u32 kCommandEvery64 = 32782;
    static constexpr u32 kCommandEvery96 = 32776;
    static constexpr u32 kCommandEvery150 = 32781;
    static constexpr u32 kCommandOff = 32777;

    // Carries out a capture command; false for any other id.
    bool OnCommand(u32 id);
    // One frame of the game's tick: writes the next file when capture is on and
    // the frame count is a multiple of the interval (the number advances even
    // when the file cannot be written), then counts the frame.
    void OnTick(const u16* frameBuffer) override;
    // The name of file number n: prefix + four digits + ".bmp".
    std::string FileName(u32 number) const;

    u8 captureOn = 0;
    u32 captureInterval = 90;
    u32 tickCount = 0;
    u32 captureNumber = 0;
    u32 hideRant = 1;               // 1: only the 288 x 320 view; 0: the whole 304 x 336 buffer
    std::string prefix = "screen";  // files go to the working folder
};

// The host's one capture state, read by the game's tick.
extern CFrameCapture g_frameCapture;

// Writes the 304 x 336 RGB565 frame buffer as a 24-bit BMP file: the view
// only when viewOnly is set, else the whole buffer with the margin around the
// view written black. False when the file cannot be written.
bool WriteScreenBmp(const u16* frameBuffer, const char* fileName, bool viewOnly);
// The same, choosing by the host's hideRant switch.
bool WriteScreenBmp(const u16* frameBuffer, const char* fileName);
