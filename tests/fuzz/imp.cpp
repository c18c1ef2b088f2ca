// Fuzz target: the IMP decoder on arbitrary images. The destination is sized
// from the input's first bytes so short and long destinations both occur.
// An image that starts with the signature is decoded a second time with its
// header check made right, so mutations reach the directory and the blocks.
#include "engine/CImpDecoder.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

void DecodeOnce(const u8* data, size_t size, u32 dstSize)
{
    static std::vector<u8> dst;
    dst.assign(dstSize, 0);
    static auto storage = std::make_unique<std::aligned_storage_t<sizeof(CImpDecoder), alignof(CImpDecoder)>>();
    CImpDecoder* d = ::new (storage.get()) CImpDecoder();
    const i32 r = d->Decode(data, dst.data(), static_cast<u32>(size), dstSize);
    d->~CImpDecoder();
    if (r > static_cast<i32>(dstSize))
        std::abort();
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
    return 0;
}
