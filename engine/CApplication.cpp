/*
 * Builds, runs and tears down the engine object. Init creates the basic services and stops with a
 * quit code at the first one that cannot be had; Start checks that code before it loads settings,
 * the frame buffer, the loading picture and sound, and then opens the menu screen. Level switches
 * go through MakeCurrent, a redirect check and BuildCurrentLevel. Settings are read and written by
 * numeric id, and every SetValue ends in ApplySettings, which clamps the values and passes the
 * volumes to sound. The rest reads sprite-bank records and ".pic" entries checked against their
 * file data, draws pictures into 16-bit buffers and keeps two random streams seeded together.
 */
#include "engine/CApplication.h"

#include <cstring>

#include "audio/CSoundManager.h"
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CKeyState.h"
#include "engine/CListenerList.h"
#include "engine/CLocStrings.h"
#include "engine/CPakFile.h"
#include "engine/CPresenter.h"
#include "engine/CRecordFile.h"
#include "engine/CSettings.h"
#include "engine/CClock.h"
#include "frontend/CMenuPage.h"
#include "frontend/CMenuScreen.h"
#include "game/CGameLevel.h"
#include "game/CGameScreen.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/CTextItem.h"
#include "graphics/CTransition.h"
#include "scene/CCamera.h"
#include "scene/CGameObject.h"
#include "scene/CLevelBase.h"
#include "scene/CScreen.h"

namespace
{
// The modulo table is 64 x 64 entries, so Mod answers only for x and y below 64.
constexpr u32 kModTableSide = 64;
// Sprite banks are numbered 0..3; every bank accessor rejects other bank numbers.
constexpr u32 kSpriteBankCount = 4;
constexpr u32 kNavBlockBytes = 16;
// Carry value given to both random streams whenever Init or SeedFromClock seeds them.
constexpr u32 kSeedCarry = 0x1234;

// ".pic" layout: 256 RGB565 colours, then the size bytes, then the pixels.
constexpr u32 kPicPaletteColours = 256;
// The palette takes 256 x 2 = 512 bytes, so the width byte sits right after it. The height is 2
// bytes later and the pixels start at 516.
constexpr u32 kPicWidthOffset = 512;
constexpr u32 kPicHeightOffset = 514;
constexpr u32 kPicPixelsOffset = 516;

// Clears the pointer after deleting it, so later null checks in the destructor and elsewhere see
// the member as gone.
template <class T> void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}
}  // namespace

CApplication::CApplication()
{
    // Publishes this object as the global engine; the destructor clears it only while it still
    // points here.
    g_engine = this;
    // The bank table is filled with nulls so that the destructor and the bank lookups can test
    // each slot. If the allocation fails, the table stays null and every lookup returns null.
    spriteBanks = static_cast<CRecordFile**>(CountedAlloc(kSpriteBankCount * sizeof(CRecordFile*)));
    if (spriteBanks)
        for (u32 i = 0; i < kSpriteBankCount; ++i)
            spriteBanks[i] = nullptr;
}

// Tears down in a fixed order. The package is closed and sound is shut down before their objects
// are deleted, and the heap's arena is freed last, after every object deleted above it.
CApplication::~CApplication()
{
    if (renderer)
        DeleteAndClear(renderer);
    DeleteAndClear(drawQueue);
    DeleteAndClear(camera);
    if (spriteBanks)
    {
        for (u32 i = 0; i < kSpriteBankCount; ++i)
            DeleteAndClear(spriteBanks[i]);
        CountedFree(spriteBanks);
        spriteBanks = nullptr;
    }
    CountedFree(modTable);
    modTable = nullptr;
    DeleteAndClear(keyState);
    if (package)
    {
        package->Close();
        DeleteAndClear(package);
    }
    CountedFree(frameBuffer);
    frameBuffer = nullptr;
    if (sound)
    {
        sound->Shutdown();
        DeleteAndClear(sound);
    }
    CountedFree(navBlock);
    navBlock = nullptr;
    DeleteAndClear(transition);
    DeleteAndClear(listeners);
    if (heap)
    {
        heap->FreeArena();
        DeleteAndClear(heap);
    }
    if (g_engine == this)
        g_engine = nullptr;
}

