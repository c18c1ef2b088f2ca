// The player's settings record and its file "game.cfg".
//
// The engine's part is a fixed 76-byte image; a derived class (the game's
// options) appends its own bytes through the virtual Read and Write. The
// body is scrambled with random stream A seeded from the file's check word,
// and the whole file with the package's loose-file key.
#pragma once

#include "engine/Types.h"

class CSettings
{
public:
    static constexpr u32 kImageSize = 76;
    static constexpr int kHostKeyCount = 24;

    CSettings();
    virtual ~CSettings() = default;

    virtual void Reset();
    // With a null image: the size of this part's image, nothing read.
    virtual u32 Read(CEngine* engine, const u8* image);
    // With a null image: the size of this part's image, nothing written.
    virtual u32 Write(CEngine* engine, u8* image);

    // Reads "game.cfg"; a missing, foreign or damaged file changes nothing.
    // Returns true when the file was taken.
    bool Load(CEngine* engine);
    // Writes "game.cfg" (to a temporary file renamed over the old one).
    // Returns false when the file could not be written.
    bool Save(CEngine* engine);

    u16 reserved = 0;
    u16 settingsWord = 0;
    u16 hostKeys[kHostKeyCount] = {};
    u16 effectsVolume = 125;
    u16 musicVolume = 100;
    u8 language = 127;  // 127: not chosen yet
    u8 option = 0;
    u8 reservedBytes[12] = {};
};

// Writes the settings file's name, "game.cfg", into out (at least 9 bytes).
void SettingsFileName(char* out);

// The sum that guards a settings body: its bytes as little-endian 32-bit
// words (a short last word zero-padded), added with wrap-around.
u32 SettingsCheckWord(const u8* body, u32 size);
