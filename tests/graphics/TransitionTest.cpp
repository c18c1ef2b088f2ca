// Screen transitions: the level's timing, each transition type's first,
// middle and last frames on small frames at both depths (values worked out by
// hand), the holder's play-out, play-in and single effects, the running query,
// the mask from the package, bad arguments, and the effect's depth in the draw
// pass.
#include "engine/CEngine.h"
#include "engine/CHeap.h"
#include "engine/CPakFile.h"
#include "graphics/CDrawQueue.h"
#include "graphics/CLayerList.h"
#include "graphics/CScreenEffect.h"
#include "graphics/CSprite.h"
#include "graphics/CTransition.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int kW = 4, kH = 16;
constexpr int kPhase = 7;

// The test mask: thresholds by column, the same on every row. Column 3 is
// beyond the largest threshold (32), so it never changes.
std::vector<u8> ColumnMask(int w, int h)
{
    const u8 columns[kW] = {0, 16, 17, 33};
    std::vector<u8> mask;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask.push_back(columns[x % kW]);
    return mask;
}

// A bare engine with a small frame buffer of its own.
struct SmallEngine
{
    CEngine engine;
    int width, height;

    SmallEngine(int w, int h, int depth) : width(w), height(h)
    {
        engine.frameBuffer = static_cast<u16*>(CountedAlloc(static_cast<size_t>(w) * h * sizeof(u16)));
        engine.bufferWidth = static_cast<u32>(w);
        engine.bufferHeight = static_cast<u32>(h);
        engine.bitsPerPixel = static_cast<u8>(depth);
        Fill(0);
    }
    void Fill(u16 colour) { std::fill(engine.frameBuffer, engine.frameBuffer + width * height, colour); }
    u16 At(int x, int y) const { return engine.frameBuffer[y * width + x]; }
    u16* Frame() { return engine.frameBuffer; }
};

struct Probe
{
    int frame;  // 1 = the first
    int x, y;
    u16 value;
};

struct TypeCase
{
    const char* name;
    int type, mode, duration;
    u32 colour;
    int flag;
    int depth;
    u16 picture;  // drawn again before every frame, as the scene is
    std::vector<Probe> probes;
};

// Mask wipes over the column mask, mode 1, duration 4: T = level >> 3 is 8,
// 16, 24, 32, so column 0 has changed from frame 1, column 1 from frame 2,
// column 2 by frame 4 and column 3 never.
std::vector<Probe> MaskProbes(u16 frame1, u16 frame2, u16 frame4, u16 unchanged)
{
    return {{1, 0, 0, frame1},    {1, 1, 0, unchanged}, {2, 1, 3, frame2},
            {2, 2, 3, unchanged}, {4, 2, 15, frame4},   {4, 3, 15, unchanged}};
}

