#include "engine/CKeyState.h"

#include "engine/CEngine.h"
#include "engine/CEventListener.h"
#include "engine/FixedOps.h"

namespace
{
// Bits of game keys 0..22 in the mask.
constexpr u32 kKeyBits[kKeyNone] = {
    0x4000,                                          // 0
    0x400,   0x800,    0x1000,   0x2000,             // 1..4
    0x10000, 0x20000,  0x40000,  0x80000, 0x100000,  // 5..9
    0x10,    0x20,     0x200000, 0x80,               // 10..13
    0x1,     0x2,      0x4,      0x8,                // 14..17
    0x40,    0x400000, 0x800000,                     // 18..20
    0x100,   0x200,                                  // 21, 22
};

bool IsChar(int key)
{
    return key >= kKeyCharFirst && key <= kKeyCharLast;
}

// The pop-up may close on an event (its answer); the events after it in the
// same dispatch must not reach it.
bool PopupStillOpen(const CEngine* engine, const CEventListener* listener)
{
    return engine->popup && engine->GetPopupListener() == listener;
}
}  // namespace

u32 KeyMask(int key)
{
    if (key >= 0 && key < kKeyNone)
        return kKeyBits[key];
    return IsChar(key) ? kKeyCharBit : 0;
}

CKeyState::CKeyState(CEngine* engine) : m_engine(engine) {}

void CKeyState::KeyDown(int key)
{
    // The engine hears the key before its bit is set (the exit key asks for
    // the exit pop-up whoever receives the key).
    AnnounceKey(key);
    if (key == kKeyPointerDrag)
    {
        // Drags steer the ship; the menu and the pop-up ignore them.
        if (!PointerKeysFrozen())
        {
            Press(KeyMask(key));
            m_pointerPressedThisFrame = 1;
        }
    }
    else if (IsChar(key))
    {
        Press(kKeyCharBit);
        m_lastChar = static_cast<u8>(key);
    }
    else
    {
        Press(KeyMask(key));
    }
    i32 x = 0, y = 0;
    if (HostPointer(&x, &y))
    {
        m_pointerX = x;
        m_pointerY = y;
    }
}

void CKeyState::Press(u32 bit)
{
    m_taps.Press(bit, (m_mask & bit) != 0);
    m_mask |= bit;
}

void CKeyState::KeyUp(int key)
{
    // The drag's release is always honoured: a drag held when the menu or a
    // pop-up took over must still end there, or it would be sent to them
    // every frame.
    const bool character = key != kKeyPointerDrag && IsChar(key);
    const u32 bit = character ? kKeyCharBit : KeyMask(key);
    // A tap: the next update still latches it down. A character keeps the
    // last one pressed, so that of several typed together the later one is
    // sent, down and up.
    if (m_taps.HoldsRelease(bit))
        return;
    m_mask &= ~bit;
    if (character)
        m_lastChar = static_cast<u8>(key);
}

void CKeyState::LetGo(int key)
{
    const bool character = key != kKeyPointerDrag && IsChar(key);
    const u32 bit = character ? kKeyCharBit : KeyMask(key);
    m_mask &= ~bit;
    m_taps.Forget(bit);
    if (character)
        m_lastChar = static_cast<u8>(key);
}

void CKeyState::Update()
{
    // The drag bit lasts only through frames in which a drag arrived.
    if (!m_pointerPressedThisFrame)
        KeyUp(kKeyPointerDrag);
    m_prevMask = m_mask;
    m_prevPointerX = m_pointerX;
    m_prevPointerY = m_pointerY;
    m_pointerPressedThisFrame = 0;
    // The taps latched above are let go; keys pressed from here on (during
    // the dispatch too) belong to the next update.
    m_mask &= ~m_taps.Settle();
    DispatchFrame();
    m_dispatchedMask = m_latchedMask;
    LatchPlayer();
}

void CKeyState::Dispatch(CEventListener* listener, int player) const
{
    Dispatch(listener, player, nullptr);
}

void CKeyState::Dispatch(CEventListener* listener, int player, StillListening still) const
{
    if (!listener)
        return;
    const CEngine* engine = m_engine;
    auto send = [&](bool down, int key, int x, int y)
    {
        if (still && !still(engine, listener))
            return false;
        if (down)
            listener->OnDown(key, x, y, player);
        else
            listener->OnUp(key, x, y, player);
        return true;
    };
    const u32 cur = m_latchedMask, old = m_dispatchedMask;
    const u32 rising = cur & ~old, falling = old & ~cur;
    // Sends a rising bit as a down event and a falling one as an up event;
    // false once the listener has gone.
    auto change = [&](u32 bit, int key, int x, int y)
    {
        if (rising & bit)
            return send(true, key, x, y);
        if (falling & bit)
            return send(false, key, x, y);
        return true;
    };
    if (!change(kKeyCharBit, m_lastChar, 0, 0))
        return;
    for (int key = kKeyDigit0; key <= kKeyDelete; ++key)
        if (!change(kKeyBits[key], key, 0, 0))
            return;
    const int x = m_latchedPointerX, y = m_latchedPointerY;
    if (!change(kKeyBits[kKeyPointerPress], kKeyPointerPress, x, y))
        return;
    // A held drag is sent every frame, not only when it starts.
    const u32 drag = kKeyBits[kKeyPointerDrag];
    if (cur & drag)
        send(true, kKeyPointerDrag, x, y);
    else if (falling & drag)
        send(false, kKeyPointerDrag, x, y);
}

void CKeyState::LatchPlayer()
{
    // One player only: the engine's player index is always 0.
    m_latchedMask = m_prevMask;
    m_latchedPointerX = m_prevPointerX;
    m_latchedPointerY = m_prevPointerY;
}

void CKeyState::AnnounceKey(int key)
{
    m_engine->OnKey(key);
}

bool CKeyState::PointerKeysFrozen() const
{
    return m_engine->inMenu || m_engine->IsSuspended();
}

bool CKeyState::HostPointer(i32* x, i32* y) const
{
    i32 viewX, viewY;
    if (!m_engine->GetViewOrigin(&viewX, &viewY))
        return false;
    *x = m_engine->keyMap.pointerX;
    *y = m_engine->keyMap.pointerY;
    // During play the pointer is in level pixels; the menu and the pop-up
    // draw in frame-buffer pixels.
    if (!PointerKeysFrozen())
    {
        *x = WrapAdd(*x, viewX);
        *y = WrapAdd(*y, viewY);
    }
    return true;
}

void CKeyState::DispatchFrame()
{
    CEngine* engine = m_engine;
    if (engine->inMenu)
        Dispatch(engine->GetLevelListener(), 0);
    else if (!engine->IsSuspended())
        engine->DispatchKeys(this);
    else
        Dispatch(engine->GetPopupListener(), 0, &PopupStillOpen);
}
