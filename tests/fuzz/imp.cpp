// Fuzz target: the IMP decoder on arbitrary images. The destination is sized
// from the input's first bytes so short and long destinations both occur.
// An image that starts with the signature is decoded a second time with its
// header check made right, so mutations reach the directory and the blocks.
// Third, the input also drives the writer: its first bytes choose the
// options, the rest is the file data, and a few bits of the image are then
// flipped, so valid images with small damage are decoded too.
#include "engine/CImpDecoder.h"
#include "tools/writers/ImpWriter.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{

void DecodeOnce(const u8* data, size_t size, u32 dstSize)
{
    static std::vector<u8> dst;
    dst.assign(dstSize, 0);
    static auto storage =
        std::make_unique<std::aligned_storage_t<sizeof(CImpDecoder), alignof(CImpDecoder)>>();
    CImpDecoder* d = ::new (storage.get()) CImpDecoder();
    const i32 r = d->Decode(data, dst.data(), static_cast<u32>(size), dstSize);
    const u32 written = d->Written();
    d->~CImpDecoder();
    if (r > kImpOk || written > dstSize)
        std::abort();
}

void DecodeWritten(const u8* data, size_t size)
{
    constexpr size_t kOptions = 16;
    if (size < kOptions)
        return;
    const u8* o = data;
    SImpArchiveSpec spec;
    const size_t dataSize = size - kOptions < 2048 ? size - kOptions : 2048;
    const size_t split = dataSize * (o[0] & 15) / 16;
    for (int i = 0; i < 2; ++i)
    {
        SImpFileSpec f;
        f.data.assign(data + kOptions + (i ? split : 0), data + kOptions + (i ? dataSize : split));
        f.flags = static_cast<u8>(((o[1] >> (2 * i)) % 3) * 2);
        f.chain = (o[1] >> 4) & i;
        f.fieldLength = static_cast<u16>((o[1] & 0x40) ? o[2] : 0);
        spec.files.push_back(std::move(f));
    }
    for (int c = 0; c < 2; ++c)
    {
        SImpChainOptions ch;
        ch.mode = static_cast<u8>(1 + o[3 + c] % 3);
        ch.defaultLengths = ch.mode != 3 && (o[3 + c] & 4);
        ch.groups = static_cast<u8>(1 + ((o[3 + c] >> 3) & 3));
        ch.use285 = (o[3 + c] & 0x20) != 0;
        ch.matches = (o[3 + c] & 0x40) == 0;
        ch.blockSize = 256 + o[5 + c] * 16u;
        ch.row = static_cast<u8>(o[7 + c] % 3);
        ch.col = static_cast<u8>((o[7 + c] >> 2) & 7);
        if (o[7 + c] & 0x20)
            ch.types = {static_cast<u8>(o[9] & 3), static_cast<u8>((o[9] >> 2) & 3), 1};
        if (o[7 + c] & 0x40)
            ch.deltaMarkers = {{o[10] * 8u, static_cast<u8>(o[10] & 7)},
                               {o[11] * 16u, static_cast<u8>(o[11] & 7)}};
        spec.chains.push_back(ch);
    }
    spec.storedDirectory = (o[12] & 1) != 0;
    spec.entriesPerDirectoryBlock = (o[12] >> 1) & 1;
    spec.junk = (o[12] & 4) ? o[13] : 0;
    std::vector<u8> image = BuildImpImage(spec).bytes;
    const u32 flips = o[14] & 3;
    for (u32 i = 0; i < flips && !image.empty(); ++i)
    {
        const size_t at = (static_cast<size_t>(o[15]) * 257 + i * 7919 + o[14]) % image.size();
        image[at] ^= static_cast<u8>(1u << ((o[14] >> 2) + i) % 8);
    }
    DecodeOnce(image.data(), image.size(), static_cast<u32>(dataSize));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    u32 dstSize = 1 << 16;
    if (size >= 2)
        dstSize = (static_cast<u32>(data[0]) << 8 | data[1]) * 16;
    DecodeOnce(data, size, dstSize);
    if (size >= 42 && std::memcmp(data, "IMP\n", 4) == 0)
    {
        static std::vector<u8> fixed;
        fixed.assign(data, data + size);
        fixed[40] = fixed[41] = 0;
        static const CImpCrc crc;
        const u32 check = crc.Of(fixed.data(), 42);
        fixed[40] = static_cast<u8>(check);
        fixed[41] = static_cast<u8>(check >> 8);
        DecodeOnce(fixed.data(), fixed.size(), dstSize);
    }
    DecodeWritten(data, size);
    return 0;
}
