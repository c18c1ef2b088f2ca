/*
 * Builds a ground target on the shared gunner and spends shots from one pool of hit points, which
 * at the start is also its kill weight.
 */
#include "game/CGroundTarget.h"

#include "audio/GameSound.h"
#include "game/GameWorld.h"

using namespace GroundRules;

namespace
{
constexpr u32 kHitPriority = 2;
}  // namespace

CGroundTarget::CGroundTarget(CEngine* engine, CByteCursor record, CByteCursor templ)
    : CGroundGunner(engine, record)
{
    m_hitPoints = m_killWeight = ReadTemplate(templ, false, nullptr);
    if (CGameScreen* screen = GameScreenOf(m_engine))
        screen->AddEnemies(m_hitPoints);
}

void CGroundTarget::TakeHit(u16 damage)
{
    if (m_dead)
        return;
    Flash();
    m_hitPoints = LessHitPoints(m_hitPoints, damage);
    if (m_hitPoints > 0)
    {
        PlayGameSound(m_engine, kSoundExpSmall, kHitPriority);
        return;
    }
    // The kill pays the starting hit points as weight, and false means its stars do not each fly a
    // burst of their own.
    Kill(m_killWeight, false);
}
