/*
 * Writes queued sound buffers into a WAV file. Open writes a 44-byte header with zero sizes. Write
 * appends samples as little-endian 16-bit values and marks the buffer played at once. Close goes
 * back and rewrites the header with the final sample count.
 */
#include "platform/CWavFileBackend.h"

#include "engine/ByteStream.h"

#include <cstring>
#include <vector>

namespace
{
constexpr u32 kHeaderBytes = 44;

void FillHeader(u8* h, u32 rate, u32 samples)
{
    // There are two bytes per mono 16-bit sample, and the RIFF size is the 36 header bytes after
    // it plus the data: 1000 samples give 2000 and 2036.
    const u32 dataBytes = samples * 2;
    std::memcpy(h, "RIFF", 4);
    StoreU32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    StoreU32(h + 16, 16);
    StoreU16(h + 20, 1);  // PCM
    StoreU16(h + 22, 1);  // mono
    StoreU32(h + 24, rate);
    StoreU32(h + 28, rate * 2);
    StoreU16(h + 32, 2);
    StoreU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    StoreU32(h + 40, dataBytes);
}
}  // namespace

bool CWavFileBackend::Open(int device, u32 rate)
{
    // A second Open while the file is open fails rather than truncating the file.
    if (m_file || device != 0 || rate == 0)
        return false;
    m_file = std::fopen(m_path.c_str(), "wb");
    if (!m_file)
        return false;
    m_samples = 0;
    std::memset(m_done, 0, sizeof m_done);
    u8 header[kHeaderBytes];
    // The sizes are placeholders until Close. The rate is kept only once the header is on disk.
    FillHeader(header, rate, 0);
    if (std::fwrite(header, 1, kHeaderBytes, m_file) != kHeaderBytes)
    {
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    m_rate = rate;
    return true;
}

void CWavFileBackend::Close()
{
    if (!m_file)
        return;
    u8 header[kHeaderBytes];
    FillHeader(header, m_rate, m_samples);
    std::fseek(m_file, 0, SEEK_SET);
    std::fwrite(header, 1, kHeaderBytes, m_file);
    std::fclose(m_file);
    m_file = nullptr;
}

bool CWavFileBackend::Write(int id, const i16* samples, u32 count)
{
    if (!m_file || id < 0 || id >= kBuffers)
        return false;
    // Samples past the limit are dropped, yet the buffer still counts as played, even when none of
    // it was written.
    const u32 room = m_samples < m_limit ? m_limit - m_samples : 0;
    if (count > room)
        count = room;
    // Little-endian 16-bit samples, whatever the machine's byte order.
    std::vector<u8> bytes(static_cast<size_t>(count) * 2);
    for (u32 i = 0; i < count; ++i)
        StoreU16(&bytes[i * 2], static_cast<u16>(samples[i]));
    if (count != 0 && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        return false;
    m_samples += count;
    m_done[id] = true;
    return true;
}
