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

// One coded step of a stream: a literal byte, or a match of 3 to 60 bytes
// starting distance (1 to 4096) bytes back in the decoder's ring.
struct SLzArithStep
{
    u32 literal = 0;
    u32 length = 0;  // 0: a literal
    u32 distance = 0;

    static SLzArithStep Literal(u8 b)
    {
        SLzArithStep s;
        s.literal = b;
        return s;
    }
    static SLzArithStep Match(u32 length, u32 distance)
    {
        SLzArithStep s;
        s.length = length;
        s.distance = distance;
        return s;
    }
};

// A stream of the given steps, announcing textSize bytes: for streams our
// matcher never makes (matches into the ring's starting fill, say).
std::vector<u8> LzArithEncodeSteps(const std::vector<SLzArithStep>& steps, u32 textSize);
