// Row kernels: SSE2 everywhere, AVX2 where the processor has it.
#include "kernels.h"

#include <cstring>
#include <immintrin.h>

namespace tgdi {

namespace {
// The processor is asked once, when the static is first initialised; later calls read the stored
// answer, so the row functions can test it per call.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Rounded x / 255 without a division, exact for products of two bytes (0 to 65025). For 200 * 128
// = 25600: adding 128 gives 25728, adding its high byte 100 gives 25828, and the shift yields 100,
// the rounding of 100.39.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One pixel of BlendRow.
inline uint32_t BlendOne(uint32_t sp, uint32_t dp, unsigned sca, bool useAlpha) {
    uint32_t sa = useAlpha ? (sp >> 24) : 255;
    // The effective alpha is the source alpha scaled by sca. At 255 the scaling would change
    // nothing, so it is skipped here and for the channels below.
    uint32_t a = sca == 255 ? sa : Div255(sa * sca);
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        // Channel 3 takes sa rather than the pixel's own top byte, so a source used without alpha
        // adds full opacity whatever that byte holds.
        uint32_t sc = c == 3 ? sa : (sp >> (8 * c)) & 0xFF;
        if (sca != 255) sc = Div255(sc * sca);
        uint32_t dc = (dp >> (8 * c)) & 0xFF;
        // The source colour is added as it is, not multiplied by its own alpha: source pixels are
        // expected premultiplied. Only the destination is weighted, by 255 - a.
        uint32_t v = sc + Div255(dc * (255 - a));
        // A colour channel larger than its alpha can push the sum over 255: 200 with alpha 100
        // over 255 gives 200 + 155 = 355. Clamping keeps the carry out of the next channel and
        // matches the saturating pack in the vector versions.
        if (v > 255) v = 255;
        out |= v << (8 * c);
    }
    return out;
}

// Single pixels are written until d + i is 32-byte aligned, at most seven for a pixel-aligned
// pointer, because the aligned stores that follow fault on other addresses. The head loop also
// tests n, so a short run may end there.
__attribute__((target("avx2"))) void FillAvx2(uint32_t* d, size_t n, uint32_t v) {
    __m256i x = _mm256_set1_epi32((int)v);
    size_t i = 0;
    while (i < n && ((uintptr_t)(d + i) & 31)) d[i++] = v;
    for (; i + 32 <= n; i += 32) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), x);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 8), x);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 16), x);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i + 24), x);
    }
    // Fewer than 32 pixels are left: up to three eight-pixel stores, still aligned since i has
    // moved in steps of 32, then up to seven single pixels.
    for (; i + 8 <= n; i += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), x);
    for (; i < n; ++i) d[i] = v;
}

// Same scheme as FillAvx2 with 16-byte alignment: up to three single pixels, blocks of sixteen,
// steps of four, then the remainder.
void FillSse2(uint32_t* d, size_t n, uint32_t v) {
    __m128i x = _mm_set1_epi32((int)v);
    size_t i = 0;
    while (i < n && ((uintptr_t)(d + i) & 15)) d[i++] = v;
    for (; i + 16 <= n; i += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i), x);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 4), x);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 8), x);
        _mm_store_si128(reinterpret_cast<__m128i*>(d + i + 12), x);
    }
    for (; i + 4 <= n; i += 4) _mm_store_si128(reinterpret_cast<__m128i*>(d + i), x);
    for (; i < n; ++i) d[i] = v;
}

// RowBitwise uses this for groups of four pixels and OpScalar for the rest of the row, so the two
// switches must give the same result for each op, including the one handled by default.
inline __m128i Op128(RowOp op, __m128i s, __m128i d) {
    // SSE2 has no NOT instruction; XOR with all ones stands in for it.
    const __m128i ones = _mm_set1_epi32(-1);
    switch (op) {
    case RowOp::And: return _mm_and_si128(s, d);
    case RowOp::Or: return _mm_or_si128(s, d);
    case RowOp::Xor: return _mm_xor_si128(s, d);
    // The andnot intrinsic inverts its first operand, so the destination goes first here to give s
    // & ~d, and the source goes first in the default case to give ~s & d.
    case RowOp::AndNotDst: return _mm_andnot_si128(d, s);
    case RowOp::NotSrc: return _mm_xor_si128(s, ones);
    case RowOp::NotSrcOrDst: return _mm_or_si128(_mm_xor_si128(s, ones), d);
    case RowOp::NotOr: return _mm_xor_si128(_mm_or_si128(s, d), ones);
    default: return _mm_andnot_si128(s, d);  // NotSrcAndDst
    }
}

