// Key input from the host and the host key map.
//
// Host key codes are Windows virtual-key codes (what "game.cfg" stores); the
// desktop host translates its own key events to them.
#pragma once

#include "engine/CTapLatch.h"
#include "engine/Types.h"

class CEventListener;

// Entry point for host keys: maps a host key code to game keys, keeps the
// current and previous state of the 24 game keys and forwards presses and
// releases to the engine's key state. One listener may watch raw host codes.
//
// A key that went down since the last EndFrame stays down until the next
// one: a quick tap (press and release between two frames) is seen down by
// one tick and up by the next, as the key state sends it.
class CKeyInput
{
public:
    static constexpr int kKeyCount = 24;

    // The game keys one host code stands for.
    struct SKeyList
    {
        u8 count = 0;
        u8 keys[kKeyCount] = {};
    };

    CKeyInput();
    virtual ~CKeyInput();
    CKeyInput(const CKeyInput&) = delete;
    CKeyInput& operator=(const CKeyInput&) = delete;

    // Gives the first game key of a host code, or kKeyNone; when a list is
    // given it receives every key the code stands for.
    virtual int MapKey(u32 code, SKeyList* list);
    virtual void LoadDefaults(u16* table) { (void)table; }

    // Takes the host key codes from the engine's settings and returns to
    // game keys (letting go of keys held in text entry, as SetMode does);
    // keys changed in the settings take effect at the next screen.
    void Bind(CEngine* engine);
    // Switches between game keys and text entry. Keys still held are let go
    // first: their release would arrive mapped by the other mode and leave
    // them held for good.
    void SetMode(u32 newMode);
    // wasDown = isDown, then the quick taps of this frame are let go.
    void EndFrame();
    bool IsDown(int key) const { return key >= 0 && key < kKeyCount && isDown[key]; }
    bool WasDown(int key) const { return key >= 0 && key < kKeyCount && wasDown[key]; }

    void OnGameKey(int key, bool down);
    void OnHostKey(u32 code, bool down);
    void SetListener(CEventListener* obj) { listener = obj; }
    void ClearListener() { listener = nullptr; }

    static constexpr u32 kModeGameKeys = 0;
    static constexpr u32 kModeTextEntry = 1;

    i32 pointerX = 0, pointerY = 0;  // frame-buffer pixels, written by the host
    u16 hostKeys[kKeyCount] = {};    // host code of each game key, 0 for none
    u8 isDown[kKeyCount] = {};
    u8 wasDown[kKeyCount] = {};
    CEngine* engine = nullptr;
    u32 mode = kModeGameKeys;
    CEventListener* listener = nullptr;  // not owned

private:
    void Forward(int key, bool down);
    void SetDown(int key, bool down);
    void LetGo(int key);

    CTapLatch m_taps;  // bit k: game key k, settled by EndFrame
};

// The key map of the game: the host code table and the text-entry mapping.
class CKeyMap : public CKeyInput
{
public:
    CKeyMap();
    int MapKey(u32 code, SKeyList* list) override;
    // Default keys into table, or into this map's own table when it is null.
    void LoadDefaults(u16* table) override;
    // Fills a 24-entry table with the default host keys (null is ignored).
    static void SetDefaultKeys(u16* table);
    // A 24-entry table whose exit key is none (a settings file saved so)
    // would leave the game with no way to the quit pop-up: the exit key takes
    // its default host key back, from whichever other game key held it.
    static void GiveExitAKey(u16* table);

private:
    static int MapTextEntry(u32 code);
};
