/*
 * Registers samples and mixes voices into the output device's buffer. Samples sit in 128 slots,
 * and voices exist only while the device is open. MixVoice resamples by nearest frame with a 16.16
 * step. The step comes from a period-to-step table built when the device opens, and RefreshStep
 * computes it again only when a setter has marked the voice dirty. Each buffer needs ClearMix
 * first, then one MixVoice per voice; the mixed flag keeps a voice from being added twice.
 */
#include "audio/CMixer.h"

#include <algorithm>
#include <cstring>

namespace
{
// 2.14 factors round(16384 x 2^(-f / 96)) for finetune -8..7.
constexpr u32 kFinetuneFactors[16] = {17358, 17233, 17109, 16986, 16864, 16743, 16622, 16503,
                                      16384, 16266, 16149, 16033, 15918, 15803, 15689, 15576};

// Sums outside 16 bits saturate: 32767 + 100 gives 32767, and -32768 - 5 gives -32768.
i16 Clamp16(i32 v)
{
    return static_cast<i16>(std::clamp(v, -32768, 32767));
}
}  // namespace

CMixer::~CMixer()
{
    Shutdown();
}

u32 CMixer::FinetuneFactor(int finetune)
{
    // Finetune is clamped to -8..7 and shifted to a table index: 0 gives index 8, 16384, which is
    // 1.0 in 2.14.
    return kFinetuneFactors[std::clamp(finetune, -8, 7) + 8];
}

// step = ((3546895 / p) << 16) / rate, kept exact by dividing the integer
// part and the remainder separately; the remainder is shifted in 64 bits, as
// above 65536 Hz it no longer fits 32 once shifted.
void CMixer::BuildStepTable(u32 rate, u32* table)
{
    for (u32 p = 0; p <= kMaxPeriod; ++p)
    {
        // Period 0 would divide by zero, so it is treated as 1. For 44100 Hz and period 428, q =
        // 8287, the integer part is 0, and (8287 << 16) / 44100 gives a step of 12315, about 0.19
        // frames per output sample.
        const u32 q = kPaulaClock / (p == 0 ? 1 : p);
        table[p] = ((q / rate) << 16) + static_cast<u32>((u64(q % rate) << 16) / rate);
    }
}

bool CMixer::Init(CAudioBackend* backend, u32* outRate, u32 requestedRate)
{
    (void)requestedRate;  // the rate always settles from 44100
    // Shutdown frees voices and samples from any earlier open; OpenAt repeats it and then finds
    // nothing left.
    Shutdown();
    m_device.SetBackend(backend);
    const u32 rate = m_device.SettleRate(0);
    if (outRate)
        *outRate = rate;
    return OpenAt(backend, rate);
}

bool CMixer::OpenAt(CAudioBackend* backend, u32 rate)
{
    Shutdown();
    m_device.SetBackend(backend);
    // Voices are made only after the device opens. A failed open leaves none, so GetVoice returns
    // null and MixVoice does nothing.
    m_open = m_device.Open(rate) ? 1 : 0;
    if (!m_open)
        return false;
    m_rate = m_device.Rate();
    BuildStepTable(m_rate, m_stepTable);
    for (CMixerChannel*& v : m_voices)
        v = new CMixerChannel();
    return true;
}

void CMixer::Shutdown()
{
    for (CMixerChannel*& v : m_voices)
    {
        delete v;
        v = nullptr;
    }
    FreeAllSamples();
    m_device.Close();
    m_open = 0;
}

