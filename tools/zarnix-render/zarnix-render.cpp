// Renders the game's audio path into a WAV file, for listening without the
// game and for comparing with other players:
//   zarnix-render --mod FILE --position P --seconds S --out OUT.wav [--rate R] [--volume V]
//   zarnix-render --data DIR --effect N --out OUT.wav [--seconds S]
// The module form plays through the module player and the mixer; the effect
// form registers the 17 effects of DIR as the game does and plays one through
// the sound manager. Both write through the output device into a file device,
// so the file starts with the device's two silent start-up buffers; it holds
// exactly S seconds of samples, those buffers included. Input that is refused
// leaves no file behind.
// --rate is the output rate of the module form (44100 by default); --volume
// its music volume on the mixer's scale (256 by default; the game plays at
// 1024 x music setting / 256, 400 for the default setting of 100). The
// effect form plays at the settings' default volumes, as the game would.
#include "audio/CMixer.h"
#include "audio/CModPlayer.h"
#include "audio/CSoundManager.h"
#include "audio/GameSound.h"
#include "engine/ByteStream.h"
#include "engine/CPakFile.h"
#include "engine/DataFolder.h"
#include "host/CommandLine.h"
#include "platform/CWavFileBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct SOptions
{
    std::string mod, data, out;
    long position = 0, effect = -1, rate = 44100, volume = 256;
    double seconds = 10.0;
};

constexpr const char* kUsage =
    "usage: zarnix-render --mod FILE --position P --seconds S --out OUT.wav [--rate R] [--volume V]\n"
    "       zarnix-render --data DIR --effect N --out OUT.wav [--seconds S]\n"
    "       zarnix-render --help\n";

int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

bool ParseLong(const char* s, long* out)
{
    char* end = nullptr;
    *out = std::strtol(s, &end, 10);
    return end != s && *end == 0;
}

bool Parse(int argc, char** argv, SOptions* o)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* v = argv[++i];
        bool ok = true;
        if (a == "--mod")
            o->mod = v;
        else if (a == "--data")
            o->data = v;
        else if (a == "--out")
            o->out = v;
        else if (a == "--position")
            ok = ParseLong(v, &o->position) && o->position >= 0 && o->position < 128;
        else if (a == "--effect")
            ok = ParseLong(v, &o->effect) && o->effect >= 0 && o->effect < kSoundCount;
        else if (a == "--rate")
            ok = ParseLong(v, &o->rate) && o->rate >= 1000 && o->rate <= 12 * 16384;
        else if (a == "--volume")
            ok = ParseLong(v, &o->volume) && o->volume >= 0 && o->volume <= 4096;
        else if (a == "--seconds")
        {
            char* end = nullptr;
            o->seconds = std::strtod(v, &end);
            ok = end != v && *end == 0 && o->seconds > 0 && o->seconds <= 3600;
        }
        else
            ok = false;
        if (!ok)
            return false;
    }
    return !o->out.empty() && (o->mod.empty() != o->data.empty()) && (o->data.empty() || o->effect >= 0);
}

