// Stand-ins for the platform in tests: spies on the headless devices (the
// clock, the display in memory and the silent sound output) that record what
// the code under test asked of them and can be told to fail, a desktop that
// records, a scripted message source and the launcher's window in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "headless/CManualClock.h"
#include "headless/CMemoryDisplay.h"
#include "headless/CNullAudioBackend.h"
#include "platform/Desktop.h"
#include "platform/LauncherWindow.h"
#include "platform/Messages.h"

// The manual clock, recording each sleep asked for.
class CClockSpy : public CManualClock
{
public:
    using CManualClock::CManualClock;
    void Sleep(u32 ms) override
    {
        sleeps.push_back(ms);
        CManualClock::Sleep(ms);
    }

    std::vector<u32> sleeps;
};

class CFakeDesktop : public CDesktop
{
public:
    int ShowCursor(bool show) override
    {
        cursorCount += show ? 1 : -1;
        cursorCalls.push_back(show);
        return cursorCount;
    }
    void MessageBox(const char* text, u32 flags) override
    {
        messages.emplace_back(text);
        lastFlags = flags;
        if (onMessage)
        {
            onMessage();
        }
    }
    void ReportError(const char* text) override { errors.emplace_back(text); }

    int cursorCount = 0;
    std::vector<bool> cursorCalls;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    u32 lastFlags = 0;
    std::function<void()> onMessage;
};

// The display in memory, counting what was asked of it and failing when told.
// Lock answers from `lockResults` while it holds any (one entry per call),
// then as the display does.
class CDisplaySpy : public CMemoryDisplay
{
public:
    bool Open(const char* name, int w, int h, bool full) override
    {
        if (failOpen)
        {
            return false;
        }
        title = name;
        return CMemoryDisplay::Open(name, w, h, full);
    }
    bool CreateSurface(int w, int h) override { return !failSurface && CMemoryDisplay::CreateSurface(w, h); }
    LockResult Lock(u16** pixels, int* pitch) override;
    bool Restore() override
    {
        ++restores;
        return CMemoryDisplay::Restore();
    }
    void Flip() override
    {
        ++flips;
        if (onFlip)
        {
            onFlip();
        }
    }
    void Invalidate() override { ++invalidates; }

    bool failOpen = false;
    bool failSurface = false;
    std::string title;
    std::deque<LockResult> lockResults;
    int locks = 0, restores = 0, flips = 0, invalidates = 0;
    std::function<void()> onFlip;
};

// The silent sound output with devices, formats and rates set by the test,
// recording the opens, the buffers queued and every sample played.
class CAudioSpy : public CNullAudioBackend
{
public:
    int DeviceCount() override { return deviceCount; }
    u32 Capabilities(int device) override { return device == 0 ? capabilities : 0; }
    bool Accepts(int device, u32 rate) override
    {
        return CNullAudioBackend::Accepts(device, rate) &&
               (acceptedRates.empty() ||
                std::find(acceptedRates.begin(), acceptedRates.end(), rate) != acceptedRates.end());
    }
    bool Open(int device, u32 rate) override
    {
        ++openCalls;
        return CAudioSpy::Accepts(device, rate) && CNullAudioBackend::Open(device, rate);
    }
    bool Write(int id, const i16* samples, u32 count) override
    {
        if (!CNullAudioBackend::Write(id, samples, count))
        {
            return false;
        }
        writes.push_back(id);
        return true;
    }

    // Set-up.
    int deviceCount = 1;
    u32 capabilities = kMono16At44100 | kMono16At22050 | kMono16At11025;
    std::vector<u32> acceptedRates;  // empty: every rate opens

    // What happened.
    int openCalls = 0;
    std::vector<int> writes;  // buffer ids in the order they were queued
    std::vector<i16> played;  // every sample played so far

protected:
    void OnPlayed(const i16* samples, size_t count) override
    {
        played.insert(played.end(), samples, samples + count);
    }
};

// Each Poll hands the queue what the script gives for that poll.
class CScriptedSource : public CMessageSource
{
public:
    void Poll(CMessageQueue& queue) override
    {
        ++polls;
        if (script)
        {
            script(polls, queue);
        }
    }

    std::function<void(int poll, CMessageQueue& queue)> script;
    int polls = 0;
};

// The launcher's window in memory: keeps the last picture shown and answers
// WaitEvent from `events` (an entry with timeout set lets the wait run out).
// When the script is spent it answers a close, so a test never waits.
class CFakeLauncherWindow : public CLauncherWindow
{
public:
    struct SStep
    {
        bool timeout = false;
        SLauncherEvent event;
    };

    bool Open(const char* name, int w, int h) override
    {
        if (failOpen)
        {
            return false;
        }
        open = true;
        title = name;
        width = w;
        height = h;
        return true;
    }
    void Show(const u32* shown, int w, int h) override
    {
        ++shows;
        pixels.assign(shown, shown + static_cast<size_t>(w) * static_cast<size_t>(h));
    }
    bool WaitEvent(u32 timeoutMs, SLauncherEvent* event) override
    {
        waits.push_back(timeoutMs);
        if (events.empty())
        {
            ranDry = true;
            event->type = SLauncherEvent::Type::kClose;
            return true;
        }
        const SStep step = events.front();
        events.pop_front();
        *event = step.event;
        return !step.timeout;
    }
    void Close() override { open = false; }

    // A tap: the key goes down and up.
    void Key(LauncherKey key)
    {
        KeyDown(key);
        KeyUp(key);
    }
    void KeyDown(LauncherKey key, bool repeat = false)
    {
        SStep step;
        step.event.type = SLauncherEvent::Type::kKey;
        step.event.key = key;
        step.event.repeat = repeat;
        events.push_back(step);
    }
    void KeyUp(LauncherKey key)
    {
        SStep step;
        step.event.type = SLauncherEvent::Type::kKeyUp;
        step.event.key = key;
        events.push_back(step);
    }
    // A click: the left button goes down and up at (x, y).
    void Click(int x, int y)
    {
        Mouse(SLauncherEvent::Type::kMouseDown, x, y);
        Mouse(SLauncherEvent::Type::kMouseUp, x, y);
    }
    void Mouse(SLauncherEvent::Type type, int x, int y)
    {
        SStep step;
        step.event.type = type;
        step.event.x = x;
        step.event.y = y;
        events.push_back(step);
    }
    void FocusLost()
    {
        SStep step;
        step.event.type = SLauncherEvent::Type::kFocusLost;
        events.push_back(step);
    }
    void CloseButton() { events.push_back(SStep{}); }
    void Timeout()
    {
        SStep step;
        step.timeout = true;
        events.push_back(step);
    }
    u32 At(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }

    bool failOpen = false;
    bool open = false;
    bool ranDry = false;
    std::string title;
    int width = 0, height = 0;
    int shows = 0;
    std::vector<u32> pixels;
    std::vector<u32> waits;
    std::deque<SStep> events;
};
