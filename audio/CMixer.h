// The software mixer: 12 voices of signed 8-bit samples resampled by a 16.16
// step into one 16-bit mono buffer per output period.
//
// Effects and music share the voices: the module player reserves one voice
// per channel, effects pick free voices by priority. The mixer owns the
// period-to-step table, so voices can play (effects without any music) from
// the moment the output opens.
#pragma once

#include "audio/CWaveOutDevice.h"
#include "engine/Types.h"

class CAudioBackend;

// One registered sample: a sound effect or one of the song's instruments.
// The frames are copied into the sample (with one frame of padding behind
// the last, which the nearest-frame resampler may read), so a sample never
// depends on the lifetime of the buffer it came from, nor on the engine heap.
struct CSample
{
    const u8* header = nullptr;  // the module's sample header, null for effects
    u8 volume = 64;              // default volume 0..64
    i8 finetune = 0;             // -8..7
    u32 loopStart = 0;
    u32 loopEnd = 0;
    u32 loop = 0;  // 1 = looped
    u32 basePeriod = 0;
    u32 length = 0;      // frames
    i8* data = nullptr;  // length + 1 frames, owned

    CSample() = default;
    ~CSample() { delete[] data; }
    CSample(const CSample&) = delete;
    CSample& operator=(const CSample&) = delete;
};

// One voice, with the effect state the module player keeps on it.
struct CMixerChannel
{
    const CSample* sample = nullptr;  // null = idle
    u32 priority = 0;
    u8 reserved = 0;  // belongs to the music (or a looped effect)
    u8 mixed = 0;     // already mixed into the current buffer
    u8 stepDirty = 0;

    u8 volSlideOn = 0;
    i8 volSlide = 0;
    u8 slideOn = 0;
    u16 slideLimit = 0;
    i16 slideAmount = 0;
    u8 arpOn = 0;
    u16 arpIndex = 0;
    u16 arpPeriods[3] = {};
    u8 vibOn = 0, vibSpeed = 0, vibDepth = 0, vibPos = 0;
    u8 tremOn = 0, tremSpeed = 0, tremDepth = 0, tremPos = 0;

    i8 finetune = 0;
    u32 loop = 0, loopStart = 0, loopEnd = 0;
    u32 targetPeriod = 0, period = 0;  // both 0..1800
    u8 baseVolume = 0, volume = 0;     // 0..64
    u32 end = 0;                       // sample length in frames
    u32 reservedWord = 0;
    u32 position = 0;  // 16.16 frames
    u32 step = 0;      // 16.16 frames per output sample
};

class CMixer
{
public:
    static constexpr int kVoices = 12;
    static constexpr int kSlots = 128;
    static constexpr u32 kMaxPeriod = 1800;
    static constexpr u32 kMaxFrames = 65535;  // keeps 16.16 positions inside 32 bits
    static constexpr u32 kPaulaClock = 3546895;

    CMixer() = default;
    ~CMixer();
    CMixer(const CMixer&) = delete;
    CMixer& operator=(const CMixer&) = delete;

    // Settles the output rate (from 44100), opens the device at it and makes
    // the voices. Returns whether the output is open.
    bool Init(CAudioBackend* backend, u32* outRate, u32 requestedRate);
    // Opens the output at exactly this rate (tools that render at a chosen rate).
    bool OpenAt(CAudioBackend* backend, u32 rate);
    void Shutdown();
    bool IsOpen() const { return m_open != 0; }
    u32 Rate() const { return m_rate; }

    int AddSample(u32 basePeriod, const i8* data, u32 length, const u8* header, u8 volume, i8 finetune,
                  u32 loop, u32 loopStart, u32 loopEnd);
    void FreeSample(int slot);
    void FreeAllSamples();
    CSample* GetSample(int slot) const;

    CMixerChannel* GetVoice(int i) const;
    int VoiceState(int voice, u32 priority) const;
    int PickVoice(u32 priority) const;
    void ReserveVoice(int i, bool on);

    void SetSample(CMixerChannel* voice, const CSample* sample);
    void StartVoice(int i);
    void StopAll();
    void ClearMix();
    void MixVoice(CMixerChannel* voice, u32 offset, u32 count, u32 mixVolume);

    // Voice setters of the module player.
    static void SetVolume(CMixerChannel* v, u32 volume);
    static void SetLoop(CMixerChannel* v, u32 loop, u32 loopStart, u32 loopEnd);
    static void SetFinetune(CMixerChannel* v, i8 finetune);
    static void SetPeriod(CMixerChannel* v, u32 period);
    static void SetPosition(CMixerChannel* v, u32 frames);
    static void Trigger(CMixerChannel* v, bool resetPosition);

    const u32* StepTable() const { return m_stepTable; }
    CWaveOutDevice& Device() { return m_device; }
    i16* MixBuffer() { return m_device.MixBuffer(); }
    u32 BufferLength() const { return m_device.BufferLength(); }

    // Period-to-step table for an output rate: 1801 entries, entry p the
    // 16.16 step of period p (entry 0 as if the period were 1).
    static void BuildStepTable(u32 rate, u32* table);
    static u32 FinetuneFactor(int finetune);

private:
    void RefreshStep(CMixerChannel* v) const;

    CSample* m_samples[kSlots] = {};
    CMixerChannel* m_voices[kVoices] = {};
    u8 m_open = 0;
    u32 m_rate = 0;
    u32 m_stepTable[kMaxPeriod + 1] = {};
    CWaveOutDevice m_device;
};
