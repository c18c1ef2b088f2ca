/*
 * Checks WritePic's layout: 256 little-endian u16 palette entries (512 bytes), then width and
 * height as u16, then one index byte per pixel. Pictures that do not fit come back as an empty
 * vector. The demo's loading picture is also checked for its size, its frame and background
 * pixels, and some white text.
 */
#include <gtest/gtest.h>

#include "tools/demo/DemoLoadingPicture.h"
#include "tools/writers/PicWriter.h"

TEST(PicWriterTest, LayoutOfTheFile)
{
    SPicture picture;
    picture.width = 3;
    picture.height = 2;
    picture.palette[0] = 0xF800;
    picture.palette[255] = 0x1234;
    picture.pixels = {0, 1, 2, 253, 254, 255};
    const std::vector<u8> bytes = WritePic(picture);
    ASSERT_EQ(bytes.size(), 516u + 6u);
    EXPECT_EQ(bytes[0], 0x00);  // palette entry 0, little-endian
    EXPECT_EQ(bytes[1], 0xF8);
    // Palette entry 255 starts at byte 255 * 2 = 510.
    EXPECT_EQ(bytes[510], 0x34);
    EXPECT_EQ(bytes[511], 0x12);
    EXPECT_EQ(bytes[512], 3);  // width
    EXPECT_EQ(bytes[513], 0);
    EXPECT_EQ(bytes[514], 2);  // height
    EXPECT_EQ(bytes[515], 0);
    EXPECT_EQ(std::vector<u8>(bytes.begin() + 516, bytes.end()), picture.pixels);
}

TEST(PicWriterTest, PicturesThatDoNotFitAreRefused)
{
    SPicture wide;
    // A 256-pixel width is refused even though the pixel count matches.
    wide.width = 256;
    wide.height = 1;
    wide.pixels.assign(256, 0);
    EXPECT_TRUE(WritePic(wide).empty());
    SPicture mismatched;
    mismatched.width = 2;
    mismatched.height = 2;
    // Three pixels for a 2 x 2 picture do not match width times height, so this is refused.
    mismatched.pixels.assign(3, 0);
    EXPECT_TRUE(WritePic(mismatched).empty());
}

TEST(PicWriterTest, LoadingPictureFillsTheViewCornerLeftByTheGamesPosition)
{
    const SPicture picture = MakeLoadingPicture();
    // Drawn at (192, 288), it ends at the view's bottom-right pixel (295, 327).
    EXPECT_EQ(192 + picture.width, 296u);
    EXPECT_EQ(288 + picture.height, 328u);
    const std::vector<u8> bytes = WritePic(picture);
    // 104 x 40 follows from the checks above: 296 - 192 = 104 and 328 - 288 = 40.
    ASSERT_EQ(bytes.size(), 516u + 104u * 40u);
    // Frame, background and some white text pixels are all there.
    EXPECT_EQ(picture.pixels[0], 3);
    EXPECT_EQ(picture.pixels[1 * 104 + 1], 1);
    size_t white = 0;
    for (u8 index : picture.pixels)
    {
        white += picture.palette[index] == 0xFFFF ? 1 : 0;
    }
    EXPECT_GT(white, 100u);
}
