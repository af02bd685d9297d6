// Row kernels of the rasteriser: fills, bitwise blits and alpha blending,
// with vector versions chosen at run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tgdi {

// Sets n pixels to v.
void FillPixels(uint32_t* d, size_t n, uint32_t v);
// Sets n pixels to v in each of `rows` rows `stride` pixels apart.
void FillBlock(uint32_t* d, ptrdiff_t stride, size_t n, size_t rows, uint32_t v);
// Copies n pixels of each of `rows` rows, top row first, each row as
// memmove would.
void CopyBlock(uint32_t* d, ptrdiff_t dstride, const uint32_t* s, ptrdiff_t sstride, size_t n, size_t rows);

// d = op(s, d) for the source operations below; `alphaMask` is ANDed into
// the result (0x00FFFFFF for surfaces without alpha).
enum class RowOp { And, Or, Xor, AndNotDst, NotSrc, NotSrcOrDst, NotOr, NotSrcAndDst };
void RowBitwise(uint32_t* d, const uint32_t* s, size_t n, RowOp op, uint32_t alphaMask);
// d = ~d, or d ^= v (masked likewise).
void RowInvert(uint32_t* d, size_t n, uint32_t alphaMask);
void RowXorValue(uint32_t* d, size_t n, uint32_t v, uint32_t alphaMask);

// Text coverage: each channel of d moves towards c by m/255 of the way,
// rounded to nearest; m 255 gives c, m 0 leaves the pixel (alpha too),
// touched pixels get alpha 0. `rows` rows of n pixels, `stride` pixels and
// `pitch` coverages apart.
void BlendCoverageRows(uint32_t* d, ptrdiff_t stride, const uint8_t* m, ptrdiff_t pitch, size_t n, size_t rows,
                       uint32_t c);

// Source-over blending of premultiplied pixels: d = s' + d * (255 - a') / 255
// where s' and a' are s scaled by the constant alpha `sca`; without
// `useAlpha` the source counts as opaque. Rounded to nearest.
void BlendRow(uint32_t* d, const uint32_t* s, int n, unsigned sca, bool useAlpha, bool dstAlpha);
// BlendRow over `rows` rows, top row first, `dstride` and `sstride` pixels
// apart.
void BlendBlock(uint32_t* d, ptrdiff_t dstride, const uint32_t* s, ptrdiff_t sstride, int n, size_t rows, unsigned sca,
                bool useAlpha, bool dstAlpha);

}  // namespace tgdi