std::vector<TypeCase> TypeCases()
{
    // RGB565 fields: 0xA554 is (20, 21, 20), halved (10, 10, 10) = 0x528A.
    // RGB444: 0xA5C halved is 0x526.
    return {
        // Fade out to black, duration 4: levels 192, 128, 64, 0, so each
        // field f becomes f - (f x (256 - level) >> 8): 31 -> 24, 16, 8, 0.
        {"1 fade to black 565",
         1,
         2,
         4,
         0,
         0,
         16,
         0xFFFF,
         {{1, 0, 0, 0xC618}, {2, 3, 15, 0x8410}, {3, 1, 1, 0x4208}, {4, 2, 7, 0x0000}}},
        // 15 -> 12, 8, 0.
        {"1 fade to black 444", 1, 2, 4, 0, 0, 12, 0xFFF, {{1, 0, 0, 0xCCC}, {2, 0, 0, 0x888}, {4, 0, 0, 0}}},
        // Fade in from white, levels 64, 128, 256: fields 8 + (23 x f >> 8)
        // with f = 192, 128, 0: 25, 19, 8.
        {"2 fade from white 565",
         2,
         1,
         4,
         0,
         0,
         16,
         0x4208,
         {{1, 0, 0, 0xCE59}, {2, 0, 0, 0x9CD3}, {4, 0, 0, 0x4208}}},
        // 4 + (11 x f >> 8): 12, 9, 4.
        {"2 fade from white 444",
         2,
         1,
         4,
         0,
         0,
         12,
         0x444,
         {{1, 0, 0, 0xCCC}, {2, 0, 0, 0x999}, {4, 0, 0, 0x444}}},
        // Burning in from white over black (luminance 7, never below the
        // threshold of frame 2): frame 1 is all white; frame 2 burns row 8
        // (the only row of a 16-row frame) with no heat, e = 256: white;
        // frame 3 heat 32 everywhere, e = 224: white; frame 4 heat 64,
        // e = 192: black + 24 in every field.
        {"3 burn in 565",
         3,
         1,
         4,
         0,
         0,
         16,
         0x0000,
         {{1, 0, 0, 0xFFFF},
          {1, 3, 15, 0xFFFF},
          {2, 0, 8, 0xFFFF},
          {2, 0, 7, 0x0000},
          {2, 0, 9, 0x0000},
          {3, 3, 8, 0xFFFF},
          {4, 0, 8, 0xC618},
          {4, 3, 8, 0xC618},
          {4, 1, 9, 0x0000}}},
        {"4 mask halves 565", 4, 1, 4, 0, 0, 16, 0xA554, MaskProbes(0x528A, 0x528A, 0x528A, 0xA554)},
        {"4 mask halves 444", 4, 1, 4, 0, 0, 12, 0xA5C, MaskProbes(0x526, 0x526, 0x526, 0xA5C)},
        {"5 mask to black 565", 5, 1, 4, 0, 0, 16, 0xA554, MaskProbes(0, 0, 0, 0xA554)},
        {"5 mask to black 444", 5, 1, 4, 0, 0, 12, 0xA5C, MaskProbes(0, 0, 0, 0xA5C)},
        {"6 mask black over halved 565", 6, 1, 4, 0, 0, 16, 0xA554, MaskProbes(0, 0, 0, 0x528A)},
        {"6 mask black over halved 444", 6, 1, 4, 0, 0, 12, 0xA5C, MaskProbes(0, 0, 0, 0x526)},
        // Lines closing, darkening (fields (f >> 2) << 1: 31 -> 14), speed 0
        // = 256: coverage 256, 512, 768, 1024 (= 16 / 4 x 256), rows = 4, 8,
        // 12, 16, pairs 1, 3, 5, 7: rows 0, 2, .. from the top and 15, 13, ..
        // from the bottom.
        {"7 lines darken 565",
         7,
         1,
         4,
         0,
         0,
         16,
         0xFFFF,
         {{1, 0, 0, 0x738E},
          {1, 0, 2, 0xFFFF},
          {1, 3, 15, 0x738E},
          {1, 0, 13, 0xFFFF},
          {2, 0, 4, 0x738E},
          {2, 0, 6, 0xFFFF},
          {2, 0, 11, 0x738E},
          {2, 0, 9, 0xFFFF},
          {4, 0, 12, 0x738E},
          {4, 0, 3, 0x738E},
          {4, 0, 1, 0xFFFF},
          {4, 0, 14, 0xFFFF}}},
        {"7 lines darken 444",
         7,
         1,
         4,
         0,
         0,
         12,
         0xFFF,
         {{1, 0, 0, 0x777},
          {1, 0, 2, 0xFFF},
          {2, 0, 11, 0x777},
          {2, 0, 9, 0xFFF},
          {4, 0, 3, 0x777},
          {4, 0, 1, 0xFFF}}},
        // Lines opening, clearing: coverage 1024, 768, 512, 256: rows 16, 12,
        // 8, 4 covered as pairs 7, 5, 3, 1.
        {"8 lines clear 565",
         8,
         2,
         4,
         0,
         0,
         16,
         0x1234,
         {{1, 0, 1, 0x1234},
          {1, 0, 3, 0},
          {1, 0, 14, 0x1234},
          {1, 0, 12, 0},
          {2, 0, 7, 0},
          {2, 0, 8, 0},
          {2, 0, 10, 0x1234},
          {3, 0, 4, 0},
          {3, 0, 6, 0x1234},
          {4, 0, 0, 0},
          {4, 0, 15, 0},
          {4, 0, 2, 0x1234},
          {4, 0, 13, 0x1234}}},
        {"8 lines clear 444",
         8,
         2,
         4,
         0,
         0,
         12,
         0x123,
         {{1, 0, 3, 0}, {1, 0, 1, 0x123}, {4, 0, 15, 0}, {4, 0, 13, 0x123}}},
        {"9 mask to white 565", 9, 1, 4, 0, 0, 16, 0xA554, MaskProbes(0xFFFF, 0xFFFF, 0xFFFF, 0xA554)},
        {"9 mask to white 444", 9, 1, 4, 0, 0, 12, 0xA5C, MaskProbes(0xFFFF, 0xFFFF, 0xFFFF, 0xA5C)},
        {"10 mask white over halved 565", 10, 1, 4, 0, 0, 16, 0xA554,
         MaskProbes(0xFFFF, 0xFFFF, 0xFFFF, 0x528A)},
        {"10 mask white over halved 444", 10, 1, 4, 0, 0, 12, 0xA5C,
         MaskProbes(0xFFFF, 0xFFFF, 0xFFFF, 0x526)},
        // Toward white from black: 0 + (16 x (256 - T) >> 8) = 15 at T = 8
        // and 16, 14 at T = 32; a 565 field takes it as its top 4 bits.
        {"11 mask toward white 565", 11, 1, 4, 0, 0, 16, 0x0000, MaskProbes(0xF79E, 0xF79E, 0xE71C, 0)},
        {"11 mask toward white 444", 11, 1, 4, 0, 0, 12, 0x000, MaskProbes(0xFFF, 0xFFF, 0xEEE, 0)},
        // Glitch: the countdown runs 3, 2, 1, 0 -> channel 1, x = 12345,
        // countdown (x & 7) + 2 = 3; then 0 at frame 6 -> channel 2,
        // x = 12345 x 20077 + 12345 = 247862910, countdown 6 + 2 = 8; then
        // 0 at frame 14 -> channel 0.
        // 0xFA96 is (31, 10, 22): red 0x780, green 0x280, blue 0x580.
        {"12 glitch 565",
         12,
         3,
         14,
         0,
         0,
         16,
         0xFA96,
         {{1, 0, 0, 0x780},
          {2, 0, 0, 0x780},
          {3, 0, 0, 0x280},
          {5, 0, 0, 0x280},
          {6, 0, 0, 0x580},
          {13, 0, 0, 0x580},
          {14, 0, 0, 0x780}}},
        {"12 glitch 444",
         12,
         3,
         14,
         0,
         0,
         12,
         0x9A6,
         {{1, 0, 0, 0x90}, {3, 0, 0, 0xA0}, {6, 0, 0, 0x60}, {14, 0, 0, 0x90}}},
        // Fade out to green 0x00FF00 from magenta (31, 0, 31): f = 64, 128,
        // 256: (24, 7, 24), (16, 15, 16), (0, 31, 0).
        {"13 fade to a colour 565",
         13,
         2,
         4,
         0x00FF00,
         0,
         16,
         0xF81F,
         {{1, 0, 0, 0xC1D8}, {2, 0, 0, 0x83D0}, {4, 0, 0, 0x07C0}}},
        {"13 fade to a colour 444",
         13,
         2,
         4,
         0x00FF00,
         0,
         12,
         0xF0F,
         {{1, 0, 0, 0xC3C}, {2, 0, 0, 0x878}, {4, 0, 0, 0x0F0}}},
        {"13 cleared 565", 13, 1, 4, 0x00FF00, 1, 16, 0xF81F, {{1, 0, 0, 0}, {2, 3, 15, 0}, {4, 0, 0, 0}}},
        {"14 cleared 565", 14, 1, 4, 0, 0, 16, 0xFFFF, {{1, 0, 0, 0}, {2, 3, 15, 0}, {4, 1, 7, 0}}},
        {"14 cleared 444", 14, 1, 4, 0, 0, 12, 0xFFF, {{1, 0, 0, 0}, {4, 1, 7, 0}}},
        {"15 scanlines 565",
         15,
         3,
         4,
         0,
         0,
         16,
         0xFFFF,
         {{1, 0, 0, 0},
          {1, 0, 1, 0xFFFF},
          {2, 3, 14, 0},
          {2, 3, 15, 0xFFFF},
          {4, 2, 8, 0},
          {4, 2, 9, 0xFFFF}}},
        {"15 scanlines 444",
         15,
         3,
         4,
         0,
         0,
         12,
         0xFFF,
         {{1, 0, 0, 0}, {1, 0, 1, 0xFFF}, {4, 2, 8, 0}, {4, 2, 9, 0xFFF}}},
    };
}

