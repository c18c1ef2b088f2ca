/*
 * Checks the hiscore writer against bytes worked out by hand. Ten rows, each a zero-padded 12-byte
 * name and a little-endian u32 score, make a 160-byte image. The file form differs from the image
 * by XOR with 0xE3, as bytes 0, 12 and 159 show, and ScrambleLooseFile turns it back into the
 * image. A row count other than ten and a 13-byte name are refused with a message.
 */
#include "tools/writers/HiscoreWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

std::vector<SHiscoreRow> Rows()
{
    // The eight rows left default must write as zero bytes, since the image after the first 32
    // bytes is expected all zero.
    std::vector<SHiscoreRow> rows(10);
    rows[0] = {"AB", 0x01020304};
    rows[1] = {"ABCDEFGHIJKL", 0xFFFFFFFFu};
    return rows;
}
}  // namespace

// Record by record: the name zero-padded to 12 bytes, the score low byte first.
TEST(HiscoreWriter, ImageLayout)
{
    Bytes image;
    std::string error;
    ASSERT_TRUE(WriteHiscoreImage(Rows(), &image, &error)) << error;
    ASSERT_EQ(image.size(), 160u);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 32),
              (Bytes{'A', 'B', 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0x04, 0x03, 0x02, 0x01,  //
                     'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(image.begin() + 32, image.end()), Bytes(128, 0));

    Bytes file;
    ASSERT_TRUE(WriteHiscoreFile(Rows(), &file, &error));
    ASSERT_EQ(file.size(), 160u);
    EXPECT_EQ(file[0], 'A' ^ 0xE3);
    EXPECT_EQ(file[12], 0x04 ^ 0xE3);
    EXPECT_EQ(file[159], 0xE3);
    EXPECT_EQ(ScrambleLooseFile(file), image);
}

TEST(HiscoreWriter, RefusesWhatAFileCannotHold)
{
    Bytes image;
    std::string error;
    std::vector<SHiscoreRow> rows = Rows();
    rows.pop_back();
    EXPECT_FALSE(WriteHiscoreImage(rows, &image, &error));
    EXPECT_NE(error.find("ten"), std::string::npos);
    rows = Rows();
    rows.push_back({});
    // Eleven rows are refused too, and a null error pointer still gives a plain false.
    EXPECT_FALSE(WriteHiscoreImage(rows, &image, nullptr));
    rows = Rows();
    rows[3].name = "THIRTEENCHARS";
    EXPECT_FALSE(WriteHiscoreFile(rows, &image, &error));
    EXPECT_NE(error.find("12 bytes"), std::string::npos);
}
