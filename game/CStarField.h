// The star field of the game-play screen: a flight through space. Up to 512
// stars rush toward the viewer, drawn straight into the frame buffer after the
// layers, either as short colour-ramped streaks or as sprites whose frame
// follows their depth. How many stars move is the weight the game tick works
// out from the level's areas around the player ship.
#pragma once

#include "engine/ByteStream.h"

#include "engine/CHeap.h"

class CSprite;

class CStarField : public CHeapObject
{
public:
    static constexpr int kStarCount = 512;
    static constexpr int kRampSize = 20;
    static constexpr i32 kWidth = 304;  // the whole frame buffer, margins included
    static constexpr i32 kHeight = 336;

    // starFrameSet, starBank: the frame set the sprite pass draws. The
    // game-play screen passes the one its level set names for stars; -1 (or
    // a set the banks do not hold) leaves the sprite pass without a picture,
    // while its stars still move.
    explicit CStarField(CEngine* engine, i16 starFrameSet = -1, u8 starBank = 0);
    ~CStarField();
    CStarField(const CStarField&) = delete;
    CStarField& operator=(const CStarField&) = delete;

    // Takes the sprite pass's picture from a sprite record (its frame set and
    // bank); the level gives its first star record. Only before the first
    // sprite pass; a record too short to read changes nothing.
    void UseStarRecord(CByteCursor record);

    // The two passes; camera: the view's top-left in world pixels. The low 16
    // bits of weight (at most 512) say how many stars move; 0 only notes the
    // camera position.
    void UpdateStreaks(i32 cameraX, i32 cameraY, u16* frameBuffer, i32 weight);
    void UpdateSprites(i32 cameraX, i32 cameraY, u16* frameBuffer, i32 weight);

    // Read-only views for tests. Star positions are 24.8 relative to the
    // buffer centre; depth is 24.8.
    bool HasStars() const { return m_x && m_y && m_depth; }
    i32 StarX(int i) const { return HasStars() && InRange(i) ? m_x[i] : 0; }
    i32 StarY(int i) const { return HasStars() && InRange(i) ? m_y[i] : 0; }
    i32 StarDepth(int i) const { return HasStars() && InRange(i) ? m_depth[i] : 0; }
    u16 RampColour(int i) const { return i >= 0 && i < kRampSize ? m_ramp[i] : 0; }
    const CSprite* Sprite() const { return m_sprite; }
    i32 FrameScale() const { return m_frameScale; }

private:
    static bool InRange(int i) { return i >= 0 && i < kStarCount; }
    static int MovingCount(i32 weight);
    // yMask: 0x1FF for the streak pass, 0xFF elsewhere.
    void NewStar(int i, u32 yMask);
    // Moves star i by the camera change (the stars keep their place on
    // screen while the view moves).
    void Follow(int i, i32 ddx, i32 ddy);
    // True when depth has run out or the point's whole pixel lies off the buffer.
    static bool IsSpent(i32 depth, i32 px, i32 py);
    void DrawStreak(u16* frameBuffer, i32 x0, i32 y0, i32 x1, i32 y1) const;
    void MakeSprite();

    u16 m_ramp[kRampSize] = {};
    CSprite* m_sprite = nullptr;
    bool m_spriteTried = false;
    i32* m_x = nullptr;
    i32* m_y = nullptr;
    i32* m_depth = nullptr;
    CEngine* m_engine;
    i32 m_prevCameraX = 0, m_prevCameraY = 0;
    i32 m_frameScale = 0, m_frameOffset = 0;
    i16 m_starFrameSet;
    u8 m_starBank;
};
