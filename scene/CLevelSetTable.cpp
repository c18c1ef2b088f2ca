/*
 * Loads eight 16-bit table values, then picks the gauge and ship entries by the engine's ship
 * option, clamped to 0..2.
 */
#include "scene/CLevelSetTable.h"

#include "engine/CEngine.h"

CByteCursor CLevelSetTable::Read(CByteCursor c)
{
    u16 values[kValueCount];
    for (u16& v : values)
        v = ReadU16(c);
    // Values are read into a local first, so a short block leaves every value 0 rather than only
    // the ones past the overrun.
    for (u32 i = 0; i < kValueCount; ++i)
        m_values[i] = c.overrun ? 0 : values[i];
    return c;
}

// An option outside 0..2 (a damaged settings value) reads as the nearest end.
u32 CLevelSetTable::Option() const
{
    const i32 option = m_engine ? m_engine->GetValue(kOptionShip, 0) : 0;
    return option < 0 ? 0 : option > 2 ? 2 : static_cast<u32>(option);
}

i32 CLevelSetTable::GetGaugeSegments() const
{
    return m_values[Option()] + 1;
}

u16 CLevelSetTable::GetShipTemplate() const
{
    return m_values[3 + Option()];
}