bool ReadFile(const std::string& path, std::vector<u8>* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The samples S seconds make at the rate, the start-up silence included.
u32 SampleCount(double seconds, u32 rate)
{
    return static_cast<u32>(std::llround(seconds * rate));
}

int RenderModule(const SOptions& o)
{
    std::vector<u8> image;
    if (!ReadFile(o.mod, &image))
    {
        std::fprintf(stderr, "zarnix-render: cannot read %s\n", o.mod.c_str());
        return 1;
    }
    // Checked before the output file is made, so a refusal writes nothing.
    if (!CModPlayer::Fits(image.data(), static_cast<u32>(image.size())))
    {
        std::fprintf(stderr, "zarnix-render: %s is not a module this player takes\n", o.mod.c_str());
        return 1;
    }
    CWavFileBackend backend(o.out);
    CMixer mixer;
    if (!mixer.OpenAt(&backend, static_cast<u32>(o.rate)))
    {
        std::fprintf(stderr, "zarnix-render: cannot write %s\n", o.out.c_str());
        return 1;
    }
    backend.SetLimit(SampleCount(o.seconds, mixer.Rate()));
    CModPlayer player;
    player.Init(mixer.Rate());
    if (!player.Start(image.data(), static_cast<u32>(image.size()), &mixer))
    {
        std::fprintf(stderr, "zarnix-render: %s is not a module this player takes\n", o.mod.c_str());
        mixer.Shutdown();
        std::remove(o.out.c_str());
        return 1;
    }
    player.SetVolume(static_cast<u32>(o.volume));
    const u32 position[4] = {static_cast<u32>(o.position), 0, 0xFFFFFFFFu, 0xFFFFFFFFu};
    player.SetPosition(position);
    player.SetPlaying(true);

    CWaveOutDevice& device = mixer.Device();
    device.Start();
    while (!backend.Full() && device.IsNextDone())
    {
        mixer.ClearMix();
        player.Update();
        device.Submit();
    }
    player.Release();
    mixer.Shutdown();
    return 0;
}
// The effect as the game loads it: from DIR's "data.pak" when there is one,
// else a loose file of DIR; the 8-bit samples made signed (127 - u).
bool LoadEffect(const std::string& dir, const char* name, std::vector<u8>* wav)
{
    SetDataFolder(dir);
    CPakFile pak;
    if (pak.Open(nullptr))
    {
        const i32 index = pak.Find(name);
        if (index < 0)
            return false;
        wav->resize(pak.Entry(static_cast<u32>(index)).unpackedSize);
        if (wav->empty() || !pak.Extract(static_cast<u32>(index), wav->data(), static_cast<u32>(wav->size())))
            return false;
    }
    else if (!ReadFile(dir + "/" + name, wav))
        return false;
    if (wav->size() < 44)
        return false;
    const u32 samples = std::min<u32>(LoadU32(wav->data() + 40), static_cast<u32>(wav->size() - 44));
    for (u32 i = 0; i < samples; ++i)
        (*wav)[44 + i] = static_cast<u8>(127 - (*wav)[44 + i]);
    return true;
}

int RenderEffect(const SOptions& o)
{
    std::vector<std::vector<u8>> effects(kSoundCount);
    for (int i = 0; i < kSoundCount; ++i)
        LoadEffect(o.data, kSoundFiles[i], &effects[i]);
    if (effects[o.effect].empty())
    {
        std::fprintf(stderr, "zarnix-render: no %s in %s\n", kSoundFiles[o.effect], o.data.c_str());
        return 1;
    }
    CWavFileBackend backend(o.out);
    CSoundManager sound;
    // The settings' default volumes.
    if (!sound.Init(0, 125, 100, &backend))
    {
        std::fprintf(stderr, "zarnix-render: cannot write %s\n", o.out.c_str());
        return 1;
    }
    backend.SetLimit(SampleCount(o.seconds, sound.Mixer().Rate()));
    int ids[kSoundCount];
    for (int i = 0; i < kSoundCount; ++i)
        ids[i] = sound.RegisterWav(effects[i].data(), static_cast<u32>(effects[i].size()));
    sound.ApplyEffectSetup(ids);
    // Voice 0 never carries an effect: the game's music (or its beam) takes it.
    sound.Mixer().ReserveVoice(0, true);
    sound.MusicControl(1, 0, -1);  // starts the output; there is no song
    sound.PlaySfx(ids[o.effect], 5, 0, -1);
    // The file device plays each buffer at once, so every Update writes one.
    while (!backend.Full() && sound.Mixer().Device().IsNextDone())
        sound.Update();
    sound.Shutdown();
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (AnswerHelp(argc, argv, kUsage))
        return 0;
    SOptions o;
    if (!Parse(argc, argv, &o))
        return Usage();
    if (!o.mod.empty())
        return RenderModule(o);
    return RenderEffect(o);
}
