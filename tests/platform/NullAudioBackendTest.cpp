// The silent test back-end's record of what it queued and played: kept only
// when asked (a long run without sound must not grow); without it the
// buffers are still played and finished.
#include "platform/CNullAudioBackend.h"

#include <gtest/gtest.h>

#include <vector>

TEST(NullAudioBackend, PlaysBuffersWithOrWithoutKeepingTheSamples)
{
    const i16 first[3] = {1, 2, 3};
    const i16 second[2] = {-4, -5};
    for (const bool keep : {true, false})
    {
        CNullAudioBackend backend;
        EXPECT_FALSE(backend.keepRecord);
        backend.keepRecord = keep;
        ASSERT_TRUE(backend.Open(0, 22050));
        ASSERT_TRUE(backend.Write(0, first, 3));
        ASSERT_TRUE(backend.Write(1, second, 2));
        backend.Advance(4);  // the first buffer and one sample of the second
        EXPECT_TRUE(backend.IsDone(0)) << keep;
        EXPECT_FALSE(backend.IsDone(1)) << keep;
        EXPECT_EQ(backend.QueuedSamples(), 1u) << keep;
        backend.Advance(10);
        EXPECT_TRUE(backend.IsDone(1)) << keep;
        EXPECT_EQ(backend.QueuedSamples(), 0u) << keep;
        EXPECT_EQ(backend.played, keep ? std::vector<i16>({1, 2, 3, -4, -5}) : std::vector<i16>()) << keep;
        EXPECT_EQ(backend.writes, keep ? std::vector<int>({0, 1}) : std::vector<int>()) << keep;
    }
}
