#include "host/CEngineGame.h"

#include "audio/CSoundManager.h"
#include "engine/CSettings.h"
#include "frontend/CGameApp.h"
#include "host/CFrameCapture.h"

CEngineGame::~CEngineGame()
{
    Delete();
}

void CEngineGame::Create(CPresenter* presenter)
{
    Delete();
    game_ = new CGameApp();
    game_->presenter = presenter;
    game_->frameHook = &g_frameCapture;
    game_->clock = m_clock;
    game_->audioBackend = m_audio;
}

void CEngineGame::Init()
{
    game_->Init();
}

void CEngineGame::Start()
{
    game_->Start();
}

void CEngineGame::EnterMenu()
{
    game_->EnterMenu();
}

u8 CEngineGame::QuitCode() const
{
    return game_ != nullptr ? game_->quitCode : 0;
}

bool CEngineGame::HasScreen() const
{
    return game_ != nullptr && game_->screen != nullptr;
}

void CEngineGame::SetSeed(u32 value, u32 carry)
{
    game_->SetSeed(value, carry);
}

void CEngineGame::SeedRandom(u32 value, u32 carry)
{
    game_->SeedRandom(value, carry);
}

void CEngineGame::Tick()
{
    game_->Tick();
}

void CEngineGame::EndKeyFrame()
{
    game_->keyMap.EndFrame();
}

void CEngineGame::UpdateSound()
{
    if (game_->sound != nullptr)
    {
        game_->sound->Update();
    }
}

const u16* CEngineGame::FrameBuffer() const
{
    return game_ != nullptr ? game_->frameBuffer : nullptr;
}

void CEngineGame::OnHostKey(u32 code, bool down)
{
    game_->keyMap.OnHostKey(code, down);
}

void CEngineGame::OnGameKey(int key, bool down)
{
    game_->keyMap.OnGameKey(key, down);
}

void CEngineGame::SetPointer(i32 x, i32 y)
{
    game_->keyMap.pointerX = x;
    game_->keyMap.pointerY = y;
}

bool CEngineGame::ToggleGameFlag()
{
    game_->invulnerable = game_->invulnerable != 0 ? 0 : 1;
    return game_->invulnerable != 0;
}

void CEngineGame::SaveSettings()
{
    if (game_ != nullptr && game_->settings != nullptr)
    {
        game_->settings->Save(game_);
    }
}

void CEngineGame::Delete()
{
    delete game_;
    game_ = nullptr;
}
