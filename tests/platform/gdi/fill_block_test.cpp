// Solid block fills: every width at every alignment sets exactly its
// pixels in each row and nothing around them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/src/kernels.h"

namespace {

TEST(FillBlock, EveryWidthAtEveryAlignmentSetsOnlyItsPixels) {
    constexpr uint32_t kBack = 0x11223344u, kInk = 0x00A0B0C0u;
    constexpr size_t kRows = 3, kPad = 12;
    std::vector<size_t> widths;
    for (size_t n = 0; n <= 40; ++n) widths.push_back(n);
    for (size_t n : {255, 256, 257, 300}) widths.push_back(n);
    for (size_t n : widths) {
        for (size_t shift = 0; shift < 8; ++shift) {
            const size_t stride = n + 2 * kPad;
            std::vector<uint32_t> block(stride * kRows + 16, kBack);
            // 32-byte aligned start, then `shift` pixels in.
            uint32_t* base = block.data();
            while ((uintptr_t)base & 31) ++base;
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

}  // namespace
