/*
 * Adapts the game application to the host's game interface. Create builds a CGameApp and hands it
 * the presenter, the shared frame-capture hook, the clock and the audio backend, and the other
 * methods forward to the application's members. Create must run before the methods that use m_game
 * unchecked (Init, Start, Tick, the key and seed calls). QuitCode, FailureDetail, HasScreen,
 * FrameBuffer and SaveSettings return a neutral result when there is no application. Delete frees
 * it and nulls the pointer, so the destructor's Delete after an explicit one deletes nothing
 * twice.
 */
#include "host/CEngineGame.h"

#include "audio/CSoundManager.h"
#include "engine/CPakFile.h"
#include "engine/CSettings.h"
#include "frontend/CGameApp.h"
#include "host/CFrameCapture.h"

CEngineGame::~CEngineGame()
{
    Delete();
}

void CEngineGame::Create(CPresenter* presenter)
{
    // Deleting first means a second Create replaces the earlier application rather than losing the
    // pointer to it.
    Delete();
    m_game = new CGameApp();
    m_game->presenter = presenter;
    m_game->frameHook = &g_frameCapture;
    m_game->clock = m_clock;
    m_game->audioBackend = m_audio;
}

void CEngineGame::Init()
{
    m_game->Init();
}

void CEngineGame::Start()
{
    m_game->Start();
}

void CEngineGame::EnterMenu()
{
    m_game->EnterMenu();
}

u8 CEngineGame::QuitCode() const
{
    return m_game != nullptr ? m_game->quitCode : 0;
}

std::string CEngineGame::FailureDetail() const
{
    // Only a quit for a missing package carries detail, and only when the package object exists to
    // report what it failed to open.
    if (m_game == nullptr || m_game->quitCode != kQuitNoPackage || m_game->package == nullptr)
    {
        return std::string();
    }
    return m_game->package->OpenFailure();
}

bool CEngineGame::HasScreen() const
{
    return m_game != nullptr && m_game->screen != nullptr;
}

void CEngineGame::SetSeed(u32 value, u32 carry)
{
    m_game->SetSeed(value, carry);
}

void CEngineGame::SeedRandom(u32 valueA, u32 valueB, u32 carry)
{
    m_game->randomA.Seed(valueA, carry);
    m_game->randomB.Seed(valueB, carry);
}

void CEngineGame::Tick()
{
    m_game->Tick();
}

void CEngineGame::EndKeyFrame()
{
    m_game->keyMap.EndFrame();
}

void CEngineGame::UpdateSound()
{
    if (m_game->sound != nullptr)
    {
        m_game->sound->Update();
    }
}

const u16* CEngineGame::FrameBuffer() const
{
    return m_game != nullptr ? m_game->frameBuffer : nullptr;
}

void CEngineGame::OnHostKey(u32 code, bool down)
{
    m_game->keyMap.OnHostKey(code, down);
}

void CEngineGame::OnGameKey(int key, bool down)
{
    m_game->keyMap.OnGameKey(key, down);
}

void CEngineGame::SetPointer(i32 x, i32 y)
{
    m_game->keyMap.pointerX = x;
    m_game->keyMap.pointerY = y;
}

bool CEngineGame::ToggleInvulnerable()
{
    // Any nonzero value counts as on, so a stored 2 toggles to 0 and a 0 toggles to exactly 1.
    m_game->play.invulnerable = m_game->play.invulnerable != 0 ? 0 : 1;
    return m_game->play.invulnerable != 0;
}

void CEngineGame::SaveSettings()
{
    if (m_game != nullptr && m_game->settings != nullptr)
    {
        m_game->settings->Save(m_game);
    }
}

void CEngineGame::Delete()
{
    delete m_game;
    m_game = nullptr;
}
