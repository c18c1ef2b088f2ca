// The level set's table: eight 16-bit values from the head of a scene's
// "%s.nps" file. Values 0-2 are the head-up display gauge's segment count
// minus 1 and values 3-5 the player ship's template id, each chosen by the
// ship option (value id 102, 0..2); values 6 and 7 are read by the enemy ships
// (a signed term of their fire period and its cap).
#pragma once

#include "engine/ByteStream.h"
#include "engine/CHeap.h"

class CLevelSetTable : public CHeapObject
{
public:
    static constexpr u32 kValueCount = 8;
    static constexpr i32 kOptionShip = 102;  // the ship option: picks among values 0-2 and 3-5

    explicit CLevelSetTable(CEngine* engine) : m_engine(engine) {}

    // Copies the eight values from c; returns the cursor behind them. A short
    // block leaves every value 0 and returns an overrun cursor.
    CByteCursor Read(CByteCursor c);

    u16 Value(u32 i) const { return i < kValueCount ? m_values[i] : 0; }
    // The gauge's segment count for the ship chosen (read as 0..2).
    i32 GetGaugeSegments() const;
    // The player ship's template id for the ship chosen.
    u16 GetShipTemplate() const;

private:
    u32 Option() const;

    CEngine* m_engine;
    u16 m_values[kValueCount] = {};
};
