/*
 * Runs the game on top of the engine's application. It owns the sounds, the camera, the options
 * and the player state carried between levels. It makes the game's screens, levels and objects,
 * and answers the game's value ids. Each frame, Tick first counts down a pending level end. Then,
 * while a transition code is set, RunTransition plans the step, saves or restores the ship, and
 * calls BuildScreen, which releases the old resources and builds either the menu or a level. Only
 * once a transition has finished does the frame update objects, keys, the HUD, the camera and the
 * area effects, and open any requested pop-up. inMenu, level and screen are the state every helper
 * checks; in the menu there is no current game level, game screen or ship.
 */
#include "frontend/CGameApp.h"

#include <cstdio>
#include <cstring>

#include "audio/CMixer.h"
#include "audio/CSoundManager.h"
#include "engine/CClock.h"
#include "engine/CHeap.h"
#include "engine/CKeyState.h"
#include "engine/CPakFile.h"
#include "engine/CRecordFile.h"
#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "frontend/CFrameHook.h"
#include "frontend/CGameHud.h"
#include "frontend/CLevelBanner.h"
#include "frontend/CMenuPage.h"
#include "frontend/CMenuScreen.h"
#include "frontend/CResultsScreen.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "game/CPlayerShip.h"
#include "game/CStarField.h"
#include "game/CWeapon.h"
#include "game/GroundRules.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "graphics/CLayerList.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/CScreenEffect.h"
#include "graphics/CTransition.h"
#include "scene/CCamera.h"
#include "scene/CChoiceDialog.h"
#include "scene/CObjectList.h"
#include "scene/CScreen.h"

namespace
{
// Saved for a weapon slot with no weapon object; stored back as an i8 it reads as -1.
constexpr u8 kEmptyWeaponSlot = 255;
// Index into the ship's weapons whose level decides the HUD missile icon.
constexpr int kMissileKind = 3;
// The layer drawn each tick while a pop-up is open.
constexpr int kOverlayLayer = 8;
constexpr u32 kAllLayers = 0xFFFF;
constexpr int kLoadingX = 192, kLoadingY = 288;
// Tune position given to the music when the menu starts.
constexpr int kMenuTunePosition = 25;
// The menu pins the camera to the centre of the 304 x 336 buffer (24.8).
constexpr i32 kMenuCameraX = 152 << 8, kMenuCameraY = 168 << 8;

// The short waits while a screen is built, on the engine's clock.
constexpr u32 kBuildWaitMs = 10;
// Option values are taken as signed 16-bit and kept in 0..2.
u8 ClampOption(i32 value)
{
    // Only the low 16 bits count: 65537 gives 1, 70000 wraps to 4464 and becomes 2, and 65535
    // wraps to -1 and becomes 0.
    const i16 v = static_cast<i16>(value);
    return static_cast<u8>(v > 2 ? 2 : v < 0 ? 0 : v);
}
}  // namespace

CGameApp::CGameApp()
{
    inMenu = 1;
    settings = &options;
    modelSelector = 0;
    level = nullptr;
}

CGameApp::~CGameApp()
{
    // The sound buffers go first, then the base's resources, then the camera and the screen.
    // settings is cleared because it points at this object's options.
    FreeSounds();
    CApplication::ReleaseResources();
    delete camera;
    camera = nullptr;
    delete screen;
    screen = nullptr;
    settings = nullptr;
}

void CGameApp::Init()
{
    CApplication::Init();
    transitionCode = kTransitionNone;
    levelIndex = 0;
}

void CGameApp::LoadSounds()
{
    if (!package)
        return;
    music = package->LoadEx("soundtrack.mod", true);
    for (int i = 0; i < kSoundCount; ++i)
        effectData[i] = package->LoadWav8(kSoundFiles[i]);
}

void CGameApp::FreeSounds()
{
    // Every pointer is nulled after freeing and the ids are zeroed, so a second call frees nothing
    // again.
    for (u8*& data : effectData)
    {
        if (data)
            CountedFree(data);
        data = nullptr;
    }
    std::memset(effectIds, 0, sizeof effectIds);
    if (music)
        CountedFree(music);
    music = nullptr;
}

