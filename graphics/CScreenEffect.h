// Full-screen effects that rewrite the frame buffer at one draw depth: fades,
// scanlines, a colour glitch, closing and opening lines, dissolves through a
// mask picture and a burn to white.
//
// An effect steps a level between 0 and 256 once per frame over its duration
// (up for "in" and single effects, down for "out" ones) and redraws the whole
// frame from it; the transition holder (CTransition) owns the one that runs.
// Each effect has a twin for each pixel depth: RGB565 (red bits 11-15, green
// 6-10, blue 0-4, bit 5 written 0) and RGB444 (bits 8-11, 4-7, 0-3), chosen by
// the depth value 12.
#pragma once

#include "engine/Types.h"

// What an effect starts from besides its timing: the holder's colour (a fade's
// target as 0xRRGGBB, or the lines' speed), a flag or sub-mode, and a mask of
// per-pixel thresholds with its size in bytes.
struct SEffectArgs
{
    u32 colour = 0;
    int flag = 0;
    const u8* mask = nullptr;
    u32 maskSize = 0;
};

class CScreenEffect
{
public:
    enum Mode : int
    {
        kInactive = 0,
        kIn = 1,
        kOut = 2,
        kSingle = 3
    };
    enum HoldFlag : int
    {
        kHoldLast = 1,       // keep applying the final level after the last step
        kHoldLiveFrame = 2,  // mask wipe: work on the live frame, no saved copy
    };
    static constexpr int kDefaultPhase = 7;
    static constexpr int kLevelMax = 256;
    static constexpr int kMaxDuration = 0xFFFF;  // frame counts are 16-bit
    static constexpr int kMaxDelay = 0xFFFF;
    static constexpr int kTopPhase = 8;          // the draw pass's depths are 0..8
    static constexpr u32 kMaxPixels = 1u << 22;  // bounds the buffers an effect takes

    CScreenEffect() = default;
    virtual ~CScreenEffect() = default;
    CScreenEffect(const CScreenEffect&) = delete;
    CScreenEffect& operator=(const CScreenEffect&) = delete;

    // Sets the effect going over `duration` frames after `delay` idle ones,
    // at draw depth `phase`; a duration of 0 runs as 1. False, and the effect
    // stays inactive, for mode 0 and for what cannot run: a negative duration
    // or one past 65535, a mode above 3, a frame without pixels (or of more
    // than kMaxPixels), a depth other than 12 or 16, a phase outside the draw
    // depths 0..8, or arguments the effect refuses. A negative delay counts
    // as none, one past 65535 as 65535.
    bool Start(int width, int height, int depth, u16* frameBuffer, int mode, int duration, int delay,
               int holdFlags, int phase, const SEffectArgs& args);
    // One frame at draw depth `depth`: nothing unless it is the effect's
    // phase and the effect is active.
    void Update(int depth, u16* frameBuffer);
    // Frees what the effect holds; safe to call again.
    virtual void Finish() {}

    int Mode() const { return m_mode; }
    int Level() const { return m_level; }
    int Step() const { return m_step; }
    int Delay() const { return m_delay; }
    int Duration() const { return m_duration; }
    int Count() const { return m_count; }
    int Phase() const { return m_phase; }
    // Frames left to count: the duration minus the frames done.
    int Remaining() const { return m_duration - m_count; }

protected:
    virtual void Apply() = 0;
    virtual bool Begin(const SEffectArgs& args)
    {
        (void)args;
        return true;
    }
    bool Is12Bit() const { return m_depth == 12; }
    u32 PixelCount() const { return static_cast<u32>(m_width) * static_cast<u32>(m_height); }
    u16* Row(int y) const { return m_frame + static_cast<u32>(y) * static_cast<u32>(m_width); }

    int m_mode = kInactive;
    int m_holdFlags = kHoldLast;
    int m_step = 0;
    int m_level = 0;
    u16 m_delay = 0;
    u16 m_duration = 0;
    u16 m_count = 0;
    int m_width = 0, m_height = 0;
    int m_depth = 16;
    u16* m_frame = nullptr;
    int m_phase = kDefaultPhase;
};

// Types 1, 2, 13, 14: every pixel moves toward a colour as the level falls
// (level 0 shows the colour, 256 the picture); with the clear flag the whole
// frame is set to 0 instead.
class CFadeEffect : public CScreenEffect
{
protected:
    bool Begin(const SEffectArgs& args) override;
    void Apply() override;

private:
    template <class Format> void Fade();

    u32 m_colour = 0;
    bool m_clear = false;
};

// Type 15: every even row cleared to 0.
class CScanlineEffect : public CScreenEffect
{
public:
    u32 Frames() const { return m_frames; }

protected:
    void Apply() override;

private:
    u32 m_frames = 0;
};

// Type 12: one colour channel, chosen afresh every few frames, shown as green.
class CGlitchEffect : public CScreenEffect
{
public:
    static constexpr u32 kSeed = 0;  // the countdown's generator starts here

    int Channel() const { return m_channel; }
    int Countdown() const { return m_countdown; }

protected:
    void Apply() override;

private:
    template <class Format> void Show();

    int m_channel = 0;
    int m_countdown = 3;
    u32 m_state = kSeed;
};

// Types 7, 8: rows cleared (or darkened) in pairs from the top and bottom
// edges, closing in for mode 1 and opening out otherwise. Its speed is in
// 1/64 rows a frame and it keeps its own coverage instead of the level.
class CLineEffect : public CScreenEffect
{
public:
    i64 Coverage() const { return m_coverage; }

protected:
    bool Begin(const SEffectArgs& args) override;
    void Apply() override;

private:
    template <class Format> void Darken(u16* row) const;
    void Cover(u16* row) const;
    i64 FullCoverage() const { return static_cast<i64>(m_height / 4) * 256; }

    i64 m_speed = 256;
    i64 m_coverage = 0;
    bool m_clear = false;
    bool m_closing = false;
};

// Types 4-6 and 9-11: a dissolve through a mask of per-pixel thresholds 0..32;
// where level >> 3 has reached a pixel's threshold the sub-mode's change is
// shown, elsewhere the picture (or its halved form).
class CMaskWipeEffect : public CScreenEffect
{
public:
    static constexpr int kSubModes = 6;
    ~CMaskWipeEffect() override;
    void Finish() override;

protected:
    bool Begin(const SEffectArgs& args) override;
    void Apply() override;

private:
    template <class Format> void Wipe(const u16* source);

    int m_subMode = 0;
    u8* m_mask = nullptr;
    u16* m_saved = nullptr;
};

// Type 3: heat rises through the picture from its dark (or, in mode 1,
// bright) parts and burns it to white, or in mode 1 burns in from white.
class CBurnEffect : public CScreenEffect
{
public:
    ~CBurnEffect() override;
    void Finish() override;
    int Threshold() const { return m_threshold; }
    // The heat map: width x (height + 2) bytes, null when not started.
    const u8* Heat() const { return m_heat; }

protected:
    bool Begin(const SEffectArgs& args) override;
    void Apply() override;

private:
    template <class Format> void Prepare();
    template <class Format> void Burn();

    int m_threshold = 0;
    u8* m_luminance = nullptr;
    u16* m_saved = nullptr;
    u8* m_heat = nullptr;
};
