// SDL2 audio as the output: buffers go into SDL's audio queue, and a buffer
// counts as played once the queue has drained past its end. Polled from the
// frame loop; no callback of ours runs on SDL's thread.
#pragma once

#include "platform/CAudioBackend.h"

#include <deque>

class CSdlAudioBackend : public CAudioBackend
{
public:
    CSdlAudioBackend();
    ~CSdlAudioBackend() override;
    CSdlAudioBackend(const CSdlAudioBackend&) = delete;
    CSdlAudioBackend& operator=(const CSdlAudioBackend&) = delete;

    bool Ready() const { return m_ready; }

    int DeviceCount() override { return m_ready ? 1 : 0; }  // the default output
    u32 Capabilities(int device) override;
    bool Accepts(int device, u32 rate) override;
    bool Open(int device, u32 rate) override;
    void Close() override;
    bool Write(int id, const i16* samples, u32 count) override;
    bool IsDone(int id) override;
    void Pause() override;
    void Restart() override;
    void Reset() override;

    // Samples in SDL's device period (see Open).
    static constexpr u16 kDevicePeriod = 256;

private:
    void Drain();

    struct SPending
    {
        int id;
        u64 endByte;  // total bytes queued once this buffer is in
    };
    bool m_ready = false;
    u32 m_device = 0;  // SDL_AudioDeviceID, 0 = closed
    u64 m_queuedBytes = 0;
    std::deque<SPending> m_pending;
    bool m_done[kBuffers] = {};
};
