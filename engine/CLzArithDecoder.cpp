#include "engine/CLzArithDecoder.h"

#include "engine/ByteStream.h"

#include <cstring>

void CLzArithDecoder::Model::Start()
{
    symCum[kCharCount] = 0;
    for (u32 s = kCharCount; s >= 1; --s)
    {
        const u32 ch = s - 1;
        charToSym[ch] = static_cast<u16>(s);
        symToChar[s] = static_cast<u16>(ch);
        symFreq[s] = 1;
        symCum[s - 1] = symCum[s] + 1;
    }
    symFreq[0] = 0;  // sentinel: stops the walk down in Update
    symToChar[0] = 0;
    posCum[kRingSize] = 0;
    for (u32 i = kRingSize; i >= 1; --i)
        posCum[i - 1] = posCum[i] + 10000 / (i + 200);
}

void CLzArithDecoder::Model::Update(u32 sym)
{
    if (symCum[0] >= kMaxCum)
    {
        u32 c = 0;
        for (u32 i = kCharCount; i > 0; --i)
        {
            symCum[i] = c;
            symFreq[i] = (symFreq[i] + 1) >> 1;
            c += symFreq[i];
        }
        symCum[0] = c;
    }
    u32 i = sym;
    while (symFreq[i] == symFreq[i - 1])
        --i;
    if (i < sym)
    {
        const u16 chI = symToChar[i];
        const u16 chSym = symToChar[sym];
        symToChar[i] = chSym;
        symToChar[sym] = chI;
        charToSym[chI] = static_cast<u16>(sym);
        charToSym[chSym] = static_cast<u16>(i);
    }
    ++symFreq[i];
    while (i > 0)
        ++symCum[--i];
}

CLzArithDecoder::CLzArithDecoder()
{
    std::memset(m_ring, 0, sizeof m_ring);
}

u32 CLzArithDecoder::NextBit()
{
    m_bitMask >>= 1;
    if (m_bitMask == 0)
    {
        m_bitBuffer = m_srcPos < m_srcSize ? m_src[m_srcPos] : 0;
        ++m_srcPos;
        if (m_srcPos > m_srcSize)
            m_srcPos = m_srcSize;  // stays put: every further bit is 0
        m_bitMask = 128;
    }
    return (m_bitBuffer & m_bitMask) != 0;
}

// The scaled target inside [0, total): where the code value falls in the
// current interval. Computed in 64 bits and clamped, so a damaged stream
// cannot steer the searches outside their tables.
u32 CLzArithDecoder::Scale(u32 value, u32 low, u32 range, u32 total)
{
    const i64 offset = static_cast<i64>(value) - static_cast<i64>(low) + 1;
    i64 x = (offset * total - 1) / static_cast<i64>(range);
    if (x < 0)
        x = 0;
    if (x >= static_cast<i64>(total))
        x = total - 1;
    return static_cast<u32>(x);
}

void CLzArithDecoder::Renormalise()
{
    for (;;)
    {
        if (m_low >= kQ2)
        {
            m_value -= kQ2;
            m_low -= kQ2;
            m_high -= kQ2;
        }
        else if (m_low >= kQ1 && m_high <= kQ3)
        {
            m_value -= kQ1;
            m_low -= kQ1;
            m_high -= kQ1;
        }
        else if (m_high > kQ2)
        {
            break;
        }
        m_low += m_low;
        m_high += m_high;
        m_value = 2 * m_value + NextBit();
    }
}

u32 CLzArithDecoder::DecodeIndex(const u32* cum, u32 count)
{
    // The cumulative counts fall as the index rises; find the interval that
    // holds the scaled value, narrow the coder to it.
    const u32 range = m_high - m_low;
    const u32 total = cum[0];
    const u32 x = Scale(m_value, m_low, range, total);
    u32 i = 1, j = count;
    while (i < j)
    {
        const u32 k = (i + j) / 2;
        if (cum[k] > x)
            i = k + 1;
        else
            j = k;
    }
    m_high = m_low + static_cast<u32>(static_cast<u64>(range) * cum[i - 1] / total);
    m_low += static_cast<u32>(static_cast<u64>(range) * cum[i] / total);
    Renormalise();
    return i;
}

u32 CLzArithDecoder::DecodeChar()
{
    const u32 sym = DecodeIndex(m_model.symCum, kCharCount);
    const u32 ch = m_model.symToChar[sym];
    m_model.Update(sym);
    return ch;
}

u32 CLzArithDecoder::DecodePosition() { return DecodeIndex(m_model.posCum, kRingSize) - 1; }

bool CLzArithDecoder::Decode(const u8* src, u32 srcSize, u8* dst, u32 dstSize)
{
    if (!src || srcSize < 4)
        return false;
    const u32 textSize = LoadU32(src);
    if (textSize != dstSize)
        return false;
    if (textSize == 0)
        return true;
    if (!dst)
        return false;

    m_src = src + 4;
    m_srcSize = srcSize - 4;
    m_srcPos = 0;
    m_bitMask = 0;
    m_bitBuffer = 0;
    m_model.Start();
    std::memset(m_ring, ' ', kRingStart);
    std::memset(m_ring + kRingStart, 0, kRingSize - kRingStart);
    m_low = 0;
    m_high = kQ4;
    m_value = 0;
    for (u32 n = 0; n < kPrimeBits; ++n)
        m_value = 2 * m_value + NextBit();

    u32 r = kRingStart;
    u32 out = 0;
    while (out < textSize)
    {
        const u32 c = DecodeChar();
        if (c < 256)
        {
            dst[out++] = static_cast<u8>(c);
            m_ring[r] = static_cast<u8>(c);
            r = (r + 1) & (kRingSize - 1);
            continue;
        }
        const u32 from = (r - DecodePosition() - 1) & (kRingSize - 1);
        const u32 length = c - 255 + kThreshold;
        for (u32 k = 0; k < length && out < textSize; ++k)
        {
            const u8 b = m_ring[(from + k) & (kRingSize - 1)];
            dst[out++] = b;
            m_ring[r] = b;
            r = (r + 1) & (kRingSize - 1);
        }
    }
    return true;
}
