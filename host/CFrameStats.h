// Times the frame loop around the game it wraps, for the program's --stats:
// when the loading picture was first shown and when the first frame started
// (counted from a reading the program takes as it starts), the gaps between
// frame starts, and the share of a core the process used while the frames ran.
// The first frame ends no wait (there was no frame before it to pace from),
// so the second follows it at once: gaps and processor share count from the
// second frame on.
#pragma once

#include <string>
#include <vector>

#include "engine/CPresenter.h"
#include "host/CHostGame.h"

class CFrameStats : public CHostGame, private CPresenter
{
public:
    // Microsecond readings: a monotonic clock, and the processor time the
    // process has used.
    using ReadUs = u64 (*)();

    CFrameStats(CHostGame& game, u64 startUs, ReadUs wallUs, ReadUs cpuUs);

    void Create(CPresenter* presenter) override;
    bool Exists() const override { return m_game.Exists(); }
    void Init() override { m_game.Init(); }
    void Start() override { m_game.Start(); }
    void EnterMenu() override { m_game.EnterMenu(); }
    u8 QuitCode() const override { return m_game.QuitCode(); }
    std::string FailureDetail() const override { return m_game.FailureDetail(); }
    bool HasScreen() const override { return m_game.HasScreen(); }
    void SetSeed(u32 value, u32 carry) override { m_game.SetSeed(value, carry); }
    void SeedRandom(u32 valueA, u32 valueB, u32 carry) override { m_game.SeedRandom(valueA, valueB, carry); }
    void Tick() override;
    void EndKeyFrame() override { m_game.EndKeyFrame(); }
    void UpdateSound() override { m_game.UpdateSound(); }
    const u16* FrameBuffer() const override { return m_game.FrameBuffer(); }
    void OnHostKey(u32 code, bool down) override { m_game.OnHostKey(code, down); }
    void OnGameKey(int key, bool down) override { m_game.OnGameKey(key, down); }
    void SetPointer(i32 x, i32 y) override { m_game.SetPointer(x, y); }
    bool ToggleInvulnerable() override { return m_game.ToggleInvulnerable(); }
    void SaveSettings() override { m_game.SaveSettings(); }
    void Delete() override { m_game.Delete(); }

    // One line: "startup: picture P ms, first frame F ms; frames N, gap ms
    // p50 A p99 B max C mean D; cpu E%" (what was not seen is left out).
    std::string Report() const;

private:
    static constexpr size_t kFirstPaced = 1;  // index of the first frame that follows a wait

    void PresentNow(const u16* frameBuffer) override;

    CHostGame& m_game;
    u64 m_startUs;
    ReadUs m_wallUs;
    ReadUs m_cpuUs;
    CPresenter* m_presenter = nullptr;
    u64 m_pictureUs = 0;  // 0: nothing shown while loading
    std::vector<u64> m_tickUs;
    u64 m_firstCpuUs = 0, m_lastCpuUs = 0;
};