void CApplication::Init()
{
    // Fills the table so that entry [x][y] holds x % y, with 0 for y = 0. For example, Mod(10, 3)
    // reads entry 10 * 64 + 3, which holds 1.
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
    // If the package does not open, Init stops before the heap, the buffers or the renderer exist.
    // Start sees the quit code and does nothing.
    if (!package->Open(this))
    {
        quitCode = kQuitNoPackage;
        return;
    }

    // The buffer is 304 x 336 pixels, matching kFrameBufferBytes (304 x 336 x 2 = 0x31E00). The
    // view is 288 x 320 inside it.
    bufferWidth = 304;
    bufferHeight = 336;
    viewWidth = 288;
    viewHeight = 320;
    hud = nullptr;
    popupRequest = 0;
    popupArg = 0;

    heap = new CHeap(this);
    // The heap has no arena.
    if (!heap->HasArena())
    {
        // Nothing after this point could be built: stop with a quit code so
        // the host ends cleanly instead of running without services.
        quitCode = kQuitNoMemory;
        return;
    }
    heap->Init();
    heap->Check();

    // The draw queue and the transition are built with the engine as their placement argument,
    // after the heap has been initialised and checked.
    drawQueue = new (this) CDrawQueue(this);
    renderer = new CPolyRenderer;
    renderer->engine = this;
    navBlock = static_cast<u8*>(CountedAlloc(kNavBlockBytes));
    if (navBlock)
        std::memset(navBlock, 0, kNavBlockBytes);
    transition = new (this) CTransition(this);
}

void CApplication::Start()
{
    level = nullptr;
    // A failed Init leaves its quit code set, and Start then builds nothing. The level is still
    // cleared first.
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
    // Filling with 0xFF bytes sets every 16-bit pixel to 0xFFFF before the loading picture is
    // drawn over it.
    std::memset(frameBuffer, 0xFF, kFrameBufferBytes);

    const int y = GetLoadingPictureY();
    const int x = GetLoadingPictureX();
    // The loading picture is drawn before sounds load, so the host can present it while the load
    // runs.
    ShowPicture("loading.pic", x, y);

    LoadSounds();
    InitSound();
    level = nullptr;
    // The menu screen is made first, so CreateScreen finds a screen already set and makes no game
    // screen.
    screen = CreateMenuScreen();
    CreateScreen();
}

void CApplication::CreateScreen()
{
    level = nullptr;
    // Points the renderer at the frame buffer that Start allocated; a null buffer is passed
    // through as it is.
    if (renderer)
        renderer->SetTarget(frameBuffer);
    keyMap.Bind(this);
    if (!screen)
        screen = new (this) CGameScreen(this);
}

void CApplication::ReleaseResources()
{
    // The HUD and the screen are deleted and nulled, so a later CreateScreen builds a fresh game
    // screen.
    DeleteAndClear(hud);
    DeleteAndClear(screen);
    if (renderer)
        renderer->FreeTextureSet();
}

CMenuPage* CApplication::CreateMenuPage(int arg) { return new (this) CMenuPage(this, arg); }

CGameLevel* CApplication::CreateGameLevel(int arg) { return new (this) CGameLevel(this, arg); }

CMenuScreen* CApplication::CreateMenuScreen() { return new (this) CMenuScreen(this); }

