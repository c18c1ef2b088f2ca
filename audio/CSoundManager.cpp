/*
 * Ties the mixer, its output device and the module player into the game's sound. Init opens the
 * output and hooks Refill, so a restart of the device mixes a buffer at once. RegisterWav and
 * SetSampleLoop turn WAV images into mixer samples, and PlaySfx and its variants start them on
 * voices the mixer picks by priority. MusicControl moves the player between stopped, playing and
 * resumed, and keeps the position in m_savedPosition across a pause. The effects and music volumes
 * are held as 0..255 and are scaled by m_master before they reach the mixer or the player.
 */
#include "audio/CSoundManager.h"

#include "engine/ByteStream.h"
#include "engine/CEngine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr u32 kWavHeader = 44;
constexpr u32 kAmigaClock = 7093789;

bool Tag(const u8* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

// Volumes as the engine hands them: 0..255.
u32 ClampVolume(int v)
{
    return static_cast<u32>(std::clamp(v, 0, 255));
}
}  // namespace

CSoundManager::CSoundManager(CEngine* engine) : m_engine(engine) {}

CSoundManager::~CSoundManager()
{
    Shutdown();
}

bool CSoundManager::Init(u32 requestedRate, int effectsVolume, int musicVolume, CAudioBackend* backend)
{
    // Shutdown runs first, so a second Init releases the previous song and closes the previous
    // output before it opens a new one.
    Shutdown();
    m_requestedRate = requestedRate;
    m_effectsEnabled = 1;
    m_musicState = 0;
    m_pitchState = kPitchSeed;
    m_master = kMasterScale;
    // The volumes are kept even without output, so the settings that read
    // them back do not lose them.
    m_effectsVolume = ClampVolume(effectsVolume);
    m_musicVolume = ClampVolume(musicVolume);
    u32 rate = 0;
    // rate receives the rate the mixer settles on; the player times its ticks from m_mixer.Rate(),
    // so it must be initialised after the mixer.
    m_initialised = m_mixer.Init(backend, &rate, requestedRate) ? 1 : 0;
    if (!m_initialised)
        return false;
    // Refill gets this manager as its context, so the device's Start can run Update on it.
    m_mixer.Device().SetRefill(&CSoundManager::Refill, this);
    m_player.Init(m_mixer.Rate());
    return true;
}

void CSoundManager::Refill(void* self)
{
    static_cast<CSoundManager*>(self)->Update();
}

void CSoundManager::Shutdown()
{
    // The player goes first: its samples and voices live in the mixer, which is torn down next.
    m_player.Release();
    m_mixer.Shutdown();
    m_initialised = 0;
    m_musicState = 0;
}

bool CSoundManager::StartMusic(const u8* songImage, u32 size)
{
    // Without output, the player is never handed the image.
    return m_initialised && m_player.Start(songImage, size, &m_mixer);
}

int CSoundManager::RegisterWav(const u8* wav, u32 size)
{
    if (!m_initialised || !wav || size < kWavHeader)
        return -1;
    // Only the canonical header: RIFF/WAVE, a 16-byte PCM "fmt " chunk for
    // one channel of 8 bits, then the "data" chunk at byte 36.
    if (!Tag(wav, "RIFF") || !Tag(wav + 8, "WAVE") || !Tag(wav + 12, "fmt ") || LoadU32(wav + 16) != 16 ||
        LoadU16(wav + 20) != 1 || LoadU16(wav + 22) != 1 || LoadU16(wav + 34) != 8 || !Tag(wav + 36, "data"))
        return -1;
    const u32 rate = LoadU32(wav + 24);
    if (rate == 0)
        return -1;
    // There is one byte per frame (8-bit mono), capped at the bytes actually present after the
    // header, so an oversized data length cannot reach past the image.
    const u32 frames = std::min(LoadU32(wav + 40), size - kWavHeader);
    // The period is clock / (2 × rate), capped at kMaxPeriod; e.g. 11025 Hz gives 7093789 / 22050
    // = 321.
    const u32 period = kAmigaClock / (2 * static_cast<u64>(rate)) > CMixer::kMaxPeriod
                           ? CMixer::kMaxPeriod
                           : static_cast<u32>(kAmigaClock / (2 * static_cast<u64>(rate)));
    return m_mixer.AddSample(period, reinterpret_cast<const i8*>(wav + kWavHeader), frames, nullptr, 64, 0, 0,
                             0, 0);
}

