/*
 * Tests CWaveOutDevice, which sits between whoever mixes the sound and a pluggable audio back-end.
 * The back-end is set first; SettleRate and Probe only ask it which rates and devices it takes,
 * and Open then opens one device with buffers a twelfth of a second long. Start queues two silent
 * buffers. After that, each time a played buffer frees the next header, the caller clears it,
 * mixes into it and submits it. The fakes record writes and advance playback by sample counts,
 * while CWavFileBackend writes everything it is given into one WAV file.
 */
#include "audio/CWaveOutDevice.h"
#include "headless/CNullAudioBackend.h"
#include "platform/CWavFileBackend.h"
#include "tests/support/Fakes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// Counts how often the device calls its refill hook; Run is a plain function that gets the counter
// back through the void pointer given to SetRefill.
struct RefillCounter
{
    int calls = 0;
    static void Run(void* self) { ++static_cast<RefillCounter*>(self)->calls; }
};
}  // namespace

TEST(WaveOutDevice, BufferLengthIsATwelfthOfTheRate)
{
    struct Case
    {
        u32 rate, length;
    };
    // Each length is the rate divided by 12, rounded down: 44100 gives 3675, 22050 (1837.5) gives
    // 1837 and 11025 (918.75) gives 918.
    for (const Case c : {Case{44100, 3675}, Case{22050, 1837}, Case{11025, 918}})
    {
        CNullAudioBackend backend;
        CWaveOutDevice device;
        device.SetBackend(&backend);
        ASSERT_TRUE(device.Open(c.rate));
        EXPECT_EQ(device.BufferLength(), c.length);
        EXPECT_EQ(backend.OpenRate(), c.rate);
    }
}

TEST(WaveOutDevice, TooLongABufferFails)
{
    CNullAudioBackend backend;
    CWaveOutDevice device;
    device.SetBackend(&backend);
    EXPECT_FALSE(device.Open(12 * 16385));  // 16385 samples a buffer
    // A failed Open leaves the device closed.
    EXPECT_FALSE(device.IsOpen());
}

TEST(WaveOutDevice, FallsBackTo22050WhenOnlyThatIsListed)
{
    CAudioSpy backend;
    // The spy lists only 22050 and reports the mono 16-bit capability at that rate, so
    // SettleRate(0) settles there; NoDeviceAtAll shows that without the capability the answer
    // stays 44100.
    backend.acceptedRates = {22050};
    backend.capabilities = CAudioBackend::kMono16At22050;
    CWaveOutDevice device;
    device.SetBackend(&backend);
    const u32 rate = device.SettleRate(0);
    EXPECT_EQ(rate, 22050u);
    ASSERT_TRUE(device.Open(rate));
    EXPECT_EQ(device.BufferLength(), 1837u);
    EXPECT_EQ(backend.OpenRate(), 22050u);
}

TEST(WaveOutDevice, ProbeTakesTheFirstDeviceThatOpens)
{
    // Only device 2 is accepted and opened, so Probe has to pass over devices 0 and 1 before it
    // finds one.
    struct PickyBackend : CAudioSpy
    {
        bool Accepts(int device, u32 rate) override
        {
            return device == 2 && CAudioSpy::Accepts(device, rate);
        }
        bool Open(int device, u32 rate) override { return device == 2 && CAudioSpy::Open(device, rate); }
    } backend;
    backend.deviceCount = 3;
    CWaveOutDevice device;
    device.SetBackend(&backend);
    u32 rate = 44100;
    // Probe answers the device index and writes the settled rate back through the pointer.
    EXPECT_EQ(device.Probe(&rate), 2);
    EXPECT_FALSE(backend.IsOpen());  // closed again after the probe
    ASSERT_TRUE(device.Open(rate));
    EXPECT_EQ(backend.OpenDevice(), 2);
}

// Settling the rate and probing ask the back-end; the only device opened is
// the one Open keeps.
TEST(WaveOutDevice, ProbingOpensNoDevice)
{
    CAudioSpy backend;
    backend.deviceCount = 2;
    backend.acceptedRates = {22050};
    backend.capabilities = CAudioBackend::kMono16At22050;
    CWaveOutDevice device;
    device.SetBackend(&backend);
    const u32 rate = device.SettleRate(0);
    EXPECT_EQ(rate, 22050u);
    // openCalls counts the back-end's Open calls; zero here means that settling the rate only
    // asked the back-end.
    EXPECT_EQ(backend.openCalls, 0);
    ASSERT_TRUE(device.Open(rate));
    EXPECT_EQ(backend.openCalls, 1);
    // Open without a probe opens device 0.
    EXPECT_EQ(backend.OpenDevice(), 0);
    // An open back-end takes no second output, so a probe now finds none.
    u32 again = 44100;
    EXPECT_EQ(device.Probe(&again), -1);
    // Even the failed probe leaves 22050 in the rate it was handed.
    EXPECT_EQ(again, 22050u);
}

TEST(WaveOutDevice, NoDeviceAtAll)
{
    CAudioSpy backend;
    backend.acceptedRates = {8000};
    backend.capabilities = 0;
    CWaveOutDevice device;
    device.SetBackend(&backend);
    // No rate matches and no capability is reported, yet SettleRate still answers 44100; the
    // failure only shows when Open tries that rate.
    EXPECT_EQ(device.SettleRate(0), 44100u);
    EXPECT_FALSE(device.Open(44100));
    device.Start();  // closed: nothing happens
    device.Submit();
    // Start and Submit on a closed device reach the back-end with nothing.
    EXPECT_TRUE(backend.writes.empty());
}

