// Fuzz target for sprite records: CSprite::SetFromRecord with its animation
// table and the look-up of its frame set in the engine's sprite banks, then
// the table played and the chosen frames drawn.
//
// Input: an option byte, a u16 bank length, the bank file (a record file of
// frame sets), then sprite records back to back. Option bits: 0-1 the bank's
// offset mode (3 reads as 2), 2-5 which of the four bank slots hold the bank,
// 6 load the bank by name ("a000.dat") from the package instead of from
// memory, 7 draw in the direct mode too.
//
// Every frame a sprite takes must lie inside the bank's data, the record's
// flags and table must be read as the record lays them out, and the engine
// heap must be as before once the banks are gone.
#include "engine/ByteStream.h"
#include "engine/CRecordFile.h"
#include "graphics/CAnimSequencer.h"
#include "graphics/CPolyRenderer.h"
#include "graphics/CSprite.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int kBanks = 4;
constexpr int kMaxRecords = 32;
constexpr int kTicks = 48;

// Each slot's file data, wherever it was loaded (by name: a copy each).
struct SBanks
{
    const u8* data[kBanks] = {};
    u32 total[kBanks] = {};
};

// Loads the bank into the chosen slots; the data's place and size, or none.
SBanks LoadBanks(CApplication& engine, u8 options, const std::vector<u8>& bank)
{
    SBanks out;
    const u32 mode = (options & 3) == 3 ? 2 : options & 3;
    const bool byName = options & 0x40;
    if (byName && !(FuzzWritePackage("data.pak", {{"a000.dat", bank}}) && engine.package->Open(&engine)))
        std::abort();
    for (int slot = 0; slot < kBanks; ++slot)
    {
        if (!(options & (4 << slot)))
            continue;
        CPlainRecordFile* file = new (&engine) CPlainRecordFile(&engine, mode);
        if (!file)
            std::abort();
        engine.spriteBanks[slot] = file;
        if (byName)
            file->Load("a000.dat", true);
        else
            file->LoadFromMemory(bank.data(), bank.size(), true);
        out.data[slot] = file->Data();
        out.total[slot] = file->TotalSize();
    }
    return out;
}

void FreeBanks(CApplication& engine)
{
    for (int slot = 0; slot < kBanks; ++slot)
    {
        delete engine.spriteBanks[slot];
        engine.spriteBanks[slot] = nullptr;
    }
}

// The sprite's frame set lies in the bank: every frame's width x height
// pixels, bytesPerFrame apart; and agrees with the engine's accessors.
void CheckFrames(const CApplication& engine, const CSprite& s, const SBanks& banks, int bank)
{
    if (!s.header)
    {
        if (s.frames || s.pixels)
            std::abort();
        return;
    }
    const CFrameSetHeader& h = *s.header;
    const u64 last = static_cast<u64>(h.frameCount - 1) * h.bytesPerFrame + h.width * h.height;
    if (bank >= kBanks || !banks.data[bank] || h.frameCount == 0 || h.width * h.height > h.bytesPerFrame ||
        s.frames < banks.data[bank] ||
        static_cast<u64>(s.frames - banks.data[bank]) + last > banks.total[bank] || s.width != h.width ||
        s.height != h.height)
        std::abort();
    const u8* header = engine.GetFrameHeader(s.frameSetId, bank);
    if (!header || LoadU16(header) != h.bytesPerFrame || header[14] != h.width || header[15] != h.height)
        std::abort();
    // The engine's pixel look-up takes only a set whose every frame is there.
    const u8* pixels = engine.GetFramePixels(s.frameSetId, bank);
    if (pixels && (pixels != s.frames || LoadU16(header + 2) != h.frameCount))
        std::abort();
}

// Plays the record's table and draws the frames it picks.
void Play(CApplication& engine, CSprite& s, bool accepted, bool direct)
{
    static std::vector<u16> frame(304 * 336);
    static std::vector<u8> small(40 * 40);
    static CPolyRenderer renderer;
    renderer.SetTarget(frame.data());
    CAnimSequencer seq(&engine);
    seq.Start(s.animTable, s.animTableSize);
    if (accepted && s.animTable && seq.GetCount() != s.animTable[0])
        std::abort();  // an accepted record's whole table is played
    for (int t = 0; t < kTicks; ++t)
    {
        const int f = static_cast<int>(seq.CurrentFrame() & 0xFF) - (t % 3 == 0 ? 1 : 0);
        s.SelectFrame(f);
        if (s.header &&
            (s.pixels < s.frames ||
             s.pixels > s.frames + static_cast<size_t>(s.header->frameCount - 1) * s.header->bytesPerFrame))
            std::abort();
        const i32 x = t * 13 % 340 - 20, y = t * 29 % 380 - 20;
        s.DrawTo16(x, y, frame.data(), 304);
        s.DrawFrameTo16(x, y, f, frame.data(), 304);
        s.DrawFrameTo8(f, x % 60 - 20, y % 60 - 20, small.data(), 40, 40);
        s.DrawTo(SDrawTarget{frame.data(), 16, &renderer}, x, y, t * 37, 128 + t * 16,
                 direct ? t % 3 : t % 2);
        i32 dx = 0, dy = 0;
        s.GetDirection(&dx, &dy);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size < 3)
        return 0;
    CApplication& engine = FuzzEngine();
    static const std::vector<u16> palette(256, 0x5AA5);
    const u8 options = data[0];
    CByteCursor c(data + 3, size - 3);
    const size_t bankSize = std::min<size_t>(LoadU16(data + 1), c.Remaining());
    // An exact-size copy, so a read past the bank's end is caught.
    const std::vector<u8> bank(c.pos, c.pos + bankSize);
    c.Skip(bankSize);

    const u32 heapBefore = FuzzHeapFree(engine);
    const SBanks banks = LoadBanks(engine, options, bank);
    for (int n = 0; n < kMaxRecords && c.Remaining() > 0; ++n)
    {
        const u8* start = c.pos;
        const size_t length = c.Remaining();
        CSprite s(&engine);
        s.SetPalettePtr(palette.data());
        const bool ok = s.SetFromRecord(c);
        if (length < 4)
        {
            if (ok)
                std::abort();
            break;
        }
        const u8 flags = start[2];
        const int bankIndex = start[3];
        if (s.frameSetId != static_cast<i16>(LoadU16(start)) || s.hidden != ((flags >> 4) & 1) ||
            s.noRotation != ((flags >> 5) & 1))
            std::abort();
        if (flags & 0x40)
        {
            if (!ok || s.animTable || c.pos != start + 4)
                std::abort();
        }
        else
        {
            // The table's length: 4 bytes and a u16 count of 4-byte words.
            const size_t words = length >= 6 ? LoadU16(start + 4) : 0;
            const bool whole = length >= 8 + 4 * words;
            if (ok != whole || s.animTable != start + 4 || s.animTableSize > length - 4 ||
                (whole && c.pos != start + 8 + 4 * words))
                std::abort();
        }
        if (bankIndex < kBanks && !(options & (4 << bankIndex)) && s.header)
            std::abort();  // an empty slot gives no frames
        CheckFrames(engine, s, banks, bankIndex);
        Play(engine, s, ok, options & 0x80);
        if (!ok)
            break;
    }
    FreeBanks(engine);
    if (FuzzHeapFree(engine) != heapBefore)
        std::abort();
    return 0;
}
