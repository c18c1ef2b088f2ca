/*
 * Runs the engine's lifetime and answers the lower layers' questions about the current screen and
 * level. Init builds the services in order (key state, listeners, package, heap, then draw queue,
 * explosions, renderer and transition) and stops with a quit code when the package or heap is
 * missing. Start returns at once on a quit code; otherwise it loads settings, makes the frame
 * buffer, shows the loading picture, loads sounds and makes the first screen. GetValue and
 * SetValue route menu values to settings and sound, and ApplySettings clamps them. SetLevel and
 * SwitchLevel make a level current, follow its redirects and build it.
 */
#include "app/CApplication.h"

#include <cstring>
#include <new>

#include "audio/CSoundManager.h"
#include "engine/CHeap.h"
#include "engine/CKeyState.h"
#include "engine/CListenerList.h"
#include "engine/CLocStrings.h"
#include "engine/CPakFile.h"
#include "engine/CRecordFile.h"
#include "engine/CSettings.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CFont.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/CTransition.h"
#include "scene/CCamera.h"
#include "scene/CExplosionPool.h"
#include "scene/CGameObject.h"
#include "scene/CLevelBase.h"
#include "scene/CPanelItem.h"
#include "scene/CScreen.h"

namespace
{
constexpr u32 kNavBlockBytes = 16;
constexpr u32 kSeedCarry = 0x1234;

// Deletes through the reference and nulls it, so later null checks see the object as gone and a
// second call deletes nothing.
template <class T> void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}
}  // namespace

CApplication::~CApplication()
{
    // The particles live on the engine heap, which goes last.
    DeleteAndClear(explosionPool);
    if (renderer)
        DeleteAndClear(renderer);
    DeleteAndClear(drawQueue);
    DeleteAndClear(camera);
    // FreeListenersAndHeap is the last step of teardown, after every object built once the heap
    // existed.
    FreeBanksTablesAndPackage();
    if (sound)
    {
        sound->Shutdown();
        DeleteAndClear(sound);
    }
    CountedFree(navBlock);
    navBlock = nullptr;
    DeleteAndClear(transition);
    FreeListenersAndHeap();
}

void CApplication::Init()
{
    // Entry [x][y] holds x % y, so modulo of two values below kModTableSide is a lookup; column y
    // = 0 holds 0 instead of dividing by zero, and x = 7, y = 3 gives 1. The table is filled only
    // if the allocation succeeded.
    modTable = static_cast<u8*>(CountedAlloc(kModTableSide * kModTableSide));
    if (modTable)
        for (u32 x = 0; x < kModTableSide; ++x)
            for (u32 y = 0; y < kModTableSide; ++y)
                modTable[x * kModTableSide + y] = static_cast<u8>(y ? x % y : 0);

    keyState = new CKeyState(this);
    listeners = new CListenerList;
    popup = nullptr;

    seed = kSeedCarry;
    seed = ClockSeed();
    SeedRandom(seed, kSeedCarry);

    package = new CPakFile(nullptr);
    // A package that fails to open ends Init before the heap and everything after it are made;
    // Start then sees the quit code and returns.
    if (!package->Open(this))
    {
        quitCode = kQuitNoPackage;
        return;
    }

    // The buffer is 16 pixels wider and 16 taller than the view: 304 x 336 against 288 x 320.
    bufferWidth = 304;
    bufferHeight = 336;
    viewWidth = 288;
    viewHeight = 320;
    hud = nullptr;
    popupRequest = 0;
    popupArg = 0;

    heap = new CHeap(this);
    if (!heap->HasArena())
    {
        // Nothing after this point could be built: stop with a quit code so
        // the host ends cleanly instead of running without services.
        quitCode = kQuitNoMemory;
        return;
    }
    // Init and Check run only on a heap that has its arena; every service below is made after this
    // point.
    heap->Init();
    heap->Check();

    drawQueue = new (this) CDrawQueue(this);
    // Made without throwing, so the pool may stay null; the destructor's delete of a null pointer
    // does nothing.
    explosionPool = new (std::nothrow) CExplosionPool(this);
    renderer = new CPolyRenderer;
    renderer->engine = this;
    // The 16-byte block is zeroed only when the allocation succeeded.
    navBlock = static_cast<u8*>(CountedAlloc(kNavBlockBytes));
    if (navBlock)
        std::memset(navBlock, 0, kNavBlockBytes);
    transition = new (this) CTransition(this);
}

void CApplication::Start()
{
    level = nullptr;
    // A quit code from Init leaves Start with nothing built, no frame buffer and no screen.
    if (quitCode != kQuitNone)
        return;
    if (settings)
        settings->Load(this);
    bitsPerPixel = 16;
    frameBuffer = static_cast<u16*>(CountedAlloc(kFrameBufferBytes));
    if (!frameBuffer)
    {
        quitCode = kQuitNoFrameBuffer;
        return;
    }
    // Every byte is set to 0xFF, so each 16-bit pixel starts as 0xFFFF.
    std::memset(frameBuffer, 0xFF, kFrameBufferBytes);

    // The Y hook is called before the X hook.
    const int y = GetLoadingPictureY();
    const int x = GetLoadingPictureX();
    ShowPicture("loading.pic", x, y);

    LoadSounds();
    InitSound();
    level = nullptr;
    // The menu screen hook is asked first; CreateScreen falls back to the game screen only when it
    // returns null, as the base version does.
    screen = CreateMenuScreen();
    CreateScreen();
}