int CMixer::AddSample(u32 basePeriod, const i8* data, u32 length, const u8* header, u8 volume, i8 finetune,
                      u32 loop, u32 loopStart, u32 loopEnd)
{
    int slot = 0;
    while (slot < kSlots && m_samples[slot])
        ++slot;
    // Returns -1 when all 128 slots are taken; null data registers a sample with no frames.
    if (slot == kSlots)
        return -1;
    if (!data)
        length = 0;
    length = std::min(length, kMaxFrames);
    CSample* s = new CSample();
    s->header = header;
    // Volume is capped at 64, finetune kept in -8..7, and the base period capped at 1800.
    s->volume = std::min<u8>(volume, 64);
    s->finetune = static_cast<i8>(std::clamp<int>(finetune, -8, 7));
    s->basePeriod = std::min(basePeriod, kMaxPeriod);
    s->length = length;
    // One frame past the end is readable: the loop's first frame for a loop
    // (the frame that follows in the sound), else silence.
    s->data = new i8[length + 1];
    if (length)
        std::memcpy(s->data, data, length);
    s->loopEnd = std::min(loopEnd, length);
    s->loopStart = loopStart;
    // A loop ending at or before its start has nothing to repeat.
    s->loop = (loop && s->loopEnd > s->loopStart) ? 1 : 0;
    s->data[length] = s->loop ? s->data[s->loopStart] : 0;
    m_samples[slot] = s;
    return slot;
}

void CMixer::FreeSample(int slot)
{
    // Out-of-range or empty slots are ignored, so FreeAllSamples can call this on every slot.
    if (slot < 0 || slot >= kSlots || !m_samples[slot])
        return;
    // A voice must not keep playing freed frames.
    for (CMixerChannel* v : m_voices)
        if (v && v->sample == m_samples[slot])
            v->sample = nullptr;
    delete m_samples[slot];
    m_samples[slot] = nullptr;
}

void CMixer::FreeAllSamples()
{
    for (int i = 0; i < kSlots; ++i)
        FreeSample(i);
}

CSample* CMixer::GetSample(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_samples[slot] : nullptr;
}

CMixerChannel* CMixer::GetVoice(int i) const
{
    return i >= 0 && i < kVoices ? m_voices[i] : nullptr;
}

// 0: not available (reserved, or playing at this priority or above),
// 1: playing at a lower priority, 2: idle.
int CMixer::VoiceState(int voice, u32 priority) const
{
    const CMixerChannel* v = GetVoice(voice);
    if (!v || v->reserved)
        return 0;
    if (!v->sample)
        return 2;
    return v->priority < priority ? 1 : 0;
}

int CMixer::PickVoice(u32 priority) const
{
    // The first idle voice is taken at once. Otherwise the result is the last voice found at a
    // lower priority, or -1 if every voice is reserved or playing at this priority or above.
    int lower = -1;
    for (int i = 0; i < kVoices; ++i)
    {
        const int state = VoiceState(i, priority);
        if (state == 2)
            return i;
        if (state == 1)
            lower = i;
    }
    return lower;
}

void CMixer::ReserveVoice(int i, bool on)
{
    CMixerChannel* v = GetVoice(i);
    if (!v)
        return;
    // Releasing a reservation resets the whole voice to its defaults, dropping its sample,
    // priority and effect state.
    if (on)
        v->reserved = 1;
    else
        *v = CMixerChannel();
}

void CMixer::SetSample(CMixerChannel* v, const CSample* s)
{
    if (!v || !s)
        return;
    v->sample = s;
    // The voice takes the sample's volume, loop, finetune and base period, and both periods are
    // set to the base. Position and end are left for Trigger.
    v->baseVolume = v->volume = s->volume;
    v->loop = s->loop;
    v->loopStart = s->loopStart;
    v->loopEnd = s->loopEnd;
    v->targetPeriod = v->period = s->basePeriod;
    v->finetune = s->finetune;
    v->stepDirty = 1;
}

void CMixer::StartVoice(int i)
{
    Trigger(GetVoice(i), true);
}

void CMixer::StopAll()
{
    // Only the sample pointers are cleared; reservations and priorities stay.
    for (CMixerChannel* v : m_voices)
        if (v)
            v->sample = nullptr;
}

void CMixer::ClearMix()
{
    // Clears the mixed flags that MixVoice checks, together with the device's buffer; call it once
    // before each buffer is mixed.
    for (CMixerChannel* v : m_voices)
        if (v)
            v->mixed = 0;
    m_device.ClearMix();
}

