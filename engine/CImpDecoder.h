// Decoder of package entries packed with methods 3 and 4.
// (Declared interface; built with the IMP decompressor.)
#pragma once

#include "engine/CHeap.h"

class CImpDecoder : public CHeapObject
{
public:
    CImpDecoder() = default;
    virtual ~CImpDecoder() = default;
    // Decodes packedSize bytes at src into dst (unpackedSize bytes). Returns
    // the number of bytes written on success, a negative code on failure.
    i32 Decode(const u8* src, u8* dst, u32 packedSize, u32 unpackedSize)
    {
        (void)src; (void)dst; (void)packedSize; (void)unpackedSize;
        return -1;
    }
};
