// The engine object as the layers below it see it: the fields every service
// reads, the random streams and small tables, the sprite-bank and picture
// services, and the few callbacks that lower layers make into the layers above
// (answered by CApplication, which derives from this class and owns the
// services' life cycle).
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
class CPanelListener;
class CListenerList;
class CTransition;
class CSoundManager;
class CScreen;
class CLevelBase;
class CRecordFile;
class CObjectList;
class CExplosionPool;
struct STextPen;
class CFont;
class CPresenter;
class CEventListener;
class CClock;

// Why the game stopped; the host ends the program on any code but kQuitNone
// and, for every code but kQuitMenu, tells the player why first.
enum QuitCode : u8
{
    kQuitNone = 0,
    kQuitMenu = 1,  // the player chose to quit
    kQuitNoFrameBuffer = 2,
    kQuitNoMemory = 3,  // no arena heap at start-up, or no room for a screen
    kQuitBadData = 4,   // the menu's scene files are missing or damaged
    kQuitNoPackage = 5,
};

// Value ids of GetValue and SetValue: the engine's settings. The game answers
// its own options from 101 on (GameOptionId); every other id reads 0.
enum ValueId : i32
{
    kValueEffectsVolume = 50,
    kValueMusicVolume = 51,
    kValueOption = 52,  // the settings' option byte, 0..2
    kValueLanguage = 54,
    kValueSettingsWord = 55,
    kValueHostKey = 56,  // host code of the game key given as the index; read only
};

class CEngine
{
public:
    static constexpr u32 kFrameBufferBytes = 0x31E00;  // 304 x 336 x 2
    static constexpr u32 kSpriteBankCount = 4;
    static constexpr u32 kModTableSide = 64;  // ModuloTable is side x side bytes

    CEngine();
    virtual ~CEngine();
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

    // Callbacks from the layers below the engine object. The defaults answer
    // as an engine with no screen, level or pop-up would.
    virtual void OnMusicControl(int cue) { (void)cue; }
    virtual void DispatchKeys(CKeyState* keyState) { (void)keyState; }
    virtual void OnKey(int key);
    // A "#" tag in a text the font draws (bitmap set) or measures (bitmap null):
    // text[*index] is the '#'; the answer moves *index onto the tag's last
    // byte and returns the width it drew or would draw. pen is the drawing
    // box's colour state, or null.
    virtual int OnTextTag(STextPen* pen, u8* bitmap, const u8* text, CFont* font, int* index, int x, int y,
                          int bitmapWidth, int bitmapHeight);
    // The code page of the current language's text (1250 or 1252), which
    // fonts map bytes above 127 by; 0 without string tables (mapped as 1250).
    virtual u32 GetCodePage() const { return 0; }
    // The current screen's view origin; false (and 0, 0) without a screen.
    virtual bool GetViewOrigin(i32* x, i32* y) const;
    // The current screen's shared scene palette, or null.
    virtual const u16* GetScenePalette() const { return nullptr; }
    // The current level's object list, or null when there is no level.
    virtual CObjectList* GetObjectList() const { return nullptr; }
    // Where key changes go: the current level, and the open pop-up.
    virtual CEventListener* GetLevelListener() const { return nullptr; }
    virtual CEventListener* GetPopupListener() const { return nullptr; }
    virtual void RequestExit(int arg);
    // The code the next frame changes screens by (the game application acts
    // on it; an engine without screens to change ignores it).
    virtual void SetTransitionCode(u8 code) { (void)code; }
    // The sound manager's sample of sound effect `effect` (its number in the
    // game's table of effects, GameSound); the engine alone registers them in
    // that order.
    virtual i32 GetEffectSample(int effect) const { return effect; }
    // The level a screen's Load makes for scene `number` (the game level of
    // that number): it becomes the current level and the screen owns it.
    // Null when the engine makes no levels or the heap is full.
    virtual CLevelBase* CreateSceneLevel(int number)
    {
        (void)number;
        return nullptr;
    }
    // The values the menus and the key map read and set by id.
    virtual i32 GetValue(i32 id, i32 index)
    {
        (void)id;
        (void)index;
        return 0;
    }
    virtual void SetValue(i32 id, i32 value, i32 index)
    {
        (void)id;
        (void)value;
        (void)index;
    }

    bool IsSuspended() const { return popup != nullptr; }

    void ShowPicture(const char* name, int x, int y);
    u16* LoadPicture(const char* name, int width, int height);
    u8* LoadPalette(const char* name);

    // The two random streams; the first serves the engine and the game alike.
    u32 Random() { return randomA.Next(); }
    u32 Random2() { return randomB.Next(); }
    void SeedRandom(u32 value, u32 carry);
    void SetSeed(u32 value, u32 carry);
    void SeedFromClock();
    void GetRandomState(u32* state, u32* carry) const;
    u8 Mod(u32 x, u32 y) const;

    // Sprite banks: id is a signed 16-bit record number, bank 0..3. The
    // header, pixels and frame count are null (or 0) when the bank's file
    // data does not hold them.
    const u8* GetSpriteRecord(int id, int bank) const;
    const u8* GetFrameHeader(int id, int bank) const;
    const u8* GetFramePixels(int id, int bank) const;
    // The frame set's frame count (the header's second word), read signed.
    i16 GetFrameCount(int id, int bank) const;

    void SetMenuStringSelectors(u8 a, u8 b)
    {
        menuStringSel = a;
        menuStringSel2 = b;
    }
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
    CPanelListener* hud = nullptr;  // the head-up display during play
    u8 inMenu = 0;
    CGameObject* popup = nullptr;
    CListenerList* listeners = nullptr;
    CTransition* transition = nullptr;
    CSoundManager* sound = nullptr;
    u32 viewWidth = 0, viewHeight = 0;
    u32 bufferWidth = 0, bufferHeight = 0;
    u8 bitsPerPixel = 16;
    CScreen* screen = nullptr;
    CLevelBase* level = nullptr;              // not owned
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

protected:
    // The engine core's own services, freed in the engine's teardown order
    // (sprite banks, ModuloTable, key state, package, frame buffer; then the
    // listener list and the heap last).
    void FreeBanksTablesAndPackage();
    void FreeListenersAndHeap();
    // The clock's reading, or 0 without a clock.
    u32 ClockSeed() const;

private:
    bool LoadPictureEntry(const char* name, u8** data, u32* size);
    static void ConvertPalette444(u8* data, u32 colours);
};

// Converts n RGB565 colours in place to RGB444.
void Convert565To444(u16* colours, u32 n);
