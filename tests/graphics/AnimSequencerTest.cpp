#include "graphics/CAnimSequencer.h"

#include "engine/ByteStream.h"
#include "engine/RandomStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

u32 Range(u32 passes, u32 ticks, u32 first, u32 last)
{
    return passes << 24 | ticks << 16 | first << 8 | last;
}
u32 Loop(u32 counter, u32 target, u32 count)
{
    return 0x40000000u | counter << 24 | target << 16 | count;
}
u32 RandomJump(u32 m, i8 s)
{
    return 0x50000000u | m << 16 | static_cast<u8>(s);
}
constexpr u32 kEnd = 0xC0000000u;

std::vector<u8> Table(const std::vector<u32>& commands, u8 tableByte = 0)
{
    std::vector<u8> t(4 + 4 * commands.size());
    t[0] = static_cast<u8>(commands.size());
    t[1] = tableByte;
    for (size_t i = 0; i < commands.size(); ++i)
        StoreU32(&t[4 + 4 * i], commands[i]);
    return t;
}

std::vector<int> Play(CAnimSequencer& seq, int ticks)
{
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i)
        frames.push_back(static_cast<int>(seq.CurrentFrame() & 0xFF));
    return frames;
}

struct ScriptCase
{
    const char* name;
    std::vector<u32> commands;
    std::vector<int> frames;
};

TEST(AnimSequencer, ScriptsToFrameSequences)
{
    const ScriptCase cases[] = {
        // Passes 1, 2 ticks: each frame shows for 3 ticks; then the next range; then the index wraps.
        {"delay", {Range(1, 2, 0, 2), Range(1, 0, 7, 7)}, {0, 0, 0, 1, 1, 1, 2, 2, 2, 7, 0, 0, 0, 1}},
        {"descending", {Range(1, 0, 5, 3)}, {5, 4, 3, 5, 4, 3, 5}},
        // Loop count 3 back to index 0: the range plays 3 times, then the loop falls through.
        {"loop3", {Range(1, 0, 3, 4), Loop(0, 0, 3), Range(1, 0, 9, 9)}, {3, 4, 3, 4, 3, 4, 9, 3, 4}},
        // Loop count 1 loops for ever.
        {"loop1", {Range(1, 0, 3, 4), Loop(0, 0, 1), Range(1, 0, 9, 9)}, {3, 4, 3, 4, 3, 4, 3, 4, 3, 4}},
        // Counter 3 does not exist: the loop command is skipped.
        {"badCounter", {Range(1, 0, 1, 1), Loop(3, 0, 2), Range(1, 0, 2, 2)}, {1, 2, 1, 2, 1}},
        // A stop answers its whole word; its low byte is the frame.
        {"stop", {Range(1, 0, 1, 2), 0x83000005u}, {1, 2, 5, 5, 5}},
        // Values and the end mark are stepped over on the way to a range.
        {"skips", {0x84001234u, kEnd, 0x86000002u, 0x8F000000u, 0x70000000u, Range(1, 0, 6, 6)}, {6, 6, 6}},
    };
    for (const ScriptCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<u8> t = Table(c.commands);
        CAnimSequencer seq(static_cast<RandomStream*>(nullptr));
        EXPECT_EQ(seq.Start(t.data()), t.data() + t.size());
        EXPECT_EQ(Play(seq, static_cast<int>(c.frames.size())), c.frames);
    }
}

TEST(AnimSequencer, PassesZeroPlaysTheRange256Times)
{
    std::vector<u8> t = Table({Range(0, 0, 3, 5), kEnd});
    CAnimSequencer seq(static_cast<RandomStream*>(nullptr));
    seq.Start(t.data());
    for (int i = 0; i < 768; ++i)
    {
        ASSERT_EQ(seq.CurrentFrame(), static_cast<u32>(3 + i % 3)) << i;
        ASSERT_EQ(seq.flags & CAnimSequencer::kFlagEnded, i == 767 ? 1 : 0) << i;
    }
    EXPECT_TRUE(seq.flags & CAnimSequencer::kFlagWrapped);
    EXPECT_EQ(seq.CurrentFrame(), 3u);
    EXPECT_TRUE(seq.HasEnd());
}

TEST(AnimSequencer, CountZeroHasNoScript)
{
    const u8 table[8] = {0, 7, 0, 0, 1, 2, 3, 4};
    CAnimSequencer seq(static_cast<RandomStream*>(nullptr));
    EXPECT_EQ(seq.Start(table), table + 4);
    EXPECT_FALSE(seq.HasScript());
    EXPECT_EQ(seq.CurrentFrame(), 0u);
    EXPECT_EQ(seq.tableByte, 7);
    EXPECT_EQ(seq.Start(nullptr), nullptr);
    EXPECT_EQ(seq.CurrentFrame(), 0u);
}

TEST(AnimSequencer, BoundedStartDropsCommandsThatDoNotFit)
{
    std::vector<u8> t = Table({Range(1, 0, 1, 1), Range(1, 0, 2, 2), Range(1, 0, 3, 3)});
    CAnimSequencer seq(static_cast<RandomStream*>(nullptr));
    EXPECT_EQ(seq.Start(t.data(), 4 + 8 + 3), t.data() + 12);
    EXPECT_EQ(seq.GetCount(), 2);
    EXPECT_EQ(Play(seq, 4), (std::vector<int>{1, 2, 1, 2}));
}