i32 CApplication::GetValue(i32 id, i32 index)
{
    // Each id maps to one setting. A missing settings record or sound manager reads as 0, and
    // unknown ids read as 0.
    switch (id)
    {
    case 50:
        return sound ? sound->GetEffectsVolume() : 0;
    case 51:
        return sound ? sound->GetMusicVolume() : 0;
    case 52:
        return settings ? settings->option : 0;
    case 54:
        return settings ? settings->language : 0;
    case 55:
        return settings ? settings->settingsWord : 0;
    case 56:
        // The index selects a host key and is bounds-checked against kHostKeyCount; out of range
        // reads as 0.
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
    // Only the low 16 bits, taken as signed, decide the clamp. For example, 300 gives 250, -5
    // gives 0 and 100 gives 100.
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
    // For example, 300 gives 255, and 0xFFFF (which is -1 as i16) gives 0.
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
        case 50:
            settings->effectsVolume = ClampMenuVolume(value);
            break;
        case 51:
            settings->musicVolume = ClampMenuVolume(value);
            break;
        case 52:
            settings->option = static_cast<u8>(value);
            break;
        case 54:
            settings->language = static_cast<u8>(value);
            break;
        case 55:
            settings->settingsWord = static_cast<u16>(value);
            break;
        default:
            break;
        }
    }
    // Runs even when nothing was stored, so the current settings are clamped again and the volumes
    // are pushed to sound.
    ApplySettings();
}

void CApplication::ApplySettings()
{
    if (!settings)
        return;
    // Each volume is clamped and written back into the settings record before it is sent to sound,
    // so the record and the mixer agree.
    settings->effectsVolume = ClampStoredVolume(settings->effectsVolume);
    if (sound)
        sound->SetEffectsVolume(settings->effectsVolume);
    settings->musicVolume = ClampStoredVolume(settings->musicVolume);
    if (sound)
        sound->SetMusicVolume(settings->musicVolume);

    // Language 127 is left as it is. Any other language beyond the screen's string table is
    // lowered to the last language: with 3 languages, 5 becomes 2.
    if (settings->language != 127 && screen)
    {
        const CLocStrings* strings = screen->GetStrings();
        const u32 count = strings ? strings->GetLanguageCount() : 0;
        if (count > 0 && settings->language >= count)
            settings->language = static_cast<u8>(count - 1);
    }
    // The option is capped at 2.
    if (settings->option > 2)
        settings->option = 2;
}

void CApplication::OnKey(int key)
{
    // Only key 18 is handled here; it asks for an exit with argument 0.
    if (key == 18)
        RequestExit(0);
}

void CApplication::RequestExit(int arg)
{
    // Only records the request and its argument in popupRequest and popupArg; no screen or popup
    // is built here.
    popupArg = static_cast<u8>(arg);
    popupRequest = 1;
}

int CApplication::OnTextTag(CTextItem* item, int draw, const u8* text, CFont* font, int* index, int, int, int,
                            int)
{
    (void)font;
    // Looks for "#PS" followed by a digit at *index. For example, "#PS3" sets colourShift to 48.
    // Index is moved 3 bytes on, to the digit, whether or not the call draws, so measuring and
    // drawing step over the same bytes. The return is always 0.
    if (!text || !index)
        return 0;
    const u8* tag = text + *index;  // at the '#'
    if (tag[0] == '#' && tag[1] == 'P' && tag[2] == 'S' && tag[3] >= '0' && tag[3] <= '9')
    {
        if (draw && item)
            item->colourShift = static_cast<u8>((tag[3] - '0') * 16);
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
    // CheckState is asked once more only when the first answer names a level.
    CLevelBase* first = level->CheckState(arg);
    if (!first)
        return nullptr;
    CLevelBase* again = level->CheckState(arg);
    return again ? again : first;
}
}  // namespace

void CApplication::SetLevel(CLevelBase* newLevel)
{
    if (!newLevel)
        return;
    // MakeCurrent lets the old level update its lists, and the old level is then handed to the new
    // one's redirect check.
    CLevelBase* prev = MakeCurrent(newLevel);
    if (CLevelBase* redirect = AskRedirect(newLevel, prev))
        level = redirect;
    // Level is never null here, because newLevel was non-null and a redirect only replaces it with
    // another non-null level.
    BuildCurrentLevel();
}

