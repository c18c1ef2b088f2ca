#include "engine/RandomStream.h"

#include <gtest/gtest.h>

// Values worked out by hand from the multiply-with-carry step.
TEST(RandomStream, ThreeValuesAfterSeed)
{
    RandomStream s;
    s.Seed(12345, 0x1234);
    EXPECT_EQ(s.Next(), 0x88D9D39Du);
    EXPECT_EQ(s.Next(), 0xE046779Eu);
    EXPECT_EQ(s.Next(), 0xF1544AEFu);
}

TEST(RandomStream, SeedZeroKeepsState)
{
    RandomStream s;
    s.Seed(777, 5);
    s.Next();
    const u32 state = s.state;
    s.Seed(0, 9);
    EXPECT_EQ(s.state, state);
    EXPECT_EQ(s.carry, 9u);
    EXPECT_EQ(s.multiplier, 0x7527BAB1u);
    EXPECT_EQ(s.multiplierLow, 0xBAB1u);
    EXPECT_EQ(s.multiplierHigh, 0x7527u);
}

TEST(RandomStream, ZeroCarrySumAddsOne)
{
    // x = 1: lo*xh = 0, hi*xl >> 16 = 0, hi*xh = 0, so c = 0 and the test
    // lo*xl >= 0 always holds.
    RandomStream s;
    s.Seed(1, 0);
    s.Next();
    EXPECT_EQ(s.carry, 1u);
}

TEST(RandomStream, TwoStreamsSeededAlikeAgree)
{
    RandomStream a, b;
    a.Seed(42, 0x1234);
    b.Seed(42, 0x1234);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.Next(), b.Next());
}
