#include "game/CPlayerShip.h"

#include "scene/ObjectTypes.h"

CPlayerShip::CPlayerShip(CEngine* engine, i32 x, i32 y, CShipTemplate* shipTemplate) : CGameObject(engine)
{
    (void)shipTemplate;
    body.x = x * 256;
    body.y = y * 256;
}

CPlayerShip::~CPlayerShip() = default;

void CPlayerShip::Update() {}
void CPlayerShip::Draw() {}
void CPlayerShip::OnCollide(const CHitBox* other)
{
    (void)other;
}
i32 CPlayerShip::GetType() const
{
    return kObjectPlayerShip;
}
void CPlayerShip::GetShotVelocity(i32* dx, i32* dy)
{
    *dx = 0;
    *dy = 0;
}
void CPlayerShip::OnDown(int, int, int, int) {}
void CPlayerShip::OnUp(int, int, int, int) {}
void CPlayerShip::TakeBonus(const CBonus*) {}
bool CPlayerShip::BonusAllowed(u16, int)
{
    return false;
}
void CPlayerShip::AddKills(int) {}
void CPlayerShip::ScatterWeapons() {}
void CPlayerShip::AddScore(i32 points)
{
    score = score + points < 0 ? 0 : score + points;
}
i32 CPlayerShip::GetMaxShield() const
{
    return 0;
}