// Single-pixel counterpart of Op128; a new RowOp needs a case in both, or it silently falls into
// ~s & d.
inline uint32_t OpScalar(RowOp op, uint32_t s, uint32_t d) {
    switch (op) {
    case RowOp::And: return s & d;
    case RowOp::Or: return s | d;
    case RowOp::Xor: return s ^ d;
    case RowOp::AndNotDst: return s & ~d;
    case RowOp::NotSrc: return ~s;
    case RowOp::NotSrcOrDst: return ~s | d;
    case RowOp::NotOr: return ~(s | d);
    default: return ~s & d;
    }
}

// Four pixels (SSE2) of BlendRow.
inline __m128i Blend4(__m128i sv, __m128i dv, __m128i vsca, bool scaled, bool useAlpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c128 = _mm_set1_epi16(128);
    const __m128i c257 = _mm_set1_epi16(257);
    // The arguments run from the highest lane down, so this selects lanes 3 and 7, the alpha
    // channels of the two pixels held in a widened half.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i r[2];
    for (int half = 0; half < 2; ++half) {
        // Bytes are widened to 16 bits, two pixels per half, since a product of two bytes plus 128
        // reaches 65153 and needs the full unsigned word.
        __m128i s16 = half ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
        __m128i d16 = half ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
        if (!useAlpha) s16 = _mm_or_si128(_mm_andnot_si128(alphaLanes, s16), _mm_and_si128(alphaLanes, c255));
        // Adding 128 and taking the high word of the product with 257 equals Div255: (y * 257) >>
        // 16 is (y + (y >> 8)) >> 8. The tail pixels done by BlendOne therefore round the same
        // way. This relies on sca being at most 255.
        if (scaled) s16 = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(s16, vsca), c128), c257);
        // Copies each pixel's alpha word over its four channels, so one multiplication weights the
        // whole destination pixel.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i inv = _mm_sub_epi16(c255, a);
        d16 = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(d16, inv), c128), c257);
        r[half] = _mm_add_epi16(s16, d16);
    }
    // The sums reach at most 510, and the unsigned saturating pack clamps them to 255, as BlendOne
    // does by hand.
    return _mm_packus_epi16(r[0], r[1]);
}

