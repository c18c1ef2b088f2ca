// The engine object as the host drives it: the game application made, started,
// ticked and ended through the host's game interface.
#pragma once

#include "host/CHostGame.h"

class CAudioBackend;
class CClock;
class CGameApp;

class CEngineGame : public CHostGame
{
public:
    // The platform the engine object is made with, as the program chose it
    // (neither owned; both must outlive the engine object): the clock (null:
    // none) and where the sound goes (null: silence).
    explicit CEngineGame(CClock* clock = nullptr, CAudioBackend* audio = nullptr)
        : m_clock(clock), m_audio(audio)
    {
    }
    ~CEngineGame() override;
    CEngineGame(const CEngineGame&) = delete;
    CEngineGame& operator=(const CEngineGame&) = delete;

    void Create(CPresenter* presenter) override;
    bool Exists() const override { return m_game != nullptr; }
    void Init() override;
    void Start() override;
    void EnterMenu() override;
    u8 QuitCode() const override;
    std::string FailureDetail() const override;
    bool HasScreen() const override;
    void SetSeed(u32 value, u32 carry) override;
    void SeedRandom(u32 valueA, u32 valueB, u32 carry) override;
    void Tick() override;
    void EndKeyFrame() override;
    void UpdateSound() override;
    const u16* FrameBuffer() const override;
    void OnHostKey(u32 code, bool down) override;
    void OnGameKey(int key, bool down) override;
    void SetPointer(i32 x, i32 y) override;
    bool ToggleInvulnerable() override;
    void SaveSettings() override;
    void Delete() override;

    CGameApp* App() const { return m_game; }

private:
    CClock* m_clock = nullptr;
    CAudioBackend* m_audio = nullptr;
    CGameApp* m_game = nullptr;
};
