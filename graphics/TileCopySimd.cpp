#include "graphics/TileCopySimd.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace
{

// The routines are compiled for SSSE3 alone, so the rest of the program
// keeps running on processors without it.
#define ZARNIX_SSSE3 __attribute__((target("ssse3")))

// The 16 colours split into a table of their low bytes and one of their high
// bytes, each one register for the byte shuffle.
struct SPaletteBytes
{
    __m128i low, high;
};

ZARNIX_SSSE3 inline SPaletteBytes SplitPalette(const u16* palette)
{
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(palette));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(palette + 8));
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    return {_mm_packus_epi16(_mm_and_si128(first, lowByte), _mm_and_si128(second, lowByte)),
            _mm_packus_epi16(_mm_srli_epi16(first, 8), _mm_srli_epi16(second, 8))};
}

// Two tile rows (8 bytes, 16 nibbles, low nibble first) as 16 byte indices
// in pixel order: `rows` holds four rows, `upper` picks its last two.
ZARNIX_SSSE3 inline __m128i RowPairIndices(__m128i rows, bool upper)
{
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i left = _mm_and_si128(rows, nibble);
    const __m128i right = _mm_and_si128(_mm_srli_epi16(rows, 4), nibble);
    return upper ? _mm_unpackhi_epi8(left, right) : _mm_unpacklo_epi8(left, right);
}

// Writes two rows of eight pixels; with kTransparent the pixels of index 0
// keep what the frame holds.
template <bool kTransparent>
ZARNIX_SSSE3 inline void StoreRowPair(u16* dst, __m128i indices, const SPaletteBytes& pal)
{
    const __m128i low = _mm_shuffle_epi8(pal.low, indices);
    const __m128i high = _mm_shuffle_epi8(pal.high, indices);
    __m128i top = _mm_unpacklo_epi8(low, high);
    __m128i bottom = _mm_unpackhi_epi8(low, high);
    __m128i* topDst = reinterpret_cast<__m128i*>(dst);
    __m128i* bottomDst = reinterpret_cast<__m128i*>(dst + kFrameStride);
    if (kTransparent)
    {
        const __m128i empty = _mm_cmpeq_epi8(indices, _mm_setzero_si128());
        const __m128i keepTop = _mm_unpacklo_epi8(empty, empty);
        const __m128i keepBottom = _mm_unpackhi_epi8(empty, empty);
        top = _mm_or_si128(_mm_and_si128(keepTop, _mm_loadu_si128(topDst)), _mm_andnot_si128(keepTop, top));
        bottom = _mm_or_si128(_mm_and_si128(keepBottom, _mm_loadu_si128(bottomDst)),
                              _mm_andnot_si128(keepBottom, bottom));
    }
    _mm_storeu_si128(topDst, top);
    _mm_storeu_si128(bottomDst, bottom);
}

template <bool kTransparent> ZARNIX_SSSE3 u16* ShuffleTile(u16* dst, const u8* tile, const u16* palette)
{
    const SPaletteBytes pal = SplitPalette(palette);
    for (int half = 0; half < 2; ++half, tile += 16)
    {
        const __m128i rows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile));
        for (int pair = 0; pair < 2; ++pair, dst += 2 * kFrameStride)
            StoreRowPair<kTransparent>(dst, RowPairIndices(rows, pair == 1), pal);
    }
    return dst;
}

ZARNIX_SSSE3 u16* ShuffleTileCopy(u16* dst, const u8* tile, const u16* palette)
{
    return ShuffleTile<false>(dst, tile, palette);
}

ZARNIX_SSSE3 u16* ShuffleTileCopyT(u16* dst, const u8* tile, const u16* palette)
{
    return ShuffleTile<true>(dst, tile, palette);
}

bool HasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3") != 0;
    return has;
}

}  // namespace

TileBlitter SimdTileCopy(bool transparent)
{
    if (!HasSsse3())
        return nullptr;
    return transparent ? ShuffleTileCopyT : ShuffleTileCopy;
}

#else

TileBlitter SimdTileCopy(bool)
{
    return nullptr;
}

#endif
