// Fuzz target for method 2: any bytes decoded as a stream must stay within
// both buffers and end; any bytes encoded by our writer must decode to
// themselves.
#include "engine/ByteStream.h"
#include "engine/CLzArithDecoder.h"
#include "tools/writers/LzArithEncoder.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr u32 kMaxText = 1u << 16;  // keeps each run quick
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<CLzArithDecoder> decoder = std::make_unique<CLzArithDecoder>();
    const u32 srcSize = static_cast<u32>(size);

    // As a stream: announced sizes the buffer cannot hold are refused.
    if (size >= 4)
    {
        const u32 text = LoadU32(data);
        std::vector<u8> out(text <= kMaxText ? text : 64);
        const bool ok = decoder->Decode(data, srcSize, out.data(), static_cast<u32>(out.size()));
        if (ok != (text <= kMaxText))
            std::abort();
    }

    // As a text: the writer's stream decodes to it.
    const std::vector<u8> stream = LzArithEncode(data, size);
    std::vector<u8> back(size);
    if (!decoder->Decode(stream.data(), static_cast<u32>(stream.size()), back.data(), srcSize))
        std::abort();
    if (size > 0 && std::memcmp(back.data(), data, size) != 0)
        std::abort();
    return 0;
}
