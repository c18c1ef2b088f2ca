/*
 * Writes RGB565 frame buffers as bottom-up 24-bit BMP files and drives numbered captures from the
 * game's tick. OnCommand sets capture on with an interval, or off. OnTick runs each frame through
 * the shared g_frameCapture hook and writes prefix plus a four-digit number when the tick count is
 * a multiple of the interval. The header is built little-endian by PutU16 and PutU32, then
 * zero-filled to its 54 bytes.
 */
#include "host/CFrameCapture.h"

#include <cstdio>
#include <vector>

CFrameCapture g_frameCapture;

namespace
{
// The view sits at (8, 8) with an 8-pixel margin on every side: 8 + 288 + 8 = 304 and 8 + 320 + 8
// = 336.
constexpr u32 kBufferWidth = 304;
constexpr u32 kBufferHeight = 336;
constexpr u32 kViewLeft = 8, kViewTop = 8;
constexpr u32 kViewWidth = 288, kViewHeight = 320;
constexpr u32 kHeaderBytes = 54;

void PutU16(std::vector<u8>& out, u32 value)
{
    out.push_back(static_cast<u8>(value));
    out.push_back(static_cast<u8>(value >> 8));
}

void PutU32(std::vector<u8>& out, u32 value)
{
    // Low half first, so the header size 54 goes out as the bytes 36 00 00 00.
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// RGB565 as the bytes B, G, R, each channel's top bits kept.
void PutPixel(std::vector<u8>& out, u16 p)
{
    // Blue is bits 0 to 4, green 5 to 10, red 11 to 15, each moved to the top of its byte; green
    // loses its lowest bit, so 0xFFFF becomes F8 F8 F8.
    out.push_back(static_cast<u8>((p & 0x1F) << 3));
    out.push_back(static_cast<u8>((p >> 3) & 0xF8));
    out.push_back(static_cast<u8>((p >> 8) & 0xF8));
}

bool InView(u32 x, u32 y)
{
    return x >= kViewLeft && x < kViewLeft + kViewWidth && y >= kViewTop && y < kViewTop + kViewHeight;
}
}  // namespace

bool WriteScreenBmp(const u16* frameBuffer, const char* fileName, bool viewOnly)
{
    const u32 width = viewOnly ? kViewWidth : kBufferWidth;
    const u32 height = viewOnly ? kViewHeight : kBufferHeight;
    // Rows are 288 * 3 = 864 or 304 * 3 = 912 bytes, both divisible by 4.
    const u32 pixelBytes = width * height * 3;  // rows are multiples of 4 bytes: no padding

    std::vector<u8> out;
    out.reserve(kHeaderBytes + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, kHeaderBytes + pixelBytes);
    PutU32(out, 0);
    PutU32(out, kHeaderBytes);
    PutU32(out, 40);
    PutU32(out, width);
    PutU32(out, height);  // positive: rows bottom-up
    PutU16(out, 1);
    PutU16(out, 24);
    // The fields written so far take 30 bytes; the zero fill supplies the compression, image size,
    // resolution and palette fields.
    out.resize(kHeaderBytes, 0);

    if (viewOnly)
    {
        // The post-decrement test runs y from 327 down to 8, giving the bottom-up row order the
        // positive height declares.
        for (u32 y = kViewTop + kViewHeight; y-- > kViewTop;)
        {
            const u16* row = frameBuffer + y * kBufferWidth;
            for (u32 x = kViewLeft; x < kViewLeft + kViewWidth; ++x)
            {
                PutPixel(out, row[x]);
            }
        }
    }
    else
    {
        for (u32 y = kBufferHeight; y-- > 0;)
        {
            const u16* row = frameBuffer + y * kBufferWidth;
            for (u32 x = 0; x < kBufferWidth; ++x)
            {
                PutPixel(out, InView(x, y) ? row[x] : 0);
            }
        }
    }

    std::FILE* file = std::fopen(fileName, "wb");
    if (file == nullptr)
    {
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // The file is closed even after a short write; success needs both a full write and a clean
    // close.
    return std::fclose(file) == 0 && written;
}

bool WriteScreenBmp(const u16* frameBuffer, const char* fileName)
{
    return WriteScreenBmp(frameBuffer, fileName, g_frameCapture.hideRant != 0);
}

bool CFrameCapture::OnCommand(u32 id)
{
    struct SInterval
    {
        u32 id;
        u32 interval;
    };
    static constexpr SInterval kIntervals[] = {{kCommandEvery1, 1},
                                               {kCommandEvery32, 32},
                                               {kCommandEvery64, 64},
                                               {kCommandEvery96, 96},
                                               {kCommandEvery150, 150}};
    for (const SInterval& entry : kIntervals)
    {
        if (entry.id == id)
        {
            captureOn = 1;
            captureInterval = entry.interval;
            return true;
        }
    }
    if (id == kCommandOff)
    {
        captureOn = 0;
        return true;
    }
    return false;
}

std::string CFrameCapture::FileName(u32 number) const
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04u", number);
    // The number is padded to four digits, e.g. 7 gives "screen0007.bmp"; numbers past 9999 take
    // more digits.
    return prefix + digits + ".bmp";
}

void CFrameCapture::OnTick(const u16* frameBuffer)
{
    // The zero check keeps the modulo from dividing by zero. With an interval of 32, ticks 0, 32,
    // 64 and so on are captured.
    if (captureOn != 0 && captureInterval != 0 && tickCount % captureInterval == 0 && frameBuffer != nullptr)
    {
        const std::string name = FileName(captureNumber);
        ++captureNumber;
        WriteScreenBmp(frameBuffer, name.c_str(), hideRant != 0);
    }
    // Ticks are counted even while capture is off, so turning it on captures at the next multiple
    // of the interval, not at once.
    ++tickCount;
}
