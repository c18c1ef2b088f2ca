// Our encoder of method-2 streams: greedy LZ matching against the decoder's
// ring (4036 spaces ahead of the text), arithmetic coded with the decoder's
// own models, so every stream it makes decodes byte-exactly.
#pragma once

#include "engine/Types.h"

#include <vector>

// The u32 text size followed by the coded bits. Sizes above 4 GiB - 1 are not
// representable; the caller keeps below that.
std::vector<u8> LzArithEncode(const u8* data, size_t size);

inline std::vector<u8> LzArithEncode(const std::vector<u8>& data)
{
    return LzArithEncode(data.data(), data.size());
}
