// An audio back-end without sound whose clock is advanced by hand: tests
// choose which devices and rates open, then play queued samples with Advance
// and watch when buffers finish and, when asked, which were written.
#pragma once

#include "platform/CAudioBackend.h"

#include <deque>
#include <vector>

class CNullAudioBackend : public CAudioBackend
{
public:
    // Set-up.
    int deviceCount = 1;
    u32 capabilities = kMono16At44100 | kMono16At22050 | kMono16At11025;
    std::vector<u32> acceptedRates;  // empty: every rate opens
    // True: Write and Advance keep a record of the buffers queued and the
    // samples played (writes, played), for tests that look at them. Off by
    // default, as the record grows with every frame: a long run without sound
    // (a replay, a soak) must not grow.
    bool keepRecord = false;

    // What happened.
    bool open = false;
    bool paused = false;
    int openDevice = -1;
    u32 openRate = 0;
    int openCalls = 0;
    int resets = 0;
    std::vector<int> writes;  // buffer ids in the order they were queued (keepRecord)
    std::vector<i16> played;  // every sample played so far (keepRecord)

    int DeviceCount() override { return deviceCount; }
    u32 Capabilities(int device) override { return device == 0 ? capabilities : 0; }
    bool Accepts(int device, u32 rate) override;
    bool Open(int device, u32 rate) override;
    void Close() override;
    bool Write(int id, const i16* samples, u32 count) override;
    bool IsDone(int id) override;
    void Pause() override { paused = true; }
    void Restart() override { paused = false; }
    void Reset() override;

    // Plays up to n queued samples (none while paused).
    void Advance(u32 n);
    u32 QueuedSamples() const;

private:
    struct SQueued
    {
        int id;
        std::vector<i16> samples;
        size_t next;
    };
    std::deque<SQueued> m_queue;
    bool m_done[kBuffers] = {};
};
