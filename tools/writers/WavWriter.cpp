/*
 * Produces a byte-exact 8-bit mono PCM WAV image: a 44-byte header, then the samples copied
 * verbatim.
 */
#include "tools/writers/WavWriter.h"

#include "engine/ByteStream.h"

#include <cstring>

std::vector<u8> WriteWav8(const std::vector<u8>& samples, u32 rate)
{
    const u32 n = static_cast<u32>(samples.size());
    std::vector<u8> out(44 + n);
    u8* h = out.data();
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after its own field: the 44-byte header minus 8, plus the n
    // data bytes.
    StoreU32(h + 4, 36 + n);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    StoreU32(h + 16, 16);
    StoreU16(h + 20, 1);  // PCM
    StoreU16(h + 22, 1);  // mono
    StoreU32(h + 24, rate);
    // At one byte per sample and one channel, the byte rate equals the sample rate.
    StoreU32(h + 28, rate);  // bytes per second
    StoreU16(h + 32, 1);     // block align
    StoreU16(h + 34, 8);     // bits per sample
    std::memcpy(h + 36, "data", 4);
    StoreU32(h + 40, n);
    // The copy is skipped for no samples, leaving a 44-byte file that is header only.
    if (n)
        std::memcpy(h + 44, samples.data(), n);
    return out;
}

std::vector<u8> ToUnsigned8(const std::vector<i8>& frames)
{
    std::vector<u8> out(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        out[i] = static_cast<u8>(frames[i] + 128);
    return out;
}
