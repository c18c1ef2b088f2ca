// A point in a scrolling level that sets off one lightning flash when the
// view passes it, then ends.
#pragma once

#include "engine/ByteStream.h"
#include "scene/CGameObject.h"

class CGameScreen;

class CScrollTrigger : public CGameObject
{
public:
    // record and templ start at the level record and at its template. The
    // screen is whose flash it asks for (the game-play screen; may be null).
    CScrollTrigger(CEngine* engine, CGameScreen* screen, CByteCursor record, CByteCursor templ);

    // While not fired: fires once the camera's view top, less the offset,
    // drops below the distance (signed).
    void Update() override;
    i32 GetType() const override { return kObjectScrollTrigger; }

    bool Fired() const { return m_fired != 0; }
    u32 Distance() const { return m_distance; }
    u16 Offset() const { return m_offset; }

private:
    u32 m_distance;
    u8 m_fired = 0;
    u16 m_offset;
    CGameScreen* m_screen;
};
