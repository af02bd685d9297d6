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

// Zeroed arrays from the heap.
template <typename T, size_t kCount>
struct HeapArray {
    static T* New(bool = false) { return new T[kCount](); }
    void operator()(T* p) const { delete[] p; }
};

template <size_t kBits, bool kZeroIsEmpty, template <typename, size_t> class Memory = HeapArray>
struct PackedBlock {
    static const size_t kSize = (size_t)1 << kBits;
    // Room below the first value for values that fall slowly.
    static const DWORD kSlack = 4096;
    typedef Memory<uint16_t, kSize> NarrowArray;
    typedef Memory<DWORD, kSize> WideArray;

    DWORD base = 0;
    std::unique_ptr<uint16_t[], NarrowArray> narrow;
    std::unique_ptr<DWORD[], WideArray> wide;

    bool Allocated() const { return narrow || wide; }
    // Narrow, every slot at distance 0; pooled: the memory comes from the
    // engine's block pool (the widened block's too).
    void Allocate(DWORD first, bool pooled = false) {
        base = first > kSlack ? first - kSlack : 0;
        narrow.reset(NarrowArray::New(pooled));
    }
    DWORD Get(size_t i) const {
        if (narrow) return kZeroIsEmpty && narrow[i] == 0 ? 0 : base + narrow[i];
        return wide[i];
    }
    void Set(size_t i, DWORD value, bool pooled = false) {
        if (narrow) {
            const DWORD lowest = kZeroIsEmpty ? base + 1 : base;
            if (value >= lowest && value - base <= 0xFFFF) {
                narrow[i] = (uint16_t)(value - base);
                return;
            }
            Widen(pooled);
        }
        wide[i] = value;
    }

private:
    // Rare: kept out of the setter so that the common store stays small.
    [[gnu::noinline]] void Widen(bool pooled) {
        std::unique_ptr<DWORD[], WideArray> whole(WideArray::New(pooled));
        for (size_t k = 0; k < kSize; ++k) whole[k] = Get(k);
        wide = std::move(whole);
        narrow.reset();
    }
};

}  // namespace BrevantPdf
