// The output device: 16-bit mono PCM in three rotating buffers of one output
// period (rate / 12 samples) each, over an audio back-end. No thread, no
// timer: the sound manager polls IsNextDone once per frame, mixes and submits.
#pragma once

#include "engine/Types.h"

class CAudioBackend;

class CWaveOutDevice
{
public:
    static constexpr u32 kMaxBuffer = 16384;
    static constexpr int kHeaders = 3;

    CWaveOutDevice() = default;
    ~CWaveOutDevice();
    CWaveOutDevice(const CWaveOutDevice&) = delete;
    CWaveOutDevice& operator=(const CWaveOutDevice&) = delete;

    void SetBackend(CAudioBackend* backend) { m_backend = backend; }
    // Run by Start once, between clearing and re-queueing the buffers.
    void SetRefill(void (*refill)(void*), void* context)
    {
        m_refill = refill;
        m_refillContext = context;
    }

    u32 SettleRate(u32 rate);
    int Probe(u32* rate);
    bool Open(u32 rate);
    bool IsNextDone();
    void ClearMix();
    void Submit();
    void Start();
    void Pause();
    void Close();

    bool IsOpen() const { return m_open != 0; }
    bool IsPaused() const { return m_paused != 0; }
    u32 Current() const { return m_current; }
    u32 BufferLength() const { return m_bufferLength; }
    u32 Rate() const { return m_rate; }
    i16* MixBuffer() { return m_mix; }

private:
    void FreeBlocks();

    u32 m_bufferLength = 0;
    i16 m_mix[kMaxBuffer] = {};
    u32 m_open = 0;
    u32 m_paused = 0;
    u32 m_current = 0;
    i16* m_blocks[kHeaders] = {};
    int m_deviceId = -1;
    u32 m_rate = 0;
    CAudioBackend* m_backend = nullptr;
    void (*m_refill)(void*) = nullptr;
    void* m_refillContext = nullptr;
};