// Both flags are template parameters, so their tests are settled at compile time and not repeated
// per pixel group. Scaled must be true unless sca is 255; with it false the source channels are
// not multiplied by sca.
template <bool UseAlpha, bool Scaled>
__attribute__((target("avx2"))) void BlendAvx2T(uint32_t* d, const uint32_t* s, int n, unsigned sca, bool dstAlpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i c128 = _mm256_set1_epi16(128);
    const __m256i c257 = _mm256_set1_epi16(257);
    const __m256i vsca = _mm256_set1_epi16((short)sca);
    // Without source alpha the source counts as opaque: a' = sca.
    const __m256i constInv = _mm256_set1_epi16((short)(255 - sca));
    const __m256i opaque = _mm256_set1_epi32((int)0xFF000000u);
    // With dstAlpha false the top byte of the pixels written is cleared instead of receiving the
    // blended alpha.
    const __m256i keep = _mm256_set1_epi32(dstAlpha ? -1 : 0x00FFFFFF);
    // Within each 128-bit lane, bytes 6-7 and 14-15 are the alpha words of the two widened pixels;
    // the shuffle repeats each over its pixel's four channels.
    const __m256i shuf = _mm256_set_epi8(15, 14, 15, 14, 15, 14, 15, 14, 7, 6, 7, 6, 7, 6, 7, 6,  //
                                         15, 14, 15, 14, 15, 14, 15, 14, 7, 6, 7, 6, 7, 6, 7, 6);
    // The lambda body is a function of its own, so it carries the AVX2 target attribute itself.
    auto blend8 = [&](__m256i sv, __m256i dv) __attribute__((target("avx2"))) {
        if (!UseAlpha) sv = _mm256_or_si256(sv, opaque);
        __m256i r[2];
        for (int half = 0; half < 2; ++half) {
            // The 256-bit unpack works inside each 128-bit lane: the low half holds pixels 0, 1,
            // 4, 5 and the high half 2, 3, 6, 7. The pack below works by lane too and restores the
            // order, so no permutation is needed.
            __m256i s16 = half ? _mm256_unpackhi_epi8(sv, zero) : _mm256_unpacklo_epi8(sv, zero);
            __m256i d16 = half ? _mm256_unpackhi_epi8(dv, zero) : _mm256_unpacklo_epi8(dv, zero);
            if (Scaled) s16 = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(s16, vsca), c128), c257);
            // The constant suffices without source alpha because the forced 255, scaled by sca, is
            // exactly sca.
            __m256i inv = UseAlpha ? _mm256_sub_epi16(c255, _mm256_shuffle_epi8(s16, shuf)) : constInv;
            d16 = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(d16, inv), c128), c257);
            r[half] = _mm256_add_epi16(s16, d16);
        }
        return _mm256_and_si256(_mm256_packus_epi16(r[0], r[1]), keep);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), blend8(sv, dv));
    }
    if (i < n) {
        // The last pixels in the first lanes; the others neither read nor
        // written.
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        // Lanes whose index is below the number of pixels left become all ones: with three left,
        // lanes 0, 1 and 2 are selected.
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lane);
        const __m256i sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), mask);
        const __m256i dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), mask);
        // The unselected lanes were loaded as zero and blended along, but the same mask keeps
        // their results out of memory past the row's end.
        _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), mask, blend8(sv, dv));
    }
}

// Turns the runtime arguments into one of the four instantiations; the scaling step is left out
// when sca is 255.
void BlendAvx2(uint32_t* d, const uint32_t* s, int n, unsigned sca, bool useAlpha, bool dstAlpha) {
    if (useAlpha) {
        if (sca == 255) BlendAvx2T<true, false>(d, s, n, sca, dstAlpha);
        else BlendAvx2T<true, true>(d, s, n, sca, dstAlpha);
    } else {
        if (sca == 255) BlendAvx2T<false, false>(d, s, n, sca, dstAlpha);
        else BlendAvx2T<false, true>(d, s, n, sca, dstAlpha);
    }
}

// The strides count pixels, not bytes, as they are added to uint32_t pointers, and may be
// negative. The instantiation is chosen once for the block by BlendBlock, not per row.
template <bool UseAlpha, bool Scaled>
void BlendRowsAvx2T(uint32_t* d, ptrdiff_t dstride, const uint32_t* s, ptrdiff_t sstride, int n, size_t rows,
                    unsigned sca, bool dstAlpha) {
    for (size_t y = 0; y < rows; ++y, d += dstride, s += sstride) BlendAvx2T<UseAlpha, Scaled>(d, s, n, sca, dstAlpha);
}
}  // namespace

void FillPixels(uint32_t* d, size_t n, uint32_t v) {
    uint8_t b = (uint8_t)v;
    // True when the four bytes of v are equal, which memset can write: 0x80808080 qualifies, while
    // 0xFF000000 does not, its low byte being 0. No alignment is needed on this path.
    if (v == (uint32_t)b * 0x01010101u) {
        memset(d, b, n * 4);
        return;
    }
    // From 32 pixels on, at least 25 remain after the alignment head of up to seven, so the wide
    // stores do most of the work; shorter runs take the narrower version with its shorter head.
    if (n >= 32 && HasAvx2())
        FillAvx2(d, n, v);
    else
        FillSse2(d, n, v);
}

// Fill rows up to this many pixels are set with unaligned stores, the last one
// overlapping the one before; longer rows go through FillPixels.
constexpr size_t kShortRow = 256;

