/*
 * Wraps another CHostGame and forwards every call while recording timings. It stands in as the
 * presenter to note the first picture shown while loading, and it reads wall and processor time at
 * each Tick before the wrapped tick runs. Report turns these readings into startup times, sorted
 * gap percentiles and the processor share.
 */
#include "host/CFrameStats.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Nearest-rank percentile of sorted values.
u64 Percentile(const std::vector<u64>& sorted, u32 percent)
{
    // Rank is the ceiling of size * percent / 100. With 5 gaps, p50 gives (250 + 99) / 100 = 3, so
    // sorted[2], and p1 gives 1, so sorted[0].
    const size_t rank = (sorted.size() * percent + 99) / 100;
    return sorted[rank == 0 ? 0 : rank - 1];
}

double Ms(u64 us)
{
    return static_cast<double>(us) / 1000.0;
}
}  // namespace

CFrameStats::CFrameStats(CHostGame& game, u64 startUs, ReadUs wallUs, ReadUs cpuUs)
    : m_game(game), m_startUs(startUs), m_wallUs(wallUs), m_cpuUs(cpuUs)
{
}

void CFrameStats::Create(CPresenter* presenter)
{
    m_presenter = presenter;
    // It stands in only when there is a real presenter to pass pictures on to; a null presenter
    // stays null.
    m_game.Create(presenter != nullptr ? this : nullptr);
}

void CFrameStats::PresentNow(const u16* frameBuffer)
{
    if (m_pictureUs == 0)
        m_pictureUs = m_wallUs();
    m_presenter->PresentNow(frameBuffer);
}

void CFrameStats::Tick()
{
    m_tickUs.push_back(m_wallUs());
    m_lastCpuUs = m_cpuUs();
    // With kFirstPaced at 1, the processor baseline is read at the second tick, the same tick that
    // starts the measured span.
    if (m_tickUs.size() == kFirstPaced + 1)
        m_firstCpuUs = m_lastCpuUs;
    m_game.Tick();
}

std::string CFrameStats::Report() const
{
    char text[256];
    std::string line = "startup:";
    if (m_pictureUs != 0)
    {
        std::snprintf(text, sizeof text, " picture %.1f ms,", Ms(m_pictureUs - m_startUs));
        line += text;
    }
    if (m_tickUs.empty())
        return line + " no frame";
    std::snprintf(text, sizeof text, " first frame %.1f ms; frames %zu", Ms(m_tickUs.front() - m_startUs),
                  m_tickUs.size());
    line += text;
    if (m_tickUs.size() < kFirstPaced + 2)
        return line;
    std::vector<u64> gaps;
    for (size_t i = kFirstPaced + 1; i < m_tickUs.size(); ++i)
        gaps.push_back(m_tickUs[i] - m_tickUs[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    // Span and gaps share one start. Ticks at 0, 5, 21 and 37 ms give gaps 16 and 16, a span of 32
    // ms and a mean of 16 ms. The first 5 ms gap is left out.
    const u64 span = m_tickUs.back() - m_tickUs[kFirstPaced];
    std::snprintf(text, sizeof text, ", gap ms p1 %.3f p50 %.3f p99 %.3f max %.3f mean %.3f; cpu %.1f%%",
                  Ms(Percentile(gaps, 1)), Ms(Percentile(gaps, 50)), Ms(Percentile(gaps, 99)),
                  Ms(gaps.back()), Ms(span) / static_cast<double>(gaps.size()),
                  100.0 * static_cast<double>(m_lastCpuUs - m_firstCpuUs) / static_cast<double>(span));
    return line + text;
}