// Start queues headers 0 and 1 and restarts the rotation at 0; each played
// buffer then frees the next mix into the header two places ahead.
TEST(WaveOutDevice, HeadersRotateTwoZeroOne)
{
    CAudioSpy backend;
    CWaveOutDevice device;
    device.SetBackend(&backend);
    RefillCounter refill;
    device.SetRefill(&RefillCounter::Run, &refill);
    ASSERT_TRUE(device.Open(44100));
    EXPECT_FALSE(device.IsNextDone());  // nothing played yet
    device.Start();
    // Start calls the refill hook exactly once, before any buffer has played.
    EXPECT_EQ(refill.calls, 1);
    EXPECT_EQ(device.Current(), 0u);
    // The two silent start-up buffers go into headers 0 and 1.
    ASSERT_EQ(backend.writes, (std::vector<int>{0, 1}));

    std::vector<int> submitted;
    // Each pass plays one buffer's worth of samples, which frees the next header; the first sample
    // is marked 100, 101, 102 so each submitted mix can be found again in the played stream.
    for (int poll = 0; poll < 3; ++poll)
    {
        EXPECT_FALSE(device.IsNextDone());
        backend.Advance(device.BufferLength());
        ASSERT_TRUE(device.IsNextDone());
        device.ClearMix();
        device.MixBuffer()[0] = static_cast<i16>(100 + poll);
        device.Submit();
        submitted.push_back(backend.writes.back());
    }
    EXPECT_EQ(submitted, (std::vector<int>{2, 0, 1}));
    // Two silent buffers, then the three mixes in order.
    backend.Advance(3 * device.BufferLength());
    const u32 n = device.BufferLength();
    // Five buffers in all: the two silent ones from Start and the three submitted mixes.
    ASSERT_EQ(backend.played.size(), 5u * n);
    EXPECT_EQ(backend.played[2 * n], 100);
    EXPECT_EQ(backend.played[3 * n], 101);
    EXPECT_EQ(backend.played[4 * n], 102);
}

// After a pause in the middle of the rotation, Start begins again at header 0.
TEST(WaveOutDevice, StartAfterPauseRestartsFromHeaderZero)
{
    CNullAudioBackend backend;
    CWaveOutDevice device;
    device.SetBackend(&backend);
    ASSERT_TRUE(device.Open(44100));
    device.Start();
    backend.Advance(device.BufferLength());
    device.Submit();
    // One played buffer and one Submit move the rotation from header 0 to header 1.
    EXPECT_EQ(device.Current(), 1u);
    device.Pause();
    EXPECT_TRUE(backend.IsPaused());
    backend.Advance(10000);  // paused: nothing plays
    device.Start();
    EXPECT_FALSE(backend.IsPaused());
    EXPECT_EQ(device.Current(), 0u);
    // Start queued both silent buffers again, two buffer lengths in all.
    EXPECT_EQ(backend.QueuedSamples(), 2 * device.BufferLength());
    backend.Advance(device.BufferLength());
    EXPECT_TRUE(device.IsNextDone());
    device.Close();
    EXPECT_FALSE(backend.IsOpen());
}

TEST(WavFileBackend, WritesEveryBufferIntoOneWavFile)
{
    const std::string path = ::testing::TempDir() + "zarnix_device_out.wav";
    {
        // The block ends the device's and the back-end's lifetimes before the file is read back.
        CWavFileBackend backend(path);
        CWaveOutDevice device;
        device.SetBackend(&backend);
        ASSERT_TRUE(device.Open(22050));
        device.Start();
        // With the file back-end the next header is free straight after Start, with no playback to
        // wait for.
        ASSERT_TRUE(device.IsNextDone());
        device.ClearMix();
        device.MixBuffer()[0] = -2;
        device.Submit();
        device.Close();
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Three buffers of 1837 samples: two silent ones from Start and the one submitted.
    const u32 samples = 3 * 1837;
    // A 44-byte header followed by 16-bit samples.
    ASSERT_EQ(bytes.size(), 44 + 2 * samples);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(bytes[24] | bytes[25] << 8, 22050 & 0xFFFF);
    // Bytes 40 to 42 hold the data size: 2 bytes for each sample.
    EXPECT_EQ(u32(bytes[40] | bytes[41] << 8 | bytes[42] << 16), 2 * samples);
    // The value -2 as a 16-bit little-endian sample is FE FF; it sits after two silent buffers of
    // 1837 samples at 2 bytes each.
    EXPECT_EQ(bytes[44 + 2 * 2 * 1837], 0xFE);  // -2 after two silent buffers
    EXPECT_EQ(bytes[45 + 2 * 2 * 1837], 0xFF);
    std::remove(path.c_str());
}

// The probe's question makes no file; the file appears when the output opens.
TEST(WavFileBackend, AcceptsWithoutMakingTheFile)
{
    const std::string path = ::testing::TempDir() + "zarnix_device_probe.wav";
    std::remove(path.c_str());
    CWavFileBackend backend(path);
    // Only device 0 at a non-zero rate is accepted, and answering creates no file.
    EXPECT_TRUE(backend.Accepts(0, 44100));
    EXPECT_FALSE(backend.Accepts(1, 44100));
    EXPECT_FALSE(backend.Accepts(0, 0));
    EXPECT_FALSE(std::ifstream(path).good());
    ASSERT_TRUE(backend.Open(0, 44100));
    // Once the output is open, no further output is accepted.
    EXPECT_FALSE(backend.Accepts(0, 44100));
    backend.Close();
    EXPECT_TRUE(std::ifstream(path).good());
    std::remove(path.c_str());
}