namespace {
// Rows of one to three pixels (a frame's sides), unrolled.
template <size_t N>
void FillNarrow(uint32_t* d, ptrdiff_t stride, size_t rows, uint32_t v) {
    for (size_t y = 0; y < rows; ++y, d += stride)
        for (size_t i = 0; i < N; ++i) d[i] = v;
}

// Each row read whole before it is written, as memmove would.
template <size_t N>
void CopyNarrow(uint32_t* d, ptrdiff_t dstride, const uint32_t* s, ptrdiff_t sstride, size_t rows) {
    for (size_t y = 0; y < rows; ++y, d += dstride, s += sstride) {
        // With overlapping rows such as d = s + 1, writing d[0] directly would change s[1] before
        // it was read.
        uint32_t px[N];
        for (size_t i = 0; i < N; ++i) px[i] = s[i];
        for (size_t i = 0; i < N; ++i) d[i] = px[i];
    }
}

// Rows of four to fifteen pixels in K four-pixel steps and a last one
// ending at the row's end, each row read whole before it is written.
template <size_t K>
void CopyShort(uint32_t* d, ptrdiff_t dstride, const uint32_t* s, ptrdiff_t sstride, size_t n, size_t rows) {
    // Needs n from 4 * K to 4 * K + 3. For n = 10 and K = 2 the loads start at pixels 0, 4 and 6;
    // pixels 6 and 7 are stored twice with the same values.
    for (size_t y = 0; y < rows; ++y, d += dstride, s += sstride) {
        __m128i steps[K];
        for (size_t k = 0; k < K; ++k) steps[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * k));
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 4));
        for (size_t k = 0; k < K; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * k), steps[k]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), last);
    }
}

// Rows of eight to 8 * K + 7 pixels in K eight-pixel steps and a last one
// ending at the row's end: no loop over the row.
template <size_t K>
__attribute__((target("avx2"))) inline void FillStepsAvx2(uint32_t* d, ptrdiff_t stride, size_t n, size_t rows,
                                                          __m256i x) {
    // For n = 20 and K = 2 the stores start at pixels 0, 8 and 12. The overlap does no harm since
    // the same value is written; when n is a multiple of eight the last store repeats the previous
    // one.
    for (size_t y = 0; y < rows; ++y, d += stride) {
        for (size_t k = 0; k < K; ++k) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 8 * k), x);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 8), x);
    }
}

// n must be at least 8, or the store at n - 8 would begin before the row. Widths 8 to 39 go to the
// fixed-step versions, wider ones to the loop below.
__attribute__((target("avx2"))) void FillShortRowsAvx2(uint32_t* d, ptrdiff_t stride, size_t n, size_t rows,
                                                       uint32_t v) {
    const __m256i x = _mm256_set1_epi32((int)v);
    switch (n / 8) {
    case 1: FillStepsAvx2<1>(d, stride, n, rows, x); return;
    case 2: FillStepsAvx2<2>(d, stride, n, rows, x); return;
    case 3: FillStepsAvx2<3>(d, stride, n, rows, x); return;
    case 4: FillStepsAvx2<4>(d, stride, n, rows, x); return;
    default: break;
    }
    for (size_t y = 0; y < rows; ++y, d += stride) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), x);
        if (i < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 8), x);
    }
}

// Needs n of at least 4 for the same reason: a row of six is stored at pixels 0 and 2, the second
// store ending exactly at the row's end.
void FillShortRowsSse2(uint32_t* d, ptrdiff_t stride, size_t n, size_t rows, uint32_t v) {
    const __m128i x = _mm_set1_epi32((int)v);
    for (size_t y = 0; y < rows; ++y, d += stride) {
        size_t i = 0;
        for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), x);
        if (i < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), x);
    }
}
}  // namespace

// The width picks the method once and the rows then run through it. n and stride are in pixels; n
// = 0 matches no branch and writes nothing.
void FillBlock(uint32_t* d, ptrdiff_t stride, size_t n, size_t rows, uint32_t v) {
    if (n > kShortRow) {
        for (size_t y = 0; y < rows; ++y, d += stride) FillPixels(d, n, v);
    } else if (n >= 8 && HasAvx2()) {
        FillShortRowsAvx2(d, stride, n, rows, v);
    } else if (n >= 4) {
        FillShortRowsSse2(d, stride, n, rows, v);
    } else if (n == 3) {
        FillNarrow<3>(d, stride, rows, v);
    } else if (n == 2) {
        FillNarrow<2>(d, stride, rows, v);
    } else if (n == 1) {
        FillNarrow<1>(d, stride, rows, v);
    }
}

