#include "engine/CHeap.h"
#include "graphics/CScreenEffect.h"
#include "graphics/EffectPixels.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kHeatStep = 32;
constexpr int kThresholdStep = 24;
constexpr int kIgnitionRows[2] = {7, 8};
constexpr int kLastRowFromBottom = 8;

template <class T> T* AllocZeroed(size_t count)
{
    T* p = static_cast<T*>(CountedAlloc(count * sizeof(T)));
    if (p)
        std::memset(p, 0, count * sizeof(T));
    return p;
}
}  // namespace

CBurnEffect::~CBurnEffect()
{
    CBurnEffect::Finish();
}

void CBurnEffect::Finish()
{
    CountedFree(m_luminance);
    m_luminance = nullptr;
    CountedFree(m_saved);
    m_saved = nullptr;
    CountedFree(m_heat);
    m_heat = nullptr;
}

bool CBurnEffect::Begin(const SEffectArgs& args)
{
    (void)args;
    m_threshold = 0;
    const size_t n = PixelCount();
    m_luminance = AllocZeroed<u8>(n);
    m_saved = AllocZeroed<u16>(n);
    // Two rows more than the frame: heat is read one row below each pixel.
    m_heat = AllocZeroed<u8>(static_cast<size_t>(m_width) * (static_cast<size_t>(m_height) + 2));
    return m_luminance && m_saved && m_heat;
}

void CBurnEffect::Apply()
{
    if (m_count == 0)
    {
        // Burning in starts from a white frame.
        if (m_mode == kIn)
        {
            std::memset(m_frame, 0xFF, static_cast<size_t>(PixelCount()) * sizeof(u16));
            return;
        }
    }
    else
    {
        if (m_count == 1)
        {
            if (Is12Bit())
                Prepare<SRgb444>();
            else
                Prepare<SRgb565>();
        }
        if (Is12Bit())
            Burn<SRgb444>();
        else
            Burn<SRgb565>();
    }
    m_threshold = std::min(m_threshold + kThresholdStep, kLevelMax);
}

// The picture is kept and its luminance mapped: as it is when burning in (the
// dark parts catch first and show first), inverted otherwise (the bright
// parts catch first and go white first).
template <class Format> void CBurnEffect::Prepare()
{
    const u32 n = PixelCount();
    std::memcpy(m_saved, m_frame, static_cast<size_t>(n) * sizeof(u16));
    std::memset(m_heat, 0, static_cast<size_t>(m_width) * (static_cast<size_t>(m_height) + 2));
    for (u32 i = 0; i < n; ++i)
    {
        const u32 value = Format::Luminance(m_frame[i]);
        m_luminance[i] = static_cast<u8>(m_mode == kIn ? value : 255 - value);
    }
}

template <class Format> void CBurnEffect::Burn()
{
    // Locals, not members: the byte stores to the heat map could otherwise
    // alias every member and force a reload per pixel.
    const u32 w = static_cast<u32>(m_width);
    const u8* luminance = m_luminance;
    u8* heat = m_heat;
    const u16* saved = m_saved;
    u16* frame = m_frame;
    const int threshold = m_threshold;
    const bool burningIn = m_mode == kIn;
    auto ignite = [luminance, heat, threshold](u32 index)
    {
        if (luminance[index] < threshold)
            heat[index] = static_cast<u8>(std::min(heat[index] + kHeatStep, 255));
    };
    // The luminance map has only the frame's rows.
    for (int row : kIgnitionRows)
        if (row < m_height)
            for (u32 x = 0; x < w; ++x)
                ignite(static_cast<u32>(row) * w + x);
    // Each pixel's heat is the mean of the heat below it, beside it and above
    // it, stored in its own place: heat climbs a row a frame. Row y reads rows
    // y - 1 to y + 1, all inside the frame from the first burn row (>= 1) to
    // height - 8.
    for (int y = Format::kFirstBurnRow; y <= m_height - kLastRowFromBottom; ++y)
    {
        for (u32 x = 0; x < w; ++x)
        {
            const u32 i = static_cast<u32>(y) * w + x;
            const u32 j = i + w;
            ignite(j);
            const u32 h = (heat[j] + heat[j - w - 1] + heat[j - w + 1] + heat[j - 2 * w]) >> 2;
            heat[i] = static_cast<u8>(h);
            const int e = burningIn ? kLevelMax - static_cast<int>(h) : static_cast<int>(h);
            if (e >= Format::kWhiteHeat)
            {
                frame[i] = 0xFFFF;
                continue;
            }
            const u32 add = static_cast<u32>(e) >> 3;
            const u16 p = saved[i];
            frame[i] = Format::Pack(std::min(Format::Field(p, 0) + add, Format::kMax),
                                    std::min(Format::Field(p, 1) + add, Format::kMax),
                                    std::min(Format::Field(p, 2) + add, Format::kMax));
        }
    }
}