TEST(Transition, EachTypesFramesOnSmallFrames)
{
    const std::vector<u8> mask = ColumnMask(kW, kH);
    const STransitionMask given{mask.data(), static_cast<u32>(mask.size())};
    for (const TypeCase& k : TypeCases())
    {
        SCOPED_TRACE(k.name);
        SmallEngine small(kW, kH, k.depth);
        CTransition transition(&small.engine);
        small.Fill(k.picture);
        ASSERT_TRUE(transition.Start(k.mode, k.type, k.duration, 0, 0, kPhase, k.colour, k.flag, &given));
        for (int frame = 1; frame <= k.duration; ++frame)
        {
            small.Fill(k.picture);
            transition.Update(kPhase);
            for (const Probe& p : k.probes)
            {
                if (p.frame != frame)
                    continue;
                EXPECT_EQ(small.At(p.x, p.y), p.value) << "frame " << frame << " at " << p.x << "," << p.y;
            }
        }
        // Without the hold bit the effect ends itself after its duration.
        ASSERT_NE(transition.Effect(), nullptr);
        EXPECT_EQ(transition.Effect()->Mode(), CScreenEffect::kInactive);
        EXPECT_FALSE(transition.IsRunning());
    }
}

// Levels, frame counts and the end of an effect, without a picture to look at.
TEST(ScreenEffect, LevelsCountsAndTheEnd)
{
    struct Case
    {
        const char* name;
        int mode, duration, delay, hold;
        std::vector<int> levels;  // after each frame
        std::vector<int> counts;
        int modeAfter;
    };
    const Case cases[] = {
        {"out over 8", 2, 8, 0, 0, {224, 192, 160, 128, 96, 64, 32, 0}, {1, 2, 3, 4, 5, 6, 7, 8}, 0},
        // 256 / 3 = 85: the top is never reached without a hold.
        {"in over 3", 1, 3, 0, 0, {85, 170, 255}, {1, 2, 3}, 0},
        // Held: the level goes on to the clamp and the count stays.
        {"in over 3 held", 1, 3, 0, 1, {85, 170, 255, 256, 256}, {1, 2, 3, 3, 3}, 1},
        {"single over 2", 3, 2, 0, 0, {128, 256}, {1, 2}, 0},
        // Delay frames apply at the start level and count nothing.
        {"out after a delay of 2", 2, 2, 2, 0, {256, 256, 128, 0}, {0, 0, 1, 2}, 0},
        // 256 / 300 = 0: a duration past 256 never moves the level.
        {"in over 300", 1, 300, 0, 0, {0, 0}, {1, 2}, 1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        std::vector<u16> frame(4, 0xFFFF);
        CFadeEffect effect;
        ASSERT_TRUE(
            effect.Start(2, 2, 16, frame.data(), k.mode, k.duration, k.delay, k.hold, kPhase, SEffectArgs()));
        for (size_t i = 0; i < k.levels.size(); ++i)
        {
            effect.Update(kPhase, frame.data());
            EXPECT_EQ(effect.Level(), k.levels[i]) << "frame " << i + 1;
            EXPECT_EQ(effect.Count(), k.counts[i]) << "frame " << i + 1;
        }
        EXPECT_EQ(effect.Mode(), k.modeAfter);
    }
}

TEST(ScreenEffect, FadeOutOverEightEndsBlack)
{
    std::vector<u16> frame(6);
    CFadeEffect effect;
    ASSERT_TRUE(effect.Start(3, 2, 16, frame.data(), CScreenEffect::kOut, 8, 0, 0, kPhase, SEffectArgs()));
    for (int i = 0; i < 8; ++i)
    {
        frame.assign(6, static_cast<u16>(0xFFFF - i * 0x1111));
        effect.Update(kPhase, frame.data());
    }
    EXPECT_EQ(frame, std::vector<u16>(6, 0));
    EXPECT_EQ(effect.Mode(), CScreenEffect::kInactive);
    // An inactive effect draws nothing more.
    frame.assign(6, 0x1234);
    effect.Update(kPhase, frame.data());
    EXPECT_EQ(frame, std::vector<u16>(6, 0x1234));
}

// The level of an "in" fade shows the picture at 256 and never touches bit 5
// of a 565 pixel: a white picture comes back as 0xFFDF.
TEST(ScreenEffect, FadeWritesBitFiveZero)
{
    std::vector<u16> frame(2, 0xFFFF);
    CFadeEffect effect;
    ASSERT_TRUE(effect.Start(2, 1, 16, frame.data(), CScreenEffect::kIn, 1, 0, 0, kPhase, SEffectArgs()));
    effect.Update(kPhase, frame.data());
    EXPECT_EQ(frame[0], 0xFFDF);
}

TEST(ScreenEffect, OnlyItsOwnPhaseDraws)
{
    std::vector<u16> frame(4, 0xFFFF);
    SEffectArgs clear;
    clear.flag = 1;
    CFadeEffect effect;
    ASSERT_TRUE(effect.Start(2, 2, 16, frame.data(), CScreenEffect::kIn, 4, 0, 0, 6, clear));
    for (int depth = 0; depth <= 8; ++depth)
        if (depth != 6)
            effect.Update(depth, frame.data());
    EXPECT_EQ(frame, std::vector<u16>(4, 0xFFFF));
    EXPECT_EQ(effect.Count(), 0);
    effect.Update(6, frame.data());
    EXPECT_EQ(frame, std::vector<u16>(4, 0));
    EXPECT_EQ(effect.Count(), 1);
}

// What cannot run leaves the effect inactive with nothing to count: a
// negative duration would step backwards, a truncated one count wrongly, a
// depth the draw pass never reaches would keep the effect waiting forever.
TEST(ScreenEffect, StartRefusesWhatCannotRun)
{
    struct Case
    {
        const char* name;
        int width, height, depth, mode, duration, phase;
        bool frame;
    };
    const Case cases[] = {
        {"mode 0", 2, 2, 16, 0, 4, 7, true},
        {"mode 4", 2, 2, 16, 4, 4, 7, true},
        {"mode -1", 2, 2, 16, -1, 4, 7, true},
        {"negative duration", 2, 2, 16, 1, -3, 7, true},
        {"duration past 16 bits", 2, 2, 16, 1, 65536, 7, true},
        {"depth 8", 2, 2, 8, 1, 4, 7, true},
        {"depth 15", 2, 2, 15, 1, 4, 7, true},
        {"phase 9", 2, 2, 16, 1, 4, 9, true},
        {"phase -1", 2, 2, 16, 1, 4, -1, true},
        {"no frame", 2, 2, 16, 1, 4, 7, false},
        {"width 0", 0, 2, 16, 1, 4, 7, true},
        {"height -2", 2, -2, 16, 1, 4, 7, true},
        {"huge", 65536, 65536, 16, 1, 4, 7, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        std::vector<u16> frame(4, 0x1234);
        SEffectArgs clear;
        clear.flag = 1;
        CFadeEffect effect;
        EXPECT_FALSE(effect.Start(k.width, k.height, k.depth, k.frame ? frame.data() : nullptr, k.mode,
                                  k.duration, 0, 0, k.phase, clear));
        EXPECT_EQ(effect.Mode(), CScreenEffect::kInactive);
        EXPECT_EQ(effect.Remaining(), 0);
        for (int depth = -1; depth <= 9; ++depth)
            effect.Update(depth, frame.data());
        EXPECT_EQ(frame, std::vector<u16>(4, 0x1234));
    }
}

TEST(ScreenEffect, DelayBeyondSixteenBitsIsHeldAtTheTop)
{
    std::vector<u16> frame(1);
    CFadeEffect effect;
    ASSERT_TRUE(effect.Start(1, 1, 16, frame.data(), 1, 4, 70000, 0, kPhase, SEffectArgs()));
    EXPECT_EQ(effect.Delay(), 0xFFFF);
    ASSERT_TRUE(effect.Start(1, 1, 16, frame.data(), 1, 4, -5, 0, kPhase, SEffectArgs()));
    EXPECT_EQ(effect.Delay(), 0);
}

// The lines count the delay down in their own step as well as in the base's:
// two frames of delay a frame. An odd delay must not wrap the 16-bit count.
TEST(ScreenEffect, LinesRunTheDelayTwiceAsFastWithoutWrapping)
{
    struct Case
    {
        int delay;
        std::vector<int> delays;  // after each frame
        int framesToEnd;
    };
    const Case cases[] = {
        {3, {1, 0, 0, 0}, 4},  // 3 -> 2 -> 1, then 1 -> 0 and the base leaves 0 as it is
        {1, {0, 0, 0}, 3},
        {4, {2, 0, 0, 0}, 4},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.delay);
        std::vector<u16> frame(16, 0xFFFF);
        SEffectArgs args;
        args.flag = 1;
        CLineEffect effect;
        ASSERT_TRUE(effect.Start(1, 16, 16, frame.data(), CScreenEffect::kOut, 2, k.delay, 0, kPhase, args));
        int frames = 0;
        for (size_t i = 0; i < k.delays.size(); ++i)
        {
            if (effect.Mode() != CScreenEffect::kInactive)
                ++frames;
            effect.Update(kPhase, frame.data());
            EXPECT_EQ(effect.Delay(), k.delays[i]) << "frame " << i + 1;
        }
        EXPECT_EQ(frames, k.framesToEnd);
        EXPECT_EQ(effect.Mode(), CScreenEffect::kInactive);
        // The lines stood still while the delay ran: one step of 256 was taken
        // after it, then the effect ended at its second.
        EXPECT_EQ(effect.Coverage(), 1024 - 2 * 256);
    }
}

// A long hold neither overflows the coverage nor draws past the frame.
TEST(ScreenEffect, LinesHeldAtFullSpeedStayInRange)
{
    std::vector<u16> frame(16, 0xFFFF);
    SEffectArgs args;
    args.colour = 0xFFFFFFFF;
    args.flag = 1;
    CLineEffect opening;
    ASSERT_TRUE(opening.Start(1, 16, 16, frame.data(), CScreenEffect::kOut, 2, 0, 1, kPhase, args));
    for (int i = 0; i < 5; ++i)
        opening.Update(kPhase, frame.data());
    EXPECT_EQ(opening.Coverage(), 0);
    CLineEffect closing;
    ASSERT_TRUE(closing.Start(1, 16, 16, frame.data(), CScreenEffect::kIn, 2, 0, 1, kPhase, args));
    for (int i = 0; i < 5; ++i)
        closing.Update(kPhase, frame.data());
    EXPECT_EQ(closing.Coverage(), 1024);
}

// Burning out (mode 2) on 12 bits, two pixels wide and ten rows high: rows 1
// and 2 burn. Rows 0-1 are grey 0x444 (luminance ((8 + 24) x 2) | 31 = 95,
// inverted 160) and rows 2-9 white (255, inverted 0). Frame 1 only raises the
// threshold to 24. Frame 2 (count 1) keeps the picture, heats rows 7 and 8
// and every white pixel one row below the burning ones by 32:
//   (1,0): (32 + 0 + 0 + 0) >> 2 = 8      -> 0x444 + 1 = 0x555
//   (1,1): (32 + 8 + 32 + 0) >> 2 = 18    -> 0x444 + 2 = 0x666
//   (2,0): (32 + 18 + 32 + 8) >> 2 = 22   -> white, capped at 15
//   (2,1): (32 + 22 + 32 + 18) >> 2 = 26
// Frame 3 (threshold 48): heat below rises by 32 again:
//   (1,0): (54 + 0 + 18 + 0) >> 2 = 18    -> 0x666
//   (1,1): (58 + 18 + 54 + 0) >> 2 = 32   -> 0x888
//   (2,0): (64 + 32 + 58 + 18) >> 2 = 43
//   (2,1): (64 + 43 + 64 + 32) >> 2 = 50
TEST(ScreenEffect, BurnOutOnTwelveBitsByHand)
{
    constexpr int w = 2, h = 10;
    std::vector<u16> frame(w * h);
    auto draw = [&frame]
    {
        for (int i = 0; i < w * h; ++i)
            frame[i] = i < 2 * w ? 0x444 : 0xFFF;
    };
    CBurnEffect effect;
    ASSERT_TRUE(effect.Start(w, h, 12, frame.data(), CScreenEffect::kOut, 3, 0, 1, kPhase, SEffectArgs()));
    struct Step
    {
        int threshold;
        u16 row1[2];
        u8 heat[4];  // rows 1 and 2
    };
    const Step steps[] = {
        {24, {0x444, 0x444}, {0, 0, 0, 0}},
        {48, {0x555, 0x666}, {8, 18, 22, 26}},
        {72, {0x666, 0x888}, {18, 32, 43, 50}},
    };
    for (const Step& s : steps)
    {
        draw();
        effect.Update(kPhase, frame.data());
        EXPECT_EQ(effect.Threshold(), s.threshold);
        EXPECT_EQ(frame[w], s.row1[0]);
        EXPECT_EQ(frame[w + 1], s.row1[1]);
        EXPECT_EQ(frame[0], 0x444);  // row 0 is not burned
        ASSERT_NE(effect.Heat(), nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(effect.Heat()[w + i], s.heat[i]) << "after threshold " << s.threshold << ", heat " << i;
    }
    EXPECT_EQ(frame[2 * w], 0xFFF);
    // Held: the effect keeps running; Finish frees its maps.
    EXPECT_EQ(effect.Mode(), CScreenEffect::kOut);
    effect.Finish();
    EXPECT_EQ(effect.Heat(), nullptr);
    effect.Finish();
}

// Frames too short for the burn rows (or for rows 7 and 8) burn nothing
// outside the frame.
TEST(ScreenEffect, BurnOnTinyFramesStaysInside)
{
    for (int h = 1; h <= 9; ++h)
        for (int depth : {12, 16})
        {
            std::vector<u16> frame(static_cast<size_t>(3 * h), 0xFFFF);
            CBurnEffect effect;
            ASSERT_TRUE(effect.Start(3, h, depth, frame.data(), CScreenEffect::kOut, 20, 0, 0, kPhase,
                                     SEffectArgs()));
            for (int i = 0; i < 20; ++i)
                effect.Update(kPhase, frame.data());
            EXPECT_EQ(effect.Mode(), CScreenEffect::kInactive);
        }
}

TEST(ScreenEffect, MaskWipeKeepsTheFirstFrameUnlessLive)
{
    const std::vector<u8> mask = {33, 0};
    SEffectArgs args;
    args.mask = mask.data();
    args.maskSize = 2;
    args.flag = 3;
    for (int hold : {0, static_cast<int>(CScreenEffect::kHoldLiveFrame)})
    {
        SCOPED_TRACE(hold);
        std::vector<u16> frame = {0x1111, 0x2222};
        CMaskWipeEffect effect;
        ASSERT_TRUE(effect.Start(2, 1, 16, frame.data(), CScreenEffect::kIn, 4, 0, hold, kPhase, args));
        effect.Update(kPhase, frame.data());
        EXPECT_EQ(frame, (std::vector<u16>{0x1111, 0xFFFF}));
        frame = {0x3333, 0x4444};  // the scene draws anew
        effect.Update(kPhase, frame.data());
        EXPECT_EQ(frame[0], hold ? 0x3333 : 0x1111);
        EXPECT_EQ(frame[1], 0xFFFF);
    }
}

// At level 256 the threshold is 256 >> 3 = 32: to white goes every pixel
// whose mask value is 32 or less, the largest threshold included; 33 and
// above are never reached.
TEST(ScreenEffect, MaskToWhiteAtTheTopLevelReachesThirtyTwo)
{
    const std::vector<u8> mask = {0, 31, 32, 33, 255};
    SEffectArgs args;
    args.mask = mask.data();
    args.maskSize = 5;
    args.flag = 3;
    std::vector<u16> frame(5, 0x1234);
    CMaskWipeEffect effect;
    // Single over one frame: the level steps straight to 256.
    ASSERT_TRUE(effect.Start(5, 1, 16, frame.data(), CScreenEffect::kSingle, 1, 0, 0, kPhase, args));
    effect.Update(kPhase, frame.data());
    EXPECT_EQ(effect.Level(), 256);
    EXPECT_EQ(frame, (std::vector<u16>{0xFFFF, 0xFFFF, 0xFFFF, 0x1234, 0x1234}));
}

TEST(ScreenEffect, MaskSubModeOneClearsTheFrameAtTheStart)
{
    const std::vector<u8> mask = {33, 33};
    SEffectArgs args;
    args.mask = mask.data();
    args.maskSize = 2;
    args.flag = 1;
    std::vector<u16> frame = {0x1111, 0x2222};
    CMaskWipeEffect effect;
    ASSERT_TRUE(effect.Start(2, 1, 16, frame.data(), CScreenEffect::kIn, 4, 0, 0, kPhase, args));
    EXPECT_EQ(frame, (std::vector<u16>{0, 0}));
}

// Toward white at T = 0: f + (16 - f) is 16 for every field, one past four
// bits; it is held at 15 instead of carrying into the next field.
TEST(ScreenEffect, MaskTowardWhiteAtLevelZeroStaysInItsFields)
{
    const std::vector<u8> mask = {0, 0};
    SEffectArgs args;
    args.mask = mask.data();
    args.maskSize = 2;
    args.flag = 5;
    struct Case
    {
        int depth;
        u16 picture, expected;
    };
    for (const Case& k : {Case{16, 0xA554, 0xF79E}, Case{16, 0x0000, 0xF79E}, Case{12, 0x5A3, 0xFFF}})
    {
        std::vector<u16> frame(2, k.picture);
        CMaskWipeEffect effect;
        // Out over one frame: level 0, T = 0.
        ASSERT_TRUE(effect.Start(2, 1, k.depth, frame.data(), CScreenEffect::kOut, 1, 0, 0, kPhase, args));
        effect.Update(kPhase, frame.data());
        EXPECT_EQ(effect.Level(), 0);
        EXPECT_EQ(frame[0], k.expected) << k.depth;
    }
}

TEST(ScreenEffect, MaskWipeRefusesShortMasksAndUnknownSubModes)
{
    const std::vector<u8> mask = {0, 0, 0};
    for (int subMode : {-1, 6})
    {
        SEffectArgs args;
        args.mask = mask.data();
        args.maskSize = 3;
        args.flag = subMode;
        std::vector<u16> frame(3);
        CMaskWipeEffect effect;
        EXPECT_FALSE(effect.Start(3, 1, 16, frame.data(), 1, 4, 0, 0, kPhase, args)) << subMode;
    }
    SEffectArgs shortMask;
    shortMask.mask = mask.data();
    shortMask.maskSize = 3;
    std::vector<u16> frame(4);
    CMaskWipeEffect effect;
    EXPECT_FALSE(effect.Start(4, 1, 16, frame.data(), 1, 4, 0, 0, kPhase, shortMask));
    shortMask.mask = nullptr;
    shortMask.maskSize = 4;
    EXPECT_FALSE(effect.Start(4, 1, 16, frame.data(), 1, 4, 0, 0, kPhase, shortMask));
}

// --- The holder ------------------------------------------------------------

TEST(Transition, NothingRunsForModeOrTypeZeroOrTypesOutsideTheTable)
{
    SmallEngine small(kW, kH, 16);
    CTransition transition(&small.engine);
    ASSERT_TRUE(transition.Start(1, 14, 8, 0, 0, kPhase));
    EXPECT_TRUE(transition.IsRunning());
    for (int type : {0, 16, -1, 255})
    {
        EXPECT_FALSE(transition.Start(1, type, 8, 0, 0, kPhase)) << type;
        EXPECT_EQ(transition.Effect(), nullptr);
        EXPECT_FALSE(transition.IsRunning());
    }
    ASSERT_TRUE(transition.Start(1, 14, 8, 0, 0, kPhase));
    EXPECT_FALSE(transition.Start(0, 14, 8, 0, 0, kPhase));
    EXPECT_EQ(transition.Effect(), nullptr);
    // Nor without an engine.
    CTransition alone(nullptr);
    EXPECT_FALSE(alone.Start(1, 14, 8, 0, 0, kPhase));
    alone.Update(kPhase);
}

TEST(Transition, RunningWhileMoreThanOneFrameIsLeft)
{
    SmallEngine small(kW, kH, 16);
    CTransition transition(&small.engine);
    EXPECT_FALSE(transition.IsRunning());
    ASSERT_TRUE(transition.Start(2, 1, 3, 2, 0, kPhase));
    // Remaining 3 during the two delay frames, then 2, 1, 0.
    const bool expected[] = {true, true, true, false, false, false};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        transition.Update(kPhase);
        EXPECT_EQ(transition.IsRunning(), expected[i]) << "after frame " << i + 1;
    }
    EXPECT_NE(transition.Effect(), nullptr);  // finished, not yet deleted
    // A held effect goes on drawing, but is no longer running.
    ASSERT_TRUE(transition.Start(1, 14, 2, 0, CScreenEffect::kHoldLast, kPhase));
    EXPECT_TRUE(transition.IsRunning());
    transition.Update(kPhase);
    EXPECT_FALSE(transition.IsRunning());
    transition.Update(kPhase);
    small.Fill(0x1234);
    transition.Update(kPhase);
    EXPECT_EQ(small.At(0, 0), 0);
    EXPECT_EQ(transition.Effect()->Mode(), CScreenEffect::kIn);
    EXPECT_FALSE(transition.IsRunning());
    // A one-frame effect never counts as running; Stop ends any.
    ASSERT_TRUE(transition.Start(1, 14, 1, 0, 0, kPhase));
    EXPECT_FALSE(transition.IsRunning());
    ASSERT_TRUE(transition.Start(1, 14, 5, 0, 0, kPhase));
    transition.Stop();
    EXPECT_FALSE(transition.IsRunning());
    EXPECT_EQ(transition.Effect(), nullptr);
}

TEST(Transition, PlayOutThenInUsesTheKeptTypeAndDuration)
{
    SmallEngine small(kW, kH, 16);
    CTransition transition(&small.engine);
    EXPECT_EQ(transition.Param(), CTransition::kNoParam);
    transition.PlayOut(2, 16, 3, 77);
    EXPECT_EQ(transition.State(), CTransition::kStateOut);
    EXPECT_EQ(transition.Type(), 2);
    EXPECT_EQ(transition.Duration(), 16);
    EXPECT_EQ(transition.Param(), CTransition::kNoParam);  // kept for type 13 only
    ASSERT_NE(transition.Effect(), nullptr);
    EXPECT_EQ(transition.Effect()->Mode(), CScreenEffect::kOut);
    EXPECT_EQ(transition.Effect()->Delay(), 3);
    EXPECT_EQ(transition.Effect()->Phase(), CScreenEffect::kDefaultPhase);
    transition.PlayIn(0);
    ASSERT_NE(transition.Effect(), nullptr);
    EXPECT_EQ(transition.Effect()->Mode(), CScreenEffect::kIn);
    EXPECT_EQ(transition.Effect()->Duration(), 16);
    EXPECT_EQ(transition.Effect()->Delay(), 0);
    EXPECT_EQ(transition.Effect()->Level(), 0);
    EXPECT_EQ(transition.Effect()->Step(), 16);
}

// Type 13 keeps its colour from the play-out; the play-in's argument is unused.
TEST(Transition, PlayInOfTypeThirteenFadesFromTheKeptColour)
{
    SmallEngine small(kW, kH, 16);
    CTransition transition(&small.engine);
    transition.PlayOut(13, 1, 0, 0x0000FF);
    EXPECT_EQ(transition.Param(), 0x0000FFu);
    small.Fill(0xFFFF);
    transition.Update(kPhase);
    EXPECT_EQ(small.At(0, 0), 0x001F);  // out over one frame: level 0, the colour
    // In over 16 frames: level 16, f = 240: fields toward (0, 0, 31) from 0:
    // blue 0 + (31 x 240 >> 8) = 29.
    transition.PlayOut(13, 16, 0, 0x0000FF);
    transition.PlayIn(0xFF0000);
    small.Fill(0);
    transition.Update(kPhase);
    EXPECT_EQ(small.At(0, 0), 29);
}

// A duration of 0 runs as 1, however the effect is started: one step of
// 256, so after one frame a fade out (type 1) shows black, a fade in stands
// at level 256 (the picture, with bit 5 written 0: 0xFFDF), and the single
// scanlines (twice 0) have cleared the even rows; then the effect ends.
TEST(Transition, DurationZeroRunsAsOne)
{
    struct Case
    {
        const char* name;
        void (*start)(CTransition&);
        int step;
        u16 row0, row1;  // pixels after the frame, on a white picture
    };
    const Case cases[] = {
        {"Start out", [](CTransition& t) { t.Start(CScreenEffect::kOut, 1, 0, 0, 0, kPhase); }, -256, 0, 0},
        {"PlayOut", [](CTransition& t) { t.PlayOut(1, 0, 0, 0); }, -256, 0, 0},
        {"PlayIn",
         [](CTransition& t)
         {
             t.PlayOut(1, 0, 0, 0);
             t.PlayIn(0);
         },
         256, 0xFFDF, 0xFFDF},
        {"PlaySingle", [](CTransition& t) { t.PlaySingle(15, 0, 0, 0); }, 256, 0, 0xFFFF},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        SmallEngine small(kW, kH, 16);
        CTransition transition(&small.engine);
        k.start(transition);
        ASSERT_NE(transition.Effect(), nullptr);
        EXPECT_EQ(transition.Effect()->Duration(), 1);
        EXPECT_EQ(transition.Effect()->Step(), k.step);
        small.Fill(0xFFFF);
        transition.Update(kPhase);
        EXPECT_EQ(small.At(1, 0), k.row0);
        EXPECT_EQ(small.At(1, 1), k.row1);
        EXPECT_EQ(transition.Effect()->Level(), k.step > 0 ? 256 : 0);
        EXPECT_EQ(transition.Effect()->Mode(), CScreenEffect::kInactive);
        small.Fill(0x1234);
        transition.Update(kPhase);
        EXPECT_EQ(small.At(1, 0), 0x1234);  // ended: draws no more
    }
}

TEST(Transition, PlaySingleRunsTwiceTheDurationAndPlayInOnlyStopsIt)
{
    SmallEngine small(kW, kH, 16);
    CTransition transition(&small.engine);
    transition.PlaySingle(15, 5, 99, CScreenEffect::kHoldLast);
    EXPECT_EQ(transition.State(), CTransition::kStateSingle);
    ASSERT_NE(transition.Effect(), nullptr);
    EXPECT_EQ(transition.Effect()->Mode(), CScreenEffect::kSingle);
    EXPECT_EQ(transition.Effect()->Duration(), 10);
    transition.PlayIn(0);
    EXPECT_EQ(transition.Effect(), nullptr);
    // Twice a duration past the 16-bit count runs nothing.
    transition.PlaySingle(15, 40000, 0, 0);
    EXPECT_EQ(transition.Effect(), nullptr);
    transition.PlaySingle(15, 0x40000000, 0, 0);
    EXPECT_EQ(transition.Effect(), nullptr);
}

// A phase the draw pass never reaches would keep the effect "running" for
// ever, and the ship frozen with it.
TEST(Transition, PhaseOutsideTheDrawDepthsRunsNothing)
{
    SmallEngine small(kW, kH, 16);
    CTransition transition(&small.engine);
    for (int phase : {9, -1, 100})
    {
        EXPECT_FALSE(transition.Start(1, 1, 8, 0, 0, phase)) << phase;
        EXPECT_FALSE(transition.IsRunning());
    }
}

TEST(Transition, FramesTheEngineCannotHoldRunNothing)
{
    SmallEngine small(kW, kH, 16);
    CTransition transition(&small.engine);
    small.engine.bitsPerPixel = 8;
    EXPECT_FALSE(transition.Start(1, 14, 8, 0, 0, kPhase));
    small.engine.bitsPerPixel = 16;
    // Sizes the frame-buffer block could not hold.
    small.engine.bufferWidth = 1000;
    small.engine.bufferHeight = 1000;
    EXPECT_FALSE(transition.Start(1, 14, 8, 0, 0, kPhase));
    small.engine.bufferWidth = kW;
    small.engine.bufferHeight = 0;
    EXPECT_FALSE(transition.Start(1, 14, 8, 0, 0, kPhase));
}

// --- The mask file ---------------------------------------------------------

struct MaskPackage : testing::Test
{
    CTempDataFolder folder;
    SmallEngine small{kW, 2, 16};
    CTransition transition{&small.engine};

    MaskPackage() { new CHeap(&small.engine); }
    bool Open(const std::vector<std::pair<std::string, std::vector<u8>>>& entries)
    {
        if (!folder.WritePackage(entries))
            return false;
        delete small.engine.package;
        small.engine.package = new CPakFile();
        return small.engine.package->Open(&small.engine);
    }
};

TEST_F(MaskPackage, MaskTypesReadTheMaskFile)
{
    ASSERT_TRUE(Open({{"mask1.raw", ColumnMask(kW, 2)}}));
    // Type 9, mode 1 over 2 frames: T = 16, then 32.
    ASSERT_TRUE(transition.Start(1, 9, 2, 0, 0, kPhase));
    small.Fill(0x1234);
    transition.Update(kPhase);
    EXPECT_EQ(small.At(0, 1), 0xFFFF);
    EXPECT_EQ(small.At(1, 1), 0xFFFF);
    EXPECT_EQ(small.At(2, 1), 0x1234);
    EXPECT_EQ(small.At(3, 1), 0x1234);
    small.Fill(0x1234);
    transition.Update(kPhase);
    EXPECT_EQ(small.At(2, 0), 0xFFFF);
    EXPECT_EQ(small.At(3, 0), 0x1234);
}

TEST_F(MaskPackage, ALongerMaskFileIsReadAsFarAsTheFrame)
{
    std::vector<u8> mask = ColumnMask(kW, 2);
    mask.resize(mask.size() + 100, 0);
    ASSERT_TRUE(Open({{"mask1.raw", mask}}));
    EXPECT_TRUE(transition.Start(1, 4, 2, 0, 0, kPhase));
}

TEST_F(MaskPackage, AMissingOrShortMaskRunsNothing)
{
    std::vector<u8> shortMask = ColumnMask(kW, 2);
    shortMask.pop_back();
    ASSERT_TRUE(Open({{"mask1.raw", shortMask}}));
    for (int type : {4, 5, 6, 9, 10, 11})
    {
        small.Fill(0x1234);
        EXPECT_FALSE(transition.Start(1, type, 2, 0, 0, kPhase)) << type;
        EXPECT_FALSE(transition.IsRunning());
        transition.Update(kPhase);
        EXPECT_EQ(small.At(0, 0), 0x1234) << type;  // sub-mode 1 does not clear either
    }
    ASSERT_TRUE(Open({{"other", {1}}}));
    EXPECT_FALSE(transition.Start(1, 4, 2, 0, 0, kPhase));
    // A caller's mask is used instead of the file, when it is long enough.
    const std::vector<u8> mask = ColumnMask(kW, 2);
    const STransitionMask given{mask.data(), static_cast<u32>(mask.size())};
    EXPECT_TRUE(transition.Start(1, 4, 2, 0, 0, kPhase, 0, 0, &given));
    const STransitionMask cut{mask.data(), static_cast<u32>(mask.size() - 1)};
    EXPECT_FALSE(transition.Start(1, 4, 2, 0, 0, kPhase, 0, 0, &cut));
}

TEST_F(MaskPackage, NoPackageRunsNoMaskType)
{
    EXPECT_FALSE(transition.Start(1, 10, 2, 0, 0, kPhase));
    EXPECT_TRUE(transition.Start(1, 1, 2, 0, 0, kPhase));  // the others do not need it
}

// --- Depth in the draw pass ------------------------------------------------

struct TransitionHooks : CLayerDrawHooks
{
    CTransition* transition = nullptr;
    void UpdateTransition(int depth) override { transition->Update(depth); }
};

// A clearing effect at depth 7 clears what depths 0-7 drew; the draw queue's
// layer 8 is drawn after it and stays on top. At phase 5 the layer-6 sprite
// is drawn over the cleared frame.
TEST(Transition, EffectRunsAtItsDepthInTheDrawPass)
{
    CEngine engine;
    new CHeap(&engine);
    engine.frameBuffer = static_cast<u16*>(CountedAlloc(CEngine::kFrameBufferBytes));
    engine.bufferWidth = 304;
    engine.bufferHeight = 336;
    engine.drawQueue = new (&engine) CDrawQueue(&engine);
    ASSERT_NE(engine.drawQueue, nullptr);
    std::vector<u8> pixels(64, 1);
    u16 palette[256] = {};
    palette[1] = 0x1234;
    CSprite sprite{&engine};
    sprite.SetPalettePtr(palette);
    sprite.SetSingleFrame(1, 8, 8, pixels.data());
    CTransition transition(&engine);
    TransitionHooks hooks;
    hooks.transition = &transition;
    CLayerList list(&engine);
    SLayerDrawContext context;
    context.target = SDrawTarget{engine.frameBuffer, 16, nullptr};
    context.queue = engine.drawQueue;
    context.hooks = &hooks;
    struct Case
    {
        int phase;
        u16 layer6, layer8;
    };
    for (const Case& k : {Case{7, 0, 0x1234}, Case{5, 0x1234, 0x1234}, Case{8, 0, 0}})
    {
        SCOPED_TRACE(k.phase);
        std::fill(engine.frameBuffer, engine.frameBuffer + 304 * 336, 0xFFFF);
        engine.drawQueue->ClearLayers(0x1FF, false);
        engine.drawQueue->AddScreen(&sprite, 6, 50, 50, 0);
        engine.drawQueue->AddScreen(&sprite, 8, 150, 150, 0);
        ASSERT_TRUE(transition.Start(1, 14, 4, 0, 0, k.phase));
        list.Draw(0, 0, context);
        EXPECT_EQ(engine.frameBuffer[50 * 304 + 50], k.layer6);
        EXPECT_EQ(engine.frameBuffer[150 * 304 + 150], k.layer8);
        EXPECT_EQ(engine.frameBuffer[0], 0);  // the background, cleared
        EXPECT_EQ(transition.Effect()->Count(), 1);
    }
    delete engine.drawQueue;
    engine.drawQueue = nullptr;
}

}  // namespace