// The volumes come from the value ids before Init. All effects are registered before
// ApplyEffectSetup receives the id array. Without a package, the music and the effects are given
// size 0.
void CGameApp::InitSound()
{
    sound = new CSoundManager;
    const int musicVolume = GetValue(kValueMusicVolume, -1);
    const int effectsVolume = GetValue(kValueEffectsVolume, -1);
    sound->Init(0, effectsVolume, musicVolume, audioBackend);
    sound->StartMusic(music, package ? package->GetSize("soundtrack.mod") : 0);
    CMixer* mixer = sound->IsInitialised() ? sound->GetMixer() : nullptr;
    // Without an initialised mixer the beam voice is -1 and nothing is reserved.
    play.beamVoice = mixer ? static_cast<i8>(mixer->PickVoice(5)) : -1;
    // The looped beam sounds own this voice: no effect may take it over.
    if (play.beamVoice >= 0)
        mixer->ReserveVoice(play.beamVoice, true);
    play.shotVoiceA = play.shotVoiceB = SPlayState::kNoVoice;
    for (int i = 0; i < kSoundCount; ++i)
        effectIds[i] = sound->RegisterWav(effectData[i], package ? package->GetSize(kSoundFiles[i]) : 0);
    sound->ApplyEffectSetup(effectIds);
}

void CGameApp::CreateScreen()
{
    // The old camera is deleted before the new one is made, and both come before the base builds
    // its screen parts.
    delete camera;
    camera = new (this) CCamera(this);
    CApplication::CreateScreen();
    play.bossMusic = 0;
}

void CGameApp::ReleaseResources()
{
    CApplication::ReleaseResources();
    // The camera goes with the other resources, so the next CreateScreen starts with none.
    delete camera;
    camera = nullptr;
}

i32 CGameApp::GetEffectSample(int effect) const
{
    // Out-of-range effects give -1 instead of an index outside effectIds.
    return effect >= 0 && effect < kSoundCount ? effectIds[effect] : -1;
}

CMenuPage* CGameApp::CreateMenuPage(int arg)
{
    return new (this) CMenuPage(this, arg);
}

void CGameApp::UpdateTransition(int depth)
{
    if (transition)
        transition->Update(depth);
}

int CGameApp::ModelDepth()
{
    const CGameLevel* gameLevel = CurrentGameLevel();
    // -1 means there is no model to draw: in the menu, without a game level, or when the renderer
    // has no model loaded.
    if (inMenu || !gameLevel || !renderer || !renderer->HasModel())
        return -1;
    return gameLevel->modelDepth;
}

void CGameApp::DrawModel(i32 cameraX, i32 cameraY)
{
    if (renderer)
        renderer->DrawModel(cameraX, cameraY);
}

bool CGameApp::DrawsInPlace(int depth)
{
    const CScreenEffect* effect = transition ? transition->Effect() : nullptr;
    // Only the depth matching the running effect's phase is not drawn in place; with no effect,
    // every depth draws in place.
    return !effect || effect->Phase() != depth;
}

CGameLevel* CGameApp::CreateGameLevel(int arg)
{
    return new (this) CGameLevel(this, arg);
}

CGameObject* CGameApp::CreateLevelBanner(CScreen* screen, const CGameLevel* level, int number)
{
    SLevelBannerText text;
    text.levelIndex = number;
    // Without a level only the number is set; the time and the briefing keep SLevelBannerText's
    // defaults.
    if (level)
    {
        text.bannerTime = level->bannerTime;
        for (int i = 0; i < SLevelBannerText::kLines; ++i)
            text.briefing[i] = level->briefing[i];
    }
    return new (this) CLevelBanner(this, static_cast<CGameScreen*>(screen), text);
}

CGameObject* CGameApp::CreateResultsScreen(CScreen* screen)
{
    if (!screen)
        return nullptr;
    return new (this) CResultsScreen(this, static_cast<CGameScreen*>(screen));
}

CScreen* CGameApp::CreateMenuScreen()
{
    return new (this) CMenuScreen(this);
}

CScreen* CGameApp::CreateGameScreen()
{
    CGameScreen* gameScreen = new (this) CGameScreen(this);
    // The game screen is pointed at this app's play state, which holds the beam and shot voices
    // and the boss music flag.
    if (gameScreen)
        gameScreen->play = &play;
    return gameScreen;
}

