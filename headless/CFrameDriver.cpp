/*
 * Steps a CEngineGame one frame at a time with no real clock or devices. Start builds and launches
 * the game, then seeds its random streams. Scripted keys wait in m_keys, sorted by frame. Each
 * StepFrame hands over the keys that are due, steps the game and plays one frame's worth of
 * samples on the silent output. m_nextKey marks the first key not yet delivered.
 */
#include "headless/CFrameDriver.h"

#include <algorithm>

#include "engine/DataFolder.h"
#include "frontend/CGameApp.h"
#include "headless/CManualClock.h"
#include "headless/CNullAudioBackend.h"
#include "host/CEngineGame.h"
#include "host/CZarnixApp.h"

CFrameDriver::CFrameDriver(CNullAudioBackend* audio) : m_givenAudio(audio) {}

CFrameDriver::~CFrameDriver() = default;

bool CFrameDriver::Start(const std::string& dataFolder, u32 seedA, u32 seedB)
{
    // The old game is destroyed first, because the silent output it was given may be replaced just
    // below.
    m_game.reset();
    m_frame = 0;
    SetDataFolder(dataFolder);
    if (m_givenAudio == nullptr)
        m_ownAudio = std::make_unique<CNullAudioBackend>();
    m_audio = m_givenAudio != nullptr ? m_givenAudio : m_ownAudio.get();
    // No clock and no presenter: the game waits for nothing and shows
    // nothing while it loads. The menu is seeded with seedA where the
    // program reads its clock.
    m_game = std::make_unique<CEngineGame>(nullptr, m_audio);
    CManualClock startClock(seedA);
    if (m_game->Launch(nullptr, startClock) != CHostGame::LaunchResult::kInMenu)
        return false;
    m_game->SeedFrames(seedA, seedB);
    // Start is true only if the game has not asked to quit after its streams are seeded.
    return m_game->QuitCode() == kQuitNone;
}

CGameApp* CFrameDriver::Game() const
{
    return m_game ? m_game->App() : nullptr;
}

void CFrameDriver::AddKey(const SScriptedKey& key)
{
    const auto from = m_keys.begin() + static_cast<std::ptrdiff_t>(m_nextKey);
    // The search starts at m_nextKey, so keys already delivered are never moved. upper_bound puts
    // the new key after keys of the same frame: adding a 5 to [3,5,5,7] gives [3,5,5,5,7], with
    // the new key last of the 5s.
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
    m_game->SetPointer(x, y);
}

void CFrameDriver::DeliverKeys()
{
    while (m_nextKey < m_keys.size() && m_keys[m_nextKey].frame <= m_frame)
    {
        const SScriptedKey& k = m_keys[m_nextKey++];
        // A key added for a frame that has already run is consumed here but never sent.
        if (k.frame < m_frame)
            continue;
        if (k.host)
            m_game->OnHostKey(k.code, k.down);
        else
            m_game->OnGameKey(static_cast<int>(k.code), k.down);
    }
}

bool CFrameDriver::StepFrame()
{
    if (!m_game || m_game->QuitCode() != kQuitNone)
        return false;
    DeliverKeys();
    m_game->StepFrame();
    if (m_audio->IsOpen())
        m_audio->Advance(m_audio->OpenRate() * CZarnixApp::kFrameMs / 1000);
    ++m_frame;
    return m_game->QuitCode() == kQuitNone;
}

u32 CFrameDriver::Run(u32 count)
{
    const u32 first = m_frame;
    // The difference is unsigned, so the count stays right even if m_frame wraps.
    while (m_frame - first < count && StepFrame())
    {
    }
    return m_frame - first;
}

u8 CFrameDriver::QuitCode() const
{
    return m_game ? m_game->QuitCode() : static_cast<u8>(kQuitNone);
}
