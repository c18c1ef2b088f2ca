/*
 * Plays a 4- or 6-channel MOD image held in memory through the mixer. Start checks the image with
 * Fits, reserves one mixer voice per channel and registers each sample through AddSample, which
 * copies its frames. The pattern and order data are still read from the image during play, so the
 * image must outlive playback. Update renders one output buffer per call. Render splits the buffer
 * at tick boundaries: every m_speed ticks DecodeRow reads the next row and DecodeCell applies each
 * cell's note and effect, and on the other ticks TickEffects advances the running slides,
 * arpeggio, vibrato and tremolo.
 */
#include "audio/CModPlayer.h"

#include "audio/CMixer.h"
#include "engine/FixedOps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

// 84 periods in semitone order, from 1712 down to 14. The arpeggio finds a period here and steps
// forward by semitones.
const u16 CModPlayer::kPeriodTable[84] = {
    1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 907, 856, 808, 762, 720, 678,
    640,  604,  570,  538,  508,  480,  453,  428,  404,  381,  360, 339, 320, 302, 285, 269, 254,
    240,  226,  214,  202,  190,  180,  170,  160,  151,  143,  135, 127, 120, 113, 107, 101, 95,
    90,   85,   80,   75,   71,   67,   63,   60,   56,   53,   50,  47,  45,  42,  40,  37,  35,
    33,   31,   30,   28,   27,   25,   24,   22,   21,   20,   19,  18,  17,  16,  15,  14};

// round(127 x sin(2 pi i / 64))
const i16 CModPlayer::kVibratoTable[64] = {
    0,    12,   25,   37,   49,   60,   71,   81,  90,  98,  106,  112,  117,  122,  125,  126,
    127,  126,  125,  122,  117,  112,  106,  98,  90,  81,  71,   60,   49,   37,   25,   12,
    0,    -12,  -25,  -37,  -49,  -60,  -71,  -81, -90, -98, -106, -112, -117, -122, -125, -126,
    -127, -126, -125, -122, -117, -112, -106, -98, -90, -81, -71,  -60,  -49,  -37,  -25,  -12};

