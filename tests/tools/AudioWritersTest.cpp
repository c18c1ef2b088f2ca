#include "tools/writers/ModWriter.h"
#include "tools/writers/WavWriter.h"

#include <gtest/gtest.h>

#include <string>

// Offsets of the published module layout, checked byte by byte.
TEST(ModWriter, HeaderOrdersPatternsAndSampleData)
{
    CModSong song(4);
    SModSample s;
    s.data = {1, -2, 3};  // odd: padded to 2 words
    s.finetune = -3;
    s.volume = 40;
    s.loopStart = 2;
    s.loopLength = 2;  // a one-word loop is written as "no loop"
    song.samples.push_back(s);
    song.orders = {1, 0};
    song.Cell(1, 2, 3) = SModCell{0x1F, 0x1AC, 0xC, 0x20};
    const std::vector<u8> m = song.Write();
    ASSERT_EQ(m.size(), 1084u + 2 * 1024 + 4);
    EXPECT_EQ(m[20 + 22], 0);
    EXPECT_EQ(m[20 + 23], 2);     // length in words
    EXPECT_EQ(m[20 + 24], 0x0D);  // -3 as a nibble
    EXPECT_EQ(m[20 + 25], 40);
    EXPECT_EQ(m[20 + 27], 1);  // loop start in words
    EXPECT_EQ(m[20 + 29], 1);  // loop length 1 word
    EXPECT_EQ(m[950], 2);
    EXPECT_EQ(m[952], 1);
    EXPECT_EQ(m[953], 0);
    EXPECT_EQ(std::string(m.begin() + 1080, m.begin() + 1084), "M.K.");
    // Pattern 1, row 2, channel 3: sample 0x1F, period 0x1AC, effect C, 0x20.
    const size_t c = 1084 + 1024 + (2 * 4 + 3) * 4;
    EXPECT_EQ(m[c], 0x11);
    EXPECT_EQ(m[c + 1], 0xAC);
    EXPECT_EQ(m[c + 2], 0xFC);
    EXPECT_EQ(m[c + 3], 0x20);
    EXPECT_EQ(static_cast<i8>(m[1084 + 2048 + 1]), -2);
    EXPECT_EQ(m[1084 + 2048 + 3], 0);

    CModSong six(6);
    six.orders = {0};
    const std::vector<u8> m6 = six.Write();
    EXPECT_EQ(std::string(m6.begin() + 1080, m6.begin() + 1084), "6CHN");
    EXPECT_EQ(m6.size(), 1084u + 1536);
    EXPECT_EQ(ModPeriod(2, 0), 428);
    EXPECT_EQ(ModPeriod(3, 0), 214);
}

TEST(WavWriter, CanonicalHeaderThenUnsignedBytes)
{
    const std::vector<u8> w = WriteWav8(ToUnsigned8({-128, 0, 127}), 11025);
    ASSERT_EQ(w.size(), 47u);
    EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
    EXPECT_EQ(w[4], 39);
    EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(w[22], 1);
    EXPECT_EQ(w[24] | w[25] << 8, 11025);
    EXPECT_EQ(w[34], 8);
    EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data");
    EXPECT_EQ(w[40], 3);
    EXPECT_EQ(w[44], 0);
    EXPECT_EQ(w[45], 128);
    EXPECT_EQ(w[46], 255);
}
