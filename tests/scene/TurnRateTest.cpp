// Turn-rate steering frame by frame, and the play-area clamp of a point.
#include "scene/CTurnRate.h"

#include "engine/CEngine.h"
#include "scene/CLevelBase.h"
#include "scene/PlayArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
CTurnRate MakeTurn(i16 maxRate, i16 acceleration, i16 deceleration, i16 startRate, i16 rate = 0)
{
    CTurnRate turn;
    turn.maxRate = maxRate;
    turn.acceleration = acceleration;
    turn.deceleration = deceleration;
    turn.startRate = startRate;
    turn.rate = rate;
    return turn;
}

// The rates after each frame of the given directions; the angle gets their sum.
std::vector<i32> Steer(CTurnRate& turn, const std::vector<int>& directions, i32* angle)
{
    std::vector<i32> rates;
    for (const int d : directions)
    {
        turn.Update(d, angle);
        rates.push_back(turn.rate);
    }
    return rates;
}
}  // namespace

TEST(TurnRate, StartsZeroed)
{
    const CTurnRate turn;
    EXPECT_EQ(turn.spare, 0u);
    EXPECT_EQ(turn.maxRate, 0);
    EXPECT_EQ(turn.acceleration, 0);
    EXPECT_EQ(turn.deceleration, 0);
    EXPECT_EQ(turn.startRate, 0);
    EXPECT_EQ(turn.rate, 0);
}

// The path follower's settings (maximum 2048, acceleration and deceleration
// 51, start rate 0) from rest. A turn already at the start rate speeds up,
// and 0 >= 0 holds at rest, so the first frame already gives the
// acceleration: 51, 102, 153 (not 0 first and 51 from the second frame).
TEST(TurnRate, FromRestTheFirstFrameGivesTheAcceleration)
{
    CTurnRate turn = MakeTurn(2048, 51, 51, 0);
    i32 angle = 1000;
    EXPECT_EQ(Steer(turn, {1, 1, 1}, &angle), (std::vector<i32>{51, 102, 153}));
    EXPECT_EQ(angle, 1000 + 51 + 102 + 153);

    turn = MakeTurn(2048, 51, 51, 0);
    angle = 0;
    EXPECT_EQ(Steer(turn, {-5, -5}, &angle), (std::vector<i32>{-51, -102}));
    EXPECT_EQ(angle, -153);  // the rate enters the 32-bit angle sign-extended

    // With a start rate of 100 a turn begins at once at 100, then +10.
    turn = MakeTurn(2048, 10, 10, 100);
    angle = 0;
    EXPECT_EQ(Steer(turn, {1, 1, 1000}, &angle), (std::vector<i32>{100, 110, 120}));
    turn = MakeTurn(2048, 10, 10, 100);
    EXPECT_EQ(Steer(turn, {-1, -1}, &angle), (std::vector<i32>{-100, -110}));
}

// 40 frames of +51 reach 2040; the 41st would give 2091 and stops at 2048.
TEST(TurnRate, NeverLeavesTheMaximum)
{
    for (const int d : {1, -1})
    {
        CTurnRate turn = MakeTurn(2048, 51, 51, 0);
        i32 angle = 0;
        for (int i = 0; i < 40; ++i)
            turn.Update(d, &angle);
        EXPECT_EQ(turn.rate, d * 2040);
        turn.Update(d, &angle);
        EXPECT_EQ(turn.rate, d * 2048);
        for (int i = 0; i < 10; ++i)
        {
            turn.Update(d, &angle);
            EXPECT_EQ(turn.rate, d * 2048);
        }
    }
}

// Reversing while turning fast jumps to the other sense's start rate, with no
// braking through 0; with start rate 0 that is 0, then the acceleration.
TEST(TurnRate, ReversingJumpsToTheOtherStartRate)
{
    CTurnRate turn = MakeTurn(2048, 10, 10, 100, 500);
    i32 angle = 0;
    EXPECT_EQ(Steer(turn, {-1, -1, 1}, &angle), (std::vector<i32>{-100, -110, 100}));
    EXPECT_EQ(angle, -100 - 110 + 100);

    turn = MakeTurn(2048, 51, 51, 0, 700);
    EXPECT_EQ(Steer(turn, {-1, -1}, &angle), (std::vector<i32>{0, -51}));
}

