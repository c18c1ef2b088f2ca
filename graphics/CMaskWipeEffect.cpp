#include "engine/CHeap.h"
#include "graphics/CScreenEffect.h"
#include "graphics/EffectPixels.h"

#include <algorithm>
#include <cstring>

CMaskWipeEffect::~CMaskWipeEffect()
{
    CMaskWipeEffect::Finish();
}

void CMaskWipeEffect::Finish()
{
    CountedFree(m_mask);
    m_mask = nullptr;
    CountedFree(m_saved);
    m_saved = nullptr;
}

bool CMaskWipeEffect::Begin(const SEffectArgs& args)
{
    const u32 n = PixelCount();
    m_subMode = args.flag;
    // A mask shorter than the frame would be read past its end.
    if (m_subMode < 0 || m_subMode >= kSubModes || !args.mask || args.maskSize < n)
        return false;
    // The effect keeps its own copy: the holder frees a mask it loaded.
    m_mask = static_cast<u8*>(CountedAlloc(n));
    if (!m_mask)
        return false;
    std::memcpy(m_mask, args.mask, n);
    if ((m_holdFlags & kHoldLiveFrame) == 0)
    {
        m_saved = static_cast<u16*>(CountedAlloc(static_cast<size_t>(n) * sizeof(u16)));
        if (!m_saved)
            return false;
        std::memset(m_saved, 0, static_cast<size_t>(n) * sizeof(u16));
    }
    if (m_subMode == 1)
        std::memset(m_frame, 0, static_cast<size_t>(n) * sizeof(u16));
    return true;
}

void CMaskWipeEffect::Apply()
{
    // The picture of the first frame is kept and dissolved from; without a
    // saved copy the effect works on what was drawn this frame.
    if (m_count == 0 && m_saved)
        std::memcpy(m_saved, m_frame, static_cast<size_t>(PixelCount()) * sizeof(u16));
    const u16* source = m_saved ? m_saved : m_frame;
    if (Is12Bit())
        Wipe<SRgb444>(source);
    else
        Wipe<SRgb565>(source);
}

namespace
{
// Pixel i becomes reached(s) where the threshold has reached mask[i], else
// other(s), s the source pixel.
template <class Reached, class Other>
void WipePixels(u16* frame, const u16* source, const u8* mask, u32 n, u32 threshold, Reached reached,
                Other other)
{
    for (u32 i = 0; i < n; ++i)
        frame[i] = threshold >= mask[i] ? reached(source[i]) : other(source[i]);
}
}  // namespace

template <class Format> void CMaskWipeEffect::Wipe(const u16* source)
{
    const u32 t = static_cast<u32>(m_level) >> 3;
    const u32 n = PixelCount();
    auto same = [](u16 p) { return p; };
    auto halved = [](u16 p) { return Halve<Format>(p); };
    auto black = [](u16) { return u16{0}; };
    auto white = [](u16) { return u16{0xFFFF}; };
    switch (m_subMode)
    {
    case 0:
        WipePixels(m_frame, source, m_mask, n, t, halved, same);
        break;
    case 1:
        WipePixels(m_frame, source, m_mask, n, t, black, same);
        break;
    case 2:
        WipePixels(m_frame, source, m_mask, n, t, black, halved);
        break;
    case 3:
        WipePixels(m_frame, source, m_mask, n, t, white, same);
        break;
    case 4:
        WipePixels(m_frame, source, m_mask, n, t, white, halved);
        break;
    default:
    {
        // Toward white: each field's top 4 bits f become
        // f + ((16 - f) x (256 - t) >> 8). At t = 0 that is 16 for every f,
        // one past the field, which would carry into the next field; it is
        // held at 15.
        u32 whiter[16];
        for (u32 f = 0; f < 16; ++f)
            whiter[f] = Format::FromTop4(std::min<u32>(f + (((16 - f) * (256 - t)) >> 8), 15));
        auto toward = [&whiter](u16 p)
        {
            return Format::Pack(whiter[Format::Top4(Format::Field(p, 0))],
                                whiter[Format::Top4(Format::Field(p, 1))],
                                whiter[Format::Top4(Format::Field(p, 2))]);
        };
        WipePixels(m_frame, source, m_mask, n, t, toward, same);
        break;
    }
    }
}