void CApplication::SwitchLevel(int id)
{
    // Levels are looked up through the current screen taken as a menu screen. With no screen,
    // nothing changes.
    CMenuScreen* menu = static_cast<CMenuScreen*>(screen);
    CLevelBase* newLevel = menu ? menu->FindLevel(id) : nullptr;
    if (!newLevel)
        return;
    CLevelBase* prev = MakeCurrent(newLevel);
    if (CLevelBase* redirect = AskRedirect(newLevel, prev))
    {
        level = redirect;
        // A redirected level is asked once more, with the level that was looked up as the
        // argument, and its answer is taken when it names one.
        if (CLevelBase* next = AskRedirect(redirect, newLevel))
            level = next;
    }
    BuildCurrentLevel();
}

CLevelBase* CApplication::MakeCurrent(CLevelBase* newLevel)
{
    CLevelBase* prev = level;
    // UpdateLists runs only on a real change of level; making the same level current again skips
    // it.
    if (prev && prev != newLevel)
        prev->UpdateLists();
    level = newLevel;
    return prev;
}

void CApplication::BuildCurrentLevel()
{
    // The transition is stopped and replayed from 0 after each build, so every level switch starts
    // with a fresh transition.
    level->Build();
    if (transition)
    {
        transition->Stop();
        transition->PlayIn(0);
    }
}

CObjectList* CApplication::GetObjectList() const { return level ? level->GetObjectList() : nullptr; }

void CApplication::SeedRandom(u32 value, u32 carry)
{
    // Both streams get the same value and carry, so they start in the same state and diverge only
    // by how often each is drawn.
    randomA.Seed(value, carry);
    randomB.Seed(value, carry);
}

void CApplication::SetSeed(u32 value, u32 carry)
{
    // Keeps the seed that was set, so it can be read back later.
    seed = value;
    SeedRandom(value, carry);
}

void CApplication::SeedFromClock()
{
    // Reads the clock again, unlike Init, which seeds once at start-up.
    seed = ClockSeed();
    SeedRandom(seed, kSeedCarry);
}

// Without a clock the seed is 0, which leaves the streams' state as it was.
u32 CApplication::ClockSeed() const { return clock ? clock->TimeGetTime() : 0; }

void CApplication::GetRandomState(u32* state, u32* carry) const
{
    // Reports stream A only, the one that Random and Rand draw from.
    if (state)
        *state = randomA.state;
    if (carry)
        *carry = randomA.carry;
}

u8 CApplication::Mod(u32 x, u32 y) const
{
    // A missing table or an out-of-range argument gives 0, the same as x % 0.
    if (!modTable || x >= kModTableSide || y >= kModTableSide)
        return 0;
    return modTable[x * kModTableSide + y];
}

const u8* CApplication::GetSpriteRecord(int id, int bank) const
{
    // The id is cut to signed 16 bits, so 0x10005 reads record 5 and 0x8000 is rejected as
    // negative.
    const i16 record = static_cast<i16>(id);
    if (record < 0 || bank < 0 || bank >= static_cast<int>(kSpriteBankCount) || !spriteBanks)
        return nullptr;
    const CRecordFile* file = spriteBanks[bank];
    if (!file || static_cast<u32>(record) >= file->Count())
        return nullptr;
    return file->RecordPtr(static_cast<u32>(record));
}

namespace
{
// A frame-set record: u32 pixel offset, 4 unread bytes, then the 20-byte
// frame-set header (u16 bytes per frame, u16 frame count, ...).
constexpr u32 kFrameHeaderOffset = 8;
constexpr u32 kFrameHeaderSize = 20;
constexpr u32 kSpriteWord10Offset = 10;

// The bytes from a bank record's start to the end of its file data; an
// empty cursor when the record is not there.
CByteCursor SpriteRecordBytes(CRecordFile* const* banks, int id, int bank)
{
    const i16 record = static_cast<i16>(id);
    // These are the same checks as GetSpriteRecord, except that the record count is checked by
    // RecordCursor.
    if (record < 0 || bank < 0 || bank >= static_cast<int>(kSpriteBankCount) || !banks || !banks[bank])
        return CByteCursor();
    return banks[bank]->RecordCursor(static_cast<u32>(record));
}
}  // namespace