void CSoundManager::SetSampleLoop(int slot, bool loopWhole, int volume, u32 period)
{
    if (!m_initialised)
        return;
    CSample* s = m_mixer.GetSample(slot);
    if (!s)
        return;
    if (loopWhole && s->length > 0)
    {
        s->loopStart = 0;
        s->loopEnd = s->length;
        s->loop = 1;
        s->data[s->length] = s->data[0];  // the frame that follows the end is the first again
    }
    if (volume > 0)
        s->volume = static_cast<u8>(std::min(volume, 64));
    if (period != 0)
        s->basePeriod = std::min(period, CMixer::kMaxPeriod);
}

void CSoundManager::ApplyEffectSetup(const int ids[kEffectCount])
{
    SetSampleLoop(ids[kSoundWave], true, -1, 0);
    SetSampleLoop(ids[kSoundLaser], false, 24, 0);
    SetSampleLoop(ids[kSoundEnemyShot], false, 24, 0);
    SetSampleLoop(ids[kSoundLaserBeam], true, -1, 350);
    SetSampleLoop(ids[kSoundLaser], false, 24, 0);  // the laser again: changes nothing
    SetSampleLoop(ids[kSoundStar], false, 24, 0);
    SetSampleLoop(ids[kSoundExpSmall], false, 40, 0);
}

void CSoundManager::PlaySfx(int slot, u32 priority, u32 pitchMask, int volume)
{
    if (!m_initialised || !m_effectsEnabled)
        return;
    const CSample* s = m_mixer.GetSample(slot);
    if (!s)
        return;
    // A pick of voice 0 plays nothing, as no voice does: voice 0 is the first
    // the game reserves (for the music, or the beam without music), so an
    // effect is never mixed into it.
    const int index = m_mixer.PickVoice(priority);
    if (index <= 0)
        return;
    CMixerChannel* v = m_mixer.GetVoice(index);
    if (!v)
        return;
    m_mixer.SetSample(v, s);
    // -1 keeps the sample's own volume; any other negative becomes 0.
    CMixer::SetVolume(v, volume == -1 ? s->volume : static_cast<u32>(std::max(volume, 0)));
    u32 period = s->basePeriod;
    if (pitchMask != 0)
    {
        // This is a linear congruential step that wraps mod 2^32 in u32 arithmetic.
        m_pitchState = m_pitchState * 20077u + 12345u;
        const u32 r = m_pitchState & pitchMask;
        // r never exceeds the mask, so subtracting only when period > mask cannot go below 1. E.g.
        // period 300 with mask 31 gives 269..300, while period 20 with mask 31 spreads upward to
        // 20..51.
        period = period > pitchMask ? period - r : period + r;
    }
    CMixer::SetPeriod(v, period);
    v->priority = priority;
    m_mixer.StartVoice(index);
}

void CSoundManager::PlayOnVoice(int slot, int voice)
{
    if (!m_initialised || !m_effectsEnabled)
        return;
    const CSample* s = m_mixer.GetSample(slot);
    CMixerChannel* v = m_mixer.GetVoice(voice);
    if (!s || !v)
        return;
    m_mixer.SetSample(v, s);
    m_mixer.StartVoice(voice);
}

