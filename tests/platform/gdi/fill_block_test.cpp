// Solid block fills: every width at every alignment sets exactly its
// pixels in each row and nothing around them. Block copies: every width
// moves each row as memmove would, from another block or its own row.
// Blended rows: every width gives each pixel the rounded source-over formula
// and touches nothing past the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/src/kernels.h"

namespace {

TEST(FillBlock, EveryWidthAtEveryAlignmentSetsOnlyItsPixels) {
    // The two colours differ in all four bytes, so a pixel written only in part matches neither.
    // The ink's top byte is zero and must be stored as given.
    constexpr uint32_t kBack = 0x11223344u, kInk = 0x00A0B0C0u;
    constexpr size_t kRows = 3, kPad = 12;
    std::vector<size_t> widths;
    for (size_t n = 0; n <= 72; ++n) widths.push_back(n);
    for (size_t n : {255, 256, 257, 300}) widths.push_back(n);
    for (size_t n : widths) {
        for (size_t shift = 0; shift < 8; ++shift) {
            // The widest shift, 7, still leaves 5 untouched pixels at the end of a row, and 12 lie
            // before the ink at shift 0. The 16 spare pixels below cover the up to 7 skipped to
            // reach alignment.
            const size_t stride = n + 2 * kPad;
            std::vector<uint32_t> block(stride * kRows + 16, kBack);
            // 32-byte aligned start, then `shift` pixels in.
            uint32_t* base = block.data();
            while ((uintptr_t)base & 31) ++base;
            // kPad is 48 bytes, so shift 0 begins 16 bytes past a 32-byte boundary and shift 4
            // exactly on one; the eight shifts cover every pixel position within 32 bytes. Width 0
            // must leave the whole block as it was.
            tgdi::FillBlock(base + kPad + shift, (ptrdiff_t)stride, n, kRows, kInk);
            for (size_t y = 0; y < kRows; ++y)
                for (size_t x = 0; x < stride; ++x) {
                    const size_t at = y * stride + x;
                    const bool inside = x >= kPad + shift && x < kPad + shift + n;
                    ASSERT_EQ(base[at], inside ? kInk : kBack) << "width " << n << " shift " << shift << " row " << y
                                                                << " x " << x;
                }
        }
    }
}

TEST(CopyBlock, EveryWidthMovesEachRowAsMemmove) {
    constexpr size_t kRows = 4, kPad = 6;
    std::vector<size_t> widths;
    for (size_t n = 0; n <= 20; ++n) widths.push_back(n);
    for (size_t n : {31, 32, 33, 100}) widths.push_back(n);
    for (size_t n : widths) {
        // Source shifted along its own row (0 is another block's copy of
        // the same rows), or a block of another stride.
        for (int shift = -3; shift <= 4; ++shift) {
            // Shifts of -3 to 3 read from 3 to 9 pixels into the row, so with 6 pixels of padding
            // on both sides a source never leaves its own row.
            const size_t stride = n + 2 * kPad;
            std::vector<uint32_t> pixels(stride * kRows * 2);
            // Multiplying by an odd constant modulo 2^32 gives every index its own value, so a
            // pixel taken from the wrong place cannot match by chance.
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xA0000000u + (uint32_t)i * 2654435761u;
            std::vector<uint32_t> expect = pixels;
            uint32_t* dst = pixels.data() + kPad;
            const bool other = shift == 4;
            const uint32_t* src = other ? pixels.data() + stride * kRows : dst + shift;
            // One pixel less than the destination stride, so a copy that steps both sides by the
            // same stride fails from the second row on.
            const ptrdiff_t sstride = other ? (ptrdiff_t)stride - 1 : (ptrdiff_t)stride;
            // The model repeats the copy inside its own buffer, turning src into an offset. No row
            // reads what another row writes, so the order of rows does not affect the result.
            for (size_t y = 0; y < kRows; ++y)
                memmove(expect.data() + kPad + y * stride, expect.data() + (src - pixels.data()) + y * sstride,
                        n * sizeof(uint32_t));
            tgdi::CopyBlock(dst, (ptrdiff_t)stride, src, sstride, n, kRows);
            ASSERT_EQ(pixels, expect) << "width " << n << " shift " << shift;
        }
    }
}

TEST(BlendRow, EveryWidthGivesEachPixelTheRoundedFormula) {
    auto div255 = [](uint32_t x) { return (x + 127) / 255; };  // to nearest; x never ends in .5
    // For sca 140 without source alpha, a is 140 and the destination weighs 115: a source byte of
    // 200 over 100 gives 110 + 45 = 155.
    auto expect = [&](uint32_t s, uint32_t d, unsigned sca, bool useAlpha, bool dstAlpha) {
        const uint32_t sa = useAlpha ? s >> 24 : 255;
        const uint32_t a = div255(sa * sca);
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t sc = div255((c == 3 ? sa : (s >> (8 * c)) & 0xFF) * sca);
            // Premultiplied colours keep sc at or below a, so these sums already fit in a byte;
            // the cap would stop a larger sum from carrying into the next channel.
            const uint32_t v = std::min<uint32_t>(255, sc + div255(((d >> (8 * c)) & 0xFF) * (255 - a)));
            out |= v << (8 * c);
        }
        return dstAlpha ? out : out & 0x00FFFFFFu;
    };
    constexpr uint32_t kPast = 0x5A5A5A5Au;
    uint32_t seed = 12345;
    // A fixed seed makes failures repeatable. Callers take the top byte because the low bits of
    // such a generator repeat after short periods.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int n = 1; n <= 37; ++n)
        for (unsigned sca : {255u, 140u})
            for (bool useAlpha : {true, false})
                for (bool dstAlpha : {true, false}) {
                    // The extra destination pixel keeps kPast and shows a write beyond the row.
                    std::vector<uint32_t> src((size_t)n), dst((size_t)n + 1, kPast), want((size_t)n);
                    for (int i = 0; i < n; ++i) {
                        // Premultiplied sources, fully clear and opaque ones among them.
                        const uint32_t a = i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : next() >> 24;
                        uint32_t px = a << 24;
                        // Rounding down keeps each colour at or below its alpha: 200 at alpha 128
                        // becomes 100.
                        for (int c = 0; c < 3; ++c) px |= ((next() >> 24) * a / 255) << (8 * c);
                        src[(size_t)i] = px;
                        dst[(size_t)i] = next();
                        // Worked out before the call, since BlendRow overwrites the destination it
                        // reads.
                        want[(size_t)i] = expect(px, dst[(size_t)i], sca, useAlpha, dstAlpha);
                    }
                    tgdi::BlendRow(dst.data(), src.data(), n, sca, useAlpha, dstAlpha);
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(dst[(size_t)i], want[(size_t)i]) << "width " << n << " pixel " << i << " sca " << sca
                                                                   << " alpha " << useAlpha << dstAlpha;
                    ASSERT_EQ(dst[(size_t)n], kPast) << "width " << n;
                }
}

