// Fuzz target: the IMP decoder on arbitrary images. The destination is sized
// from the input's first bytes so short and long destinations both occur.
#include "engine/CImpDecoder.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    u32 dstSize = 1 << 16;
    if (size >= 2)
        dstSize = (static_cast<u32>(data[0]) << 8 | data[1]) * 16;
    static std::vector<u8> dst;
    dst.assign(dstSize, 0);
    static auto storage = std::make_unique<std::aligned_storage_t<sizeof(CImpDecoder), alignof(CImpDecoder)>>();
    CImpDecoder* d = ::new (storage.get()) CImpDecoder();
    const i32 r = d->Decode(data, dst.data(), static_cast<u32>(size), dstSize);
    d->~CImpDecoder();
    if (r > static_cast<i32>(dstSize))
        std::abort();
    return 0;
}
