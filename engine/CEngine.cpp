#include "engine/CEngine.h"

#include <cstring>

#include "engine/ByteStream.h"
#include "engine/CClock.h"
#include "engine/CHeap.h"
#include "engine/CKeyState.h"
#include "engine/CListenerList.h"
#include "engine/CPakFile.h"
#include "engine/CPresenter.h"
#include "engine/CRecordFile.h"

CEngine* g_engine = nullptr;

namespace
{
constexpr u32 kSeedCarry = 0x1234;

// ".pic" layout: 256 RGB565 colours, then the size bytes, then the pixels.
constexpr u32 kPicPaletteColours = 256;
constexpr u32 kPicWidthOffset = 512;
constexpr u32 kPicHeightOffset = 514;
constexpr u32 kPicPixelsOffset = 516;
}  // namespace

CEngine::CEngine()
{
    g_engine = this;
    spriteBanks = static_cast<CRecordFile**>(CountedAlloc(kSpriteBankCount * sizeof(void*)));
    if (spriteBanks)
        for (u32 i = 0; i < kSpriteBankCount; ++i)
            spriteBanks[i] = nullptr;
}

// CApplication tears every service down in its fixed order first; what is
// left here is what a bare engine (tools, tests) was given.
CEngine::~CEngine()
{
    FreeBanksTablesAndPackage();
    CountedFree(navBlock);
    navBlock = nullptr;
    FreeListenersAndHeap();
    if (g_engine == this)
        g_engine = nullptr;
}

void CEngine::FreeBanksTablesAndPackage()
{
    if (spriteBanks)
    {
        for (u32 i = 0; i < kSpriteBankCount; ++i)
        {
            delete spriteBanks[i];
            spriteBanks[i] = nullptr;
        }
        CountedFree(spriteBanks);
        spriteBanks = nullptr;
    }
    CountedFree(modTable);
    modTable = nullptr;
    delete keyState;
    keyState = nullptr;
    if (package)
    {
        package->Close();
        delete package;
        package = nullptr;
    }
    CountedFree(frameBuffer);
    frameBuffer = nullptr;
}

void CEngine::FreeListenersAndHeap()
{
    delete listeners;
    listeners = nullptr;
    if (heap)
    {
        heap->FreeArena();
        delete heap;
        heap = nullptr;
    }
}

void CEngine::OnKey(int key)
{
    if (key == kKeyExit)
        RequestExit(0);
}

void CEngine::RequestExit(int arg)
{
    popupArg = static_cast<u8>(arg);
    popupRequest = 1;
}

int CEngine::OnTextTag(STextPen*, u8*, const u8*, CFont*, int*, int, int, int, int)
{
    return 0;
}

bool CEngine::GetViewOrigin(i32* x, i32* y) const
{
    *x = *y = 0;
    return false;
}

void CEngine::SeedRandom(u32 value, u32 carry)
{
    randomA.Seed(value, carry);
    randomB.Seed(value, carry);
}

void CEngine::SetSeed(u32 value, u32 carry)
{
    seed = value;
    SeedRandom(value, carry);
}

void CEngine::SeedFromClock()
{
    seed = ClockSeed();
    SeedRandom(seed, kSeedCarry);
}

// Without a clock the seed is 0, which leaves the streams' state as it was.
u32 CEngine::ClockSeed() const
{
    return clock ? clock->TimeGetTime() : 0;
}

void CEngine::GetRandomState(u32* state, u32* carry) const
{
    if (state)
        *state = randomA.state;
    if (carry)
        *carry = randomA.carry;
}

u8 CEngine::Mod(u32 x, u32 y) const
{
    if (!modTable || x >= kModTableSide || y >= kModTableSide)
        return 0;
    return modTable[x * kModTableSide + y];
}

const u8* CEngine::GetSpriteRecord(int id, int bank) const
{
    const i16 record = static_cast<i16>(id);
    if (record < 0 || bank < 0 || bank >= static_cast<int>(CEngine::kSpriteBankCount) || !spriteBanks)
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
constexpr u32 kFrameCountOffset = kFrameHeaderOffset + 2;

// The bytes from a bank record's start to the end of its file data; an
// empty cursor when the record is not there.
CByteCursor SpriteRecordBytes(CRecordFile* const* banks, int id, int bank)
{
    const i16 record = static_cast<i16>(id);
    if (record < 0 || bank < 0 || bank >= static_cast<int>(CEngine::kSpriteBankCount) || !banks ||
        !banks[bank])
        return CByteCursor();
    return banks[bank]->RecordCursor(static_cast<u32>(record));
}
}  // namespace

// The header must lie in the file data, all 20 bytes of it.
const u8* CEngine::GetFrameHeader(int id, int bank) const
{
    const CByteCursor record = SpriteRecordBytes(spriteBanks, id, bank);
    return record.Has(kFrameHeaderOffset + kFrameHeaderSize) ? record.pos + kFrameHeaderOffset : nullptr;
}