// Overlap is handled within a row only. Rows are copied in the order given, so if the destination
// covers source rows still to come, the caller has to start at the last row and pass negative
// strides.
void CopyBlock(uint32_t* d, ptrdiff_t dstride, const uint32_t* s, ptrdiff_t sstride, size_t n, size_t rows) {
    switch (n) {
    case 1: CopyNarrow<1>(d, dstride, s, sstride, rows); return;
    case 2: CopyNarrow<2>(d, dstride, s, sstride, rows); return;
    case 3: CopyNarrow<3>(d, dstride, s, sstride, rows); return;
    // The template argument is n / 4, the number of whole four-pixel steps CopyShort can take.
    // Zero and widths from 16 up fall through to memmove.
    case 4: case 5: case 6: case 7: CopyShort<1>(d, dstride, s, sstride, n, rows); return;
    case 8: case 9: case 10: case 11: CopyShort<2>(d, dstride, s, sstride, n, rows); return;
    case 12: case 13: case 14: case 15: CopyShort<3>(d, dstride, s, sstride, n, rows); return;
    default: break;
    }
    // Narrow rows are copied in place above: a call per row costs more than
    // the row.
    for (size_t y = 0; y < rows; ++y, d += dstride, s += sstride) memmove(d, s, n * 4);
}

namespace {
// Four pixels' channels (two per register) moved towards c by the rounded
// (c - d) * a / 255: as (d * (255 - a) + c * a + 127) / 255, which never
// falls on a half and stays below 65153, the division exact for it.
inline __m128i CoverChannels(__m128i d, __m128i a, __m128i c) {
    const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)),
                                                  _mm_mullo_epi16(c, a)),
                                    _mm_set1_epi16(127));
    // Divides t by 255 as (t + 1 + (t >> 8)) >> 8, within 16 unsigned bits. With d = 10, c = 200
    // and a = 64, t is 1910 + 12800 + 127 = 14837, and (14837 + 1 + 57) >> 8 gives 58, the
    // rounding of 57.69.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
}

// Four pixels moved towards c by their four coverages (a pixel without
// coverage keeps its alpha too).
inline void CoverFour(uint32_t* d, uint32_t four, __m128i c16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    // Spreads the four coverage bytes to one 32-bit lane per pixel, the lowest byte going to the
    // first pixel.
    const __m128i a32 = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128((int)four), zero), zero);
    // Coverage is doubled into both words of its lane; unpacking pairs with itself then puts it
    // beside all four channels of the pixel.
    const __m128i pairs = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
    const __m128i lo = CoverChannels(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi32(pairs, pairs), c16);
    const __m128i hi = CoverChannels(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi32(pairs, pairs), c16);
    // Covered pixels end with a zero top byte, whatever alpha the arithmetic produced there.
    const __m128i out = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
    // Pixels with zero coverage are taken from dv unchanged. The arithmetic alone would keep their
    // colour, but the mask above would have cleared their alpha.
    const __m128i keep = _mm_cmpeq_epi32(a32, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, out)));
}
}  // namespace

namespace {
// The same for eight pixels in one register; lanes beyond `lanes` are
// neither read nor written.
__attribute__((target("avx2"))) inline __m256i CoverChannels8(__m256i d, __m256i a, __m256i c) {
    const __m256i t =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)),
                                          _mm256_mullo_epi16(c, a)),
                         _mm256_set1_epi16(127));
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(1)), _mm256_srli_epi16(t, 8)), 8);
}

// The lowest byte of eight is the first pixel's coverage. The lanes mask guards both the load and
// the store, so d may point at fewer than eight valid pixels.
__attribute__((target("avx2"))) inline void CoverEight(uint32_t* d, uint64_t eight, __m256i c16, __m256i lanes) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), lanes);
    const __m256i a32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128((long long)eight));
    const __m256i pairs = _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16));
    // Pixels and coverages are both unpacked by 128-bit lane, so they stay paired (0, 1, 4, 5
    // here, 2, 3, 6, 7 below), and the pack puts them back in order.
    const __m256i lo = CoverChannels8(_mm256_unpacklo_epi8(dv, zero), _mm256_unpacklo_epi32(pairs, pairs), c16);
    const __m256i hi = CoverChannels8(_mm256_unpackhi_epi8(dv, zero), _mm256_unpackhi_epi32(pairs, pairs), c16);
    const __m256i out = _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF));
    const __m256i keep = _mm256_cmpeq_epi32(a32, zero);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d), lanes, _mm256_blendv_epi8(out, dv, keep));
}

