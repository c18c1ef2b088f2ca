/*
 * Turns host key codes into game key states. OnHostKey asks the virtual MapKey for the game keys a
 * code stands for. In game-key mode each key is marked down or up through SetDown, whose tap latch
 * holds a quick tap's release until EndFrame, and is then forwarded to the engine's key state.
 * Bind must run first, since OnGameKey and OnHostKey do nothing without an engine. CKeyMap does
 * the real mapping: it searches hostKeys in game-key mode and uses a fixed table for text entry.
 */
#include "engine/CKeyInput.h"

#include <array>
#include <cstring>

#include "engine/CEngine.h"
#include "engine/CEventListener.h"
#include "engine/CKeyState.h"

namespace
{
// Windows virtual-key codes.
constexpr u16 kVkBack = 0x08, kVkReturn = 0x0D, kVkEscape = 0x1B, kVkSpace = 0x20;
constexpr u16 kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;
// The host's pointer-press and pointer-drag codes.
constexpr u16 kHostPointerPress = 0x15, kHostPointerDrag = 0x16;

// The default host key of each game key; the digits and kKeyNone have none.
constexpr std::array<u16, CKeyInput::kKeyCount> MakeDefaultKeys()
{
    // The braces zero every entry, so the keys not set below stay at 0, which MapKey treats as
    // unbound.
    std::array<u16, CKeyInput::kKeyCount> keys{};
    keys[kKeyFire] = 'Q';
    keys[kKeySpecial] = 'A';
    keys[kKeySpace] = kVkSpace;
    keys[kKeyConfirm] = kVkReturn;
    keys[kKeyLeft] = kVkLeft;
    keys[kKeyRight] = kVkRight;
    keys[kKeyUp] = kVkUp;
    keys[kKeyDown] = kVkDown;
    keys[kKeyExit] = kVkEscape;
    keys[kKeyFurther] = 'M';
    keys[kKeyDelete] = kVkBack;
    keys[kKeyPointerPress] = kHostPointerPress;
    keys[kKeyPointerDrag] = kHostPointerDrag;
    return keys;
}
constexpr std::array<u16, CKeyInput::kKeyCount> kDefaultKeys = MakeDefaultKeys();
}  // namespace

CKeyInput::CKeyInput() = default;
CKeyInput::~CKeyInput() = default;

// The base class binds nothing: every code gives kKeyNone and an empty list, so OnHostKey only
// reaches the listener.
int CKeyInput::MapKey(u32 code, SKeyList* list)
{
    (void)code;
    if (list)
        list->count = 0;
    return kKeyNone;
}

void CKeyInput::Bind(CEngine* newEngine)
{
    // A key held in text entry is let go as any change of mode lets go of it.
    SetMode(kModeGameKeys);
    for (int k = 0; k < kKeyCount; ++k)
        hostKeys[k] = static_cast<u16>(newEngine->GetValue(kValueHostKey, k));
    engine = newEngine;
    std::memset(isDown, 0, sizeof isDown);
    std::memset(wasDown, 0, sizeof wasDown);
    m_taps = CTapLatch();
}

void CKeyInput::EndFrame()
{
    // Copying before settling leaves a tapped key down in wasDown for this frame, while isDown
    // drops it for the next.
    std::memcpy(wasDown, isDown, sizeof wasDown);
    const u32 up = m_taps.Settle();
    for (int k = 0; k < kKeyCount; ++k)
        if (up & (1u << k))
            isDown[k] = 0;
}

void CKeyInput::SetDown(int key, bool down)
{
    const u32 bit = 1u << key;
    if (down)
    {
        m_taps.Press(bit, isDown[key] != 0);
        isDown[key] = 1;
    }
    else if (!m_taps.HoldsRelease(bit))  // a tap's release waits: this frame's tick still sees it down
        isDown[key] = 0;
}

void CKeyInput::LetGo(int key)
{
    isDown[key] = 0;
    m_taps.Forget(1u << key);
}

