#include "audio/CWaveOutDevice.h"

#include "platform/CAudioBackend.h"

#include <cstring>

CWaveOutDevice::~CWaveOutDevice()
{
    Close();
}

u32 CWaveOutDevice::SettleRate(u32 rate)
{
    if (rate == 0)
        rate = 44100;
    Probe(&rate);
    return rate;
}

// The first device that takes the format at the rate. When none does, the
// rate is lowered to the best 16-bit mono format device 0 lists, and the
// caller probes again at it. The back-end answers for each device without
// opening it: the device is opened once, by Open.
int CWaveOutDevice::Probe(u32* rate)
{
    if (!m_backend)
        return -1;
    const int count = m_backend->DeviceCount();
    for (int d = 0; d < count; ++d)
    {
        if (m_backend->Accepts(d, *rate))
            return d;
    }
    const u32 caps = m_backend->Capabilities(0);
    if (caps & CAudioBackend::kMono16At44100)
        *rate = 44100;
    else if (caps & CAudioBackend::kMono16At22050)
        *rate = 22050;
    else if (caps & CAudioBackend::kMono16At11025)
        *rate = 11025;
    return -1;
}

bool CWaveOutDevice::Open(u32 rate)
{
    m_open = 0;
    m_paused = 0;
    m_current = 0;
    const int device = Probe(&rate);
    if (device < 0)
        return false;
    const u32 length = rate / 12;
    if (length > kMaxBuffer || length == 0)
        return false;
    if (!m_backend->Open(device, rate))
        return false;
    m_deviceId = device;
    m_rate = rate;
    m_bufferLength = length;
    FreeBlocks();
    for (int h = 0; h < kHeaders; ++h)
    {
        m_blocks[h] = new i16[length];
        std::memset(m_blocks[h], 0, length * sizeof(i16));
    }
    m_open = 1;
    return true;
}

bool CWaveOutDevice::IsNextDone()
{
    return m_open && m_backend->IsDone(static_cast<int>(m_current));
}

void CWaveOutDevice::ClearMix()
{
    std::memset(m_mix, 0, m_bufferLength * sizeof(i16));
}

// The mix goes into the buffer two places ahead: the one that finished
// longest ago.
void CWaveOutDevice::Submit()
{
    if (!m_open)
        return;
    const int h = static_cast<int>((m_current + 2) % kHeaders);
    std::memcpy(m_blocks[h], m_mix, m_bufferLength * sizeof(i16));
    m_backend->Write(h, m_blocks[h], m_bufferLength);
    m_current = (m_current + 1) % kHeaders;
}

void CWaveOutDevice::Start()
{
    if (!m_open)
        return;
    std::memset(m_blocks[0], 0, m_bufferLength * sizeof(i16));
    std::memset(m_blocks[1], 0, m_bufferLength * sizeof(i16));
    if (m_paused)
    {
        m_backend->Restart();
        m_paused = 0;
    }
    if (m_refill)
        m_refill(m_refillContext);
    m_backend->Reset();
    // After the reset the rotation starts again from buffer 0, the first
    // one queued below.
    m_current = 0;
    m_backend->Write(0, m_blocks[0], m_bufferLength);
    m_backend->Write(1, m_blocks[1], m_bufferLength);
}

void CWaveOutDevice::Pause()
{
    if (m_open && !m_paused)
    {
        m_backend->Pause();
        m_paused = 1;
    }
}

void CWaveOutDevice::Close()
{
    if (!m_open)
        return;
    m_backend->Reset();
    m_backend->Close();
    m_open = 0;
    FreeBlocks();
}

void CWaveOutDevice::FreeBlocks()
{
    for (i16*& b : m_blocks)
    {
        delete[] b;
        b = nullptr;
    }
}
