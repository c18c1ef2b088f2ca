#include "game/CGameLevel.h"

#include "engine/CEngine.h"

CGameLevel::CGameLevel(CEngine* engine, int arg) : CLevelBase(engine, arg)
{
    playRight = static_cast<i32>(engine && engine->bufferWidth ? engine->bufferWidth : 304) << 8;
    playBottom = static_cast<i32>(engine && engine->bufferHeight ? engine->bufferHeight : 336) << 8;
}

CGameLevel::~CGameLevel() = default;

void CGameLevel::Load(u8* data, u32 size, int number, const char* prefix)
{
    CLevelBase::Load(data, size, number, prefix);
}

void CGameLevel::SpawnObjects(int number)
{
    (void)number;
}

void CGameLevel::ClearEnemies() {}

int CGameLevel::GetRequiredPercent() const
{
    return 0;
}