i32 CGameApp::GetValue(i32 id, i32 index)
{
    switch (id)
    {
    case kOptionGameLength:
        return gameLength;
    case kOptionShip:
        return shipSetting;
    case kOptionHiscoreTable:
        return options.hiscoreTable;
    case kOptionFireMode:
        return options.fireMode;
    case GroundRules::kValueGameTier:  // read only: what enemies' fire rates grow with
        return tier;
    case GroundRules::kValueEndCountdown:
        // The countdown reads as 0 unless an end is pending.
        return endPending ? static_cast<i32>(endCountdown) : 0;
    default:
        return CApplication::GetValue(id, index);
    }
}

void CGameApp::SetValue(i32 id, i32 value, i32 index)
{
    (void)index;
    switch (id)
    {
    case kOptionGameLength:
        // The game length also sets the tier that enemy fire rates grow with.
        gameLength = tier = ClampOption(value);
        break;
    case kOptionShip:
        shipSetting = ClampOption(value);
        break;
    case kOptionHiscoreTable:
        options.hiscoreTable = ClampOption(value);
        break;
    case kOptionFireMode:
        options.fireMode = ClampOption(value);
        break;
    case GroundRules::kValueEndCountdown:  // a boss without a flee time has died
        // Any positive value starts the countdown; zero or less cancels a pending end.
        endPending = value > 0 ? 1 : 0;
        endCountdown = value > 0 ? static_cast<u32>(value) : 0;
        break;
    default:
        // The index is not passed on: the base always receives -1.
        CApplication::SetValue(id, value, -1);
        break;
    }
}

void CGameApp::DispatchKeys(CKeyState* state)
{
    state->Dispatch(level, 0);
}

void CGameApp::OnKey(int key)
{
    // Keys are ignored when there is no screen or once the screen has an end code.
    if (!screen || screen->endCode != 0)
        return;
    // Escape confirms a typed name and must not also open the exit pop-up;
    // nor may the pop-up interrupt the end of a level.
    if (keyMap.mode == CKeyInput::kModeTextEntry || endPending)
        return;
    CApplication::OnKey(key);
}

void CGameApp::RequestExit(int arg)
{
    // No exit pop-up opens over another pop-up or in the menu. Otherwise the base takes the
    // request and the transition effect starts.
    if (popup || inMenu)
        return;
    CApplication::RequestExit(arg);
    if (transition)
        transition->Start(1, 7, 16, 0, 1, 7, 0, 0, 0);
}

int CGameApp::OnTextTag(STextPen* pen, u8* bitmap, const u8* text, CFont* font, int* index, int x, int y,
                        int bitmapWidth, int bitmapHeight)
{
    // "#PC": the kill percentage that the current level requires.
    const int i = index ? *index : 0;
    // The tag's '#' is at text[i], and the index is left on the 'C'. With no font the tag is still
    // skipped and gives 0. A required percent of 75 draws or measures "75".
    if (text && index && text[i + 1] == 'P' && text[i + 2] == 'C')
    {
        const CGameLevel* gameLevel = CurrentGameLevel();
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", gameLevel ? gameLevel->GetRequiredPercent() : 0);
        *index = i + 2;
        if (!font)
            return 0;
        const u8* number = reinterpret_cast<const u8*>(digits);
        // With a bitmap the digits are drawn at x, y; without one they are only measured.
        return bitmap ? font->DrawString(pen, bitmap, number, x, y, bitmapWidth, bitmapHeight)
                      : font->MeasureString(number);
    }
    return CApplication::OnTextTag(pen, bitmap, text, font, index, x, y, bitmapWidth, bitmapHeight);
}

void CGameApp::EnterMenu()
{
    inMenu = 1;
    // A failed menu load stops here, before the wait and the menu music.
    if (screen && !screen->Load(0, "menu", "menu"))
    {
        // Without its menu the game cannot go on: the host says the files are damaged.
        quitCode = kQuitBadData;
        return;
    }
    Wait(kBuildWaitMs);
    if (sound)
        sound->MusicControl(1, kMenuTunePosition, -1);
}

void CGameApp::Wait(u32 ms)
{
    if (clock)
        clock->Sleep(ms);
}

// 21 or more gives 0, 18 to 20 gives 1, 16 or 17 gives 2, 13 to 15 gives 3, 11 or 12 gives 4, and
// 10 or less gives 5.
int CGameApp::Grade(int n)
{
    if (n > 20)
        return 0;
    if (n > 17)
        return 1;
    if (n > 15)
        return 2;
    if (n > 12)
        return 3;
    if (n > 10)
        return 4;
    return 5;
}

