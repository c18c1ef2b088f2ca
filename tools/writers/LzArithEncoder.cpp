/*
 * Compresses bytes into the stream that CLzArithDecoder's constants and model describe: a 4-byte
 * decoded length, then arithmetic-coded symbols, each either a literal byte or a match length
 * followed by a coded distance. CMatcher finds greedy matches with hash chains over a buffer laid
 * out like the decoder's starting ring. CArithEncoder narrows an interval with the decoder's
 * CModel and passes each settled bit to CBitWriter, which packs bits most significant first.
 * LzArithEncodeSteps skips the matcher and codes a given list of steps.
 */
#include "tools/writers/LzArithEncoder.h"

#include "engine/ByteStream.h"
#include "engine/CLzArithDecoder.h"

#include <algorithm>
#include <memory>

namespace
{
using D = CLzArithDecoder;

class CBitWriter
{
public:
    explicit CBitWriter(std::vector<u8>* out) : m_out(out) {}
    void Put(u32 bit)
    {
        if (bit)
            m_byte |= m_mask;
        m_mask >>= 1;
        if (m_mask == 0)
            Flush();
    }
    void Flush()
    {
        // An empty byte is not written; a partial byte goes out with its unused low bits set to
        // zero.
        if (m_mask == 128)
            return;
        m_out->push_back(m_byte);
        m_byte = 0;
        m_mask = 128;
    }

private:
    std::vector<u8>* m_out;
    u8 m_byte = 0;
    u8 m_mask = 128;
};

class CArithEncoder
{
public:
    explicit CArithEncoder(std::vector<u8>* out) : m_bits(out) { m_model.Start(); }

    void EncodeChar(u32 ch)
    {
        // symCum falls as the index rises: symCum[sym - 1] is the symbol's top, symCum[sym] its
        // bottom and symCum[0] the total.
        const u32 sym = m_model.charToSym[ch];
        Narrow(m_model.symCum[sym - 1], m_model.symCum[sym], m_model.symCum[0]);
        // The model adapts only after the symbol is coded, so the interval uses the counts from
        // before the update.
        m_model.Update(sym);
    }
    // Positions use the fixed posCum table, laid out the same way; nothing is updated.
    void EncodePosition(u32 p) { Narrow(m_model.posCum[p], m_model.posCum[p + 1], m_model.posCum[0]); }
    void Finish()
    {
        // Two bits (and the pending ones) pin the value inside the final
        // interval whatever bits the decoder reads after them.
        ++m_shifts;
        Output(m_low < D::kQ1 ? 0 : 1);
        m_bits.Flush();
    }

private:
    void Output(u32 bit)
    {
        m_bits.Put(bit);
        // Bits held back while the interval straddled the middle are resolved now, each as the
        // opposite of the bit just decided.
        for (; m_shifts > 0; --m_shifts)
            m_bits.Put(!bit);
    }
    void Narrow(u32 cumHigh, u32 cumLow, u32 total)
    {
        // Widened to 64 bits so that range * cum cannot overflow before the division.
        const u64 range = m_high - m_low;
        // high is set before low changes, since both scale from the old low. Example: range 1000,
        // total 10, cumHigh 7, cumLow 4 give [low + 400, low + 700].
        m_high = m_low + static_cast<u32>(range * cumHigh / total);
        m_low += static_cast<u32>(range * cumLow / total);
        for (;;)
        {
            if (m_high <= D::kQ2)
            {
                Output(0);
            }
            else if (m_low >= D::kQ2)
            {
                Output(1);
                m_low -= D::kQ2;
                m_high -= D::kQ2;
            }
            else if (m_low >= D::kQ1 && m_high <= D::kQ3)
            {
                // The interval straddles the middle within the inner quarters, so the bit is not
                // known yet; it is counted and the interval is re-centred.
                ++m_shifts;
                m_low -= D::kQ1;
                m_high -= D::kQ1;
            }
            else
            {
                break;
            }
            // Doubling after each decided or deferred bit leaves the interval wider than a quarter
            // of the full range when the loop ends.
            m_low += m_low;
            m_high += m_high;
        }
    }

    CBitWriter m_bits;
    D::CModel m_model;
    u32 m_low = 0, m_high = D::kQ4;
    u32 m_shifts = 0;
};

// Greedy matcher over the text as the decoder's ring sees it: the 4036
// spaces that fill the ring at the start, then the text. Ring bytes the
// decoder has not written yet are never referred to.
class CMatcher
{
public:
    static constexpr u32 kHashSize = 1u << 14;
    static constexpr u32 kChainLimit = 256;