// With no turn wanted the rate brakes by the deceleration toward 0, never
// through it, and drops to 0 at once inside the start band [-start, start].
TEST(TurnRate, BrakesToZero)
{
    struct Case
    {
        i16 start, deceleration, rate;
        std::vector<i32> rates;
    };
    const std::vector<Case> cases = {
        {100, 30, 250, {220, 190, 160, 130, 100, 0}},  // 100 is inside the band
        {100, 30, -250, {-220, -190, -160, -130, -100, 0}},
        {100, 30, 40, {0}},    // inside the band: at once
        {100, 30, -100, {0}},  // the band's edge
        {0, 30, 10, {0}},      // 10 - 30 would pass 0
        {0, 30, -10, {0}},     // -10 + 30 would pass 0
        {0, 30, 0, {0}},
    };
    for (const Case& c : cases)
    {
        CTurnRate turn = MakeTurn(2048, 51, c.deceleration, c.start, c.rate);
        i32 angle = 0;
        std::vector<int> none(c.rates.size(), 0);
        EXPECT_EQ(Steer(turn, none, &angle), c.rates) << c.rate;
    }
}

// Every rate is a signed 16-bit value; a turn sped up past 16 bits is held
// at the maximum of its sense (32000 + 1000 had wrapped to -32536 and turned
// the other way), and the angle takes it sign-extended.
TEST(TurnRate, RatesPastSixteenBitsStopAtTheMaximum)
{
    const struct
    {
        i16 maxRate, acceleration, rate;
        int direction;
        i16 after;
    } cases[] = {
        {32767, 1000, 32000, 1, 32767},      {32767, 1000, -32000, -1, -32767},
        {32767, 32767, 32767, 1, 32767},     {32767, 32767, -32767, -1, -32767},
        {0x7FFF, 0x7FFF, 0x4000, 1, 0x7FFF}, {2048, 0x7FFF, 2048, 1, 2048},
        {2048, 0x7FFF, -2048, -1, -2048},
    };
    for (const auto& c : cases)
    {
        CTurnRate turn = MakeTurn(c.maxRate, c.acceleration, 0, 0, c.rate);
        i32 angle = 0;
        turn.Update(c.direction, &angle);
        EXPECT_EQ(turn.rate, c.after) << c.rate << " + " << c.acceleration;
        EXPECT_EQ(angle, c.after) << c.rate << " + " << c.acceleration;
    }
}

// Points are clamped into [left, right] x [top, bottom] of the current
// level, the lower bound first; without a level, 304 x 336 pixels.
TEST(PlayArea, ClampToPlayArea)
{
    CEngine engine;
    CLevelBase level{&engine, 0};
    engine.level = nullptr;  // each case chooses whether a level is current
    level.playLeft = 10 * 256;
    level.playTop = -20 * 256;
    level.playRight = 300 * 256;
    level.playBottom = 400 * 256;
    struct Case
    {
        bool withLevel;
        i32 x, y, wantX, wantY;
    };
    const Case cases[] = {
        {true, 50 * 256, 60 * 256, 50 * 256, 60 * 256},
        {true, 0, -30 * 256, 10 * 256, -20 * 256},
        {true, 301 * 256, 400 * 256 + 1, 300 * 256, 400 * 256},
        {false, -1, 336 * 256 + 1, 0, 336 * 256},
        {false, 304 * 256, 0, 304 * 256, 0},
    };
    for (const Case& c : cases)
    {
        engine.level = c.withLevel ? &level : nullptr;
        i32 x = c.x, y = c.y;
        ClampToPlayArea(&engine, &x, &y);
        EXPECT_EQ(x, c.wantX) << c.x;
        EXPECT_EQ(y, c.wantY) << c.y;
    }
    // Crossed bounds end on the upper one.
    level.playRight = 5 * 256;
    engine.level = &level;
    i32 x = 7 * 256, y = 0;
    ClampToPlayArea(&engine, &x, &y);
    EXPECT_EQ(x, 5 * 256);
    engine.level = nullptr;
    x = -5;
    y = -5;
    ClampToPlayArea(nullptr, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}
