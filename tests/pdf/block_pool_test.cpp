// The memory of the engine's list blocks: zeroed blocks that do not overlap,
// and nothing held once no block is in use.
#include "PdfTestSupport.h"

#include "pdf/BlockPool.h"

#include <algorithm>
#include <cstring>
#include <utility>

using BrevantPdf::BlockPool;

TEST(BlockPoolTest, BlocksAreZeroedApartAndAllGoBack) {
    const size_t inUse = BlockPool::BlocksInUse();
    ASSERT_EQ(BlockPool::RegionsHeld(), 0u);
    struct Case {
        size_t bytes;
        size_t count;  // more than a region holds for the larger sizes
    };
    const Case cases[] = {{64, 100}, {512, 5000}, {1024, 3000}, {65536, 40}, {100, 10}, {131072, 3}};
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    for (int round = 0; round < 2; ++round) {
        // The second round takes the blocks the first gave back.
        for (const Case& c : cases)
            for (size_t i = 0; i < c.count; ++i) {
                unsigned char* p = static_cast<unsigned char*>(BlockPool::Allocate(c.bytes));
                ASSERT_NE(p, nullptr);
                ASSERT_TRUE(std::all_of(p, p + c.bytes, [](unsigned char b) { return b == 0; }))
                    << c.bytes << " round " << round;
                memset(p, 0xA5, c.bytes);
                blocks.emplace_back(p, c.bytes);
            }
        // Each block still holds its own bytes after all were written.
        std::vector<std::pair<unsigned char*, size_t>> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 1; i < sorted.size(); ++i)
            ASSERT_LE(sorted[i - 1].first + sorted[i - 1].second, sorted[i].first);
        if (BlockPool::Pooled()) {
            // 100 bytes and 128 KiB come from the heap.
            size_t pooled = 0;
            for (const auto& b : blocks) pooled += b.second != 100 && b.second != 131072 ? 1 : 0;
            EXPECT_EQ(BlockPool::BlocksInUse(), inUse + pooled);
            EXPECT_GT(BlockPool::RegionsHeld(), 1u);
        }
        if (round == 0) {
            for (size_t i = 0; i + 1 < blocks.size(); i += 2) BlockPool::Free(blocks[i].first, blocks[i].second);
            std::vector<std::pair<unsigned char*, size_t>> kept;
            for (size_t i = 1; i < blocks.size(); i += 2) kept.push_back(blocks[i]);
            if (blocks.size() % 2 == 1) kept.push_back(blocks.back());
            blocks = kept;
        }
    }
    for (const auto& b : blocks) BlockPool::Free(b.first, b.second);
    EXPECT_EQ(BlockPool::BlocksInUse(), inUse);
    EXPECT_EQ(BlockPool::RegionsHeld(), 0u);
}

TEST(BlockPoolTest, BlocksNotAskedFromThePoolComeFromTheHeap) {
    const size_t inUse = BlockPool::BlocksInUse();
    void* heap = BlockPool::Allocate(512, false);
    void* pooled = BlockPool::Allocate(512);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(BlockPool::BlocksInUse(), inUse + (BlockPool::Pooled() ? 1 : 0));
    BlockPool::Free(heap, 512);
    EXPECT_EQ(BlockPool::BlocksInUse(), inUse + (BlockPool::Pooled() ? 1 : 0));
    BlockPool::Free(pooled, 512);
    EXPECT_EQ(BlockPool::BlocksInUse(), inUse);
    EXPECT_EQ(BlockPool::RegionsHeld(), 0u);
}
