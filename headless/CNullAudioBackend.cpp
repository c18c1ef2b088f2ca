/*
 * Queues copies of the buffers it is given and plays them only when Advance is called, working
 * from the front. A buffer id is marked done once its last sample has been played. Reset drops the
 * queue but marks those buffers done; Close drops the queue without marking them.
 */
#include "headless/CNullAudioBackend.h"

#include <algorithm>

bool CNullAudioBackend::Accepts(int device, u32 rate)
{
    (void)rate;
    return !m_open && device >= 0 && device < DeviceCount();
}

bool CNullAudioBackend::Open(int device, u32 rate)
{
    if (!CNullAudioBackend::Accepts(device, rate))
        return false;
    m_open = true;
    m_paused = false;
    m_openDevice = device;
    m_openRate = rate;
    m_queue.clear();
    std::fill(std::begin(m_done), std::end(m_done), false);
    return true;
}

void CNullAudioBackend::Close()
{
    m_open = false;
    m_queue.clear();
}

bool CNullAudioBackend::Write(int id, const i16* samples, u32 count)
{
    if (!m_open || id < 0 || id >= kBuffers)
        return false;
    // Writing an id again clears its done flag until this new copy has been played.
    m_done[id] = false;
    m_queue.push_back({id, std::vector<i16>(samples, samples + count), 0});
    return true;
}

bool CNullAudioBackend::IsDone(int id)
{
    return id >= 0 && id < kBuffers && m_done[id];
}

void CNullAudioBackend::Reset()
{
    for (const SQueued& q : m_queue)
        m_done[q.id] = true;
    m_queue.clear();
}

void CNullAudioBackend::Advance(u32 n)
{
    while (n > 0 && !m_paused && !m_queue.empty())
    {
        SQueued& q = m_queue.front();
        // Example: Advance(300) with 200 samples left in the front buffer plays those 200,
        // finishes the buffer, and takes 100 from the next one.
        const size_t take = std::min<size_t>(n, q.samples.size() - q.next);
        OnPlayed(q.samples.data() + q.next, take);
        q.next += take;
        n -= static_cast<u32>(take);
        if (q.next == q.samples.size())
        {
            m_done[q.id] = true;
            m_queue.pop_front();
        }
    }
}

u32 CNullAudioBackend::QueuedSamples() const
{
    size_t n = 0;
    for (const SQueued& q : m_queue)
        n += q.samples.size() - q.next;
    return static_cast<u32>(n);
}
