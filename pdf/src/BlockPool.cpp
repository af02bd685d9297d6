#include "pdf/BlockPool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TAVIRO_BLOCK_POOL_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVIRO_BLOCK_POOL_HEAP 1
#endif
#endif

namespace BrevantPdf {

namespace {

const size_t kRegionSize = (size_t)2 << 20;
const size_t kSmallestShift = 6;  // 64 bytes
const size_t kLargestShift = 16;  // 64 KiB
const size_t kClasses = kLargestShift - kSmallestShift + 1;

// The class of a size, or kClasses for a size the pool does not serve.
size_t ClassOf(size_t bytes) {
    for (size_t c = 0; c < kClasses; ++c)
        if (bytes == (size_t)1 << (kSmallestShift + c)) return c;
    return kClasses;
}

struct PoolState {
    struct Region {
        char* start;
        size_t inUse;
    };
    std::mutex lock;
    std::vector<Region> regions;
    char* cursor = nullptr;  // the unused rest of the last region
    char* end = nullptr;
    void* freeBlocks[kClasses] = {};  // each free block holds the next
    size_t inUse = 0;

    // A region of kRegionSize aligned to its size, so that the kernel can
    // map it whole with one huge page.
    bool AddRegion() {
        void* raw = mmap(nullptr, kRegionSize * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) return false;
        const uintptr_t start = ((uintptr_t)raw + kRegionSize - 1) & ~(uintptr_t)(kRegionSize - 1);
        const size_t before = start - (uintptr_t)raw;
        if (before > 0) munmap(raw, before);
        munmap((char*)start + kRegionSize, kRegionSize - before);
#ifdef MADV_HUGEPAGE
        madvise((void*)start, kRegionSize, MADV_HUGEPAGE);
#endif
        regions.push_back(Region{(char*)start, 0});
        cursor = (char*)start;
        end = cursor + kRegionSize;
        return true;
    }

    // The region that holds the block, or nullptr (a block of the heap).
    Region* RegionOf(const void* block) {
        const uintptr_t start = (uintptr_t)block & ~(uintptr_t)(kRegionSize - 1);
        for (Region& r : regions)
            if ((uintptr_t)r.start == start) return &r;
        return nullptr;
    }

    // A region none of whose blocks is in use goes back to the system,
    // with its free blocks, unless the next blocks are carved from it.
    void ReleaseIfUnused(Region& region) {
        if (region.inUse != 0 || (cursor > region.start && cursor <= region.start + kRegionSize)) return;
        for (void*& head : freeBlocks) {
            void** link = &head;
            while (*link != nullptr) {
                if ((char*)*link >= region.start && (char*)*link < region.start + kRegionSize)
                    *link = *static_cast<void**>(*link);
                else
                    link = static_cast<void**>(*link);
            }
        }
        munmap(region.start, kRegionSize);
        regions.erase(regions.begin() + (&region - regions.data()));
    }

    void ReleaseAll() {
        for (const Region& region : regions) munmap(region.start, kRegionSize);
        regions.clear();
        cursor = end = nullptr;
        for (void*& head : freeBlocks) head = nullptr;
    }
};

PoolState& State() {
    // Never destroyed: lists of static objects may give blocks back late.
    static PoolState* state = new PoolState;
    return *state;
}

}  // namespace

void* BlockPool::Allocate(size_t bytes, bool pooled) {
    const size_t c = ClassOf(bytes);
#ifdef TAVIRO_BLOCK_POOL_HEAP
    pooled = false;
#endif
    if (!pooled || c >= kClasses) {
        void* p = calloc(1, bytes == 0 ? 1 : bytes);
        if (p == nullptr) throw std::bad_alloc();
        return p;
    }
    PoolState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    void* block = s.freeBlocks[c];
    if (block != nullptr) {
        s.freeBlocks[c] = *static_cast<void**>(block);
        memset(block, 0, bytes);
    } else {
        // Blocks of a size are aligned to it: the cursor only moves by
        // powers of two, each no larger than the one before it in a region
        // would allow, so it is rounded up first.
        char* at = (char*)(((uintptr_t)s.cursor + bytes - 1) & ~(uintptr_t)(bytes - 1));
        if (s.cursor == nullptr || at + bytes > s.end) {
            // The region left behind may hold no block in use any more.
            char* previous = s.cursor;
            if (!s.AddRegion()) throw std::bad_alloc();
            at = s.cursor;
            if (previous != nullptr)
                if (PoolState::Region* old = s.RegionOf(previous - 1)) s.ReleaseIfUnused(*old);
        }
        block = at;  // fresh from the system: zeroed
        s.cursor = at + bytes;
    }
    ++s.inUse;
    ++s.RegionOf(block)->inUse;
    return block;
}

void BlockPool::Free(void* block, size_t bytes) {
    if (block == nullptr) return;
    const size_t c = ClassOf(bytes);
    PoolState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        PoolState::Region* region = c < kClasses ? s.RegionOf(block) : nullptr;
        if (region != nullptr) {
            *static_cast<void**>(block) = s.freeBlocks[c];
            s.freeBlocks[c] = block;
            if (--s.inUse == 0) {
                s.ReleaseAll();
                return;
            }
            --region->inUse;
            s.ReleaseIfUnused(*region);
            return;
        }
    }
    free(block);
}

size_t BlockPool::BlocksInUse() {
    PoolState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.inUse;
}

bool BlockPool::Pooled() {
#ifdef TAVIRO_BLOCK_POOL_HEAP
    return false;
#else
    return true;
#endif
}

size_t BlockPool::RegionsHeld() {
    PoolState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.regions.size();
}

}  // namespace BrevantPdf