void CKeyInput::OnGameKey(int key, bool down)
{
    if (!engine)
        return;
    // A key out of range is not stored, but it is still forwarded to the key state.
    if (key >= 0 && key < kKeyCount)
        SetDown(key, down);
    Forward(key, down);
}

void CKeyInput::OnHostKey(u32 code, bool down)
{
    if (!engine)
        return;
    if (down && listener)
        listener->OnHostKey(code);
    SKeyList list;
    MapKey(code, &list);
    for (int i = 0; i < list.count; ++i)
    {
        const int key = list.keys[i];
        if (mode == kModeGameKeys)
        {
            // Character codes and kKeyNone lie at or above kKeyCount; in game-key mode they are
            // skipped, while in text entry every key is forwarded without touching isDown.
            if (key >= kKeyCount)
                continue;
            SetDown(key, down);
        }
        Forward(key, down);
    }
}

void CKeyInput::SetMode(u32 newMode)
{
    if (newMode != mode && engine)
    {
        for (int k = 0; k < kKeyCount; ++k)
        {
            if (!isDown[k])
                continue;
            LetGo(k);
            if (engine->keyState)
                engine->keyState->LetGo(k);
        }
        CKeyState* state = engine->keyState;
        // The last typed character lies outside the 24 game keys, so the loop above cannot release
        // it.
        if (state && (state->Mask() & kKeyCharBit))
            state->LetGo(state->LastChar());
    }
    mode = newMode;
}

void CKeyInput::Forward(int key, bool down)
{
    CKeyState* state = engine->keyState;
    if (!state)
        return;
    if (down)
        state->KeyDown(key);
    else
        state->KeyUp(key);
}

CKeyMap::CKeyMap() = default;

int CKeyMap::MapKey(u32 code, SKeyList* list)
{
    SKeyList scratch;
    SKeyList& out = list ? *list : scratch;
    out.count = 0;
    if (mode == kModeGameKeys)
    {
        // Code 0 marks an unbound game key; no host key stands for it.
        if (code == 0)
            return kKeyNone;
        // A host code bound to several game keys lists them all, and the lowest-numbered one is
        // returned.
        for (int k = 0; k < kKeyCount; ++k)
            if (hostKeys[k] == code)
                out.keys[out.count++] = static_cast<u8>(k);
        return out.count ? static_cast<int>(out.keys[0]) : static_cast<int>(kKeyNone);
    }
    if (mode == kModeTextEntry)
    {
        // Text entry always gives exactly one entry, and it may be kKeyNone for an unknown code.
        out.keys[0] = static_cast<u8>(MapTextEntry(code));
        out.count = 1;
        return out.keys[0];
    }
    return kKeyNone;
}

int CKeyMap::MapTextEntry(u32 code)
{
    // Digits and letters come back as their own character codes, which are above the 24 game keys.
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
        return static_cast<int>(code);
    switch (code)
    {
    case kVkBack:
        return kKeyDelete;
    case kVkReturn:
        return kKeyConfirm;
    case kHostPointerPress:
        return kKeyPointerPress;
    case kHostPointerDrag:
        return kKeyPointerDrag;
    case kVkEscape:
        return kKeyExit;
    case kVkSpace:
        return kKeySpace;
    case kVkLeft:
        return kKeyLeft;
    case kVkUp:
        return kKeyUp;
    case kVkRight:
        return kKeyRight;
    case kVkDown:
        return kKeyDown;
    default:
        return kKeyNone;
    }
}

void CKeyMap::LoadDefaults(u16* table)
{
    SetDefaultKeys(table ? table : hostKeys);
}

void CKeyMap::SetDefaultKeys(u16* table)
{
    if (table)
        std::memcpy(table, kDefaultKeys.data(), sizeof kDefaultKeys);
}

void CKeyMap::GiveExitAKey(u16* table)
{
    if (!table || table[kKeyExit] != 0)
        return;
    const u16 code = kDefaultKeys[kKeyExit];
    // If, for example, the fire key held Escape, it becomes 0 (unbound), so Escape then stands
    // only for exit.
    for (int k = 0; k < kKeyCount; ++k)
        if (table[k] == code)
            table[k] = 0;
    table[kKeyExit] = code;
}