// The header must lie in the file data, all 20 bytes of it.
const u8* CApplication::GetFrameHeader(int id, int bank) const
{
    const CByteCursor record = SpriteRecordBytes(spriteBanks, id, bank);
    // The record must hold 8 + 20 = 28 bytes, and the returned pointer is record + 8.
    return record.Has(kFrameHeaderOffset + kFrameHeaderSize) ? record.pos + kFrameHeaderOffset : nullptr;
}

// The pixel offset comes from the file: it is taken only when every frame
// the header announces (count x bytes per frame) lies in the file data.
const u8* CApplication::GetFramePixels(int id, int bank) const
{
    const CByteCursor record = SpriteRecordBytes(spriteBanks, id, bank);
    if (!record.Has(kFrameHeaderOffset + kFrameHeaderSize))
        return nullptr;
    const u32 offset = LoadU32(record.pos);
    const u8* header = record.pos + kFrameHeaderOffset;
    // The frame count (header word 2) times the bytes per frame (header word 0) is worked out in
    // 64 bits. For example, 3 frames of 100 bytes at offset 40 need 340 bytes from the record's
    // start.
    const u64 frames = static_cast<u64>(LoadU16(header + 2)) * LoadU16(header);
    if (offset + frames > record.Remaining())
        return nullptr;
    return record.pos + offset;
}

i16 CApplication::GetSpriteWord10(int id, int bank) const
{
    const CByteCursor record = SpriteRecordBytes(spriteBanks, id, bank);
    // Reads the signed 16-bit word at byte 10; the record must hold 12 bytes, otherwise the result
    // is 0.
    return record.Has(kSpriteWord10Offset + 2) ? static_cast<i16>(LoadU16(record.pos + kSpriteWord10Offset)) : 0;
}

void CApplication::ToView(i32* x, i32* y) const
{
    if (!screen)
        return;
    *x -= screen->viewX;
    *y -= screen->viewY;
}

void CApplication::ToWorld(i32* x, i32* y) const
{
    if (!screen)
        return;
    *x += screen->viewX;
    *y += screen->viewY;
}

namespace
{
// A ".pic" entry checked against its size: the header must be there and the
// pixels it announces must fit in the entry.
struct SPicture
{
    // The data pointer stays owned by the caller; the parse only points into it.
    u8* data = nullptr;
    u32 width = 0, height = 0;
    const u8* pixels = nullptr;
};

bool ParsePicture(u8* data, u32 size, SPicture* pic)
{
    if (!data || size < kPicPixelsOffset)
        return false;
    pic->data = data;
    // Width and height are one byte each, so a picture is at most 255 x 255.
    pic->width = data[kPicWidthOffset];
    pic->height = data[kPicHeightOffset];
    // The size check is made in 64 bits. A 10 x 20 picture needs 516 + 200 bytes in the entry.
    if (static_cast<u64>(pic->width) * pic->height > size - kPicPixelsOffset)
        return false;
    pic->pixels = data + kPicPixelsOffset;
    return true;
}

// Reads colour i of a picture's palette (little-endian in the file).
u16 PaletteColour(const SPicture& pic, u32 i) { return LoadU16(pic.data + 2 * i); }

// Draws the picture's pixels with their top-left at (x, y) into a 16-bit
// target of the given size; index 0 is transparent and the rest is clipped.
void DrawPicture(const SPicture& pic, u16* target, int pitch, int targetW, int targetH, int x, int y)
{
    for (u32 j = 0; j < pic.height; ++j)
    {
        const int ty = y + static_cast<int>(j);
        // Rows and columns outside the target are skipped one by one, so a picture placed partly
        // off-screen draws only its visible part.
        if (ty < 0 || ty >= targetH)
            continue;
        for (u32 i = 0; i < pic.width; ++i)
        {
            const int tx = x + static_cast<int>(i);
            const u8 index = pic.pixels[j * pic.width + i];
            if (index == 0 || tx < 0 || tx >= targetW)
                continue;
            // Colour indices reach 255, inside the 256-colour palette that ParsePicture guarantees
            // through its size check.
            target[ty * pitch + tx] = PaletteColour(pic, index);
        }
    }
}
}  // namespace

