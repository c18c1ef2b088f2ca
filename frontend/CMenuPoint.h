// The point (record type 83): an invisible control that only holds a place
// on the page, key slots and a place in the focus order. It draws nothing;
// a page uses it as a stop for the focus that carries its keys' actions.
//
// Record (little-endian): 1 byte not read, u8 draw layer, i16 x, i16 y
// (pixels), the common control record.
#pragma once

#include "frontend/CMenuControl.h"
#include "scene/ObjectTypes.h"

class CMenuPoint : public CMenuControl
{
public:
    static constexpr u8 kDefaultLayer = 7;

    explicit CMenuPoint(CEngine* engine) : CMenuControl(engine) {}

    CByteCursor Load(CByteCursor c, CMenuControlHost* host) override;
    i32 GetType() const override { return kObjectMenuPoint; }

    u8 Layer() const { return m_layer; }
    i32 X() const { return m_x; }  // 24.8
    i32 Y() const { return m_y; }

private:
    u8 m_layer = kDefaultLayer;
    i32 m_x = 0, m_y = 0;
};
