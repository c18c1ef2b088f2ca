#include "platform/CSdlAudioBackend.h"

#include <gtest/gtest.h>

#include <vector>

// Runs on SDL's dummy audio driver (set for every test program).
TEST(SdlAudioBackend, QueuesBuffersAndResetMarksThemDone)
{
    CSdlAudioBackend backend;
    if (!backend.Ready())
        GTEST_SKIP() << "no SDL audio driver";
    ASSERT_EQ(backend.DeviceCount(), 1);
    // Answered without a device: the default output takes any rate above 0.
    EXPECT_TRUE(backend.Accepts(0, 44100));
    EXPECT_TRUE(backend.Accepts(0, 11025));
    EXPECT_FALSE(backend.Accepts(0, 0));
    EXPECT_FALSE(backend.Accepts(1, 44100));
    ASSERT_TRUE(backend.Open(0, 44100));
    EXPECT_FALSE(backend.Accepts(0, 44100));
    EXPECT_FALSE(backend.Open(0, 44100));  // one output at a time
    const std::vector<i16> silence(3675, 0);
    ASSERT_TRUE(backend.Write(0, silence.data(), 3675));
    ASSERT_TRUE(backend.Write(1, silence.data(), 3675));
    EXPECT_FALSE(backend.IsDone(2));  // never queued
    backend.Pause();
    backend.Reset();
    EXPECT_TRUE(backend.IsDone(0));
    EXPECT_TRUE(backend.IsDone(1));
    backend.Restart();
    backend.Close();
    EXPECT_FALSE(backend.Write(0, silence.data(), 10));
}
