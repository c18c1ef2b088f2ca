// An image whose pictures come from a frame set of a sprite bank: actors pick
// a frame each tick and queue the sprite for drawing.
#pragma once

#include "engine/ByteStream.h"
#include "graphics/CImage.h"

// The 20-byte head of a frame set (the same layout in bank data).
struct CFrameSetHeader
{
    static constexpr u32 kSize = 20;

    u16 bytesPerFrame = 0;  // width x height
    u16 frameCount = 0;
    u16 angle = 0;  // 8.8: the high byte is the angle, 256 steps a turn
    u16 length = 0;
    u8 unread[6] = {};  // no graphics code reads these
    u8 width = 0;
    u8 height = 0;
    u8 byte16 = 0;

    // Reads the 20 bytes; false when the cursor does not hold them.
    bool Read(CByteCursor c);
    void Write(u8* out) const;
};

// A frame set checked against the record that holds it: every frame's
// width x height pixels lie inside the record.
struct SFrameSet
{
    CFrameSetHeader header;
    const u8* pixels = nullptr;
};

// Reads frame set record bytes (u32 pixel offset from the record start,
// 4 bytes not read, the header, the pixels). Frames that do not fit in the
// record are dropped from the count; false when no frame fits.
bool ReadFrameSet(CByteCursor record, SFrameSet* out);

class CSprite : public CImage
{
public:
    // The current screen's shared palette is taken when a screen exists.
    explicit CSprite(CEngine* engine);
    CSprite(const CSprite& other);
    CSprite& operator=(const CSprite&) = delete;
    ~CSprite() override = default;

    // Sprite record: i16 frame-set id, u8 flags (bit 4 hidden, bit 5 no
    // rotation, bit 6 no animation table), u8 bank, then the animation table
    // unless bit 6. The cursor moves past the record; false when it is cut short.
    bool SetFromRecord(CByteCursor& record);
    // Binds a frame set (from a bank or built by the caller).
    void SetFrameSet(const SFrameSet& set, i16 id);
    // Binds a single-frame picture; the header is filled in here.
    void SetSingleFrame(u16 frameCount, u8 w, u8 h, const u8* pixelBlock);
    void SelectFrame(int i);
    int FrameCount() const { return header ? header->frameCount : 0; }

    // Queueing through the engine's draw queue; the answer's low byte is 0
    // when the sprite is off screen.
    u32 Draw(int layer, i32 x, i32 y, int drawMode);
    u32 DrawRotated(int layer, i32 x, i32 y, i32 angle, i32 scale, int drawMode);
    u32 DrawScreen(int layer, i32 x, i32 y, int drawMode);
    u32 DrawScreenRotated(int layer, i32 x, i32 y, i32 angle, i32 scale, int drawMode);

    // Whole-sprite blits into a 16-bit buffer (index 0 transparent); nothing
    // is drawn unless the frame fits whole in bufferWidth x bufferHeight.
    void DrawFrameTo16(i32 x, i32 y, int frame, u16* buffer, i32 pitch, i32 bufferWidth = 304,
                       i32 bufferHeight = 336);
    void DrawTo16(i32 x, i32 y, u16* buffer, i32 pitch);
    // Copies the frame's non-zero indices into an 8-bit buffer, clipped per pixel.
    void DrawFrameTo8(int frame, i32 x, i32 y, u8* buffer, i32 bufferWidth, i32 bufferHeight);

    // The hit-box direction from the header's angle and length.
    void GetDirection(i32* dx, i32* dy) const;
    bool IsOnScreen(i32 x, i32 y) const;
    bool IsOnScreenAt(i32 x, i32 y, i32 cameraX, i32 cameraY) const;
    // Point tests against the sprite centred at (cx, cy): |px - cx| within
    // half the width (and |py - cy| within half the height).
    bool ContainsPoint(i32 px, i32 py, i32 cx, i32 cy) const
    {
        return ContainsX(px, cx) && ContainsY(py, cy);
    }
    bool ContainsX(i32 px, i32 cx) const { return Within(px - cx, width); }
    bool ContainsY(i32 py, i32 cy) const { return Within(py - cy, height); }

    const CFrameSetHeader* header = nullptr;
    const u8* animTable = nullptr;
    u16 animTableSize = 0;  // bytes of the animation table inside the record
    const u8* frames = nullptr;
    i16 frameSetId = 0;
    u8 hidden = 0;
    u8 noRotation = 0;

private:
    static bool Within(i32 d, i32 size)
    {
        return (d < 0 ? -d : d) >= ((-size) >> 1) && (d < 0 ? -d : d) <= (size >> 1);
    }
    const u8* FramePixels(int frame) const;

    CFrameSetHeader m_header;  // the header in use when bound from a bank or a single frame
};

// The frame set of record `id` in sprite bank `bank` of the engine: false for
// a bank above 3, an unloaded bank, a negative id or an id past the count.
bool LookupFrameSet(const CEngine* engine, int id, int bank, SFrameSet* out);