// One to seven coverage bytes, the rest of the eight zero.
inline uint64_t FewBytes(const uint8_t* p, size_t k) {
    // Two overlapping four-byte reads cover four to seven bytes without reading past the end. For
    // k = 6, b holds bytes 2 to 5 and is shifted by 16 bits; bytes 2 and 3 land on their equals in
    // a, so the OR leaves them intact.
    if (k >= 4) {
        uint32_t a, b;
        memcpy(&a, p, 4);
        memcpy(&b, p + k - 4, 4);
        return a | (uint64_t)b << (8 * (k - 4));
    }
    // p[0] is read unconditionally, so k must not be 0; the caller skips rows without a remainder.
    return (uint64_t)p[0] | (k > 1 ? (uint64_t)p[1] << 8 : 0u) | (k > 2 ? (uint64_t)p[2] << 16 : 0u);
}

__attribute__((target("avx2"))) void BlendCoverageRowsAvx2(uint32_t* d, ptrdiff_t stride, const uint8_t* m,
                                                           ptrdiff_t pitch, size_t n, size_t rows, uint32_t c) {
    // The colour's top byte is dropped, its three channels are widened to words, and both 128-bit
    // halves get the same copy, matching the layout CoverChannels8 works on.
    const __m256i c16 = _mm256_broadcastsi128_si256(
        _mm_unpacklo_epi8(_mm_set1_epi32((int)(c & 0x00FFFFFF)), _mm_setzero_si128()));
    const __m256i all = _mm256_set1_epi32(-1);
    // For n = 21, whole is 16 and rest is 5; the mask below then selects the first five lanes for
    // the final group.
    const size_t whole = n & ~(size_t)7, rest = n - whole;
    const __m256i last = _mm256_cmpgt_epi32(_mm256_set1_epi32((int)rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (size_t y = 0; y < rows; ++y, d += stride, m += pitch) {
        for (size_t i = 0; i < whole; i += 8) {
            uint64_t eight;
            memcpy(&eight, m + i, 8);
            // A group without any coverage is skipped, so its destination pixels are neither read
            // nor written.
            if (eight != 0) CoverEight(d + i, eight, c16, all);
        }
        if (rest == 0) continue;
        const uint64_t few = FewBytes(m + whole, rest);
        if (few != 0) CoverEight(d + whole, few, c16, last);
    }
}
}  // namespace

// stride counts pixels while pitch counts bytes, one coverage byte per pixel. Both paths use the
// same formula and leave uncovered pixels alone, so the result does not depend on the processor.
void BlendCoverageRows(uint32_t* d, ptrdiff_t stride, const uint8_t* m, ptrdiff_t pitch, size_t n, size_t rows,
                       uint32_t c) {
    if (HasAvx2()) {
        BlendCoverageRowsAvx2(d, stride, m, pitch, n, rows, c);
        return;
    }
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32((int)(c & 0x00FFFFFF)), _mm_setzero_si128());
    const size_t whole = n & ~(size_t)3, rest = n - whole;
    for (size_t y = 0; y < rows; ++y, d += stride, m += pitch) {
        for (size_t i = 0; i < whole; i += 4) {
            uint32_t four;
            memcpy(&four, m + i, 4);
            if (four != 0) CoverFour(d + i, four, c16);
        }
        if (rest == 0) continue;
        if (whole != 0) {
            // The last one to three pixels: the four ending at the row's end,
            // those already blended without coverage.
            uint32_t four;
            memcpy(&four, m + n - 4, 4);
            // Clears the coverage of pixels the loop has already blended, which would otherwise be
            // moved towards the colour twice. For n = 7, rest is 3 and the group covers pixels 3
            // to 6; the shift by 8 zeroes the byte of pixel 3. With rest between 1 and 3 the shift
            // stays below 32.
            four &= 0xFFFFFFFFu << (8 * (4 - rest));
            if (four != 0) CoverFour(d + n - 4, four, c16);
            continue;
        }
        // A row of one to three pixels goes through a copy of four, the
        // missing ones without coverage.
        const uint32_t four = (uint32_t)m[0] | (rest > 1 ? (uint32_t)m[1] << 8 : 0u) |
                              (rest > 2 ? (uint32_t)m[2] << 16 : 0u);
        if (four == 0) continue;
        // CoverFour loads and stores four pixels, which would run past so narrow a row; only the
        // row's own pixels are copied back afterwards.
        uint32_t px[4] = {d[0], rest > 1 ? d[1] : 0u, rest > 2 ? d[2] : 0u, 0u};
        CoverFour(px, four, c16);
        d[0] = px[0];
        if (rest > 1) d[1] = px[1];
        if (rest > 2) d[2] = px[2];
    }
}

