// The engine object: owns every engine service, starts them in a fixed order,
// switches the current screen and level, keeps the random streams and small
// tables, draws full-screen pictures and carries the quit code.
#pragma once

#include "engine/CKeyInput.h"
#include "engine/RandomStream.h"
#include "engine/Types.h"

class CSettings;
class CKeyState;
class CHeap;
class CPakFile;
class CPolyRenderer;
class CDrawQueue;
class CCamera;
class CGameObject;
class CListenerList;
class CTransition;
class CSoundManager;
class CScreen;
class CLevelBase;
class CRecordFile;
class CObjectList;
class CExplosionPool;
class CMenuPage;
class CGameLevel;
class CMenuScreen;
class CTextItem;
class CFont;
class CPresenter;
class CClock;

enum QuitCode : u8
{
    kQuitNone = 0,
    kQuitMenu = 1,
    kQuitNoFrameBuffer = 2,
    kQuitNoMemory = 2,  // the arena heap could not be had at start-up
    kQuitNoPackage = 5,
};

class CApplication
{
public:
    static constexpr u32 kFrameBufferBytes = 0x31E00;  // 304 x 336 x 2

    CApplication();
    virtual ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Virtual operations, in slot order after the destructor.
    virtual int Slot1() { return 4; }
    virtual int Slot2(int, int, int) { return 0; }
    virtual void Slot3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void LoadSounds() {}
    virtual void FreeSounds() {}
    virtual void InitSound() {}
    virtual void OnMusicControl(int cue) { (void)cue; }
    virtual int GetLoadingPictureX() { return 0; }
    virtual int GetLoadingPictureY() { return 0; }
    virtual void Init();
    virtual void Start();
    virtual void CreateScreen();
    virtual void ReleaseResources();
    virtual CMenuPage* CreateMenuPage(int arg);
    virtual CGameLevel* CreateGameLevel(int arg);
    virtual CMenuScreen* CreateMenuScreen();
    virtual i32 GetValue(i32 id, i32 index);
    virtual void SetValue(i32 id, i32 value, i32 index);
    virtual void ApplySettings();
    virtual void DispatchKeys(CKeyState* keyState) { (void)keyState; }
    virtual void OnKey(int key);
    virtual void RequestExit(int arg);
    virtual int OnTextTag(CTextItem* item, int draw, const u8* text, CFont* font, int* index, int a, int b,
                          int c, int d);

    void SetLevel(CLevelBase* newLevel);
    void SwitchLevel(int id);
    CObjectList* GetObjectList() const;
    bool IsSuspended() const { return popup != nullptr; }

    void ShowPicture(const char* name, int x, int y);
    u16* LoadPicture(const char* name, int width, int height);
    u8* LoadPalette(const char* name);

    // Random streams.
    u32 Random() { return randomA.Next(); }
    u32 Rand() { return randomA.Next(); }
    u32 Random2() { return randomB.Next(); }
    void SeedRandom(u32 value, u32 carry);
    void SetSeed(u32 value, u32 carry);
    void SeedFromClock();
    void GetRandomState(u32* state, u32* carry) const;
    u8 Mod(u32 x, u32 y) const;

    // Sprite banks: id is a signed 16-bit record number, bank 0..3. The
    // header, pixels and word 10 are null (or 0) when the bank's file data
    // does not hold them.
    const u8* GetSpriteRecord(int id, int bank) const;
    const u8* GetFrameHeader(int id, int bank) const;
    const u8* GetFramePixels(int id, int bank) const;
    i16 GetSpriteWord10(int id, int bank) const;

    void SetMenuStringSelectors(u8 a, u8 b) { menuStringSel = a; menuStringSel2 = b; }
    u8 GetMenuStringSel() const { return menuStringSel; }
    u8 GetMenuStringSel2() const { return menuStringSel2; }
    int GetPlayerIndex() const { return playerIndex < 0 ? 0 : playerIndex; }
    void ToView(i32* x, i32* y) const;
    void ToWorld(i32* x, i32* y) const;

    // Fields, in the engine's declaration order.
    CSettings* settings = nullptr;  // not owned
    CKeyState* keyState = nullptr;
    u8 explosionDetail = 255;
    u8 defaultLanguage = 0;
    u32 frameCounter = 0;
    CHeap* heap = nullptr;
    CPakFile* package = nullptr;
    CPolyRenderer* renderer = nullptr;
    CKeyMap keyMap;
    u16* frameBuffer = nullptr;
    CDrawQueue* drawQueue = nullptr;
    CCamera* camera = nullptr;
    CGameObject* hud = nullptr;
    u8 inMenu = 0;
    CGameObject* popup = nullptr;
    CListenerList* listeners = nullptr;
    CTransition* transition = nullptr;
    CSoundManager* sound = nullptr;
    u32 viewWidth = 0, viewHeight = 0;
    u32 bufferWidth = 0, bufferHeight = 0;
    u8 bitsPerPixel = 16;
    CScreen* screen = nullptr;
    CLevelBase* level = nullptr;  // not owned
    CExplosionPool* explosionPool = nullptr;  // particle pool (owned)
    u8 popupRequest = 0;
    u8 popupArg = 0;
    u8 quitCode = kQuitNone;
    u8* navBlock = nullptr;
    u8 modelSelector = 0;
    i8 playerIndex = 0;
    RandomStream randomA, randomB;
    u8* modTable = nullptr;
    u32 seed = 0;
    CRecordFile** spriteBanks = nullptr;
    u8 menuStringSel = 0, menuStringSel2 = 0;
    // Width in pixels of the last main background layer read (CLayer::Load);
    // the game level clears it before loading its layers and reads it after.
    u16 mainLayerWidth = 0;

    // The host's display, which ShowPicture presents through (not owned).
    CPresenter* presenter = nullptr;
    CClock* clock = nullptr;  // seeds the streams and times the waits (not owned); null: no clock, no waits

private:
    u32 ClockSeed() const;
    CLevelBase* MakeCurrent(CLevelBase* newLevel);
    void BuildCurrentLevel();
    bool LoadPictureEntry(const char* name, u8** data, u32* size);
    static void ConvertPalette444(u8* data, u32 colours);
};

// Converts n RGB565 colours in place to RGB444.
void Convert565To444(u16* colours, u32 n);
