#include "game/CGroundVehicle.h"

#include "audio/GameSound.h"
#include "game/GameWorld.h"

using namespace GroundRules;

namespace
{
constexpr u32 kHitPriority = 2;

// Hit points less a shot's damage, taken in signed arithmetic and held at 0:
// an overkill never wraps a u16 round to a large value (nor an i16 to a
// positive one).
i32 LessDamage(i32 hitPoints, u16 damage)
{
    const i32 left = hitPoints - static_cast<i32>(damage);
    return left < 0 ? 0 : left;
}
}  // namespace

CGroundVehicle::CGroundVehicle(CEngine* engine, CByteCursor record, CByteCursor templ)
    : CGroundGunner(engine, record)
{
    STwoStage stage;
    m_hullHitPoints = ReadTemplate(templ, true, &stage);
    m_turretHitPoints = stage.turretHitPoints;
    m_turretExplosionId = stage.turretExplosionId;
    m_killWeight = m_hullHitPoints + static_cast<i32>(m_turretHitPoints);
    if (CGameScreen* screen = GameScreenOf(m_engine))
        screen->AddEnemies(m_killWeight);
}

i32 CGroundVehicle::GetTargetPriority() const
{
    return m_active ? m_killWeight : 0;
}

void CGroundVehicle::TakeHit(u16 damage)
{
    if (m_dead)
        return;
    Flash();
    if (m_turretHitPoints > 0)
    {
        // The excess of a shot that wrecks the turret does not reach the hull.
        m_turretHitPoints = static_cast<u16>(LessDamage(m_turretHitPoints, damage));
        if (m_turretHitPoints == 0)
            WreckTurret(m_turretExplosionId);
    }
    else if (m_hullHitPoints > 0)
    {
        m_hullHitPoints = static_cast<i16>(LessDamage(m_hullHitPoints, damage));
        if (m_hullHitPoints == 0)
            Kill(m_killWeight, true);
    }
    if (m_turretHitPoints > 0 || m_hullHitPoints > 0)
        PlayGameSound(m_engine, kSoundExpSmall, kHitPriority);
}