void CGameApp::SavePlayerState(const CPlayerShip* ship)
{
    if (!ship)
        return;
    for (int k = 0; k < kWeaponKinds; ++k)
    {
        const CWeapon* weapon = ship->weapons[k];
        // A weapon object at level -1 is saved as 255 as well.
        savedWeaponLevels[k] = weapon ? static_cast<u8>(weapon->GetLevel()) : kEmptyWeaponSlot;
        savedBonusIds[k] = ship->bonusIds[k];
    }
    savedMainWeapon = static_cast<u8>(ship->mainWeapon);
    // Score, shield and charge are stored as u32 bit patterns and cast back unchanged on restore.
    savedScore = static_cast<u32>(ship->score);
    savedLives = ship->lives;
    savedShield = static_cast<u32>(ship->shield);
    savedCharge = static_cast<u32>(ship->specialCharge);
}

void CGameApp::RestorePlayerState(CPlayerShip* ship) const
{
    if (!ship)
        return;
    for (int k = 0; k < kWeaponKinds; ++k)
    {
        // A weapon that was not owned (-1) was saved as 255 and comes back as -1.
        if (CWeapon* weapon = ship->weapons[k])
            weapon->SetLevel(static_cast<i8>(savedWeaponLevels[k]));
        ship->bonusIds[k] = savedBonusIds[k];
    }
    ship->mainWeapon = static_cast<i8>(savedMainWeapon);
    ship->score = static_cast<i32>(savedScore);
    ship->lives = savedLives;
    ship->shield = static_cast<i32>(savedShield);
    ship->specialCharge = static_cast<i32>(savedCharge);
}

// During play the current screen is the game-play screen that the tick built
// and the current level is that screen's game level; the menu has neither.
CGameLevel* CGameApp::CurrentGameLevel() const
{
    return inMenu ? nullptr : static_cast<CGameLevel*>(level);
}

CPlayerShip* CGameApp::CurrentShip() const
{
    const CGameLevel* gameLevel = CurrentGameLevel();
    return gameLevel ? gameLevel->playerShip : nullptr;
}

CGameScreen* CGameApp::CurrentGameScreen() const
{
    return inMenu ? nullptr : static_cast<CGameScreen*>(screen);
}

int CGameApp::Tick()
{
    // The level-end countdown runs even on frames that go on to a transition.
    CountDownEnd();
    // An unfinished transition ends the frame: nothing updates or draws, and the frame counter
    // stays as it is.
    if (transitionCode != kTransitionNone && !RunTransition())
        return 0;
    // Any code the plan left is dropped once the transition returns true.
    transitionCode = kTransitionNone;
    if (drawQueue)
        drawQueue->ClearLayers(kAllLayers);

    if (CObjectList* objects = GetObjectList())
    {
        // While a pop-up is open the level stands still; only the overlays,
        // the pop-up among them, run.
        if (!popup)
            objects->Update();
        objects->UpdateOverlays();
    }
    if (keyState)
        keyState->Update();
    if (!inMenu && !popup)
        DrawGameHud();
    // The camera is placed after the objects move, and the layers are drawn from its new origin.
    PlaceCamera();
    if (!inMenu)
        RunAreaEffects();
    // The frame hook is called before the overlay layer is drawn.
    if (frameHook)
        frameHook->OnTick(frameBuffer);
    if (popup && drawQueue)
        drawQueue->DrawLayer(kOverlayLayer);
    // A pop-up asked for during this frame is made at its end and first runs next frame; a request
    // made while one is open is dropped.
    if (popupRequest)
    {
        popupRequest = 0;
        if (!popup)
            popup = new (this) CChoiceDialog(this, popupArg);
    }
    ++frameCounter;
    return 1;
}

void CGameApp::CountDownEnd()
{
    if (!endPending)
        return;
    // Counts down once per tick: a countdown of 3 ends the level on the third tick, and one
    // already at 0 ends it at once.
    if (endCountdown > 0)
        --endCountdown;
    if (endCountdown != 0)
        return;
    endPending = 0;
    if (screen)
    {
        screen->levelEnd = 1;
        screen->RequestEnd(256);
    }
}