// The pixel offset comes from the file: it is taken only when every frame
// the header announces (count x bytes per frame) lies in the file data.
const u8* CEngine::GetFramePixels(int id, int bank) const
{
    const CByteCursor record = SpriteRecordBytes(spriteBanks, id, bank);
    if (!record.Has(kFrameHeaderOffset + kFrameHeaderSize))
        return nullptr;
    const u32 offset = LoadU32(record.pos);
    const u8* header = record.pos + kFrameHeaderOffset;
    const u64 frames = static_cast<u64>(LoadU16(header + 2)) * LoadU16(header);
    if (offset + frames > record.Remaining())
        return nullptr;
    return record.pos + offset;
}

i16 CEngine::GetFrameCount(int id, int bank) const
{
    const CByteCursor record = SpriteRecordBytes(spriteBanks, id, bank);
    return record.Has(kFrameCountOffset + 2) ? static_cast<i16>(LoadU16(record.pos + kFrameCountOffset)) : 0;
}

void CEngine::ToView(i32* x, i32* y) const
{
    i32 viewX, viewY;
    if (!GetViewOrigin(&viewX, &viewY))
        return;
    *x -= viewX;
    *y -= viewY;
}

void CEngine::ToWorld(i32* x, i32* y) const
{
    i32 viewX, viewY;
    if (!GetViewOrigin(&viewX, &viewY))
        return;
    *x += viewX;
    *y += viewY;
}

namespace
{
// A ".pic" entry checked against its size: the header must be there and the
// pixels it announces must fit in the entry.
struct SPicture
{
    u8* data = nullptr;
    u32 width = 0, height = 0;
    const u8* pixels = nullptr;
};

bool ParsePicture(u8* data, u32 size, SPicture* pic)
{
    if (!data || size < kPicPixelsOffset)
        return false;
    pic->data = data;
    pic->width = data[kPicWidthOffset];
    pic->height = data[kPicHeightOffset];
    if (static_cast<u64>(pic->width) * pic->height > size - kPicPixelsOffset)
        return false;
    pic->pixels = data + kPicPixelsOffset;
    return true;
}

// Reads colour i of a picture's palette (little-endian in the file).
u16 PaletteColour(const SPicture& pic, u32 i)
{
    return LoadU16(pic.data + 2 * i);
}

// Draws the picture's pixels with their top-left at (x, y) into a 16-bit
// target of the given size; index 0 is transparent and the rest is clipped.
void DrawPicture(const SPicture& pic, u16* target, int pitch, int targetW, int targetH, int x, int y)
{
    for (u32 j = 0; j < pic.height; ++j)
    {
        const int ty = y + static_cast<int>(j);
        if (ty < 0 || ty >= targetH)
            continue;
        for (u32 i = 0; i < pic.width; ++i)
        {
            const int tx = x + static_cast<int>(i);
            const u8 index = pic.pixels[j * pic.width + i];
            if (index == 0 || tx < 0 || tx >= targetW)
                continue;
            target[ty * pitch + tx] = PaletteColour(pic, index);
        }
    }
}
}  // namespace

bool CEngine::LoadPictureEntry(const char* name, u8** data, u32* size)
{
    *data = nullptr;
    *size = 0;
    if (!package)
        return false;
    *size = package->GetSize(name);
    *data = package->Load(name);
    if (*data && bitsPerPixel == 12 && *size >= kPicPaletteColours * 2)
        ConvertPalette444(*data, kPicPaletteColours);
    return *data != nullptr;
}

void CEngine::ShowPicture(const char* name, int x, int y)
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
        DrawPicture(pic, frameBuffer, static_cast<int>(bufferWidth), static_cast<int>(bufferWidth),
                    static_cast<int>(bufferHeight), x, y);
        if (presenter)
            presenter->PresentNow(frameBuffer);
    }
    EngineFree(data);
}

u16* CEngine::LoadPicture(const char* name, int width, int height)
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
        const u64 bytes = static_cast<u64>(width) * static_cast<u64>(height) * 2;
        if (bytes <= 0xFFFFFFFFu)
            pixels = static_cast<u16*>(EngineAlloc(static_cast<u32>(bytes)));
        if (pixels)
        {
            std::memset(pixels, 0, static_cast<size_t>(bytes));
            DrawPicture(pic, pixels, width, width, height, 0, 0);
        }
    }
    EngineFree(data);
    return pixels;
}

u8* CEngine::LoadPalette(const char* name)
{
    u8* data = nullptr;
    u32 size = 0;
    LoadPictureEntry(name, &data, &size);
    return data;
}

void CEngine::ConvertPalette444(u8* data, u32 colours)
{
    for (u32 i = 0; i < colours; ++i)
    {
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
        colours[i] = static_cast<u16>(((v >> 12) << 8) | (((v >> 7) & 15) << 4) | ((v >> 1) & 15));
    }
}