// BlendRow, checked against the formula above, serves as the model here, so this test is about
// stepping through rows.
TEST(BlendRow, ABlockBlendsEachRowAsTheRowDoesAndNothingBetween) {
    constexpr int kRows = 4, kPad = 3;
    constexpr uint32_t kPast = 0x5A5A5A5Au;
    uint32_t seed = 777;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int n : {1, 5, 8, 13, 21})
        for (unsigned sca : {255u, 90u})
            for (bool useAlpha : {true, false}) {
                // The strides differ, so swapping them shows. Source gaps hold ordinary pixels and
                // destination gaps hold kPast, so blending across a gap changes the result.
                const int sstride = n + 1, dstride = n + kPad;
                std::vector<uint32_t> src((size_t)sstride * kRows), dst((size_t)dstride * kRows, kPast);
                for (uint32_t& px : src) {
                    const uint32_t a = next() >> 24;
                    px = (a << 24) | (((next() >> 24) * a / 255) << 8) | ((next() >> 24) * a / 255);
                }
                for (int y = 0; y < kRows; ++y)
                    for (int x = 0; x < n; ++x) dst[(size_t)(y * dstride + x)] = next();
                // Copied before either blend, so both start from the same pixels and the final
                // comparison covers the gaps too.
                std::vector<uint32_t> want = dst;
                for (int y = 0; y < kRows; ++y)
                    tgdi::BlendRow(want.data() + y * dstride, src.data() + y * sstride, n, sca, useAlpha, true);
                tgdi::BlendBlock(dst.data(), dstride, src.data(), sstride, n, kRows, sca, useAlpha, true);
                ASSERT_EQ(dst, want) << "width " << n << " sca " << sca << " alpha " << useAlpha;
            }
}

}  // namespace
