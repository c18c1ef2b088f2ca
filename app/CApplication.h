// The engine object: owns every engine service, starts them in a fixed order,
// switches the current screen and level, and tears the services down in a
// fixed order. It sits above graphics, audio and scene, whose objects it
// creates and deletes; those layers see it through its CEngine base.
#pragma once

#include "engine/ByteStream.h"
#include "engine/CEngine.h"

class CMenuPage;
class CExplosion;
class CGameLevel;

class CApplication : public CEngine
{
public:
    CApplication() = default;
    ~CApplication() override;

    // The start-up steps and the hooks the game overrides.
    virtual void LoadSounds() {}
    virtual void FreeSounds() {}
    virtual void InitSound() {}
    virtual int GetLoadingPictureX() { return 0; }
    virtual int GetLoadingPictureY() { return 0; }
    virtual void Init();
    virtual void Start();
    virtual void CreateScreen();
    virtual void ReleaseResources();
    // Factories of the screens, pages and levels: the game defines them; the
    // engine alone makes none (null).
    virtual CMenuPage* CreateMenuPage(int arg);
    virtual CGameLevel* CreateGameLevel(int arg);
    virtual CScreen* CreateMenuScreen();
    virtual CScreen* CreateGameScreen();
    // The banner that opens game level `number` (0-based), not yet on any
    // list (the level appends it); the front end makes it. Null here and when
    // the heap is full.
    virtual CGameObject* CreateLevelBanner(CScreen* screen, const CGameLevel* level, int number);
    // The results that take a game-play screen over when its end countdown
    // starts, not yet on any list (the screen appends it); the front end
    // makes it. Null here and when the heap is full.
    virtual CGameObject* CreateResultsScreen(CScreen* screen);
    // The screens' level factory: CreateGameLevel's level.
    CLevelBase* CreateSceneLevel(int number) override;
    i32 GetValue(i32 id, i32 index) override;
    void SetValue(i32 id, i32 value, i32 index) override;
    virtual void ApplySettings();
    // "#PS" and a digit d: the drawing pen's colour offset becomes d x 16.
    int OnTextTag(STextPen* pen, u8* bitmap, const u8* text, CFont* font, int* index, int x, int y,
                  int bitmapWidth, int bitmapHeight) override;

    // Callbacks of the layers below, answered from the current screen, level and pop-up.
    bool GetViewOrigin(i32* x, i32* y) const override;
    const u16* GetScenePalette() const override;
    // The current language's code page from the current screen's strings.
    u32 GetCodePage() const override;
    CObjectList* GetObjectList() const override;
    CEventListener* GetLevelListener() const override;
    CEventListener* GetPopupListener() const override;

    // The explosion pool (made by Init): particles made for a screen, freed
    // at its end, spawned, stepped and drawn (CExplosionPool).
    void InitExplosions();
    void ClearExplosions();
    CExplosion* SpawnExplosion(CByteCursor record, i32 x, i32 y, i32 angle, int layer, int flags);
    void UpdateExplosions();
    void DrawExplosions();

    void SetLevel(CLevelBase* newLevel);
    void SwitchLevel(int id);

private:
    CLevelBase* MakeCurrent(CLevelBase* newLevel);
    void BuildCurrentLevel();
};