TEST(AnimSequencer, RandomJumpUsesStreamBModulo)
{
    // A jump at index 0 lands on (0 + r * 1) + 1 where r = (value & 63) mod m;
    // the command at index k shows frame k. m = 100 (beyond the old modulo
    // table) and m = 5 both take the modulus directly.
    for (u32 m : {100u, 5u})
    {
        std::vector<u32> commands{RandomJump(m, 1)};
        for (u32 k = 1; k <= 64; ++k)
            commands.push_back(Range(1, 0, k, k));
        std::vector<u8> t = Table(commands);
        RandomStream stream, copy;
        stream.Seed(12345, 0x1234);
        copy = stream;
        CAnimSequencer seq(&stream);
        for (int round = 0; round < 8; ++round)
        {
            seq.Start(t.data());
            const u32 r = (copy.Next() & 63) % m;
            EXPECT_EQ(seq.GetFrame(), r + 1) << m;
        }
    }
}

TEST(AnimSequencer, ValueCommandsSetFlags)
{
    std::vector<u8> t = Table({0x8400BEEFu, 0x850FFFFFu, 0x85180000u, 0x86000007u, 0x82000401u, 0x87000003u,
                               Range(1, 0, 0, 0), 0x82000400u, 0x82000501u, Range(1, 0, 1, 1)},
                              9);
    CAnimSequencer seq(static_cast<RandomStream*>(nullptr));
    seq.Start(t.data());
    EXPECT_EQ(seq.eventValue, 0xBEEF);
    EXPECT_EQ(seq.offset, -524288);  // 0x80000 as a signed 20-bit number
    EXPECT_EQ(seq.variant, 3);
    EXPECT_EQ(seq.blendValue, 3);
    EXPECT_EQ(seq.tableByte, 9);
    EXPECT_EQ(seq.flags, 0x0004 | 0x0008 | 0x0010 | 0x0020 | 0x0040 | 0x0080 | 0x0100);
    seq.flags &= ~CAnimSequencer::kFlagBlendNew;  // the owner applied the blend
    seq.CurrentFrame();                     // the pending blend becomes new; the range ends and steps on
    EXPECT_EQ(seq.flags & 0x01C0, 0x0080);  // 0x82 0x04 00 cleared the toggle; 0x82 0x05 01 skipped

    // 0x850FFFFF alone: offset -1, selector 0.
    std::vector<u8> t2 = Table({0x850FFFFFu, kEnd, 0x87000003u, Range(1, 0, 0, 0)});
    seq.Start(t2.data());
    EXPECT_EQ(seq.offset, -1);
    EXPECT_EQ(seq.flags & 0x0018, 0x0008);
    EXPECT_EQ(seq.blendValue, 0);  // after an end command a 0x87 has no effect
    EXPECT_FALSE(seq.flags & CAnimSequencer::kFlagBlendPending);
}

TEST(AnimSequencer, ToggleCommandReadsBitZero)
{
    // 0x82 with bits 8-15 = 0x04 sets flag 0x0040 when bit 0 is 1 and clears
    // it when bit 0 is 0, whatever the other low bits; any other value of
    // bits 8-15 leaves the flag alone.
    struct Case
    {
        u32 command;
        bool setBefore;
        bool setAfter;
    };
    const Case cases[] = {
        {0x82000401u, false, true},  {0x82000400u, true, false},  {0x82000403u, false, true},
        {0x820004FFu, false, true},  {0x82000402u, true, false},  {0x820004FEu, true, false},
        {0x82120401u, false, true},  {0x82000501u, false, false}, {0x82000500u, true, true},
        {0x82000001u, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        std::vector<u8> t = Table({c.setBefore ? 0x82000401u : 0x82000400u, c.command, Range(1, 0, 0, 0)});
        CAnimSequencer seq(static_cast<RandomStream*>(nullptr));
        seq.Start(t.data());
        EXPECT_EQ((seq.flags & CAnimSequencer::kFlagToggle) != 0, c.setAfter);
    }
}

TEST(AnimSequencer, HasEndRestartAndCopy)
{
    std::vector<u8> t = Table({Range(1, 0, 1, 3), 0x40000000u});
    CAnimSequencer seq(static_cast<RandomStream*>(nullptr));
    seq.Start(t.data());
    EXPECT_FALSE(seq.HasEnd());
    Play(seq, 2);
    CAnimSequencer copy(static_cast<RandomStream*>(nullptr));
    seq.CopyTo(&copy);
    EXPECT_EQ(Play(copy, 2), Play(seq, 2));
    seq.Restart();
    EXPECT_EQ(Play(seq, 3), (std::vector<int>{1, 2, 3}));
}

TEST(AnimSequencer, LongLoopWithoutFramesStillReachesItsRange)
{
    // 255 passes over an event and the loop (510 commands) before the range.
    std::vector<u8> t = Table({0x84000001u, Loop(0, 0, 255), Range(1, 0, 6, 6)});
    CAnimSequencer seq(static_cast<RandomStream*>(nullptr));
    seq.Start(t.data());
    EXPECT_EQ(seq.CurrentFrame() & 0xFF, 6u);
}

TEST(AnimSequencer, ScriptWithoutRangeOrStopEnds)
{
    std::vector<u8> t = Table({0x84000001u, kEnd});
    CAnimSequencer seq(static_cast<RandomStream*>(nullptr));
    seq.Start(t.data());  // returns instead of stepping for ever
    EXPECT_EQ(seq.CurrentFrame() & 0xFF, 0u);
}

}  // namespace