// trunc(255 x sin(pi i / 32))
const u8 CModPlayer::kTremoloTable[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212,
                                          224, 235, 244, 250, 253, 255, 253, 250, 244, 235, 224,
                                          212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

namespace
{
// Offsets into the module image: the song-length byte, the 128-entry order table and the four-byte
// channel signature.
constexpr u32 kOrderTable = 952;
constexpr u32 kSongLength = 950;
constexpr u32 kSignature = 1080;
constexpr u32 kRows = 64;
constexpr u32 kFramesSkipped = 2;  // samples this short or shorter are not registered

u32 BE16(const u8* p)
{
    // Big-endian: bytes 0x01 0x02 give 258. The sample header stores lengths in words, and callers
    // double them into frames.
    return static_cast<u32>(p[0] << 8 | p[1]);
}

u32 ClampPeriod(i32 p)
{
    return static_cast<u32>(std::clamp<i32>(p, 0, static_cast<i32>(CMixer::kMaxPeriod)));
}

// Unlike CMixer::SetPeriod this does not clamp; each caller passes a period already within
// 0..1800.
void SetPeriod(CMixerChannel* v, u32 period)
{
    v->targetPeriod = v->period = period;
    v->stepDirty = 1;
}
}  // namespace

u32 CModPlayer::TempoSamples(u32 bpm) const
{
    // A tick lasts 2.5 / bpm seconds: at 44100 Hz and 125 BPM, (88200 + 22050) / 125 = 882
    // samples. BPM 0 gives 0, which callers raise to 1.
    return bpm ? (2 * m_rate + m_rate / 2) / bpm : 0;
}

void CModPlayer::Init(u32 rate)
{
    m_rate = rate;
    m_volume = 256;
    ResetTempo();
}

void CModPlayer::ResetTempo()
{
    m_playing = 0;
    m_tick = 0;
    m_samplesLeft = 0;
    m_speed = 5;
    m_samplesPerTick = std::max<u32>(TempoSamples(125), 1);  // the 125 BPM tick
}

CMixerChannel* CModPlayer::ChannelVoice(int ch) const
{
    return ch >= 0 && ch < m_channels ? m_voices[ch] : nullptr;
}

namespace
{
int ChannelCountOf(const u8* image)
{
    // Only the "6CHN" signature selects 6 channels; any other signature is read as 4.
    return std::memcmp(image + kSignature, "6CHN", 4) == 0 ? 6 : 4;
}

// Where the sample data starts: after the header and every pattern the order table names.
u64 SampleDataStart(const u8* image)
{
    u32 patternCount = 0;
    // All 128 order entries are scanned, even those past the song length, and the highest pattern
    // number plus one is taken: entries 0, 3, 1 give 4 patterns.
    for (u32 i = 0; i < 128; ++i)
        patternCount = std::max<u32>(patternCount, image[kOrderTable + i] + 1u);
    // One row is channels x 4 bytes and a pattern 64 rows, so a 4-channel pattern takes 1024
    // bytes.
    const u32 patternBytes = static_cast<u32>(ChannelCountOf(image)) * kRows * 4;
    return CModPlayer::kHeaderBytes + u64(patternCount) * patternBytes;
}
}  // namespace

bool CModPlayer::Fits(const u8* image, u32 size)
{
    if (!image || size < kHeaderBytes)
        return false;
    // Every pattern and every kept sample must lie inside the file.
    u64 dataEnd = SampleDataStart(image);
    for (u32 i = 0; i < 31; ++i)
    {
        const u32 frames = BE16(image + 20 + i * 30 + 22) * 2;
        if (frames > kFramesSkipped)
            dataEnd += frames;
    }
    // Computed in 64 bits, so a large pattern count cannot wrap below the file size.
    return dataEnd <= size;
}

bool CModPlayer::Start(const u8* image, u32 size, CMixer* mixer)
{
    // Any earlier song's samples and voices are released first, so a failed Start leaves nothing
    // playing.
    Release();
    if (!mixer || !Fits(image, size))
        return false;
    const int channels = ChannelCountOf(image);
    const u64 dataStart = SampleDataStart(image);

    m_mixer = mixer;
    m_image = image;
    m_channels = channels;
    // A song length of 0 becomes 1 and 200 becomes 128, keeping order indices within the table.
    m_songLength = std::clamp<u32>(image[kSongLength], 1, 128);
    m_patterns = image + kHeaderBytes;
    m_sampleHeaders = image + 20;
    m_order = 0;
    m_cell = 0;
    ResetTempo();

    for (int ch = 0; ch < m_channels; ++ch)
    {
        // A channel without a voice stays silent.
        const int vi = mixer->PickVoice(5);
        // Priority 5 is asked for, so a voice that is reserved, or already playing at 5 or above,
        // is not taken. An index of -1 gets a null voice.
        m_voiceIndex[ch] = vi;
        m_voices[ch] = mixer->GetVoice(vi);
        if (m_voices[ch])
        {
            mixer->ReserveVoice(vi, true);
            m_voices[ch]->priority = 5;
        }
    }

    // -1 marks an unmapped sample. Cells number samples 1..31, so entry 0 is never filled.
    std::fill(std::begin(m_sampleMap), std::end(m_sampleMap), static_cast<i8>(-1));
    // Sample data follows the patterns back to back, in header order; skipped samples take no
    // bytes, as in Fits.
    u32 offset = static_cast<u32>(dataStart);
    for (u32 i = 0; i < 31; ++i)
    {
        const u8* h = m_sampleHeaders + i * 30;
        const u32 frames = BE16(h + 22) * 2;
        if (frames <= kFramesSkipped)
            continue;
        // The finetune is the low nibble, a signed 4-bit value.
        const i8 finetune = static_cast<i8>((h[24] & 0x0F) >= 8 ? (h[24] & 0x0F) - 16 : (h[24] & 0x0F));
        // Loop start and length are stored in words and doubled into frames.
        const u32 loopStart = BE16(h + 26) * 2;
        const u32 loopLength = BE16(h + 28) * 2;
        // A loop counts only when its start or length reaches 3 frames; AddSample also drops it if
        // its end, capped at the sample length, is not past its start.
        const u32 loop = (loopStart >= 3 || loopLength >= 3) ? 1 : 0;
        // Every sample is registered at base period 428, the table's entry 24, with its volume
        // capped at 64 and its loop end at start plus length.
        const int slot = mixer->AddSample(428, reinterpret_cast<const i8*>(image + offset), frames, h,
                                          static_cast<u8>(std::min<u32>(h[25], 64)), finetune, loop,
                                          loopStart, loopStart + loopLength);
        // A full slot table stores -1 here, and cells naming this sample then change nothing.
        m_sampleMap[i + 1] = static_cast<i8>(slot);
        offset += frames;
    }
    return true;
}

void CModPlayer::Release()
{
    if (m_mixer)
    {
        // Samples are freed through the mixer that registered them, and every map entry is reset
        // to -1.
        for (i8& slot : m_sampleMap)
        {
            if (slot >= 0)
                m_mixer->FreeSample(slot);
            slot = -1;
        }
        for (int ch = 0; ch < m_channels; ++ch)
            if (m_voices[ch])
                m_mixer->ReserveVoice(m_voiceIndex[ch], false);
    }
    std::fill(std::begin(m_voices), std::end(m_voices), nullptr);
    std::fill(std::begin(m_sampleMap), std::end(m_sampleMap), static_cast<i8>(-1));
    m_channels = 0;
    m_image = nullptr;
    m_playing = 0;
}

void CModPlayer::GetPosition(u32 out[4]) const
{
    out[0] = m_order;
    out[1] = m_cell;
    out[2] = m_speed;
    out[3] = m_samplesPerTick;
}

void CModPlayer::SetPosition(const u32 in[4])
{
    // Order 128 or more restarts at 0. A cell inside the pattern is rounded down to its row's
    // first cell: with 4 channels, 10 becomes 8. A cell past the pattern becomes 0.
    m_order = in[0] >= 128 ? 0 : in[0];
    const u32 rowCells = static_cast<u32>(std::max(m_channels, 1)) * kRows;
    m_cell = in[1] < rowCells ? in[1] - in[1] % static_cast<u32>(std::max(m_channels, 1)) : 0;
    // 0xFFFFFFFF leaves speed or tick length as it is, so a caller can set only the position.
    if (in[2] != 0xFFFFFFFFu)
        m_speed = in[2];
    if (in[3] != 0xFFFFFFFFu)
        m_samplesPerTick = std::max<u32>(in[3], 1);
}

void CModPlayer::Update()
{
    if (!m_playing || !m_image || !m_mixer)
        return;
    // Start ignores an order past the song length here, as DecodeRow does for jumps.
    if (m_order >= m_songLength)
        m_order = 0;
    // Renders the whole device buffer; ClearMix must have run for it, since MixVoice skips voices
    // already marked mixed.
    Render(m_mixer->BufferLength());
    // The effects pass after the music must not mix these voices again.
    for (int ch = 0; ch < m_channels; ++ch)
        if (m_voices[ch])
            m_voices[ch]->mixed = 1;
}

void CModPlayer::Render(u32 count)
{
    u32 offset = 0;
    while (count > 0)
    {
        if (m_samplesLeft == 0)
        {
            // Speed 0 counts as every tick a row, so F00 cannot stall the song.
            if (++m_tick >= m_speed)
            {
                // With speed 5 a row is decoded on every fifth tick, so after ResetTempo the first
                // row arrives on the fifth tick.
                DecodeRow();
                m_tick = 0;
            }
            else
            {
                for (int ch = 0; ch < m_channels; ++ch)
                    if (m_voices[ch])
                        TickEffects(m_voices[ch]);
            }
            // Ticks have at least one sample, and the count left carries into the next Update, so
            // ticks can cross buffer boundaries.
            m_samplesLeft = std::max<u32>(m_samplesPerTick, 1);
        }
        // Each chunk ends at the buffer's end or at the tick's end, whichever comes first, so
        // effects change only between chunks.
        const u32 chunk = std::min(count, m_samplesLeft);
        for (int ch = 0; ch < m_channels; ++ch)
            m_mixer->MixVoice(m_voices[ch], offset, chunk, m_volume);
        offset += chunk;
        count -= chunk;
        m_samplesLeft -= chunk;
    }
}

void CModPlayer::DecodeRow()
{
    // A jump or break past the song (or the table) plays from its start.
    if (m_order >= m_songLength)
        m_order = 0;
    const u32 channels = static_cast<u32>(m_channels);
    // A cell index past the pattern, as SetPosition may leave it, restarts at row 0.
    if (m_cell >= channels * kRows)
        m_cell = 0;
    const u32 pattern = m_image[kOrderTable + m_order];
    // Pattern 2 with 4 channels at cell 8 starts 2 x 1024 + 32 bytes into the pattern data.
    const u8* cells = m_patterns + pattern * channels * kRows * 4 + m_cell * 4;
    // The order and cell advance before the cells are decoded, so a B or D effect in this row
    // overwrites the advanced position. D counts from the order this row came from, even when the
    // row ends its pattern.
    const u32 rowOrder = m_order;
    m_cell += channels;
    if (m_cell >= channels * kRows)
    {
        ++m_order;
        m_cell = 0;
    }
    for (u32 ch = 0; ch < channels; ++ch)
        if (m_voices[ch])
            DecodeCell(m_voices[ch], cells + ch * 4, rowOrder);
}

void CModPlayer::DecodeCell(CMixerChannel* v, const u8* cell, u32 rowOrder)
{
    // Sample number from the high nibbles of bytes 0 and 2, 12-bit period from bytes 0 and 1,
    // effect from the low nibble of byte 2, parameter from byte 3.
    const u32 number = (cell[0] & 0xF0u) | (cell[2] >> 4);
    const u32 cellPeriod = ((cell[0] & 0x0Fu) << 8) | cell[1];
    const u32 effect = cell[2] & 0x0Fu;
    const u32 param = cell[3];
    const u32 x = param >> 4, y = param & 15;

    // The running effects last one row: each cell must name them again to keep them.
    v->volSlideOn = v->slideOn = v->arpOn = v->vibOn = v->tremOn = 0;

    const CSample* sample = nullptr;
    // Only numbers 1..31 that were mapped to a slot load a sample; others leave the voice's sample
    // as it was.
    if (number != 0 && number < 32 && m_sampleMap[number] >= 0)
        sample = m_mixer->GetSample(m_sampleMap[number]);
    if (sample)
    {
        v->baseVolume = v->volume = sample->volume;
        v->loop = sample->loop;
        v->loopStart = sample->loopStart;
        v->loopEnd = sample->loopEnd;
        v->sample = sample;
        v->finetune = sample->finetune;
        // The voice's end goes with its sample, so frames past a shorter
        // sample are never read.
        v->end = sample->length;
        v->stepDirty = 1;
    }

    const bool note = cellPeriod != 0;
    const u32 notePeriod = std::min(cellPeriod, CMixer::kMaxPeriod);
    // Tone portamento (3 and 5) slides toward the note rather than setting it or restarting the
    // sample.
    if (note && effect != 3 && effect != 5)
        SetPeriod(v, notePeriod);

    bool volumeSet = false;
    // An empty effect returns the period to its target, undoing any arpeggio or vibrato offset
    // from the row before.
    if (effect == 0 && param == 0)
    {
        if (v->period != v->targetPeriod)
        {
            v->period = v->targetPeriod;
            v->stepDirty = 1;
        }
    }
    else
    {
        switch (effect)
        {
        case 0x0:
        {
            u32 i = 0;
            // Finds the first period at or below the target, then x and y semitones above it,
            // capped at entry 83: target 428 is entry 24, and x = 4 gives entry 28, 339.
            while (i < 83 && kPeriodTable[i] > v->targetPeriod)
                ++i;
            v->arpPeriods[0] = kPeriodTable[i];
            v->arpPeriods[1] = kPeriodTable[std::min<u32>(i + x, 83)];
            v->arpPeriods[2] = kPeriodTable[std::min<u32>(i + y, 83)];
            // The first tick plays the x note, since index 1 is read first.
            v->arpIndex = 1;
            v->arpOn = 1;
            v->period = v->targetPeriod;
            v->stepDirty = 1;
            break;
        }
        case 0x1:
        case 0x2:
            // Slide up uses a negative amount, since a shorter period plays higher; parameter 0
            // keeps the earlier amount.
            if (param)
                v->slideAmount =
                    static_cast<i16>(effect == 1 ? -static_cast<i32>(param) : static_cast<i32>(param));
            // Without a note the limit is cleared, so the slide runs until the period clamp at 0
            // or 1800.
            if (!note)
                v->slideLimit = 0;
            v->slideOn = 1;
            break;
        case 0x3:
        {
            if (note)
                v->slideLimit = static_cast<u16>(notePeriod);
            // Parameter 0 reuses the size of the last slide amount; the sign always points toward
            // the target.
            const i32 amount = param ? static_cast<i32>(param) : std::abs(static_cast<i32>(v->slideAmount));
            // Toward the target: the new note, or without one the kept target.
            const u32 target = note ? notePeriod : v->slideLimit;
            v->slideAmount = static_cast<i16>(target < v->period ? -amount : amount);
            // With no target ever set the slide stays off.
            v->slideOn = v->slideLimit != 0 ? 1 : 0;
            break;
        }
        case 0x4:
            if (x || y)
            {
                v->vibSpeed = static_cast<u8>(x);
                v->vibDepth = static_cast<u8>(y);
            }
            if (note)
                v->vibPos = 0;
            v->vibOn = 1;
            break;
        case 0x5:
            // Continues the kept tone portamento while sliding the volume by x - y per tick.
            v->slideOn = v->slideLimit != 0 ? 1 : 0;
            v->volSlide = static_cast<i8>(static_cast<i32>(x) - static_cast<i32>(y));
            v->volSlideOn = 1;
            break;
        case 0x6:
            v->vibOn = 1;
            v->volSlide = static_cast<i8>(static_cast<i32>(x) - static_cast<i32>(y));
            v->volSlideOn = 1;
            break;
        case 0x7:
            // New speed and depth restart the wave. volumeSet keeps a sample's default volume from
            // being written again below.
            if (x || y)
            {
                v->tremSpeed = static_cast<u8>(x);
                v->tremDepth = static_cast<u8>(y);
                v->tremPos = 0;
            }
            v->tremOn = 1;
            volumeSet = true;
            break;
        case 0x9:
            // Starts the sample param x 256 frames in: 0x10 starts at frame 4096. The Trigger
            // below then keeps this position.
            CMixer::SetPosition(v, param * 256);
            break;
        case 0xA:
            v->volSlide = static_cast<i8>(static_cast<i32>(x) - static_cast<i32>(y));
            v->volSlideOn = 1;
            break;
        case 0xB:
            // Jumps to order param at row 0; an order past the song length restarts the song on
            // the next row.
            m_order = param;
            m_cell = 0;
            break;
        case 0xC:
            CMixer::SetVolume(v, param);
            volumeSet = true;
            break;
        case 0xD:
            // The row is a plain binary number; a row past the pattern is row 0.
            m_order = rowOrder + 1;
            // Goes to the next order at row param: order 3 with parameter 16 and 4 channels gives
            // order 4, cell 64.
            m_cell = (param < kRows ? param : 0) * static_cast<u32>(m_channels);
            break;
        case 0xE:
            // E1 and E2 slide the period once on this row by y; other E effects do nothing.
            if (x == 1 || x == 2)
                SetPeriod(v, ClampPeriod(static_cast<i32>(v->period) +
                                         (x == 1 ? -static_cast<i32>(y) : static_cast<i32>(y))));
            break;
        case 0xF:
            // Values below 32 set ticks per row; 32 and above set the BPM, giving the tick length
            // in samples.
            if (param < 32)
                m_speed = param;
            else
                m_samplesPerTick = std::max<u32>(TempoSamples(param), 1);
            break;
        default:
            break;
        }
    }

    // A new sample resets the volume to its default unless this row set the volume with C or
    // started a tremolo.
    if (sample && !volumeSet)
        v->baseVolume = v->volume = sample->volume;

    // A note restarts the voice from frame 0, except under effect 9, which keeps its offset.
    if (note && effect != 3 && effect != 5)
        CMixer::Trigger(v, effect != 9);
}

void CModPlayer::TickEffects(CMixerChannel* v)
{
    // The volume moves by x - y each tick and stays within 0..64.
    if (v->volSlideOn)
        v->volume = static_cast<u8>(std::clamp<i32>(v->volume + v->volSlide, 0, 64));
    if (v->slideOn)
    {
        i32 p = static_cast<i32>(v->period) + v->slideAmount;
        // A tone portamento stops at its target period instead of passing it.
        if (v->slideLimit)
        {
            if (v->slideAmount < 0 && p < v->slideLimit)
                p = v->slideLimit;
            if (v->slideAmount > 0 && p > v->slideLimit)
                p = v->slideLimit;
        }
        SetPeriod(v, ClampPeriod(p));
    }
    if (v->arpOn)
    {
        // Cycles through the three periods, one per tick.
        v->period = v->arpPeriods[v->arpIndex % 3];
        v->arpIndex = static_cast<u16>((v->arpIndex + 1) % 3);
        v->stepDirty = 1;
    }
    if (v->vibOn)
    {
        // The offset from the target period is recomputed each tick, not accumulated: position 16
        // (127) with depth 8 gives 1016 >> 7 = 7.
        const i32 delta = Sar(kVibratoTable[v->vibPos & 63] * v->vibDepth, 7);
        v->period = ClampPeriod(static_cast<i32>(v->targetPeriod) + delta);
        v->vibPos = static_cast<u8>((v->vibPos + v->vibSpeed) & 63);
        v->stepDirty = 1;
    }
    if (v->tremOn)
    {
        // The first 32 positions raise the volume and the next 32 lower it: position 16 (255) with
        // depth 4 gives 1020 >> 6 = 15 above the base, capped at 64.
        const i32 delta = (kTremoloTable[v->tremPos & 31] * v->tremDepth) >> 6;
        const i32 vol = (v->tremPos & 32) ? v->baseVolume - delta : v->baseVolume + delta;
        v->volume = static_cast<u8>(std::clamp(vol, 0, 64));
        v->tremPos = static_cast<u8>(v->tremPos + v->tremSpeed);
    }
}
