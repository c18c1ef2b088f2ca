// Fuzz target for the game's sound files as the game reads them from the
// package: "soundtrack.mod" and the effects' WAV files, loaded by the game's
// LoadSounds (the effects through the package's 8-bit WAV read), handed to
// the sound manager by InitSound, and played for a few buffers.
//
// Input: one option byte, a u32 length L and L bytes of "soundtrack.mod",
// then one WAV file (each part absent when empty). The option byte picks the
// effect whose file the WAV is (modulo the effect count); bit 7 makes it the
// file of every effect.
//
// An effect file must be taken exactly when it holds at least a WAV head,
// and then read as it lies in the package with its samples turned from
// unsigned to the mixer's form (127 - byte), as many as its head counts and
// the file holds, worked out here on its own; whatever the files hold must
// play without reading outside them.
#include "audio/CSoundManager.h"
#include "engine/ByteStream.h"
#include "engine/CPakFile.h"
#include "frontend/CGameApp.h"
#include "headless/CNullAudioBackend.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

constexpr u32 kWavHead = 44;
constexpr int kBuffers = 3;

CNullAudioBackend& Backend()
{
    static CNullAudioBackend backend;
    return backend;
}

CGameApp& Game()
{
    static CGameApp* game = []
    {
        FuzzFolder();
        if (!FuzzWritePackage("data.pak", {{"none", {0}}}))
            std::abort();
        static CGameApp app;
        app.audioBackend = &Backend();
        app.Init();
        if (app.quitCode != kQuitNone || !app.heap || !app.package)
            std::abort();
        return &app;
    }();
    return *game;
}

// The effect's data as the package's read must give it.
Bytes Expected(const Bytes& wav)
{
    Bytes out = wav;
    const u32 counted =
        static_cast<u32>(wav[40] | wav[41] << 8 | wav[42] << 16 | static_cast<u32>(wav[43]) << 24);
    const u32 held = static_cast<u32>(wav.size()) - kWavHead;
    const u32 samples = counted < held ? counted : held;
    for (u32 i = 0; i < samples; ++i)
        out[kWavHead + i] = static_cast<u8>(127 - wav[kWavHead + i]);
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    CGameApp& game = Game();
    CByteCursor c(data, size);
    const u8 options = ReadU8(c);
    const u32 length = ReadU32(c);
    const size_t taken = length < c.Remaining() ? length : c.Remaining();
    const Bytes module(c.pos, c.pos + taken);
    c.Skip(taken);
    const Bytes wav(c.pos, c.pos + c.Remaining());
    const int chosen = options % kSoundCount;
    const auto hasWav = [&](int i) { return !wav.empty() && ((options & 0x80) || i == chosen); };

    FuzzEntries entries = {{"none", {0}}};
    if (!module.empty())
        entries.push_back({"soundtrack.mod", module});
    for (int i = 0; i < kSoundCount; ++i)
        if (hasWav(i))
            entries.push_back({kSoundFiles[i], wav});
    if (!FuzzWritePackage("data.pak", entries) || !game.package->Open(&game))
        std::abort();

    game.LoadSounds();
    const Bytes expected = wav.size() >= kWavHead ? Expected(wav) : Bytes();
    for (int i = 0; i < kSoundCount; ++i)
    {
        const bool read = hasWav(i) && wav.size() >= kWavHead;
        if ((game.effectData[i] != nullptr) != read)
            std::abort();
        if (read && std::memcmp(game.effectData[i], expected.data(), expected.size()) != 0)
            std::abort();
    }
    game.InitSound();
    if (game.sound)
    {
        game.sound->MusicControl(1, 0, -1);  // as the menu starts its tune
        for (int i = 0; i < kSoundCount; ++i)
            game.sound->PlaySfx(game.effectIds[i], 1, 255, -1);
        for (int b = 0; b < kBuffers; ++b)
        {
            Backend().Advance(game.sound->Mixer().BufferLength());
            game.sound->Update();
        }
        game.sound->Shutdown();
        delete game.sound;
        game.sound = nullptr;
    }
    game.FreeSounds();
    return 0;
}
