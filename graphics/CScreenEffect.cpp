#include "graphics/CScreenEffect.h"

#include "graphics/EffectPixels.h"

#include <algorithm>
#include <cstring>

bool CScreenEffect::Start(int width, int height, int depth, u16* frameBuffer, int mode, int duration,
                          int delay, int holdFlags, int phase, const SEffectArgs& args)
{
    m_count = 0;
    m_duration = 0;
    m_mode = kInactive;
    // A duration of 0 runs as 1: the effect reaches its last level at once
    // and still ends the way the caller waits for.
    if (duration == 0)
        duration = 1;
    // What cannot run leaves the effect inactive rather than dividing by a
    // negative duration, counting a truncated one, or waiting at a depth the
    // draw pass never reaches (whoever waits for the end would wait forever).
    const bool sized = width > 0 && height > 0 &&
                       static_cast<u64>(width) * static_cast<u64>(height) <= static_cast<u64>(kMaxPixels);
    if (mode < kIn || mode > kSingle || duration < 1 || duration > kMaxDuration || !sized || !frameBuffer ||
        (depth != 12 && depth != 16) || phase < 0 || phase > kTopPhase)
        return false;
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_frame = frameBuffer;
    m_holdFlags = holdFlags;
    m_phase = phase;
    m_delay = static_cast<u16>(std::clamp(delay, 0, kMaxDelay));
    m_duration = static_cast<u16>(duration);
    m_step = kLevelMax / duration;
    m_level = 0;
    if (mode == kOut)
    {
        m_level = kLevelMax;
        m_step = -m_step;
    }
    m_mode = mode;
    if (Begin(args))
        return true;
    Finish();
    m_mode = kInactive;
    m_duration = 0;
    return false;
}

void CScreenEffect::Update(int depth, u16* frameBuffer)
{
    if (depth != m_phase || m_mode == kInactive || !frameBuffer)
        return;
    m_frame = frameBuffer;
    if (m_delay != 0)
    {
        Apply();
        // The line effect also counts the delay down; it must not wrap.
        if (m_delay != 0)
            --m_delay;
        return;
    }
    m_level = std::clamp(m_level + m_step, 0, kLevelMax);
    Apply();
    if (m_count >= m_duration)
        return;
    ++m_count;
    if (m_count == m_duration && (m_holdFlags & kHoldLast) == 0)
    {
        Finish();
        m_mode = kInactive;
    }
}

// --- Fade ---------------------------------------------------------------

bool CFadeEffect::Begin(const SEffectArgs& args)
{
    m_colour = args.colour;
    m_clear = args.flag != 0;
    return true;
}

void CFadeEffect::Apply()
{
    if (m_clear)
        std::memset(m_frame, 0, PixelCount() * sizeof(u16));
    else if (Is12Bit())
        Fade<SRgb444>();
    else
        Fade<SRgb565>();
}

namespace
{
// A field p moved toward t by f/256 of the way.
u32 MoveToward(u32 p, u32 t, u32 f)
{
    return p < t ? p + (((t - p) * f) >> 8) : p - (((p - t) * f) >> 8);
}
}  // namespace

template <class Format> void CFadeEffect::Fade()
{
    const u32 f = static_cast<u32>(std::min(kLevelMax - m_level, kLevelMax));
    // Every field value's result, already in place: a pixel is three lookups.
    u16 table[3][Format::kMax + 1];
    for (int c = 0; c < 3; ++c)
    {
        const u32 target = ColourField<Format>(m_colour, c);
        for (u32 p = 0; p <= Format::kMax; ++p)
            table[c][p] = static_cast<u16>(MoveToward(p, target, f) << Format::kShift[c]);
    }
    u16* pixel = m_frame;
    for (u32 i = PixelCount(); i != 0; --i, ++pixel)
    {
        const u16 p = *pixel;
        *pixel = static_cast<u16>(table[0][Format::Field(p, 0)] | table[1][Format::Field(p, 1)] |
                                  table[2][Format::Field(p, 2)]);
    }
}

// --- Scanlines ----------------------------------------------------------

void CScanlineEffect::Apply()
{
    ++m_frames;
    for (int y = 0; y < m_height; y += 2)
        std::memset(Row(y), 0, static_cast<size_t>(m_width) * sizeof(u16));
}

// --- Glitch -------------------------------------------------------------

void CGlitchEffect::Apply()
{
    if (--m_countdown <= 0)
    {
        m_channel = (m_channel + 1) % 3;
        m_state = m_state * 20077u + 12345u;
        m_countdown = static_cast<int>(m_state & 7) + 2;
    }
    if (Is12Bit())
        Show<SRgb444>();
    else
        Show<SRgb565>();
}

template <class Format> void CGlitchEffect::Show()
{
    u16* pixel = m_frame;
    for (u32 i = PixelCount(); i != 0; --i, ++pixel)
        *pixel = Format::Channel(*pixel, m_channel);
}
