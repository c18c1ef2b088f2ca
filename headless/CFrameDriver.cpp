#include "headless/CFrameDriver.h"

#include <algorithm>

#include "audio/CSoundManager.h"
#include "engine/DataFolder.h"
#include "frontend/CGameApp.h"
#include "headless/CNullAudioBackend.h"
#include "host/CFrameCapture.h"
#include "host/CZarnixApp.h"

namespace
{
// The carry that the host's frame loop seeds both streams with.
constexpr u32 kLoopCarry = 54321;
}  // namespace

CFrameDriver::CFrameDriver(CNullAudioBackend* audio) : m_givenAudio(audio) {}

CFrameDriver::~CFrameDriver() = default;

bool CFrameDriver::Start(const std::string& dataFolder, u32 seedA, u32 seedB)
{
    m_game.reset();
    m_frame = 0;
    SetDataFolder(dataFolder);
    if (m_givenAudio == nullptr)
        m_ownAudio = std::make_unique<CNullAudioBackend>();
    m_audio = m_givenAudio != nullptr ? m_givenAudio : m_ownAudio.get();
    m_game = std::make_unique<CGameApp>();
    CGameApp& game = *m_game;
    game.audioBackend = m_audio;
    game.frameHook = &g_frameCapture;
    game.Init();
    if (game.quitCode != kQuitNone)
        return false;
    game.Start();
    // As the host: a game that could not start goes no further.
    if (game.quitCode != kQuitNone || !game.screen)
        return false;
    game.SetSeed(seedA, 0);
    game.EnterMenu();
    // As the frame loop does before its first frame, with the given values.
    game.SetSeed(seedA, 0);
    game.randomA.Seed(seedA, kLoopCarry);
    game.randomB.Seed(seedB, kLoopCarry);
    return game.quitCode == kQuitNone;
}

void CFrameDriver::AddKey(const SScriptedKey& key)
{
    const auto from = m_keys.begin() + static_cast<std::ptrdiff_t>(m_nextKey);
    const auto at = std::upper_bound(from, m_keys.end(), key.frame,
                                     [](u32 frame, const SScriptedKey& k) { return frame < k.frame; });
    m_keys.insert(at, key);
}

void CFrameDriver::AddKeys(const std::vector<SScriptedKey>& keys)
{
    for (const SScriptedKey& k : keys)
        AddKey(k);
}

void CFrameDriver::SetPointer(i32 x, i32 y)
{
    if (!m_game)
        return;
    m_game->keyMap.pointerX = x;
    m_game->keyMap.pointerY = y;
}

void CFrameDriver::DeliverKeys()
{
    CKeyMap& keys = m_game->keyMap;
    while (m_nextKey < m_keys.size() && m_keys[m_nextKey].frame <= m_frame)
    {
        const SScriptedKey& k = m_keys[m_nextKey++];
        if (k.frame < m_frame)
            continue;
        if (k.host)
            keys.OnHostKey(k.code, k.down);
        else
            keys.OnGameKey(static_cast<int>(k.code), k.down);
    }
}

bool CFrameDriver::StepFrame()
{
    if (!m_game || m_game->quitCode != kQuitNone)
        return false;
    DeliverKeys();
    m_game->Tick();
    m_game->keyMap.EndFrame();
    if (m_game->sound)
        m_game->sound->Update();
    if (m_audio->IsOpen())
        m_audio->Advance(m_audio->OpenRate() * CZarnixApp::kFrameMs / 1000);
    ++m_frame;
    return m_game->quitCode == kQuitNone;
}

u32 CFrameDriver::Run(u32 count)
{
    const u32 first = m_frame;
    while (m_frame - first < count && StepFrame())
    {
    }
    return m_frame - first;
}

u8 CFrameDriver::QuitCode() const
{
    return m_game ? m_game->quitCode : static_cast<u8>(kQuitNone);
}
