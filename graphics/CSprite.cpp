/*
 * Reads frame sets out of sprite bank records, binds one to a sprite, and draws the sprite's
 * current frame. SetFromRecord parses a sprite record and calls LookupFrameSet, which uses
 * ReadFrameSet and CFrameSetHeader::Read to check the frame set; SetFrameSet then copies the
 * header into m_header and points header, frames and pixels at frame 0. SelectFrame moves pixels
 * to another frame through FramePixels, which clamps the index. The Draw methods hand the sprite
 * to the engine's draw queue, while DrawTo16, DrawFrameTo16 and DrawFrameTo8 write pixels straight
 * into a caller's buffer.
 */
#include "graphics/CSprite.h"

#include "engine/FixedMath.h"
#include "engine/FixedOps.h"
#include "graphics/Blit.h"
#include "graphics/CDrawQueue.h"
#include "graphics/EngineAccess.h"

// All kSize bytes are checked up front. The reads that follow take 17 of them, and the last three
// are not read.
bool CFrameSetHeader::Read(CByteCursor c)
{
    if (!c.Has(kSize))
        return false;
    bytesPerFrame = ReadU16(c);
    frameCount = ReadU16(c);
    angle = ReadU16(c);
    length = ReadU16(c);
    for (u8& b : unread)
        b = ReadU8(c);
    width = ReadU8(c);
    height = ReadU8(c);
    byte16 = ReadU8(c);
    return true;
}

// Uses the same offsets as Read and zeroes bytes 17 to 19, so out must hold kSize bytes.
void CFrameSetHeader::Write(u8* out) const
{
    StoreU16(out, bytesPerFrame);
    StoreU16(out + 2, frameCount);
    StoreU16(out + 4, angle);
    StoreU16(out + 6, length);
    for (int i = 0; i < 6; ++i)
        out[8 + i] = unread[i];
    out[14] = width;
    out[15] = height;
    out[16] = byte16;
    out[17] = out[18] = out[19] = 0;
}

bool ReadFrameSet(CByteCursor record, SFrameSet* out)
{
    const size_t size = record.Remaining();
    CByteCursor c = record;
    const u32 pixelOffset = ReadU32(c);
    // The header is read from byte 8, so record bytes 4 to 7 are skipped. A pixelOffset equal to
    // size passes this test but then fails the room check.
    if (!out->header.Read(record.At(8)) || pixelOffset > size)
        return false;
    CFrameSetHeader& h = out->header;
    const u32 pictureBytes = static_cast<u32>(h.width) * h.height;
    // Frames are bytesPerFrame apart and each is drawn as width x height bytes.
    if (h.bytesPerFrame < pictureBytes || h.frameCount == 0)
        return false;
    const size_t room = size - pixelOffset;
    if (room < pictureBytes)
        return false;
    // Counts how many frames fit after the first one. Example: size 1000 and pixelOffset 100 give
    // room 900; a 10 x 10 picture with bytesPerFrame 120 gives (900 - 100) / 120 + 1 = 7, so a
    // header claiming 10 frames is cut to 7. The last frame then ends at 720 + 100 = 820.
    // bytesPerFrame can only be 0 here when the picture is empty, and then the count is kept.
    const size_t fit = h.bytesPerFrame == 0 ? h.frameCount : (room - pictureBytes) / h.bytesPerFrame + 1;
    if (fit < h.frameCount)
        h.frameCount = static_cast<u16>(fit);
    // Points into the record's bytes; no pixels are copied.
    out->pixels = record.pos + pixelOffset;
    return true;
}

bool LookupFrameSet(const CEngine* engine, int id, int bank, SFrameSet* out)
{
    const CByteCursor record = EngineSpriteRecord(engine, bank, id);
    return record.pos && ReadFrameSet(record, out);
}

CSprite::CSprite(CEngine* engine) : CImage(engine)
{
    palette = EngineScenePalette(engine);
}

