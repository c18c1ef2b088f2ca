#include "engine/CLzArithDecoder.h"

#include "engine/ByteStream.h"

#include <cstring>

namespace
{
constexpr u32 kCodeMask = CLzArithDecoder::kQ4 - 1;  // the 17 bits of low, high - 1 and value

// Eight stream bytes as one word, the first byte on top.
u64 LoadBigU64(const u8* p)
{
    u64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | p[i];
    return v;
}

u32 LeadingZeros(u32 v)
{
    return static_cast<u32>(__builtin_clz(v));
}  // v != 0

// How often the position model expects position i - 1 (i from 1 to 4096).
constexpr u32 PositionFrequency(u32 i)
{
    return 10000 / (i + 200);
}

// The position model never changes, so its search is a table made by the
// compiler: for the scaled values 2b and 2b + 1, the index that holds 2b + 1;
// 2b falls in the same or (when the index starts at 2b + 1) the next one.
// Every position spans at least two values, so no pair spans more.
class CPositionModel
{
public:
    static constexpr u32 kRing = CLzArithDecoder::kRingSize;
    static constexpr u32 kTotal = []
    {
        u32 sum = 0;
        for (u32 i = 1; i <= kRing; ++i)
            sum += PositionFrequency(i);
        return sum;
    }();
    static_assert(kTotal < (1u << 15), "range x total must fit 32 bits");

    u32 cum[kRing + 1];
    u16 pairIndex[(kTotal + 1) / 2];

    constexpr CPositionModel() : cum(), pairIndex()
    {
        cum[kRing] = 0;
        for (u32 i = kRing; i >= 1; --i)
            cum[i - 1] = cum[i] + PositionFrequency(i);
        for (u32 i = kRing; i >= 1; --i)
            for (u32 x = cum[i]; x < cum[i - 1]; ++x)
                if (x % 2 == 1 || x + 1 == kTotal)
                    pairIndex[x / 2] = static_cast<u16>(i);
    }
};
constexpr CPositionModel kPositions{};
}  // namespace

void CLzArithDecoder::CModel::Start()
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
        posCum[i - 1] = posCum[i] + PositionFrequency(i);
}

void CLzArithDecoder::CModel::Halve()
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

void CLzArithDecoder::CModel::Update(u32 sym)
{
    if (symCum[0] >= kMaxCum)
        Halve();
    // Frequencies fall as the symbol rises; the symbol takes the place of
    // the first one with its frequency, so the order stays sorted.
    const u32 freq = symFreq[sym];
    u32 i = sym;
    while (symFreq[i - 1] == freq)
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
    symFreq[i] = freq + 1;
    // Every cumulative count below i grows by one; four at a time, which the
    // compiler turns into one vector add.
    u32* cum = symCum;
    u32 n = i;
    for (; n >= 4; n -= 4, cum += 4)
    {
        cum[0] += 1;
        cum[1] += 1;
        cum[2] += 1;
        cum[3] += 1;
    }
    for (; n > 0; --n)
        ++*cum++;
}

CLzArithDecoder::CLzArithDecoder() = default;

namespace
{
using D = CLzArithDecoder;

// The arithmetic decoder with its bit reader. The decode loop keeps it in a
// local, so that its fields stay in registers.
class CCoder
{
public:
    CCoder(const u8* src, const u8* end) : m_src(src), m_srcEnd(end)
    {
        Refill();
        m_value = TakeBits(D::kPrimeBits);
    }

    u32 Range() const { return m_high - m_low; }

    // Where the code value falls in [0, total). The coder keeps
    // low <= value < high, so the result is below total; the bound only
    // keeps the searches inside their tables whatever happens. Totals stay
    // below 2^15 and the range at most 2^17, so the products fit 32 bits.
    u32 Target(u32 range, u32 total) const
    {
        const u32 x = ((m_value - m_low + 1) * total - 1) / range;
        return x < total ? x : total - 1;
    }

    // Narrows the coder to the interval [cumLow, cumHigh) of total.
    void Narrow(u32 range, u32 cumHigh, u32 cumLow, u32 total)
    {
        m_high = m_low + range * cumHigh / total;
        m_low += range * cumLow / total;
        Renormalise();
    }

private:
    void Refill();
    u32 TakeBits(u32 n);
    void Renormalise();