// Returns false when the frame must end here, after a heap renewal or a failed build. Returns true
// when the plan needs no build or the new screen is ready.
bool CGameApp::RunTransition()
{
    // A countdown left running would end the first level of what comes next.
    endPending = 0;
    endCountdown = 0;
    // Any open pop-up is deleted before the screen changes.
    delete popup;
    popup = nullptr;

    const STransitionPlan plan = PlanTransition(transitionCode, levelIndex, tier, gameLength);
    if (plan.stopMusic && sound)
        sound->MusicControl(0, 0, -1);
    // The old ship is saved before BuildScreen releases the old level.
    if (plan.saveFromOldShip)
        SavePlayerState(CurrentShip());
    if (transitionCode == kTransitionLeave)
        popupRequest = 0;
    levelIndex = plan.levelIndex;
    tier = plan.tier;
    transitionCode = plan.code;

    if (plan.renewHeap)
    {
        RenewHeap();
        // After a heap renewal this frame ends, and the next tick runs the leave step on a fresh
        // arena.
        transitionCode = kTransitionLeave;
        return false;
    }
    if (!plan.build)
        return true;
    if (!BuildScreen(plan))
        return false;
    // Restoring comes before saving from the new ship, so when both are set the saved copy holds
    // the restored values.
    if (plan.restoreIntoNewShip)
        RestorePlayerState(CurrentShip());
    if (plan.saveFromNewShip)
        SavePlayerState(CurrentShip());
    if (plan.resetFrameCounter)
        frameCounter = 0;
    return true;
}

bool CGameApp::BuildScreen(const STransitionPlan& plan)
{
    level = nullptr;
    ReleaseResources();
    // The heap is checked between tearing down the old screen and building the next one.
    if (heap)
        heap->Check();
    if (levelIndex == kMenuLevel)
        screen = CreateMenuScreen();
    else
        screen = new (this) CGameScreen(this);
    if (!screen)
    {
        // Nothing can run without a screen: let the host end the game.
        quitCode = kQuitNoMemory;
        transitionCode = kTransitionNone;
        return false;
    }
    // The camera and the base's screen parts are made before the menu or level content loads.
    CreateScreen();
    if (sound)
        sound->EnableEffects(1);
    if (levelIndex == kMenuLevel ? BuildMenu(plan.reason) : BuildLevel())
        return true;
    if (levelIndex == kMenuLevel)
    {
        // Without its menu the game cannot go on: the host says the files are damaged.
        quitCode = kQuitBadData;
        transitionCode = kTransitionNone;
    }
    else
    {
        // A level whose scene cannot be read is left for the menu next frame.
        transitionCode = kTransitionLeave;
    }
    return false;
}

bool CGameApp::BuildMenu(int reason)
{
    inMenu = 1;
    // The frame buffer is blanked and the loading picture is shown before the menu file loads.
    if (frameBuffer)
        std::memset(frameBuffer, 0, kFrameBufferBytes);
    ShowPicture("loading.pic", kLoadingX, kLoadingY);
    // The page depends on why the last screen ended; only the low 8 bits of its entry are used.
    const int page = menuPages[EndPageIndex(reason)] & 0xFF;
    if (!screen->Load(page, "menu", "menu"))
        return false;
    if (sound)
        sound->MusicControl(1, kMenuTunePosition, -1);
    Wait(kBuildWaitMs);
    return true;
}

bool CGameApp::BuildLevel()
{
    char textureName[16];
    // Level 3, for example, uses "tdemo_s3.dat".
    std::snprintf(textureName, sizeof textureName, "tdemo_s%d.dat", levelIndex);
    if (sound)
        sound->MusicControl(0, 0, -1);
    inMenu = 0;
    ShowPicture("loading.pic", kLoadingX, kLoadingY);
    if (!screen->Load(levelIndex, "tware", "tdemo"))
        return false;
    // Textures load after the scene and are given to the renderer with their size; without a
    // renderer they are freed here.
    u8* textures = package ? package->LoadEx(textureName, false) : nullptr;
    Wait(kBuildWaitMs);
    hud = new (this) CGameHud(this);
    if (renderer)
        renderer->LoadTextureSet(textures, package ? package->GetSize(textureName) : 0);
    else if (textures)
        EngineFreeEx(textures, false);
    // Objects are spawned only after the HUD and the textures are in place.
    if (level)
        level->SpawnObjects(levelIndex);
    return true;
}