void CSoundManager::PlaySfxAt(int slot, u32 priority, i32 x1, i32 y1, i32 x2, i32 y2, u32 pitchMask)
{
    if (slot < 0)
        return;
    const CSample* s = m_mixer.GetSample(slot);
    if (!s)
        return;
    // This is a Manhattan distance in units of 2048 (each axis shifted right by 11), done in 64
    // bits so that differences of extreme i32 values cannot overflow.
    const i64 d =
        (std::llabs(static_cast<i64>(x1) - x2) >> 11) + (std::llabs(static_cast<i64>(y1) - y2) >> 11);
    // Beyond d = 21 the sound is dropped, since 3 × 22 = 66 ≥ 64.
    if (3 * d >= 64)
        return;
    // Volume falls linearly, by 3/64 per unit; e.g. sample volume 64 at d = 10 plays at 64 × 34 >>
    // 6 = 34.
    PlaySfx(slot, priority, pitchMask, static_cast<int>((s->volume * (64 - 3 * d)) >> 6));
}

void CSoundManager::MusicControl(int mode, int position, int cue)
{
    if (!m_initialised)
        return;
    if (cue != -1)
    {
        // A cue clears the state first, so a stop in the same call neither pauses nor saves the
        // position, and a resume in it is never skipped.
        m_musicState = 0;
        if (CEngine* engine = m_engine ? m_engine : g_engine)
            engine->OnMusicControl(cue);
    }
    if (mode == 0)
    {
        if (m_player.IsPlaying())
        {
            // Voices are silenced whenever the player runs; the device is paused and the position
            // kept only while the state says the music was started here.
            m_mixer.StopAll();
            if (m_musicState == 1)
            {
                m_mixer.Device().Pause();
                m_player.GetPosition(m_savedPosition);
                m_musicState = 0;
            }
        }
        return;
    }
    if (mode != 1 && mode != 2)
        return;
    // Resuming music that is already playing changes nothing.
    if (mode == 2 && m_musicState == 1)
        return;
    m_mixer.StopAll();
    m_player.ResetTempo();
    // At most 1024 × 255 / 256 = 1020.
    m_player.SetVolume(m_master * m_musicVolume / 256);
    if (mode == 1)
    {
        // Mode 1 starts at the given order position, cell 0; the two -1 words keep the current
        // speed and samples per tick.
        m_savedPosition[0] = static_cast<u32>(position);
        m_savedPosition[1] = 0;
        m_savedPosition[2] = 0xFFFFFFFFu;
        m_savedPosition[3] = 0xFFFFFFFFu;
    }
    m_player.SetPosition(m_savedPosition);
    // Dropping each channel's sample stops notes left over from before the restart.
    for (int ch = 0; ch < m_player.ChannelCount(); ++ch)
        if (CMixerChannel* v = m_player.ChannelVoice(ch))
            v->sample = nullptr;
    m_player.SetPlaying(true);
    m_musicState = 1;
    // Start clears and re-queues the device buffers and runs Update once through Refill.
    m_mixer.Device().Start();
}

void CSoundManager::GetMusicPosition(u32 out[4]) const
{
    if (m_initialised)
        m_player.GetPosition(out);
}

void CSoundManager::SetMusicPosition(const u32 in[4])
{
    if (m_initialised)
        m_player.SetPosition(in);
}

void CSoundManager::SetEffectsVolume(int v)
{
    m_effectsVolume = ClampVolume(v);
}

void CSoundManager::SetMusicVolume(int v)
{
    m_musicVolume = ClampVolume(v);
    if (m_initialised)
        m_player.SetVolume(m_master * m_musicVolume / 256);
}

void CSoundManager::Update()
{
    // Nothing is mixed until the buffer due next has finished, so Update can be called every frame
    // whatever the buffer timing.
    if (!m_initialised || !m_mixer.Device().IsNextDone())
        return;
    m_mixer.ClearMix();
    m_player.Update();
    // Effects are mixed at the m_master-scaled volume, e.g. 1024 × 200 / 256 = 800.
    const u32 effectsVolume = m_master * m_effectsVolume / 256;
    for (int i = 0; i < CMixer::kVoices; ++i)
        m_mixer.MixVoice(m_mixer.GetVoice(i), 0, m_mixer.BufferLength(), effectsVolume);
    m_mixer.Device().Submit();
}
