#include "frontend/CMenuPicture.h"

#include <algorithm>
#include <cstdint>

#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"

namespace
{
// The cursor moved on to a multiple of 4 counted from origin; without an
// origin (or one that does not lie before the cursor), from address 0.
CByteCursor AlignFrom(CByteCursor c, const u8* origin)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(c.pos);
    const uintptr_t from = origin && origin <= c.pos ? reinterpret_cast<uintptr_t>(origin) : 0;
    c.Skip((4 - (at - from) % 4) % 4);
    return c;
}
}  // namespace

CMenuPicture::~CMenuPicture()
{
    FreePicture();
}

void CMenuPicture::FreePicture()
{
    if (m_data)
        EngineFreeEx(m_data, false);
    m_data = nullptr;
}

CByteCursor CMenuPicture::Load(CByteCursor c, CMenuControlHost* host)
{
    c.Skip(1);
    m_layer = ReadU8(c);
    m_x = ReadS16(c);
    m_y = ReadS16(c);
    c = CMenuControl::Load(c, host);
    const u8* origin = host ? host->PageData() : nullptr;
    c = AlignFrom(c, origin);
    m_width = ReadU32(c);
    m_height = ReadU32(c);
    c = AlignFrom(c, origin);
    // The name ends at its zero; one cut by the record's end or longer than
    // a name can be names nothing.
    u32 length = 0;
    bool whole = false, fits = true;
    while (c.Has(1))
    {
        const u8 ch = ReadU8(c);
        if (ch == 0)
        {
            whole = true;
            break;
        }
        if (length < kMaxNameBytes)
            m_name[length++] = static_cast<char>(ch);
        else
            fits = false;
    }
    m_name[length] = 0;
    if (!whole || !fits)
        m_name[0] = 0;
    if (!whole)
        c.overrun = true;
    c = AlignFrom(c, origin);
    FreePicture();
    if (m_name[0])
        LoadFile();
    return c;
}

bool CMenuPicture::IsPictureFile(const u8* data, u32 size)
{
    if (!data || size < kPixelsOffset)
        return false;
    const u64 pixels = static_cast<u64>(LoadU32(data)) * LoadU32(data + 4);
    return pixels != 0 && pixels <= size - kPixelsOffset;
}

void CMenuPicture::LoadFile()
{
    CPakFile* package = m_engine ? m_engine->package : nullptr;
    if (!package)
        return;
    const u32 size = package->GetSize(m_name);
    u8* data = package->LoadEx(m_name, false);
    if (!data)
        return;
    if (!IsPictureFile(data, size))
    {
        EngineFreeEx(data, false);
        return;
    }
    m_data = data;
    m_width = LoadU32(data);
    m_height = LoadU32(data + 4);
    // A 12-bit display takes its colours as RGB444, as the other pictures.
    if (m_engine->bitsPerPixel == 12)
    {
        for (u32 i = 0; i < kPaletteColours; ++i)
        {
            u16 colour = PaletteColour(i);
            Convert565To444(&colour, 1);
            StoreU16(m_data + kPaletteOffset + 2 * i, colour);
        }
    }
}

u16 CMenuPicture::PaletteColour(u32 i) const
{
    return m_data && i < kPaletteColours ? LoadU16(m_data + kPaletteOffset + 2 * i) : 0;
}

// Pixel (i, j) goes to column x - width/2 + 8 + i and row y - height/2 + 8 + j;
// columns 8 to the visible width + 8 and rows 8 to the visible height + 8
// are written, both ends included, and never past the buffer.
void CMenuPicture::Draw()
{
    if (IsDisabled() || !m_data || !m_engine || !m_engine->frameBuffer)
        return;
    const i64 pitch = m_engine->bufferWidth;
    const i64 lastColumn = std::min<i64>(static_cast<i64>(m_engine->viewWidth) + kMargin, pitch - 1);
    const i64 lastRow = std::min<i64>(static_cast<i64>(m_engine->viewHeight) + kMargin,
                                      static_cast<i64>(m_engine->bufferHeight) - 1);
    const i64 left = static_cast<i64>(m_x) - m_width / 2 + kMargin;
    const i64 top = static_cast<i64>(m_y) - m_height / 2 + kMargin;
    const i64 firstI = std::max<i64>(0, kMargin - left);
    const i64 endI = std::min<i64>(m_width, lastColumn - left + 1);
    const i64 firstJ = std::max<i64>(0, kMargin - top);
    const i64 endJ = std::min<i64>(m_height, lastRow - top + 1);
    const u8* pixels = m_data + kPixelsOffset;
    u16* buffer = m_engine->frameBuffer;
    for (i64 j = firstJ; j < endJ; ++j)
    {
        const i64 row = (top + j) * pitch + left;
        const u8* source = pixels + j * static_cast<i64>(m_width);
        for (i64 i = firstI; i < endI; ++i)
            buffer[row + i] = PaletteColour(source[i]);
    }
}
