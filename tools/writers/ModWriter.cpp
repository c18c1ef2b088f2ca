/*
 * Assembles a tracker module in memory: CModSong collects samples, orders and pattern cells. Write
 * lays them out as a fixed 1084-byte header, then the patterns, then the sample data. Cell grows
 * the pattern list on demand, each new pattern holding 64 rows of channels cells. Multi-byte
 * fields are big-endian, and lengths and loop points are counted in two-byte words.
 */
#include "tools/writers/ModWriter.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr u16 kPeriods[84] = {1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 907, 856, 808,
                              762,  720,  678,  640,  604,  570,  538,  508,  480,  453,  428, 404, 381, 360,
                              339,  320,  302,  285,  269,  254,  240,  226,  214,  202,  190, 180, 170, 160,
                              151,  143,  135,  127,  120,  113,  107,  101,  95,   90,   85,  80,  75,  71,
                              67,   63,   60,   56,   53,   50,   47,   45,   42,   40,   37,  35,  33,  31,
                              30,   28,   27,   25,   24,   22,   21,   20,   19,   18,   17,  16,  15,  14};

void PutBE16(std::vector<u8>& out, size_t at, u32 v)
{
    out[at] = static_cast<u8>(v >> 8);
    out[at + 1] = static_cast<u8>(v);
}
}  // namespace

u16 ModPeriod(int octave, int note)
{
    // The index is octave * 12 + note, clamped to the table: ModPeriod(2, 0) reads entry 24, which
    // is 428, and ModPeriod(9, 0) clamps 108 to 83, giving 14.
    return kPeriods[std::clamp(octave * 12 + note, 0, 83)];
}

SModCell& CModSong::Cell(int pattern, int row, int channel)
{
    if (static_cast<int>(m_patterns.size()) <= pattern)
        m_patterns.resize(pattern + 1, std::vector<SModCell>(64 * channels));
    return m_patterns[pattern][row * channels + channel];
}

std::vector<u8> CModSong::Write() const
{
    int patternCount = 0;
    // Only patterns the orders reach are written: orders {0, 2} give three patterns, and pattern 1
    // stays all zero if none of its cells was set.
    for (u8 o : orders)
        patternCount = std::max(patternCount, o + 1);
    const size_t patternBytes = 64 * channels * 4;
    std::vector<u8> out(1084 + patternCount * patternBytes, 0);
    std::memcpy(out.data(), name.data(), std::min<size_t>(name.size(), 20));
    for (size_t i = 0; i < samples.size() && i < 31; ++i)
    {
        const SModSample& s = samples[i];
        const size_t h = 20 + i * 30;
        std::memcpy(&out[h], s.name.data(), std::min<size_t>(s.name.size(), 22));
        PutBE16(out, h + 22, static_cast<u32>((s.data.size() + 1) / 2));
        // The low nibble keeps the two's complement of finetune, so -1 is stored as 0x0F and 7 as
        // 0x07.
        out[h + 24] = static_cast<u8>(s.finetune & 0x0F);
        out[h + 25] = s.volume;
        PutBE16(out, h + 26, s.loopStart / 2);
        PutBE16(out, h + 28, s.loopLength > 2 ? s.loopLength / 2 : 1);
    }
    out[950] = static_cast<u8>(songLength >= 0 ? songLength : static_cast<int>(orders.size()));
    out[951] = 127;
    for (size_t i = 0; i < orders.size() && i < 128; ++i)
        out[952 + i] = orders[i];
    std::memcpy(&out[1080], channels == 6 ? "6CHN" : "M.K.", 4);
    for (int p = 0; p < patternCount && p < static_cast<int>(m_patterns.size()); ++p)
    {
        for (int c = 0; c < 64 * channels; ++c)
        {
            const SModCell& cell = m_patterns[p][c];
            u8* b = &out[1084 + p * patternBytes + c * 4];
            // Sample 17 with period 428 gives 0x11, then 0xAC, then 0x10 plus the effect nibble,
            // then the parameter.
            b[0] = static_cast<u8>((cell.sample & 0xF0) | ((cell.period >> 8) & 0x0F));
            b[1] = static_cast<u8>(cell.period);
            b[2] = static_cast<u8>(((cell.sample & 0x0F) << 4) | (cell.effect & 0x0F));
            b[3] = cell.param;
        }
    }
    for (size_t i = 0; i < samples.size() && i < 31; ++i)
    {
        out.insert(out.end(), samples[i].data.begin(), samples[i].data.end());
        if (samples[i].data.size() % 2)
            out.push_back(0);
    }
    return out;
}
