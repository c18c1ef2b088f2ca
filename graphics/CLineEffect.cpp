#include "graphics/CScreenEffect.h"
#include "graphics/EffectPixels.h"

#include <algorithm>
#include <cstring>

bool CLineEffect::Begin(const SEffectArgs& args)
{
    m_speed = args.colour == 0 ? 256 : static_cast<i64>(args.colour);
    m_clear = args.flag != 0;
    m_closing = m_mode == kIn;
    m_coverage = m_closing ? 256 : FullCoverage();
    return true;
}

void CLineEffect::Apply()
{
    const i64 rows = std::min<i64>(m_coverage >> 6, m_height);
    if (rows > 2)
    {
        // Rows 0, 2, 4, ... from the top and h - 1, h - 3, ... from the
        // bottom; the last pair stays inside the frame, since rows <= h.
        const int pairs = static_cast<int>(((rows - 3) >> 1) + 1);
        for (int k = 0; k < pairs; ++k)
        {
            Cover(Row(2 * k));
            Cover(Row(m_height - 1 - 2 * k));
        }
    }
    // The delay counts down here as well as in the base, so it runs at two
    // frames a frame; the lines stand still meanwhile.
    if (m_delay != 0)
    {
        --m_delay;
        return;
    }
    // Kept inside 0..full: beyond either end nothing more is drawn, and an
    // unbounded count could overflow after a long hold.
    if (m_closing)
        m_coverage = std::min(m_coverage + m_speed, FullCoverage());
    else
        m_coverage = std::max<i64>(m_coverage - m_speed, 0);
}

void CLineEffect::Cover(u16* row) const
{
    if (m_clear)
        std::memset(row, 0, static_cast<size_t>(m_width) * sizeof(u16));
    else if (Is12Bit())
        Darken<SRgb444>(row);
    else
        Darken<SRgb565>(row);
}

template <class Format> void CLineEffect::Darken(u16* row) const
{
    for (int x = 0; x < m_width; ++x)
    {
        const u16 p = row[x];
        row[x] = Format::Pack(Format::Darken(Format::Field(p, 0)), Format::Darken(Format::Field(p, 1)),
                              Format::Darken(Format::Field(p, 2)));
    }
}
