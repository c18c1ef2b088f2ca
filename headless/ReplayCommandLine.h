// The headless runner's command line and key script, and the hash of a frame
// that a replay reports.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"

// zarnix-replay --data DIR --seed N --frames N [--keys FILE | --random-keys N]
// [--write-keys FILE] [--capture-every N --out DIR]
struct SReplayOptions
{
    std::string dataDir;
    u32 seed = 0;
    u32 frames = 0;
    std::string keysFile;
    bool randomKeys = false;  // keys chosen as the game goes, from randomSeed
    u32 randomSeed = 0;
    std::string writeKeysFile;  // where the keys played are saved as a key script
    u32 captureEvery = 0;       // 0: no captures
    std::string outDir;
};

// False (and a one-line reason) on an unknown option, a missing or bad value.
bool ParseReplayOptions(int argc, const char* const* argv, SReplayOptions* options, std::string* error);

// One scripted key event: before frame `frame` runs, the key goes down or up.
// A game key code, or (host) a virtual-key code that goes through the key map.
struct SScriptedKey
{
    u32 frame = 0;
    bool down = false;
    bool host = false;
    u32 code = 0;
};

// One event a line: "FRAME down|up CODE" where CODE is a game key code (0 to
// 31) or "vk:" and a virtual-key code (0 to 255, decimal or 0x hex). Blank
// lines and lines starting with '#' are skipped. Events come back in frame
// order (lines of one frame keep their order).
bool ParseKeyScript(const std::string& text, std::vector<SScriptedKey>* keys, std::string* error);
// The key script of keys (one line each, in their order) that ParseKeyScript
// reads back as the same events; game codes in decimal, host codes as "vk:".
std::string FormatKeyScript(const std::vector<SScriptedKey>& keys);

// 64-bit FNV-1a hash of the frame buffer's pixels, each as two bytes, low first.
u64 HashFrameBuffer(const u16* pixels, size_t count);
