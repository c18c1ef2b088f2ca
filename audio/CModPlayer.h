// The tracker-module player: plays a 4- or 6-channel ".mod" image through the
// mixer, one reserved voice per channel, decoding rows and running effects
// tick by tick between mixed pieces of each output buffer.
#pragma once

#include "engine/Types.h"

class CMixer;
struct CMixerChannel;

class CModPlayer
{
public:
    static constexpr int kMaxChannels = 12;
    static constexpr u32 kHeaderBytes = 1084;

    CModPlayer() = default;
    ~CModPlayer() = default;
    CModPlayer(const CModPlayer&) = delete;
    CModPlayer& operator=(const CModPlayer&) = delete;

    void Init(u32 rate);
    // Registers the song's samples and reserves one voice per channel; false
    // (and nothing kept) for a missing, short or inconsistent module. The
    // image must outlive the player's use of it.
    bool Start(const u8* image, u32 size, CMixer* mixer);
    // Whether Start would take the image (given a mixer): long enough for
    // the header, with every pattern and kept sample inside it.
    static bool Fits(const u8* image, u32 size);
    // Gives back the song's samples and voices.
    void Release();
    void ResetTempo();
    void SetVolume(u32 v) { m_volume = v; }
    u32 Volume() const { return m_volume; }
    // Order position, cell index, speed, samples per tick.
    void GetPosition(u32 out[4]) const;
    // As GetPosition; a speed or samples-per-tick word of -1 (0xFFFFFFFF)
    // leaves that value as it is.
    void SetPosition(const u32 in[4]);
    void Update();

    bool IsPlaying() const { return m_playing != 0; }
    void SetPlaying(bool on) { m_playing = on ? 1 : 0; }
    bool HasSong() const { return m_image != nullptr; }
    int ChannelCount() const { return m_channels; }
    CMixerChannel* ChannelVoice(int ch) const;
    int ChannelVoiceIndex(int ch) const { return ch >= 0 && ch < m_channels ? m_voiceIndex[ch] : -1; }
    u32 Speed() const { return m_speed; }
    u32 SamplesPerTick() const { return m_samplesPerTick; }
    u32 OrderPosition() const { return m_order; }
    u32 CellIndex() const { return m_cell; }
    u32 SongLength() const { return m_songLength; }
    int SampleSlot(int number) const { return number >= 0 && number < 32 ? m_sampleMap[number] : -1; }

    static const u16 kPeriodTable[84];
    static const i16 kVibratoTable[64];
    static const u8 kTremoloTable[32];

private:
    void Render(u32 count);
    void DecodeRow();
    void DecodeCell(CMixerChannel* v, const u8* cell, u32 rowOrder);
    void TickEffects(CMixerChannel* v);
    u32 TempoSamples(u32 bpm) const;

    int m_channels = 0;
    CMixerChannel* m_voices[kMaxChannels] = {};
    int m_voiceIndex[kMaxChannels] = {};
    u8 m_playing = 0;
    CMixer* m_mixer = nullptr;
    const u8* m_image = nullptr;
    i8 m_sampleMap[32] = {};
    const u8* m_sampleHeaders = nullptr;
    const u8* m_patterns = nullptr;  // pattern k at k x channels x 256
    u32 m_songLength = 1;
    u32 m_order = 0;
    u32 m_cell = 0;
    u32 m_rate = 0;
    u32 m_samplesPerTick = 1;
    u32 m_samplesLeft = 0;
    u32 m_speed = 5;
    u32 m_tick = 0;
    u32 m_volume = 256;
};