CSprite::CSprite(const CSprite& o)
    : CImage(o.engine), animTable(o.animTable), animTableSize(o.animTableSize), frames(o.frames),
      frameSetId(o.frameSetId), hidden(o.hidden), noRotation(o.noRotation), m_header(o.m_header)
{
    CopyImageFrom(o);
    // When the source used its own m_header, the copy points at its own m_header, which was copied
    // above, rather than at the source's. A header held outside the sprite stays shared.
    header = o.header == &o.m_header ? &m_header : o.header;
}

bool CSprite::SetFromRecord(CByteCursor& c)
{
    const i16 id = ReadS16(c);
    const u8 recordFlags = ReadU8(c);
    const u8 bank = ReadU8(c);
    if (c.overrun)
        return false;
    hidden = (recordFlags >> 4) & 1;
    noRotation = (recordFlags >> 5) & 1;
    frameSetId = id;
    SFrameSet set;
    // Everything is cleared before the lookup. A failed lookup leaves a sprite with no frames
    // (FramePixels gives null) but does not make the record fail.
    header = nullptr;
    frames = pixels = nullptr;
    if (LookupFrameSet(engine, id, bank, &set))
        SetFrameSet(set, id);
    animTable = nullptr;
    animTableSize = 0;
    // With bit 6 set the cursor stops right after the 4 fixed bytes.
    if (recordFlags & 0x40)
        return true;
    // The table's length uses the count byte and the byte after it.
    const size_t words = c.Has(2) ? LoadU16(c.pos) : 0;
    const size_t bytes = 4 + 4 * words;
    animTable = c.pos;
    animTableSize = static_cast<u16>(bytes < c.Remaining() ? bytes : c.Remaining());
    c.Skip(bytes);
    return !c.overrun;
}

void CSprite::SetFrameSet(const SFrameSet& set, i16 id)
{
    // The header is copied, so `set` may be a temporary.
    m_header = set.header;
    header = &m_header;
    frames = pixels = set.pixels;
    frameSetId = id;
    width = m_header.width;
    height = m_header.height;
}

void CSprite::SetSingleFrame(u16 frameCount, u8 w, u8 h, const u8* pixelBlock)
{
    m_header = CFrameSetHeader();
    // Frames are packed back to back; 255 x 255 still fits the u16.
    m_header.bytesPerFrame = static_cast<u16>(w * h);
    m_header.frameCount = frameCount;
    m_header.width = w;
    m_header.height = h;
    header = &m_header;
    frames = pixels = pixelBlock;
    frameSetId = 0;
    width = w;
    height = h;
}

const u8* CSprite::FramePixels(int frame) const
{
    if (!header || !frames || header->frameCount == 0)
        return nullptr;
    // Out-of-range indices are clamped, not refused. Example: with 4 frames, 9 gives 3 and -2
    // gives 0.
    frame = frame < 0 ? 0 : frame >= header->frameCount ? header->frameCount - 1 : frame;
    return frames + static_cast<size_t>(header->bytesPerFrame) * static_cast<size_t>(frame);
}

void CSprite::SelectFrame(int i)
{
    // A hidden sprite keeps the frame it had.
    if (hidden)
        return;
    if (const u8* p = FramePixels(i))
        pixels = p;
}

u32 CSprite::Draw(int layer, i32 x, i32 y, int drawMode)
{
    return DrawRotated(layer, x, y, 0, 256, drawMode);
}

u32 CSprite::DrawRotated(int layer, i32 x, i32 y, i32 angle, i32 scale, int drawMode)
{
    CDrawQueue* queue = EngineDrawQueue(engine);
    // A missing queue answers 1, not an off-screen result.
    if (!queue)
        return 1;
    // noRotation drops only the angle; the scale still applies.
    return queue->Add(this, layer, x, y, noRotation ? 0 : angle, scale, drawMode);
}

u32 CSprite::DrawScreen(int layer, i32 x, i32 y, int drawMode)
{
    CDrawQueue* queue = EngineDrawQueue(engine);
    if (!queue)
        return 1;
    return queue->AddScreen(this, layer, x, y, drawMode);
}

