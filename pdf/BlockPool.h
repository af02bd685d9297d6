// Memory for the blocks of the engine's lists. A fresh page costs 15 to
// 30 us the first time it is touched in this virtual machine, more than
// filling it: the blocks are carved from regions of 2 MiB that the kernel
// is asked to back with huge pages (one fault a region where it can, pages
// of 4 KiB where it cannot). Freed blocks are kept for the next ones of
// their size; the regions go back to the system once no block is in use.
#pragma once

#include <cstddef>

namespace BrevantPdf {

class BlockPool {
public:
    // A zeroed block of the given size: from the pool when asked and the
    // size is a power of two from 64 bytes to 64 KiB, else from the heap.
    static void* Allocate(size_t bytes, bool pooled = true);
    // Gives back a block Allocate gave with the same size.
    static void Free(void* block, size_t bytes);
    // Blocks in use and regions held (for tests); false from Pooled() when
    // every block comes from the heap (in builds with address checks).
    static size_t BlocksInUse();
    static size_t RegionsHeld();
    static bool Pooled();
};

// A zeroed array of T from the pool or the heap, for std::unique_ptr.
template <typename T, size_t kCount>
struct PooledArray {
    static T* New(bool pooled) { return static_cast<T*>(BlockPool::Allocate(sizeof(T) * kCount, pooled)); }
    void operator()(T* p) const { BlockPool::Free(p, sizeof(T) * kCount); }
};

}  // namespace BrevantPdf
