// Key input from the host and the host key map.
#pragma once

#include "engine/Types.h"

class CKeyState;

// Entry point for host keys: maps a host key code (a Windows virtual-key code
// on the desktop) to game keys and forwards presses and releases.
class CKeyInput
{
public:
    static constexpr int kKeyCount = 24;

    CKeyInput();
    virtual ~CKeyInput();
    virtual int MapKey(u32 code, u8* list) { (void)code; (void)list; return 0; }
    virtual void LoadDefaults(u16* table) { (void)table; }

    void Bind(CApplication* engine);
    void OnHostKey(u32 code, bool down);
    void OnGameKey(int key, bool down);
    void EndFrame();

    i32 pointerX = 0, pointerY = 0;
    u16 hostKeys[kKeyCount] = {};
    u8 isDown[kKeyCount] = {};
    u8 wasDown[kKeyCount] = {};
    CApplication* engine = nullptr;
    u32 mode = 0;          // 0 game keys, 1 text entry
    void* listener = nullptr;
};

class CKeyMap : public CKeyInput
{
public:
    CKeyMap();
    int MapKey(u32 code, u8* list) override;
    void LoadDefaults(u16* table) override;
    static void SetDefaultKeys(u16* table);
};