void CMixer::SetVolume(CMixerChannel* v, u32 volume)
{
    if (v)
        v->baseVolume = v->volume = static_cast<u8>(std::min<u32>(volume, 64));
}

void CMixer::SetLoop(CMixerChannel* v, u32 loop, u32 loopStart, u32 loopEnd)
{
    if (!v)
        return;
    v->loop = loop;
    v->loopStart = loopStart;
    v->loopEnd = loopEnd;
}

void CMixer::SetFinetune(CMixerChannel* v, i8 finetune)
{
    if (!v)
        return;
    v->finetune = static_cast<i8>(std::clamp<int>(finetune, -8, 7));
    v->stepDirty = 1;
}

void CMixer::SetPeriod(CMixerChannel* v, u32 period)
{
    if (!v)
        return;
    v->targetPeriod = v->period = std::min(period, kMaxPeriod);
    v->stepDirty = 1;
}

void CMixer::SetPosition(CMixerChannel* v, u32 frames)
{
    if (v)
        v->position = std::min(frames, kMaxFrames) << 16;
}

void CMixer::Trigger(CMixerChannel* v, bool resetPosition)
{
    if (!v)
        return;
    if (resetPosition)
        v->position = 0;
    // End follows the current sample's length; without a sample it is 0.
    v->end = v->sample ? v->sample->length : 0;
    v->stepDirty = 1;
}

void CMixer::RefreshStep(CMixerChannel* v) const
{
    if (!v->stepDirty)
        return;
    // Period and 2.14 factor give the effective period, capped at 1800: 428 at finetune 0 stays
    // 428, and at -8 it becomes 428 x 17358 >> 14 = 453.
    const u32 p = std::min((v->period * FinetuneFactor(v->finetune)) >> 14, kMaxPeriod);
    v->step = m_stepTable[p];
    v->stepDirty = 0;
}

void CMixer::MixVoice(CMixerChannel* v, u32 offset, u32 count, u32 mixVolume)
{
    // A voice already mixed into this buffer, an idle voice or a closed device adds nothing.
    if (!v || v->mixed || !v->sample || !m_open)
        return;
    RefreshStep(v);
    const u32 length = BufferLength();
    if (offset >= length)
        return;
    count = std::min(count, length - offset);
    i16* out = MixBuffer() + offset;
    const i8* frames = v->sample->data;
    // Volume 64 with mix volume 256 gives gain 64, so a frame of -128 adds -8192.
    const i32 gain = static_cast<i32>((v->volume * mixVolume) >> 8);
    // Positions are kept in 64 bits here so that a large step past the last
    // frames cannot wrap; every frame read stays within length + 1 frames.
    const u64 sampleEnd = v->sample->length;
    u64 pos = v->position;
    const u64 step = v->step;
    const u64 loopEnd = std::min<u64>(v->loopEnd, sampleEnd);
    const bool looped = v->loop && loopEnd > v->loopStart;
    if (!looped)
    {
        const u64 endPos = std::min<u64>(v->end, sampleEnd) << 16;
        for (u32 i = 0; i < count; ++i)
        {
            // A position exactly at the end still reads frame end, the padding frame. Only past it
            // does the voice go idle, and the rest of the chunk is left untouched.
            if (pos > endPos)
            {
                v->sample = nullptr;
                return;
            }
            out[i] = Clamp16(out[i] + frames[pos >> 16] * gain);
            pos += step;
        }
    }
    else
    {
        const u64 endPos = loopEnd << 16;
        const u64 span = (loopEnd - v->loopStart) << 16;
        for (u32 i = 0; i < count; ++i)
        {
            // Positions past the loop end are brought back by whole spans. With loop 100..200,
            // position 201 frames wraps to 101, and a step of several spans still lands inside the
            // loop in one subtraction.
            if (pos > endPos)
                pos -= ((pos - endPos + span - 1) / span) * span;
            out[i] = Clamp16(out[i] + frames[pos >> 16] * gain);
            pos += step;
        }
    }
    // The stored position is capped at 32 bits.
    v->position = static_cast<u32>(std::min<u64>(pos, 0xFFFFFFFFu));
}