void CGameApp::RenewHeap()
{
    ReleaseResources();
    // The draw queue, the transition holder and the sprite banks live in the
    // arena too: they go with it and the first two are made anew.
    delete drawQueue;
    drawQueue = nullptr;
    delete transition;
    transition = nullptr;
    if (spriteBanks)
        for (int i = 0; i < 4; ++i)
        {
            delete spriteBanks[i];
            spriteBanks[i] = nullptr;
        }
    // Without a heap, the draw queue and the transition stay null.
    if (!heap)
        return;
    heap->FreeArena();
    heap->AllocArena();
    drawQueue = new (this) CDrawQueue(this);
    transition = new (this) CTransition(this);
}

void CGameApp::DrawGameHud()
{
    CGameHud* gameHud = static_cast<CGameHud*>(hud);
    const CPlayerShip* ship = CurrentShip();
    const CGameScreen* gameScreen = CurrentGameScreen();
    // The HUD is drawn only when there is a HUD, a ship and a game screen, so never in the menu.
    if (!gameHud || !ship || !gameScreen)
        return;
    gameHud->DrawScore(ship->score);
    gameHud->DrawGauge(ship->shield, ship->GetMaxShield());
    gameHud->DrawLives(ship->lives);
    gameHud->DrawPercent(gameScreen->killPercent, ship->specialCharge);
    const CWeapon* missile = ship->weapons[kMissileKind];
    // The missile icon is on when the missile weapon exists at level 0 or more.
    gameHud->DrawMissileIcon(missile && missile->GetLevel() >= 0 ? 1 : 0);
    gameHud->DrawSpecialIcon(ship->specialCharge);
}

void CGameApp::PlaceCamera()
{
    if (!camera)
        return;
    // In the menu the camera is pinned before its update.
    if (inMenu)
        camera->SetPosition(kMenuCameraX, kMenuCameraY);
    camera->Update();
    i32 x = 0, y = 0;
    camera->GetOrigin(&x, &y);
    if (screen)
    {
        screen->viewX = screen->viewX2 = x;
        screen->viewY = screen->viewY2 = y;
    }
    if (level)
        if (CLayerList* layers = level->GetLayerList())
        {
            layers->SetHooks(this);
            layers->Draw(x, y);
        }
}

// Each area whose square of half-side r holds the ship adds weightA * (r - dx)(r - dy) / r^2 to
// sumA, and the same with weightB to sumB. For example, with r 64, dx 0, dy 32 and weightA 100: q
// is 1024, w is 32, and the area adds 50. sumA drives the star streaks and the lightning, sumB the
// star sprites.
void CGameApp::RunAreaEffects()
{
    CGameScreen* gameScreen = CurrentGameScreen();
    const CPlayerShip* ship = CurrentShip();
    if (!gameScreen || !gameScreen->starField || !ship)
        return;
    // The position is shifted down 8 bits, rounding toward minus infinity.
    const i32 px = Sar(ship->body.x, 8), py = Sar(ship->body.y, 8);
    i32 sumA = 0, sumB = 0;
    const int count = gameScreen->areas ? gameScreen->areaCount : 0;
    for (int i = 0; i < count && i < CGameScreen::kMaxAreas; ++i)
    {
        const AreaWeightRecord& area = gameScreen->areas[i];
        const i32 r = area.radius;
        const i32 dx = px > area.x ? WrapSub(px, area.x) : WrapSub(area.x, px);
        const i32 dy = py > area.y ? WrapSub(py, area.y) : WrapSub(area.y, py);
        // A difference that wrapped negative is skipped, like one beyond the radius.
        if (dx > r || dy > r || dx < 0 || dy < 0)
            continue;
        const i32 q = Recip(r);
        // Products wrap in 32 bits; the shifts are arithmetic.
        const i32 w = Sar(WrapMul(WrapMul(r - dy, r - dx), q), 16);
        sumA = WrapAdd(sumA, Sar(WrapMul(WrapMul(area.weightA, q), w), 16));
        sumB = WrapAdd(sumB, Sar(WrapMul(WrapMul(area.weightB, q), w), 16));
    }
    i32 x = screen->viewX, y = screen->viewY;
    if (sumA != 0)
    {
        gameScreen->starField->UpdateStreaks(x, y, frameBuffer, sumA);
        // Random() is cut to 0..16383 and compared with sumA. A sumA above 16383 spawns lightning
        // on every such tick, and a negative one never does.
        if (static_cast<i32>(Random() & 0x3FFF) < sumA)
            gameScreen->SpawnLightning();
    }
    if (sumB != 0)
        gameScreen->starField->UpdateSprites(x, y, frameBuffer, sumB);
}
