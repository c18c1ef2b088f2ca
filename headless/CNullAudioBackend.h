// A sound output that plays nothing: its one device opens at any rate, takes
// the buffers it is given and plays them only as its owner advances it (the
// frame driver does so at the frames' pace), marking each done once played.
// It keeps nothing of what it played, so a long run does not grow.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/CAudioBackend.h"

class CNullAudioBackend : public CAudioBackend
{
public:
    int DeviceCount() override { return 1; }
    u32 Capabilities(int device) override
    {
        return device == 0 ? kMono16At44100 | kMono16At22050 | kMono16At11025 : 0;
    }
    // Any rate, on a device that exists, while none is open.
    bool Accepts(int device, u32 rate) override;
    bool Open(int device, u32 rate) override;
    void Close() override;
    bool Write(int id, const i16* samples, u32 count) override;
    bool IsDone(int id) override;
    void Pause() override { m_paused = true; }
    void Restart() override { m_paused = false; }
    void Reset() override;

    // Plays up to n queued samples (none while paused).
    void Advance(u32 n);
    u32 QueuedSamples() const;

    bool IsOpen() const { return m_open; }
    bool IsPaused() const { return m_paused; }
    int OpenDevice() const { return m_openDevice; }
    u32 OpenRate() const { return m_openRate; }

protected:
    // Each run of samples as Advance plays it; the device itself keeps none.
    virtual void OnPlayed(const i16* samples, size_t count)
    {
        (void)samples;
        (void)count;
    }

private:
    struct SQueued
    {
        int id;
        std::vector<i16> samples;
        size_t next;
    };

    bool m_open = false;
    bool m_paused = false;
    int m_openDevice = -1;
    u32 m_openRate = 0;
    std::deque<SQueued> m_queue;
    bool m_done[kBuffers] = {};
};
