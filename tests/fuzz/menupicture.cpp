// Fuzz target for the menu's picture files: a picture control (record type
// 98, made by our writer) naming "p.pic", an entry of any bytes in the
// package, loaded and drawn into the frame buffer.
//
// Input: three option bytes, then the entry (absent when empty). Options: the
// control's x and y (signed, times 3, so pictures hang off every edge), and
// bit 0 of the last for the 12-bit colour mode.
//
// The picture must be taken exactly when the file holds its head, its
// palette and every pixel its head announces (at least one); drawing must
// write each pixel of it that falls inside the visible area (columns and rows
// 8 to the visible size + 8) in its palette colour, worked out here on its
// own, and leave every other pixel of the frame buffer as it was; and the
// engine heap must be as before once the control is gone.
#include "engine/ByteStream.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "frontend/CMenuPicture.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/writers/MenuWriters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

constexpr u16 kUntouched = 0xA5C3;
constexpr i64 kMargin = 8;
constexpr u32 kHead = 8, kPixels = 8 + 2 * 256;

// The record's padding counts from the record's own start.
class CFuzzHost : public CMenuControlHost
{
public:
    u8 StateColour(int) const override { return 0; }
    u32 AnimationStart() const override { return 0; }
    void SetNavigatorFocus(CMenuControl*) override {}
    const u8* PageData() const override { return origin; }
    const u8* origin = nullptr;
};

// RGB565 to RGB444: the top four bits of each channel.
u16 To444(u16 c)
{
    return static_cast<u16>(((c >> 12) << 8) | (((c >> 7) & 15) << 4) | ((c >> 1) & 15));
}

u32 Le32(const u8* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24;
}

// What the frame buffer must hold at (x, y) after the draw.
u16 Expected(const Bytes& file, bool taken, bool twelveBit, i64 left, i64 top, i64 x, i64 y, i64 lastX,
             i64 lastY)
{
    if (!taken || x < kMargin || y < kMargin || x > lastX || y > lastY)
        return kUntouched;
    const i64 i = x - left, j = y - top;
    const i64 width = Le32(file.data()), height = Le32(file.data() + 4);
    if (i < 0 || j < 0 || i >= width || j >= height)
        return kUntouched;
    const u8 index = file[kPixels + static_cast<size_t>(j * width + i)];
    const u16 colour = static_cast<u16>(file[kHead + 2 * index] | file[kHead + 2 * index + 1] << 8);
    return twelveBit ? To444(colour) : colour;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    CApplication& engine = FuzzEngine();
    static CFuzzHost host;
    if (size < 3)
        return 0;
    const i16 x = static_cast<i16>(static_cast<i8>(data[0]) * 3);
    const i16 y = static_cast<i16>(static_cast<i8>(data[1]) * 3);
    const bool twelveBit = data[2] & 1;
    const Bytes file(data + 3, data + size);
    FuzzEntries entries = {{"none", {0}}};
    if (!file.empty())
        entries.push_back({"p.pic", file});
    if (!FuzzWritePackage("data.pak", entries) || !engine.package->Open(&engine))
        std::abort();
    engine.bitsPerPixel = twelveBit ? 12 : 16;

    SMenuPictureDesc desc;
    desc.head.x = x;
    desc.head.y = y;
    desc.width = 7;
    desc.height = 9;
    desc.fileName = "p.pic";
    const Bytes record = MenuPictureRecordBytes(desc);

    const u32 before = FuzzHeapFree(engine);
    {
        // The record in a block of its own size, so a read past it is caught.
        u8* block = static_cast<u8*>(engine.heap->Alloc(static_cast<u32>(record.size())));
        if (!block)
            std::abort();
        std::memcpy(block, record.data(), record.size());
        host.origin = block;
        auto* picture = new (&engine) CMenuPicture(&engine);
        if (!picture)
            std::abort();
        const CByteCursor after = picture->Load(CByteCursor(block, record.size()), &host);
        if (after.overrun || after.pos != block + record.size())
            std::abort();

        const u64 pixels = file.size() >= kPixels ? u64{Le32(file.data())} * Le32(file.data() + 4) : 0;
        const bool taken = pixels != 0 && pixels <= file.size() - kPixels;
        if (picture->HasPicture() != taken)
            std::abort();
        if (taken && (picture->Width() != Le32(file.data()) || picture->Height() != Le32(file.data() + 4)))
            std::abort();

        // A frame buffer of our own: the engine makes its own only when it starts.
        const i64 pitch = engine.bufferWidth, rows = engine.bufferHeight;
        std::vector<u16> frame(static_cast<size_t>(pitch * rows));
        u16* const saved = engine.frameBuffer;
        engine.frameBuffer = frame.data();
        u16* buffer = frame.data();
        for (i64 k = 0; k < pitch * rows; ++k)
            buffer[k] = kUntouched;
        picture->Draw();
        engine.frameBuffer = saved;
        const i64 lastX = std::min<i64>(engine.viewWidth + kMargin, pitch - 1);
        const i64 lastY = std::min<i64>(engine.viewHeight + kMargin, rows - 1);
        const i64 left = taken ? x - i64{Le32(file.data())} / 2 + kMargin : 0;
        const i64 top = taken ? y - i64{Le32(file.data() + 4)} / 2 + kMargin : 0;
        for (i64 py = 0; py < rows; ++py)
            for (i64 px = 0; px < pitch; ++px)
                if (buffer[py * pitch + px] !=
                    Expected(file, taken, twelveBit, left, top, px, py, lastX, lastY))
                    std::abort();
        delete picture;
        engine.heap->Free(block);
    }
    engine.bitsPerPixel = 16;
    if (FuzzHeapFree(engine) != before)
        std::abort();
    return 0;
}
