/*
 * Reads a point record: its layer, its place in 24.8 fixed point, then the common fields.
 */
#include "frontend/CMenuPoint.h"

#include "engine/FixedOps.h"

CByteCursor CMenuPoint::Load(CByteCursor c, CMenuControlHost* host)
{
    c.Skip(1);
    m_layer = ReadU8(c);
    m_x = Shl(ReadS16(c), 8);
    m_y = Shl(ReadS16(c), 8);
    return CMenuControl::Load(c, host);
}