void CApplication::CreateScreen()
{
    level = nullptr;
    // Points the renderer at the frame buffer Start made, then binds the key map to this engine.
    if (renderer)
        renderer->SetTarget(frameBuffer);
    keyMap.Bind(this);
    if (!screen)
        screen = CreateGameScreen();
}

void CApplication::ReleaseResources()
{
    // Screen and HUD are deleted and nulled, so a later CreateScreen asks the game-screen factory
    // again.
    DeleteAndClear(hud);
    DeleteAndClear(screen);
    if (renderer)
        renderer->FreeTextureSet();
}

CMenuPage* CApplication::CreateMenuPage(int)
{
    return nullptr;
}

CGameLevel* CApplication::CreateGameLevel(int)
{
    return nullptr;
}

CGameObject* CApplication::CreateLevelBanner(CScreen*, const CGameLevel*, int)
{
    return nullptr;
}

CGameObject* CApplication::CreateResultsScreen(CScreen*)
{
    return nullptr;
}

// The game level's type is not known at this layer, so its level-base part
// is taken from the current-level field: every level makes itself current
// as it is constructed.
CLevelBase* CApplication::CreateSceneLevel(int number)
{
    return CreateGameLevel(number) ? level : nullptr;
}

CScreen* CApplication::CreateMenuScreen()
{
    return nullptr;
}

CScreen* CApplication::CreateGameScreen()
{
    return nullptr;
}

i32 CApplication::GetValue(i32 id, i32 index)
{
    // Every case gives 0 when its service (sound or settings) is absent, and so does an unknown
    // id.
    switch (id)
    {
    case kValueEffectsVolume:
        return sound ? sound->GetEffectsVolume() : 0;
    case kValueMusicVolume:
        return sound ? sound->GetMusicVolume() : 0;
    case kValueOption:
        return settings ? settings->option : 0;
    case kValueLanguage:
        return settings ? settings->language : 0;
    case kValueSettingsWord:
        return settings ? settings->settingsWord : 0;
    case kValueHostKey:
        // The host-key index must lie in 0..kHostKeyCount-1; any other index gives 0.
        if (settings && index >= 0 && index < CSettings::kHostKeyCount)
            return settings->hostKeys[index];
        return 0;
    default:
        return 0;
    }
}

namespace
{
// Volumes set from the menus: compared as signed 16-bit, capped at 250.
u16 ClampMenuVolume(i32 value)
{
    // Only the low 16 bits count: 0x10005 becomes 5 and is kept, 300 becomes 250, and -5 becomes
    // 0.
    const i16 v = static_cast<i16>(value);
    if (v > 250)
        return 250;
    if (v <= 0)
        return 0;
    return static_cast<u8>(value);
}

// Volumes from the settings record: signed 16-bit, kept within 0..255.
u16 ClampStoredVolume(u16 stored)
{
    // 0xFFFF reads as -1 and becomes 0, 300 becomes 255, 200 stays.
    const i16 v = static_cast<i16>(stored);
    if (v >= 256)
        return 255;
    if (v < 0)
        return 0;
    return static_cast<u16>(v);
}
}  // namespace

void CApplication::SetValue(i32 id, i32 value, i32 index)
{
    (void)index;
    if (settings)
    {
        switch (id)
        {
        case kValueEffectsVolume:
            settings->effectsVolume = ClampMenuVolume(value);
            break;
        case kValueMusicVolume:
            settings->musicVolume = ClampMenuVolume(value);
            break;
        case kValueOption:
            settings->option = static_cast<u8>(value);
            break;
        case kValueLanguage:
            settings->language = static_cast<u8>(value);
            break;
        case kValueSettingsWord:
            settings->settingsWord = static_cast<u16>(value);
            break;
        default:
            break;
        }
    }
    // Runs after every call, even without settings or for an unknown id, so all stored values are
    // clamped and pushed to the sound object again.
    ApplySettings();
}

void CApplication::ApplySettings()
{
    if (!settings)
        return;
    // Each volume is clamped and written back to the record before the sound object gets it.
    settings->effectsVolume = ClampStoredVolume(settings->effectsVolume);
    if (sound)
        sound->SetEffectsVolume(settings->effectsVolume);
    settings->musicVolume = ClampStoredVolume(settings->musicVolume);
    if (sound)
        sound->SetMusicVolume(settings->musicVolume);

    // A language of 127 is left as it is. Any other language past the screen's last one becomes
    // the last: 3 languages and language 5 give 2. Zero languages changes nothing.
    if (settings->language != 127 && screen)
    {
        const CLocStrings* strings = screen->GetStrings();
        const u32 count = strings ? strings->GetLanguageCount() : 0;
        if (count > 0 && settings->language >= count)
            settings->language = static_cast<u8>(count - 1);
    }
    // Options above 2 become 2.
    if (settings->option > 2)
        settings->option = 2;
}