bool CApplication::LoadPictureEntry(const char* name, u8** data, u32* size)
{
    *data = nullptr;
    *size = 0;
    if (!package)
        return false;
    *size = package->GetSize(name);
    *data = package->Load(name);
    // In 12-bit mode the 512-byte palette is converted in place right after loading. Start sets 16
    // bits, so the loading picture is not converted.
    if (*data && bitsPerPixel == 12 && *size >= kPicPaletteColours * 2)
        ConvertPalette444(*data, kPicPaletteColours);
    return *data != nullptr;
}

void CApplication::ShowPicture(const char* name, int x, int y)
{
    if (!frameBuffer)
        return;
    u8* data = nullptr;
    u32 size = 0;
    if (!LoadPictureEntry(name, &data, &size))
        return;
    SPicture pic;
    if (ParsePicture(data, size, &pic))
    {
        // The frame buffer's width serves as both the pitch and the clip width.
        DrawPicture(pic, frameBuffer, static_cast<int>(bufferWidth), static_cast<int>(bufferWidth),
                    static_cast<int>(bufferHeight), x, y);
        if (presenter)
            presenter->PresentNow(frameBuffer);
    }
    // The entry is freed whether or not it parsed.
    EngineFree(data);
}

u16* CApplication::LoadPicture(const char* name, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    u8* data = nullptr;
    u32 size = 0;
    if (!LoadPictureEntry(name, &data, &size))
        return nullptr;
    SPicture pic;
    u16* pixels = nullptr;
    if (ParsePicture(data, size, &pic))
    {
        // The buffer size is width x height x 2 bytes, worked out in 64 bits; sizes above 32 bits
        // allocate nothing and return null.
        const u64 bytes = static_cast<u64>(width) * static_cast<u64>(height) * 2;
        if (bytes <= 0xFFFFFFFFu)
            pixels = static_cast<u16*>(EngineAlloc(static_cast<u32>(bytes)));
        if (pixels)
        {
            // The buffer is zeroed first, so transparent pixels and any area the picture does not
            // cover stay 0. The caller owns the returned buffer.
            std::memset(pixels, 0, static_cast<size_t>(bytes));
            DrawPicture(pic, pixels, width, width, height, 0, 0);
        }
    }
    EngineFree(data);
    return pixels;
}

u8* CApplication::LoadPalette(const char* name)
{
    u8* data = nullptr;
    u32 size = 0;
    // Returns the whole loaded entry, with its palette converted in 12-bit mode; the size is
    // discarded and the caller frees the data.
    LoadPictureEntry(name, &data, &size);
    return data;
}

void CApplication::ConvertPalette444(u8* data, u32 colours)
{
    for (u32 i = 0; i < colours; ++i)
    {
        // The palette is read and written byte-wise as little-endian words, because the entry is a
        // plain byte buffer.
        u16 c = LoadU16(data + 2 * i);
        Convert565To444(&c, 1);
        StoreU16(data + 2 * i, c);
    }
}

void Convert565To444(u16* colours, u32 n)
{
    for (u32 i = 0; i < n; ++i)
    {
        const u16 v = colours[i];
        // Keeps the top 4 bits of each channel: red bits 12..15, green bits 7..10 and blue bits
        // 1..4. For example, 0xFFFF becomes 0x0FFF.
        colours[i] = static_cast<u16>(((v >> 12) << 8) | (((v >> 7) & 15) << 4) | ((v >> 1) & 15));
    }
}
