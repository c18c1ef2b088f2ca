// Decoder of package entries packed with method 2: LZSS over a 4096-byte ring
// whose literals, match lengths and match positions are arithmetic coded with
// adaptive (characters) and fixed (positions) models (the LZARI scheme).
//
// Stream: u32 little-endian text size, then the coded bits, most significant
// bit of each byte first. Reads past the end of the input give zero bits, so
// a damaged stream yields wrong bytes but never reads outside its buffer.
#pragma once

#include "engine/Types.h"

class CLzArithDecoder
{
public:
    static constexpr u32 kRingSize = 4096;                           // N
    static constexpr u32 kMaxMatch = 60;                             // F
    static constexpr u32 kThreshold = 2;                             // shortest match - 1
    static constexpr u32 kCharCount = 256 - kThreshold + kMaxMatch;  // 314
    static constexpr u32 kQ1 = 32768, kQ2 = 65536, kQ3 = 98304, kQ4 = 131072;
    static constexpr u32 kMaxCum = kQ1 - 1;                   // rescale limit
    static constexpr u32 kPrimeBits = 17;                     // code value bits + 2
    static constexpr u32 kRingStart = kRingSize - kMaxMatch;  // 4036

    CLzArithDecoder();

    // Decodes the stream of srcSize bytes into dst, which holds exactly
    // dstSize bytes. Fails, writing nothing, when the stream is shorter than
    // its size word or announces another size than dstSize.
    bool Decode(const u8* src, u32 srcSize, u8* dst, u32 dstSize);

    // The models, shared with the encoder so both sides adapt identically.
    class CModel
    {
    public:
        u32 symFreq[kCharCount + 1];
        u32 symCum[kCharCount + 1];
        u16 charToSym[kCharCount];
        u16 symToChar[kCharCount + 1];
        u32 posCum[kRingSize + 1];

        void Start();
        void Update(u32 sym);

    private:
        void Halve();
    };

private:
    CModel m_model;
};
