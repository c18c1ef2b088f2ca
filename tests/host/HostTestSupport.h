// A stub engine object and the fake platform, for the host's tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/CHostGame.h"
#include "host/CZarnixApp.h"
#include "platform/Profile.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDataFolder.h"

// Records every call in one log shared with the display ("present").
class CStubGame : public CHostGame
{
public:
    // The frame buffer is 304 by 336 u16 pixels, all zero, the size the presenter tests use. The
    // vector is never resized, so the pointer FrameBuffer returns stays valid for the stub's whole
    // life.
    explicit CStubGame(std::vector<std::string>& log) : m_log(log), m_frameBuffer(304 * 336, 0) {}

    // Only records the presenter it is given. A null presenter is kept as null, so tests can check
    // whether the caller had anywhere to show pictures.
    void Create(CPresenter* presenter) override
    {
        m_log.push_back("create");
        exists = true;
        this->presenter = presenter;
    }
    bool Exists() const override { return exists; }
    // Init and Start copy quit codes the test set beforehand into quitCode, so a test chooses the
    // stage at which the engine asks to quit. Start also turns hasScreen on unless
    // screenAfterStart was cleared.
    void Init() override
    {
        m_log.push_back("init");
        quitCode = quitAfterInit;
    }
    void Start() override
    {
        m_log.push_back("start");
        quitCode = quitAfterStart;
        hasScreen = screenAfterStart;
    }
    void EnterMenu() override { m_log.push_back("menu"); }
    u8 QuitCode() const override { return quitCode; }
    std::string FailureDetail() const override { return failureDetail; }
    bool HasScreen() const override { return hasScreen; }
    void SetSeed(u32 value, u32 carry) override
    {
        m_log.push_back("seed " + std::to_string(value) + " " + std::to_string(carry));
    }
    void SeedRandom(u32 valueA, u32 valueB, u32 carry) override
    {
        m_log.push_back("seedRandom " + std::to_string(valueA) + " " + std::to_string(valueB) + " " +
                        std::to_string(carry));
    }
    // Records the clock's time before advancing it by tickMs, so tickStarts holds the moment each
    // tick began; with no clock attached it records 0 and time stands still. onTick runs last with
    // the count from 1, so the third tick calls onTick(3).
    void Tick() override
    {
        ++ticks;
        tickStarts.push_back(clock != nullptr ? clock->TimeGetTime() : 0);
        m_log.push_back("tick");
        if (clock != nullptr)
        {
            clock->Advance(tickMs);
        }
        if (onTick)
        {
            onTick(ticks);
        }
    }
    void EndKeyFrame() override { m_log.push_back("endKeyFrame"); }
    void UpdateSound() override { m_log.push_back("sound"); }
    const u16* FrameBuffer() const override { return m_frameBuffer.data(); }
    void OnHostKey(u32 code, bool down) override
    {
        m_log.push_back(std::string(down ? "hostDown " : "hostUp ") + std::to_string(code));
    }
    void OnGameKey(int key, bool down) override
    {
        m_log.push_back(std::string(down ? "down " : "up ") + std::to_string(key));
    }
    void SetPointer(i32 x, i32 y) override
    {
        m_log.push_back("pointer " + std::to_string(x) + "," + std::to_string(y));
    }
    // Flips the flag and returns the new state: the first call gives true, the second false.
    bool ToggleInvulnerable() override
    {
        flag = !flag;
        return flag;
    }
    void SaveSettings() override { m_log.push_back("save"); }
    void Delete() override
    {
        m_log.push_back("delete");
        exists = false;
    }

    bool exists = false;
    u8 quitCode = 0;
    u8 quitAfterInit = 0;
    std::string failureDetail;
    u8 quitAfterStart = 0;
    bool hasScreen = false;
    bool screenAfterStart = true;
    int ticks = 0;
    u32 tickMs = 0;
    bool flag = false;
    CClockSpy* clock = nullptr;
    CPresenter* presenter = nullptr;
    std::vector<u32> tickStarts;
    std::function<void(int tick)> onTick;

private:
    // A reference to the caller's log, so that vector must outlive the stub. SHostRig shares it
    // with the display's "present" entries, so one list shows engine calls and flips in order.
    std::vector<std::string>& m_log;
    std::vector<u16> m_frameBuffer;
};

// The fake platform and a stub game wired to one CZarnixApp.
struct SHostRig
{
    // Members are built in declaration order, so the folder exists before the profile opens its
    // file in it, and the log exists before the game binds to it. The clock starts at 1000, and
    // the stub game's ticks advance this same clock.
    SHostRig()
        : profile(folder.Path("zarnix.ini")), game(log), app({clock, desktop, queue, profile, display}, game)
    {
        clock.Set(1000);
        game.clock = &clock;
        queue.SetSource(&source);
        display.onFlip = [this] { log.push_back("present"); };
    }

    std::vector<std::string> log;
    CClockSpy clock;
    CFakeDesktop desktop;
    CMessageQueue queue;
    CScriptedSource source;
    CDisplaySpy display;
    CTempFolder folder;  // holds the profile; made before it, removed after it
    CProfile profile;
    CStubGame game;
    CZarnixApp app;
};