// alphaMask is ANDed into the result of the operation, not into its inputs: 0x00FFFFFF clears the
// top byte of the pixels written, and all ones keeps what the operation produced.
void RowBitwise(uint32_t* d, const uint32_t* s, size_t n, RowOp op, uint32_t alphaMask) {
    const __m128i m = _mm_set1_epi32((int)alphaMask);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(Op128(op, sv, dv), m));
    }
    // The last up to three pixels, through the scalar twin of Op128 and under the same mask.
    for (; i < n; ++i) d[i] = OpScalar(op, s[i], d[i]) & alphaMask;
}

// XOR with all ones flips every bit, so inversion needs no loop of its own.
void RowInvert(uint32_t* d, size_t n, uint32_t alphaMask) { RowXorValue(d, n, 0xFFFFFFFFu, alphaMask); }

// Touches only the destination: four pixels at a time with unaligned access, then up to three
// singly, the mask applied after the XOR as in RowBitwise.
void RowXorValue(uint32_t* d, size_t n, uint32_t v, uint32_t alphaMask) {
    const __m128i m = _mm_set1_epi32((int)alphaMask), x = _mm_set1_epi32((int)v);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(_mm_xor_si128(dv, x), m));
    }
    for (; i < n; ++i) d[i] = (d[i] ^ v) & alphaMask;
}

void BlendBlock(uint32_t* d, ptrdiff_t dstride, const uint32_t* s, ptrdiff_t sstride, int n, size_t rows, unsigned sca,
                bool useAlpha, bool dstAlpha) {
    // Negative widths end here, as n is signed; the AVX2 versions called below assume at least one
    // pixel.
    if (n <= 0) return;
    if (!HasAvx2()) {
        for (size_t y = 0; y < rows; ++y, d += dstride, s += sstride) BlendRow(d, s, n, sca, useAlpha, dstAlpha);
        return;
    }
    // The same four-way choice as in BlendAvx2, made once before the rows instead of again for
    // each.
    if (useAlpha) {
        if (sca == 255) BlendRowsAvx2T<true, false>(d, dstride, s, sstride, n, rows, sca, dstAlpha);
        else BlendRowsAvx2T<true, true>(d, dstride, s, sstride, n, rows, sca, dstAlpha);
    } else {
        if (sca == 255) BlendRowsAvx2T<false, false>(d, dstride, s, sstride, n, rows, sca, dstAlpha);
        else BlendRowsAvx2T<false, true>(d, dstride, s, sstride, n, rows, sca, dstAlpha);
    }
}

// Both paths give the same pixels, since the vector and scalar forms share one rounding and one
// clamp. With n of zero or less neither loop below runs.
void BlendRow(uint32_t* d, const uint32_t* s, int n, unsigned sca, bool useAlpha, bool dstAlpha) {
    if (n > 0 && HasAvx2()) {
        BlendAvx2(d, s, n, sca, useAlpha, dstAlpha);
        return;
    }
    const __m128i vsca = _mm_set1_epi16((short)sca);
    const __m128i keep = _mm_set1_epi32(dstAlpha ? -1 : 0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(Blend4(sv, dv, vsca, sca != 255, useAlpha), keep));
    }
    // Up to three remaining pixels; BlendOne returns the blended alpha, so the dstAlpha masking
    // done by keep above is repeated here.
    for (; i < n; ++i) {
        uint32_t v = BlendOne(s[i], d[i], sca, useAlpha);
        d[i] = dstAlpha ? v : (v & 0x00FFFFFF);
    }
}

}  // namespace tgdi
