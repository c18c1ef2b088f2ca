// What the output device needs of a sound output: a mono 16-bit stream at a
// given rate on one of a few devices, three numbered buffers that are queued
// and report when they have been played, and pause, restart, reset, close.
//
// Nothing here runs on another thread: completion is polled.
#pragma once

#include "engine/Types.h"

class CAudioBackend
{
public:
    // Capability flags of a device: the 16-bit mono formats it lists.
    static constexpr u32 kMono16At44100 = 0x400;
    static constexpr u32 kMono16At22050 = 0x40;
    static constexpr u32 kMono16At11025 = 0x4;
    static constexpr int kBuffers = 3;

    virtual ~CAudioBackend() = default;

    virtual int DeviceCount() = 0;
    // Capability flags of a device (0 when it cannot be asked).
    virtual u32 Capabilities(int device) = 0;
    // Whether Open (device, rate) would succeed now, answered without opening
    // anything: the output device asks this of every device while it looks
    // for one, and opening a real device only to close it again costs tens of
    // milliseconds each time.
    virtual bool Accepts(int device, u32 rate) = 0;
    // Opens a device for 16-bit mono output at the rate; false when it will not.
    virtual bool Open(int device, u32 rate) = 0;
    virtual void Close() = 0;

    // Queues buffer id (0..2) with count samples, copied at once. A queued
    // buffer is not done until it has been played (or the output reset).
    virtual bool Write(int id, const i16* samples, u32 count) = 0;
    virtual bool IsDone(int id) = 0;

    virtual void Pause() = 0;
    virtual void Restart() = 0;
    // Stops the output and marks every queued buffer done.
    virtual void Reset() = 0;
};