    // m_text is the decoder's starting ring of spaces with the data after it; m_prev holds one
    // chain link for each position in it.
    CMatcher(const u8* data, size_t size)
        : m_text(D::kRingStart + size, ' '), m_head(kHashSize, kNone), m_prev(D::kRingStart + size, kNone)
    {
        for (size_t i = 0; i < size; ++i)
            m_text[D::kRingStart + i] = data[i];
        m_end = m_text.size();
        // Index the spaces so a text that opens with spaces can match them.
        for (size_t i = 0; i + 3 <= D::kRingStart; ++i)
            Insert(i);
    }

    // Longest match for text position t (index into the whole buffer):
    // distance 1..4096 and length; length 0 when none of 3 or more.
    void Find(size_t t, u32* distance, u32* length) const
    {
        *length = 0;
        *distance = 0;
        if (t + 3 > m_end)
            return;
        // Capped by the longest match the decoder allows and by the bytes that are left.
        const size_t maxLen = std::min<size_t>(D::kMaxMatch, m_end - t);
        u32 chain = 0;
        for (size_t cand = m_head[Hash(t)]; cand != kNone && chain < kChainLimit;
             cand = m_prev[cand], ++chain)
        {
            // Chains run from the newest position backward, so the first candidate that is too far
            // away ends the search: every later one is farther still.
            if (cand >= t || t - cand > D::kRingSize)
                break;
            size_t n = 0;
            // A match may run past t into bytes it is itself copying; all of those bytes are known
            // here.
            while (n < maxLen && m_text[cand + n] == m_text[t + n])
                ++n;
            if (n > *length)
            {
                *length = static_cast<u32>(n);
                *distance = static_cast<u32>(t - cand);
                if (n == maxLen)
                    break;
            }
        }
        // Lengths up to kThreshold are coded as literals instead.
        if (*length <= D::kThreshold)
            *length = 0;
    }

    void Insert(size_t i)
    {
        // Hash reads three bytes, so the last two positions are never indexed.
        if (i + 3 > m_end)
            return;
        const u32 h = Hash(i);
        m_prev[i] = m_head[h];
        m_head[h] = i;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    u32 Hash(size_t i) const
    {
        return ((m_text[i] << 8) ^ (m_text[i + 1] << 4) ^ m_text[i + 2] ^ (m_text[i + 2] << 10)) &
               (kHashSize - 1);
    }

    std::vector<u8> m_text;
    std::vector<size_t> m_head;
    std::vector<size_t> m_prev;
    size_t m_end = 0;
};
}  // namespace

std::vector<u8> LzArithEncode(const u8* data, size_t size)
{
    // The decoded size comes first; an empty input yields only this header, with no coded bits.
    std::vector<u8> out(4);
    StoreU32(out.data(), static_cast<u32>(size));
    if (size == 0)
        return out;

    auto coder = std::make_unique<CArithEncoder>(&out);
    CMatcher matcher(data, size);
    // t indexes the buffer that includes the ring prefix, so data[t - kRingStart] is the input
    // byte.
    size_t t = D::kRingStart;
    const size_t end = D::kRingStart + size;
    while (t < end)
    {
        u32 distance = 0, length = 0;
        matcher.Find(t, &distance, &length);
        if (length == 0)
        {
            coder->EncodeChar(data[t - D::kRingStart]);
            // Each position is indexed only after it has been searched, so Find sees only bytes
            // before t.
            matcher.Insert(t);
            ++t;
            continue;
        }
        // The shortest match, kThreshold + 1, becomes symbol 256, just past the 256 byte values.
        coder->EncodeChar(255 - D::kThreshold + length);
        // Positions are zero-based: distance 1 is coded as 0.
        coder->EncodePosition(distance - 1);
        for (u32 k = 0; k < length; ++k)
            matcher.Insert(t + k);
        t += length;
    }
    coder->Finish();
    return out;
}

std::vector<u8> LzArithEncodeSteps(const std::vector<SLzArithStep>& steps, u32 textSize)
{
    // The header and steps are written as given; the length need not agree with the steps, and no
    // match is compared against any text.
    std::vector<u8> out(4);
    StoreU32(out.data(), textSize);
    auto coder = std::make_unique<CArithEncoder>(&out);
    for (const SLzArithStep& step : steps)
    {
        if (step.length == 0)
        {
            // Only the low byte of a literal is coded.
            coder->EncodeChar(step.literal & 0xFF);
            continue;
        }
        coder->EncodeChar(255 - D::kThreshold + step.length);
        coder->EncodePosition(step.distance - 1);
    }
    coder->Finish();
    return out;
}