int CApplication::OnTextTag(STextPen* pen, u8* bitmap, const u8* text, CFont* font, int* index, int, int, int,
                            int)
{
    (void)font;
    // Only a "#PS" tag with a digit is consumed; every other tag, and a null text or index, is
    // left alone. The result is always 0.
    if (!text || !index)
        return 0;
    const u8* tag = text + *index;  // at the '#'
    // The && chain stops at the first mismatch, so a nul right after the '#' ends the reads there.
    if (tag[0] == '#' && tag[1] == 'P' && tag[2] == 'S' && tag[3] >= '0' && tag[3] <= '9')
    {
        // The colour offset changes only when drawing into a bitmap with a pen: "#PS3" gives 48.
        // The index moves 3 past the '#' either way, onto the digit.
        if (bitmap && pen)
            pen->colourOffset = static_cast<u8>((tag[3] - '0') * 16);
        *index += 3;
    }
    return 0;
}

namespace
{
// Asks a level whether another one should be current instead. A level that
// redirects is asked again and its second answer taken; one that changes its
// mind in between keeps the first answer. Null: no redirect.
CLevelBase* AskRedirect(CLevelBase* level, CLevelBase* arg)
{
    CLevelBase* first = level->CheckState(arg);
    if (!first)
        return nullptr;
    CLevelBase* again = level->CheckState(arg);
    return again ? again : first;
}
}  // namespace

void CApplication::InitExplosions()
{
    // This and the next four methods pass this engine to the explosion pool's matching function.
    ExplosionPoolInit(this);
}

void CApplication::ClearExplosions()
{
    ExplosionPoolClear(this);
}

CExplosion* CApplication::SpawnExplosion(CByteCursor record, i32 x, i32 y, i32 angle, int layer, int flags)
{
    return ::SpawnExplosion(this, record, x, y, angle, layer, flags);
}

void CApplication::UpdateExplosions()
{
    ExplosionPoolStep(this);
}

void CApplication::DrawExplosions()
{
    ExplosionPoolDraw(this);
}

void CApplication::SetLevel(CLevelBase* newLevel)
{
    // A null level is ignored and the current level stays.
    if (!newLevel)
        return;
    CLevelBase* prev = MakeCurrent(newLevel);
    // The new level is asked with the previous level as argument. A redirect is set directly, not
    // through MakeCurrent, so the previous level's lists are updated only once.
    if (CLevelBase* redirect = AskRedirect(newLevel, prev))
        level = redirect;
    BuildCurrentLevel();
}

void CApplication::SwitchLevel(int id)
{
    // The level is looked up by id on the current screen; with no screen, or an unknown id,
    // nothing changes.
    CLevelBase* newLevel = screen ? screen->FindLevel(id) : nullptr;
    if (!newLevel)
        return;
    CLevelBase* prev = MakeCurrent(newLevel);
    if (CLevelBase* redirect = AskRedirect(newLevel, prev))
    {
        level = redirect;
        // The redirect target is asked in turn, with the level it replaced as argument, and its
        // own redirect wins: if A redirects to B and B to C, C is built.
        if (CLevelBase* next = AskRedirect(redirect, newLevel))
            level = next;
    }
    BuildCurrentLevel();
}

CLevelBase* CApplication::MakeCurrent(CLevelBase* newLevel)
{
    CLevelBase* prev = level;
    // Lists are updated only when leaving a different level; setting the same level again skips
    // it. Returns the level that was current, which may be null.
    if (prev && prev != newLevel)
        prev->UpdateLists();
    level = newLevel;
    return prev;
}

void CApplication::BuildCurrentLevel()
{
    // level is non-null here: both callers return early on a null level, and redirects only ever
    // replace it with non-null values.
    level->Build();
    if (transition)
    {
        // Any running transition is stopped before PlayIn(0) starts the next one.
        transition->Stop();
        transition->PlayIn(0);
    }
}

CObjectList* CApplication::GetObjectList() const
{
    return level ? level->GetObjectList() : nullptr;
}

// x and y must be valid pointers; without a screen both get 0 and the result is false.
bool CApplication::GetViewOrigin(i32* x, i32* y) const
{
    *x = screen ? screen->viewX : 0;
    *y = screen ? screen->viewY : 0;
    return screen != nullptr;
}

const u16* CApplication::GetScenePalette() const
{
    return screen ? screen->paletteBlock : nullptr;
}

u32 CApplication::GetCodePage() const
{
    // 0 when there is no screen or the screen has no strings.
    const CLocStrings* strings = screen ? screen->GetStrings() : nullptr;
    return strings ? strings->GetCodePage() : 0;
}

CEventListener* CApplication::GetLevelListener() const
{
    // The current level is itself the level listener; null while no level is set.
    return level;
}

CEventListener* CApplication::GetPopupListener() const
{
    return popup ? popup->AsEventListener() : nullptr;
}
