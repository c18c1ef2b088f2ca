// The silent output plays the buffers it is given as it is advanced and
// marks each done once played; the tests' spy on it sees every sample.
#include "headless/CNullAudioBackend.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/Fakes.h"

TEST(NullAudioBackend, PlaysBuffersAndTheSpySeesTheSamples)
{
    const i16 first[3] = {1, 2, 3};
    const i16 second[2] = {-4, -5};
    CNullAudioBackend plain;
    CAudioSpy spy;
    for (CNullAudioBackend* backend : {&plain, static_cast<CNullAudioBackend*>(&spy)})
    {
        const bool spying = backend == &spy;
        ASSERT_TRUE(backend->Open(0, 22050));
        ASSERT_TRUE(backend->Write(0, first, 3));
        ASSERT_TRUE(backend->Write(1, second, 2));
        backend->Advance(4);  // the first buffer and one sample of the second
        EXPECT_TRUE(backend->IsDone(0)) << spying;
        EXPECT_FALSE(backend->IsDone(1)) << spying;
        EXPECT_EQ(backend->QueuedSamples(), 1u) << spying;
        backend->Advance(10);
        EXPECT_TRUE(backend->IsDone(1)) << spying;
        EXPECT_EQ(backend->QueuedSamples(), 0u) << spying;
    }
    EXPECT_EQ(spy.played, std::vector<i16>({1, 2, 3, -4, -5}));
    EXPECT_EQ(spy.writes, std::vector<int>({0, 1}));
}
