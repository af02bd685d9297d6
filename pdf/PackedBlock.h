// A block of 2^kBits 32-bit values for the engine's compact tables, kept as
// 16-bit distances from a base while they fit (the tables' values rise or
// fall slowly), else whole: a value that does not fit widens the block.
// With kZeroIsEmpty a distance of 0 stands for the value 0 (a slot never
// set) rather than for the base.
#pragma once

#include "core/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace BrevantPdf {

template <size_t kBits, bool kZeroIsEmpty>
struct PackedBlock {
    static const size_t kSize = (size_t)1 << kBits;
    // Room below the first value for values that fall slowly.
    static const DWORD kSlack = 4096;

    DWORD base = 0;
    std::unique_ptr<uint16_t[]> narrow;
    std::unique_ptr<DWORD[]> wide;

    bool Allocated() const { return narrow || wide; }
    // Narrow, every slot at distance 0.
    void Allocate(DWORD first) {
        base = first > kSlack ? first - kSlack : 0;
        narrow.reset(new uint16_t[kSize]());
    }
    DWORD Get(size_t i) const {
        if (narrow) return kZeroIsEmpty && narrow[i] == 0 ? 0 : base + narrow[i];
        return wide[i];
    }
    void Set(size_t i, DWORD value) {
        if (narrow) {
            const DWORD lowest = kZeroIsEmpty ? base + 1 : base;
            if (value >= lowest && value - base <= 0xFFFF) {
                narrow[i] = (uint16_t)(value - base);
                return;
            }
            std::unique_ptr<DWORD[]> whole(new DWORD[kSize]);
            for (size_t k = 0; k < kSize; ++k) whole[k] = Get(k);
            wide = std::move(whole);
            narrow.reset();
        }
        wide[i] = value;
    }
};

}  // namespace BrevantPdf
