/*
 * Checks the screen capture: WriteScreenBmp writes a 16-bit frame buffer as a 24-bit BMP, either
 * the 288 x 320 view or the whole 304 x 336 buffer. CFrameCapture counts frames with OnTick,
 * writes every captureInterval-th frame while captureOn is set, and numbers the files from
 * captureNumber. OnCommand turns capture on with a fixed interval per command id, or turns it off.
 * The helpers read the written file back as bytes and find pixels in it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/CFrameCapture.h"
#include "tests/support/TempDataFolder.h"

namespace fs = std::filesystem;

namespace
{
// Row length of the frame buffer in 16-bit pixels; the view starts at (8, 8) inside it.
constexpr size_t kStride = 304;

std::vector<u8> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian, as BMP header fields are stored.
u32 U32At(const std::vector<u8>& bytes, size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<u32>(bytes[offset + 3]) << 24;
}

// Example: the view's (0, 0) with height 320 is file row 319, so its bytes start at 54 + 319 x 288
// x 3. The three bytes come in blue, green, red order.
std::vector<u8> Pixel(const std::vector<u8>& bytes, size_t width, size_t height, size_t x, size_t y)
{
    // Rows are stored bottom-up, 3 bytes a pixel, no padding.
    const size_t at = 54 + ((height - 1 - y) * width + x) * 3;
    return {bytes[at], bytes[at + 1], bytes[at + 2]};
}

class FrameCaptureTest : public testing::Test
{
protected:
    // Every pixel that isn't set by a test starts as 0x1234, so its colour in the file is known.
    void SetUp() override
    {
        m_folder = m_scratch.Dir();
        ASSERT_FALSE(m_folder.empty());
        m_buffer.assign(304 * 336, 0x1234);
    }

    u16& At(size_t x, size_t y) { return m_buffer[y * kStride + x]; }

    CTempFolder m_scratch;
    fs::path m_folder;
    std::vector<u16> m_buffer;
};
}  // namespace

// 0x1234 is set again here only to name the byte values it must turn into.
TEST_F(FrameCaptureTest, ViewOnlyFileIsExact)
{
    At(8, 8) = 0xFFFF;      // view (0, 0)
    At(9, 8) = 0x07E0;      // full green
    At(295, 327) = 0xF800;  // view (287, 319): full red
    At(10, 8) = 0x1234;     // B (0x14 << 3) = 0xA0, G (0x246 & 0xF8) = 0x40, R (0x12 & 0xF8) = 0x10
    At(0, 0) = 0xFFFF;      // outside the view: not in the file
    const fs::path path = m_folder / "v.bmp";
    ASSERT_TRUE(WriteScreenBmp(m_buffer.data(), path.c_str(), true));
    const std::vector<u8> b = ReadBytes(path);
    ASSERT_EQ(b.size(), 276534u);  // 54 + 288 x 320 x 3
    // File size 0x043836 is 276534, width 0x120 is 288, height 0x140 is 320, with one plane and 24
    // bits a pixel; the rest of the 54-byte header is zero.
    const std::vector<u8> header = {'B', 'M', 0x36, 0x38, 0x04, 0x00, 0, 0,    0,    0, 54, 0, 0, 0,  40,
                                    0,   0,   0,    0x20, 0x01, 0,    0, 0x40, 0x01, 0, 0,  1, 0, 24, 0};
    EXPECT_EQ(std::vector<u8>(b.begin(), b.begin() + 30), header);
    EXPECT_EQ(std::vector<u8>(b.begin() + 30, b.begin() + 54), std::vector<u8>(24, 0));
    // White comes out as 0xF8, not 0xFF: each channel keeps only its top five bits, shifted up.
    EXPECT_EQ(Pixel(b, 288, 320, 0, 0), (std::vector<u8>{0xF8, 0xF8, 0xF8}));
    EXPECT_EQ(Pixel(b, 288, 320, 1, 0), (std::vector<u8>{0x00, 0xF8, 0x00}));
    EXPECT_EQ(Pixel(b, 288, 320, 2, 0), (std::vector<u8>{0xA0, 0x40, 0x10}));
    EXPECT_EQ(Pixel(b, 288, 320, 287, 319), (std::vector<u8>{0x00, 0x00, 0xF8}));
    // The bottom view row comes first in the file.
    EXPECT_EQ(std::vector<u8>(b.begin() + 54 + 287 * 3, b.begin() + 54 + 288 * 3),
              (std::vector<u8>{0x00, 0x00, 0xF8}));
}

TEST_F(FrameCaptureTest, WholeBufferFileHasABlackMargin)
{
    // Whole-buffer output blacks out the margin whatever it holds, so the white there has to
    // disappear.
    m_buffer.assign(304 * 336, 0xFFFF);  // white everywhere, margin included
    At(8, 8) = 0x07E0;
    const fs::path path = m_folder / "w.bmp";
    ASSERT_TRUE(WriteScreenBmp(m_buffer.data(), path.c_str(), false));
    const std::vector<u8> b = ReadBytes(path);
    // 54 + 304 x 336 x 3 = 306486.
    ASSERT_EQ(b.size(), 306486u);  // 54 + 304 x 336 x 3
    EXPECT_EQ(U32At(b, 2), 306486u);
    EXPECT_EQ(U32At(b, 18), 304u);
    EXPECT_EQ(U32At(b, 22), 336u);
    const std::vector<u8> black = {0, 0, 0}, white = {0xF8, 0xF8, 0xF8};
    for (size_t y = 0; y < 336; ++y)
    {
        for (size_t x = 0; x < 304; ++x)
        {
            const bool inView = x >= 8 && x < 296 && y >= 8 && y < 328;
            if (x == 8 && y == 8)
            {
                continue;
            }
            ASSERT_EQ(Pixel(b, 304, 336, x, y), inView ? white : black) << x << "," << y;
        }
    }
    EXPECT_EQ(Pixel(b, 304, 336, 8, 8), (std::vector<u8>{0x00, 0xF8, 0x00}));
}

TEST_F(FrameCaptureTest, CommandsIntervalsAndNumbering)
{
    CFrameCapture capture;
    capture.prefix = (m_folder / "screen").string();
    // Without a command, frames are written every 90 ticks.
    EXPECT_EQ(capture.captureInterval, 90u);
    // Id 32780 isn't a capture command and is refused.
    EXPECT_FALSE(capture.OnCommand(32780));
    const std::pair<u32, u32> commands[] = {{32784, 1}, {32783, 32}, {32782, 64}, {32776, 96}, {32781, 150}};
    for (const auto& [id, interval] : commands)
    {
        // Cleared first, so each command is seen turning capture on by itself.
        capture.captureOn = 0;
        ASSERT_TRUE(capture.OnCommand(id));
        EXPECT_EQ(capture.captureOn, 1);
        EXPECT_EQ(capture.captureInterval, interval);
    }
    // 32777 turns capture off.
    ASSERT_TRUE(capture.OnCommand(32777));
    EXPECT_EQ(capture.captureOn, 0);

    // Frames are counted with capture off too; interval 32 then writes on frames 32 and 64.
    for (int i = 0; i < 10; ++i)
    {
        capture.OnTick(m_buffer.data());
    }
    capture.OnCommand(32783);
    for (int i = 10; i < 65; ++i)
    {
        capture.OnTick(m_buffer.data());
    }
    // All 65 ticks are counted, including the ten with capture off, so frames 32 and 64 are the
    // ones written, numbered 0000 and 0001.
    EXPECT_EQ(capture.tickCount, 65u);
    EXPECT_EQ(capture.captureNumber, 2u);
    EXPECT_TRUE(fs::exists(m_folder / "screen0000.bmp"));
    EXPECT_TRUE(fs::exists(m_folder / "screen0001.bmp"));
    // Numbers keep rising across switches; interval 1 writes every frame.
    capture.OnCommand(32777);
    capture.OnTick(m_buffer.data());
    capture.OnCommand(32784);
    capture.OnTick(m_buffer.data());
    capture.OnTick(m_buffer.data());
    EXPECT_EQ(capture.captureNumber, 4u);
    // The file is view-only by default.
    EXPECT_EQ(fs::file_size(m_folder / "screen0003.bmp"), 276534u);
    // With hideRant at zero, the whole buffer is written.
    capture.hideRant = 0;
    capture.OnTick(m_buffer.data());
    EXPECT_EQ(fs::file_size(m_folder / "screen0004.bmp"), 306486u);
}

TEST_F(FrameCaptureTest, UnopenablePathIsSkippedAndTheNumberStillAdvances)
{
    CFrameCapture capture;
    capture.prefix = (m_folder / "missing" / "screen").string();
    capture.OnCommand(32784);
    // The folder doesn't exist, so the file can't be opened.
    EXPECT_FALSE(WriteScreenBmp(m_buffer.data(), capture.FileName(0).c_str(), true));
    capture.OnTick(m_buffer.data());
    capture.OnTick(m_buffer.data());
    // Both failed writes still use up a number.
    EXPECT_EQ(capture.captureNumber, 2u);
    EXPECT_EQ(capture.FileName(2), (m_folder / "missing" / "screen0002.bmp").string());
    // The default prefix is "screen" with no folder, and numbers are padded to four digits.
    EXPECT_EQ(CFrameCapture().FileName(12), "screen0012.bmp");
}
