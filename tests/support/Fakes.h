// Stand-ins for the platform in tests and in the headless runner: a clock that
// moves only when told, a display in memory, a desktop that records, and a
// scripted message source.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/CClock.h"
#include "platform/Desktop.h"
#include "platform/Display.h"
#include "platform/LauncherWindow.h"
#include "platform/Messages.h"

// Time moves only by Advance and by Sleep (which records each request). A
// zero-length sleep (a yield) lets yieldMs pass, so a loop that yields until
// a moment comes reaches it.
class CFakeClock : public CClock
{
public:
    explicit CFakeClock(u32 start = 0) : now(start) {}
    u32 TimeGetTime() override { return now; }
    void Sleep(u32 ms) override
    {
        sleeps.push_back(ms);
        now += ms == 0 ? yieldMs : ms;
    }
    void SleepUntil(u32 deadline) override
    {
        const u32 ahead = deadline - now;
        if (ahead != 0 && ahead < 0x80000000u)
        {
            Sleep(ahead);
        }
    }
    void Advance(u32 ms) { now += ms; }

    u32 now;
    u32 yieldMs = 1;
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

// A display in memory (tests, and the headless runner). Lock answers from `lockResults` while it holds any
// (one entry per call), then kOk.
class CMemoryDisplay : public CDisplay
{
public:
    bool Open(const char* title, int w, int h, bool full) override;
    bool CreateSurface(int w, int h) override;
    bool Resize(int w, int h) override;
    void Close() override { open = false; }
    LockResult Lock(u16** pixels, int* pitch) override;
    bool Restore() override
    {
        ++restores;
        return true;
    }
    void Unlock() override { locked = false; }
    void Flip() override
    {
        ++flips;
        if (onFlip)
        {
            onFlip();
        }
    }

    void Invalidate() override { ++invalidates; }

    u16 At(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }

    bool open = false;
    bool fullScreen = false;
    bool failOpen = false;
    bool failSurface = false;
    std::string title;
    int windowWidth = 0, windowHeight = 0;
    int width = 0, height = 0;  // the surface
    std::vector<u16> pixels;
    std::deque<LockResult> lockResults;
    bool locked = false;
    int locks = 0, restores = 0, flips = 0, invalidates = 0;
    std::function<void()> onFlip;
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

    void Key(LauncherKey key)
    {
        SStep step;
        step.event.type = SLauncherEvent::Type::kKey;
        step.event.key = key;
        events.push_back(step);
    }
    void Click(int x, int y)
    {
        SStep step;
        step.event.type = SLauncherEvent::Type::kMouseDown;
        step.event.x = x;
        step.event.y = y;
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