u32 CSprite::DrawScreenRotated(int layer, i32 x, i32 y, i32 angle, i32 scale, int drawMode)
{
    // Here noRotation also drops the scale, because DrawScreen takes none.
    if (noRotation)
        return DrawScreen(layer, x, y, drawMode);
    CDrawQueue* queue = EngineDrawQueue(engine);
    if (!queue)
        return 1;
    return queue->AddScreenScaled(this, layer, x, y, angle, scale, drawMode);
}

void CSprite::DrawFrameTo16(i32 x, i32 y, int frame, u16* buffer, i32 pitch, i32 bufferWidth,
                            i32 bufferHeight)
{
    const u8* src = FramePixels(frame);
    // The frame must fit whole. x runs from 0 to bufferWidth - width - 1; for example, width 16 in
    // a 304-wide buffer allows x from 0 to 287.
    if (hidden || !src || !buffer || x < 0 || x >= bufferWidth - width || y < 0 || y >= bufferHeight - height)
        return;
    const u16* pal = GetPalette();
    if (!pal)
        return;
    for (int row = 0; row < height; ++row, src += width)
    {
        // pitch counts u16 pixels per buffer row. Source index 0 is skipped, and any other index
        // is mapped through the palette.
        u16* dst = buffer + (y + row) * pitch + x;
        for (int col = 0; col < width; ++col)
            if (src[col] != 0)
                dst[col] = pal[src[col]];
    }
}

void CSprite::DrawTo16(i32 x, i32 y, u16* buffer, i32 pitch)
{
    if (!header || !frames || !pixels)
        return;
    const size_t bpf = header->bytesPerFrame;
    // Recovers the current frame index from the pixels offset. Example: with bytesPerFrame 256 and
    // pixels 768 bytes past frames, this gives frame 3. The default buffer bounds then apply.
    const int frame = bpf ? static_cast<int>(static_cast<size_t>(pixels - frames) / bpf) : 0;
    DrawFrameTo16(x, y, frame, buffer, pitch);
}

// Unlike the 16-bit blit, this ignores hidden and clips each pixel. bufferWidth is also the row
// stride.
void CSprite::DrawFrameTo8(int frame, i32 x, i32 y, u8* buffer, i32 bufferWidth, i32 bufferHeight)
{
    const u8* src = FramePixels(frame);
    if (!src || !buffer)
        return;
    for (i32 row = 0; row < height; ++row, src += width)
    {
        const i32 by = y + row;
        if (by < 0 || by >= bufferHeight)
            continue;
        for (i32 col = 0; col < width; ++col)
        {
            const i32 bx = x + col;
            if (bx >= 0 && bx < bufferWidth && src[col] != 0)
                buffer[by * bufferWidth + bx] = src[col];
        }
    }
}

void CSprite::GetDirection(i32* dx, i32* dy) const
{
    if (!header)
    {
        *dx = *dy = 2560;
        return;
    }
    // Takes the header angle's high byte after WrapNeg, adds 64 of the 256 steps, and wraps the
    // result to 0..255. The cosine and sine are then scaled by length and shifted down 8.
    const i32 theta = (Sar(WrapNeg(header->angle), 8) + 64) & 255;
    *dx = Sar(FixCos(theta) * header->length, 8);
    *dy = Sar(FixSin(theta) * header->length, 8);
}

bool CSprite::IsOnScreen(i32 x, i32 y) const
{
    i32 cx, cy;
    ViewOriginOf(engine, &cx, &cy);
    return IsOnScreenAt(x, y, cx, cy);
}

bool CSprite::IsOnScreenAt(i32 x, i32 y, i32 cx, i32 cy) const
{
    const i32 hw = width / 2, hh = height / 2;
    // Tests whether the sprite's box, centred at (x, y), overlaps 0..kFrameWidth by
    // 0..kFrameHeight relative to the camera. Example: width 32 and cx 0 give hw 16, so x = -15 is
    // on screen (-15 + 16 >= 0) and x = -17 is not.
    return x - cx + hw >= 0 && x - cx - hw <= kFrameWidth && y - cy + hh >= 0 && y - cy - hh <= kFrameHeight;
}
