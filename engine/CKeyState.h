// Key state: the 32-bit mask of held game keys, the pointer position, and the
// per-frame dispatch of the mask's changes to one listener.
//
// Changes reach the listener one update after they entered the mask: each
// Update sends the difference between the masks latched by the two updates
// before it. The pointer-drag key is sent as a down event in every frame
// while it is held.
//
// A key that went down since the last update is held at least until the
// next one: a quick tap (a touchpad's tap-to-click sends the press and the
// release together) is latched down by that update and let go right after
// it, so the listener sees it as a key held through exactly one update.
#pragma once

#include "engine/CTapLatch.h"
#include "engine/Types.h"

class CEventListener;

// Game key codes, the one naming of keys everywhere (the settings' host key
// table is indexed by them and the menus' data holds them). 32..127 are
// characters; 24..31 and above 127 have no bit.
enum GameKey : int
{
    kKeyDigit0 = 0,  // kKeyDigit0 + n: the digit n, 0..9
    kKeyFire = 10,
    kKeySpecial = 11,
    kKeySpace = 12,
    kKeyConfirm = 13,
    kKeyLeft = 14,
    kKeyRight = 15,
    kKeyUp = 16,
    kKeyDown = 17,
    kKeyExit = 18,
    kKeyFurther = 19,
    kKeyDelete = 20,
    kKeyPointerPress = 21,
    kKeyPointerDrag = 22,
    kKeyNone = 23,  // what the key map gives for an unmapped host key
    kKeyCharFirst = 32,
    kKeyCharLast = 127,
};

// The key's bit in the mask; all characters share kKeyCharBit; 0 for no bit.
u32 KeyMask(int key);
constexpr u32 kKeyCharBit = 0x1000000;

class CKeyState
{
public:
    explicit CKeyState(CEngine* engine);
    virtual ~CKeyState() = default;
    CKeyState(const CKeyState&) = delete;
    CKeyState& operator=(const CKeyState&) = delete;

    void KeyDown(int key);
    // A key that went down since the last update is let go by that update,
    // after it has latched the key down.
    void KeyUp(int key);
    // Lets go of a key now, a tap pending or not: a change of key mode lets
    // go of the keys held under the old one, and a key pressed in that frame
    // is not heard by the new one.
    void LetGo(int key);
    // Once per frame: ends the drag that got no message, latches the mask,
    // lets go of the quick taps, then sends the changes latched by the
    // previous update to this frame's listener.
    void Update();
    // Sends the latched changes to a listener (null receives nothing).
    void Dispatch(CEventListener* listener, int player) const;
    // The same, asking before each event whether the listener is still the
    // one to send to: an event may close it (a pop-up ends on its answer),
    // and the rest of the frame's events then go nowhere.
    using StillListening = bool (*)(const CEngine* engine, const CEventListener* listener);
    void Dispatch(CEventListener* listener, int player, StillListening still) const;
    void LatchPlayer();

    u32 Mask() const { return m_mask; }
    u32 LatchedMask() const { return m_latchedMask; }
    u32 DispatchedMask() const { return m_dispatchedMask; }
    u8 LastChar() const { return m_lastChar; }
    i32 PointerX() const { return m_pointerX; }
    i32 PointerY() const { return m_pointerY; }

protected:
    // The owner's side of the key state: the engine object. Tests replace
    // these to watch the key state alone.
    virtual void AnnounceKey(int key);               // the engine's OnKey, before the bit
    virtual bool PointerKeysFrozen() const;          // menu shown or pop-up open
    virtual bool HostPointer(i32* x, i32* y) const;  // false without a screen
    virtual void DispatchFrame();                    // to the menu level, the game or the pop-up

private:
    void Press(u32 bit);

    CEngine* m_engine;
    u8 m_pointerPressedThisFrame = 0;
    i32 m_pointerX = 0, m_pointerY = 0;
    i32 m_prevPointerX = 0, m_prevPointerY = 0;
    i32 m_latchedPointerX = 0, m_latchedPointerY = 0;
    u8 m_lastChar = 0;
    u32 m_latchedMask = 0;
    u32 m_dispatchedMask = 0;
    u32 m_prevMask = 0;
    u32 m_mask = 0;
    CTapLatch m_taps;  // bits of the mask, settled by Update
};
