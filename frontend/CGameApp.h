// The game's engine object: the engine application with the game's options,
// sounds and camera, the player's state carried from level to level, and the
// per-frame state machine that moves between the menu and the levels.
#pragma once

#include "app/CApplication.h"
#include "audio/GameSound.h"
#include "frontend/CGameOptions.h"
#include "frontend/GameFlow.h"
#include "game/PlayState.h"
#include "graphics/CLayerList.h"

class CPlayerShip;
class CGameScreen;
class CGameLevel;

// Value ids of the game's options, beside the engine's (ValueId); each
// option is 0..2.
enum GameOptionId : i32
{
    kOptionGameLength = 101,  // 0 three levels, 1 eight levels, 2 endless
    kOptionShip = 102,
    kOptionHiscoreTable = 103,  // the hiscore table the menu marks as chosen
    kOptionFireMode = 104,      // 0 hold fire, 1 automatic, 2 fire key toggles
};

class CAudioBackend;
class CFrameHook;

// Also the layer list's draw hooks: the screen transition runs at each
// depth of the draw pass.
class CGameApp : public CApplication, public CLayerDrawHooks
{
public:
    static constexpr int kWeaponKinds = 15;
    static constexpr u32 kBossEndFrames = 240;

    CGameApp();
    ~CGameApp() override;

    void LoadSounds() override;
    void FreeSounds() override;
    void InitSound() override;
    int GetLoadingPictureX() override { return 192; }
    int GetLoadingPictureY() override { return 288; }
    void Init() override;
    void CreateScreen() override;
    void ReleaseResources() override;
    i32 GetEffectSample(int effect) const override;
    CMenuPage* CreateMenuPage(int arg) override;
    CGameLevel* CreateGameLevel(int arg) override;
    void UpdateTransition(int depth) override;
    // The game level's model depth; -1 in the menu or without a model.
    int ModelDepth() override;
    void DrawModel(i32 cameraX, i32 cameraY) override;
    // No head-up display draws in the pass, and the model's fills set each
    // pixel alone; a screen effect may read the whole frame, so a depth with
    // one is not in place.
    bool DrawsInPlace(int depth) override;
    // A CLevelBanner with the level's banner time and briefing lines.
    CGameObject* CreateLevelBanner(CScreen* screen, const CGameLevel* level, int number) override;
    // A CResultsScreen over the game-play screen.
    CGameObject* CreateResultsScreen(CScreen* screen) override;
    CScreen* CreateMenuScreen() override;
    CScreen* CreateGameScreen() override;
    i32 GetValue(i32 id, i32 index) override;
    void SetValue(i32 id, i32 value, i32 index) override;
    void DispatchKeys(CKeyState* keyState) override;
    void OnKey(int key) override;
    void RequestExit(int arg) override;
    // "#PC": the kill percentage the current level requires, drawn or measured.
    int OnTextTag(STextPen* pen, u8* bitmap, const u8* text, CFont* font, int* index, int x, int y,
                  int bitmapWidth, int bitmapHeight) override;

    // One frame of the game; 0 when the frame only renewed the heap.
    int Tick();
    // Shows menu page 0 once after Start.
    void EnterMenu();
    // Renews the engine heap and returns to the menu at the next frame.
    void RequestShutdown() { transitionCode = kTransitionRenewHeap; }
    void SetTransitionCode(u8 code) override { transitionCode = code; }
    // A grade of a count (no caller in the game).
    static int Grade(int n);

    // The carried state of the player's ship.
    void SavePlayerState(const CPlayerShip* ship);
    void RestorePlayerState(CPlayerShip* ship) const;

    // Fields, in the game's declaration order.
    u8* music = nullptr;  // "soundtrack.mod", counted system heap
    CAudioBackend* audioBackend =
        nullptr;                      // where the sound goes, as the program chose (not owned); null: silence
    CFrameHook* frameHook = nullptr;  // the host's per-frame hook (not owned), if any
    u8* effectData[kSoundCount] = {};  // counted system heap
    i32 effectIds[kSoundCount] = {};   // sample ids from the sound manager
    CGameOptions options;
    u16 menuPages[12] = {};  // pages shown at the end of a game
    u8 gameLength = 1;
    u8 tier = 1;
    u8 shipSetting = 1;
    u8 endPending = 0;
    u32 endCountdown = 0;
    u32 savedBonusIds[kWeaponKinds] = {};
    u8 savedWeaponLevels[kWeaponKinds] = {};  // 255 for an empty slot
    i8 levelIndex = 0;
    u8 transitionCode = kTransitionNone;
    u8 savedMainWeapon = 0;
    u8 savedLives = 0;
    u32 savedShield = 0;
    u32 savedCharge = 0;
    u32 savedScore = 0;
    SPlayState play;  // voices, fire and damage switches; each game-play screen gets it

private:
    void Wait(u32 ms);  // on the engine's clock; no clock, no wait
    void CountDownEnd();
    bool RunTransition();  // false when the frame ends here
    bool BuildScreen(const STransitionPlan& plan);
    bool BuildMenu(int reason);
    bool BuildLevel();
    void RenewHeap();
    void DrawGameHud();  // the status over the play field, after the objects
    void PlaceCamera();
    void RunAreaEffects();
    CGameLevel* CurrentGameLevel() const;
    CPlayerShip* CurrentShip() const;
    CGameScreen* CurrentGameScreen() const;
};
