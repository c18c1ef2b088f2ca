// The screen transition holder: owns the one screen effect that runs, starts
// the effect of a transition type, and plays a transition "out" before a
// scene change and "in" after it.
//
// Transition types (1..15) and the effect each makes:
//   1 fade from or to black          2 fade from or to white
//   3 burn to white                  4-6 mask wipe, sub-modes 0-2
//   7 lines darkening (speed = the colour argument)
//   8 lines clearing (speed = the colour argument)
//   9-11 mask wipe, sub-modes 3-5    12 colour glitch
//   13 fade to the colour argument, cleared when the flag is set
//   14 fade with the whole frame cleared to black
//   15 scanlines
// The mask wipes read "mask1.raw" from the package when the caller gives no
// mask: one threshold byte (0..32) per frame-buffer pixel, row by row.
#pragma once

#include "engine/CHeap.h"

class CScreenEffect;
struct SEffectArgs;

// A caller's mask: one threshold byte per frame-buffer pixel.
struct STransitionMask
{
    const u8* bytes = nullptr;
    u32 size = 0;
};

class CTransition : public CHeapObject
{
public:
    enum State : int
    {
        kStateNone = 0,
        kStateIn = 1,
        kStateOut = 2,
        kStateSingle = 3
    };
    static constexpr int kTypeCount = 15;
    static constexpr int kFadeToColour = 13;
    static constexpr u32 kNoParam = 0xFFFF;
    static constexpr const char* kMaskName = "mask1.raw";

    explicit CTransition(CEngine* engine) : m_engine(engine) {}
    ~CTransition();
    CTransition(const CTransition&) = delete;
    CTransition& operator=(const CTransition&) = delete;

    // Ends a running effect, then starts the effect of `type` on the engine's
    // frame buffer (its width, height, depth and pixels) with the given
    // mode (1 in, 2 out, 3 single), duration, delay, hold flags and draw
    // depth (phase). colour is a fade's 0xRRGGBB target or the lines' speed;
    // flag is type 13's clear flag. A mask type without a mask loads
    // "mask1.raw" and frees it again once the effect has its copy. Mode 0,
    // type 0, a type above 15, a mask shorter than the frame and anything the
    // effect cannot run (CScreenEffect::Start) leave no effect; the answer
    // says whether one runs.
    bool Start(int mode, int type, int duration, int delay, int holdFlags, int phase, u32 colour = 0,
               int flag = 0, const STransitionMask* mask = nullptr);
    // The first half of a scene change: type and duration are kept for
    // PlayIn (type 13 keeps its colour too).
    void PlayOut(int type, int duration, int delay, u32 param);
    // The second half: the kept type and duration played in, with `colour`
    // (the kept one for type 13). After PlaySingle it only stops the effect.
    void PlayIn(u32 colour);
    // One effect in one direction over twice the duration.
    void PlaySingle(int type, int duration, int ignored, int holdFlags);
    // Finishes and deletes the effect.
    void Stop();
    // The draw pass's call after depth `depth` has been drawn.
    void Update(int depth);

    // True while a transition is running: an effect exists whose remaining
    // count (duration minus frames done) is neither 0 nor 1. The player's
    // ship holds still and the menus ignore keys meanwhile.
    bool IsRunning() const;
    const CScreenEffect* Effect() const { return m_effect; }
    int Type() const { return m_type; }
    int Duration() const { return m_duration; }
    int State() const { return m_state; }
    u32 Param() const { return m_param; }

    // The effect of transition `type` and its arguments (args->mask is left
    // as it is); null for a type outside 1..15 or without memory.
    static CScreenEffect* CreateEffect(int type, u32 colour, int flag, SEffectArgs* args);
    static bool IsMaskType(int type);

private:
    // "mask1.raw" from the package in a counted buffer (CountedFree); null
    // when absent, damaged or without memory.
    u8* LoadMask(u32* size) const;
    // The engine's frame buffer when it holds bufferWidth x bufferHeight
    // pixels, else null.
    u16* FrameBufferFor() const;

    CEngine* m_engine;
    CScreenEffect* m_effect = nullptr;
    int m_duration = 0;
    int m_type = 0;
    int m_state = kStateNone;
    u32 m_param = kNoParam;
};