    // The next m_bitCount bits of the stream at the top of m_bitBuffer, most
    // significant first.
    const u8* m_src;
    const u8* m_srcEnd;
    u64 m_bitBuffer = 0;
    u32 m_bitCount = 0;
    u32 m_low = 0, m_high = D::kQ4, m_value = 0;
};

// Tops the bit buffer up to at least 56 bits: a whole word at once while
// eight input bytes remain, else byte by byte with zero bytes past the end.
// The buffer's bits after the first m_bitCount are zero or the stream's own
// next bits, so OR-ing the next bytes in again is harmless.
inline void CCoder::Refill()
{
    if (m_srcEnd - m_src >= 8)
    {
        m_bitBuffer |= LoadBigU64(m_src) >> m_bitCount;
        const u32 bytes = (63 - m_bitCount) >> 3;
        m_src += bytes;
        m_bitCount += bytes * 8;
        return;
    }
    while (m_bitCount <= 56)
    {
        const u64 byte = m_src < m_srcEnd ? *m_src++ : 0;
        m_bitBuffer |= byte << (56 - m_bitCount);
        m_bitCount += 8;
    }
}

// The next n bits (0 to 33, no more than the buffer holds) as a number.
inline u32 CCoder::TakeBits(u32 n)
{
    const u32 v = static_cast<u32>((m_bitBuffer >> 1) >> (63 - n));
    m_bitBuffer <<= n;
    m_bitCount -= n;
    return v;
}

// The bit-by-bit loop of the scheme, done as two shifts. The coder keeps
// low <= value <= high - 1, all 17-bit numbers:
// - while low and high - 1 have the same top bit, that bit is settled: the
//   loop shifts it out of all three (subtracting Q2 first when it is 1).
//   Every bit they share at the top goes the same way, so all go at once.
// - then low is 01... and high - 1 is 10...; while low's second bit is 1
//   and high - 1's is 0 the interval straddles the middle, and the loop
//   subtracts Q1 and doubles: that drops the second bit and keeps the top
//   one, so as many steps as such bits follow go at once too.
// The loop tries the middle case before "both in the lower half"; taking
// the halves first instead ends in the same state, as each middle step
// there is a lower-half step shifted by Q2 until a lower-half step makes
// up the difference, and neither can stop the loop on the way.
inline void CCoder::Renormalise()
{
    if (m_bitCount < 33)
        Refill();
    u32 high = m_high - 1;
    const u32 same = LeadingZeros(((m_low ^ high) << 15) | (1u << 14));  // 0..17
    m_low = (m_low << same) & kCodeMask;
    high = ((high << same) | ((1u << same) - 1)) & kCodeMask;
    m_value = ((m_value << same) | TakeBits(same)) & kCodeMask;

    const u32 straddle = LeadingZeros(~((m_low & ~high) << 16));  // 0..16
    const u32 top = straddle ? D::kQ2 : 0;
    m_low = ((m_low << straddle) & kCodeMask) ^ top;
    high = (((high << straddle) | ((1u << straddle) - 1)) & kCodeMask) ^ top;
    m_value = (((m_value << straddle) | TakeBits(straddle)) & kCodeMask) ^ top;
    m_high = high + 1;
}

constexpr u32 kFirstCounts = 16;  // searched all at once

// The smallest symbol in 1..314 whose cumulative count is at most x (the
// counts fall as the symbol rises; count 0, the total, is above x).
inline u32 FindSymbol(const u32* cum, u32 x)
{
    // The model keeps the symbols sorted by frequency, so most are among the
    // first few: the first sixteen counts are compared at once, with no
    // branch to mispredict. Counting from 0 reads them in the groups of four
    // that Update has just written.
    u32 above = 0;
    for (u32 k = 0; k < kFirstCounts; ++k)
        above += cum[k] > x ? 1 : 0;
    if (above < kFirstCounts)
        return above;
    // The rest by halving, without branches too.
    const u32* base = cum + kFirstCounts;
    u32 n = D::kCharCount + 1 - kFirstCounts;
    while (n > 1)
    {
        const u32 half = n / 2;
        base = base[half] > x ? base + half : base;
        n -= half;
    }
    return static_cast<u32>(base - cum) + (*base > x ? 1 : 0);
}

inline u32 DecodeChar(CCoder& coder, D::CModel& model)
{
    const u32* cum = model.symCum;
    const u32 range = coder.Range();
    const u32 total = cum[0];
    const u32 sym = FindSymbol(cum, coder.Target(range, total));
    coder.Narrow(range, cum[sym - 1], cum[sym], total);
    const u32 ch = model.symToChar[sym];
    model.Update(sym);
    return ch;
}

// The same over the position model, whose table replaces the search; its
// total is a constant, so the narrowing divides by multiplying.
inline u32 DecodePosition(CCoder& coder)
{
    constexpr u32 kTotal = CPositionModel::kTotal;
    const u32* cum = kPositions.cum;
    const u32 range = coder.Range();
    const u32 x = coder.Target(range, kTotal);
    u32 i = kPositions.pairIndex[x / 2];
    i += cum[i] > x ? 1 : 0;
    coder.Narrow(range, cum[i - 1], cum[i], kTotal);
    return i - 1;
}

// The destination doubles as the ring: the last 4096 bytes written are what
// the ring holds. Before the text, the ring holds its starting fill: 4036
// spaces and then 60 zero bytes. Where the copy overlaps itself, bytes
// already copied are copied again (a run repeats), so it goes in steps no
// longer than the distance.
void CopyMatch(u8* dst, u32 out, u32 distance, u32 length)
{
    u32 k = 0;
    for (; k < length && distance > out + k; ++k)
        dst[out + k] = distance - (out + k) <= D::kRingStart ? ' ' : 0;
    if (k == length)
        return;
    u8* to = dst + out + k;
    const u8* from = to - distance;
    u32 n = length - k;
    if (distance >= 8)
    {
        for (; n >= 8; n -= 8, to += 8, from += 8)
            std::memcpy(to, from, 8);
    }
    for (; n > 0; --n)
        *to++ = *from++;
}
}  // namespace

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

    m_model.Start();
    CCoder coder(src + 4, src + srcSize);
    u32 out = 0;
    while (out < textSize)
    {
        const u32 c = DecodeChar(coder, m_model);
        if (c < 256)
        {
            dst[out++] = static_cast<u8>(c);
            continue;
        }
        const u32 distance = DecodePosition(coder) + 1;
        const u32 length = c - 255 + kThreshold;
        const u32 n = length < textSize - out ? length : textSize - out;
        CopyMatch(dst, out, distance, n);
        out += n;
    }
    return true;
}
