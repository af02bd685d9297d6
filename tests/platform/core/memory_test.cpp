/*
 * Checks the global and local memory calls on fixed blocks, moveable blocks and bad handles. A
 * fixed block's handle is its address, while a moveable block's handle must be locked to get one.
 * Locks are counted, and a block with locks outstanding cannot move to grow, so the order of lock,
 * unlock and reallocation matters throughout.
 */
#include "core/memory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalMemory, FixedBlocksAreTheirAddress) {
    HGLOBAL h = GlobalAlloc(GPTR, 64);
    ASSERT_NE(h, nullptr);
    BYTE* p = static_cast<BYTE*>(GlobalLock(h));
    EXPECT_EQ((void*)p, h);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0);
    EXPECT_EQ(GlobalSize(h), 64u);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);  // fixed blocks keep no count
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, MoveableLockCountsAndMoves) {
    HGLOBAL h = GlobalAlloc(GHND | GMEM_DDESHARE, 10);
    ASSERT_NE(h, nullptr);
    BYTE* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_NE((void*)p, h);
    EXPECT_EQ(GlobalHandle(p), h);
    // A second lock gives the same address and raises the count to 2, so two unlocks are needed.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalFlags(h) & GMEM_DDESHARE, (UINT)GMEM_DDESHARE);
    std::memcpy(p, "abcdefghij", 10);

    // A locked block cannot move to grow.
    EXPECT_EQ(GlobalReAlloc(h, 100000, GMEM_MOVEABLE), nullptr);
    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    // FALSE from GlobalUnlock has two meanings, told apart by the last error: NO_ERROR when the
    // count has just reached zero, ERROR_NOT_LOCKED when it was zero already. The odd value shows
    // that the call really resets the error.
    SetLastError(1234);
    EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
    EXPECT_EQ(GetLastError(), (DWORD)NO_ERROR);
    EXPECT_FALSE(GlobalUnlock(h));  // was not locked
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_LOCKED);

    // Unlocked, it grows under the same handle and keeps its bytes.
    EXPECT_EQ(GlobalReAlloc(h, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 100000u);
    p = static_cast<BYTE*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(p, "abcdefghij", 10), 0);
    // GMEM_ZEROINIT clears the bytes added by the growth, checked at the very last one.
    EXPECT_EQ(p[99999], 0);
    GlobalUnlock(h);

    // Shrinking to nothing discards the bytes; the handle stays.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
    EXPECT_NE(GlobalFlags(h) & GMEM_DISCARDED, 0u);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    // A discarded block can be given memory again through its old handle.
    EXPECT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE), h);
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, FixedBlocksMoveOnlyWhenAllowed) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 16);
    std::memcpy(h, "0123456789abcdef", 16);
    EXPECT_EQ(GlobalReAlloc(h, 8, 0), h);  // shrinking stays in place
    EXPECT_EQ(GlobalSize(h), 8u);
    // Without GMEM_MOVEABLE the block may not change address, so growing it to 1 MiB fails. The
    // old block stays valid, and the next call uses it.
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
    HGLOBAL moved = GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    // Only eight bytes are compared because the earlier shrink gave up the rest.
    EXPECT_EQ(std::memcmp(moved, "01234567", 8), 0);
    EXPECT_EQ(GlobalSize(moved), (SIZE_T)1 << 20);
    // The block may happen to grow in place; the old handle is dead only if the address changed.
    if (moved != h) {
        EXPECT_EQ(GlobalSize(h), 0u);
    }
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(GlobalMemory, BadHandlesFailSafely) {
    int local = 0;
    HGLOBAL freed = GlobalAlloc(GHND, 4);
    GlobalFree(freed);
    // A stack address, a handle already freed and a small number that was never a handle.
    HGLOBAL bad[] = {&local, freed, (HGLOBAL)(UINT_PTR)0x10};
    for (HGLOBAL h : bad) {
        SetLastError(0);
        EXPECT_EQ(GlobalLock(h), nullptr);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
        EXPECT_FALSE(GlobalUnlock(h));
        EXPECT_EQ(GlobalSize(h), 0u);
        EXPECT_EQ(GlobalFlags(h), (UINT)GMEM_INVALID_HANDLE);
        EXPECT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE), nullptr);
        EXPECT_EQ(GlobalFree(h), h);  // failure answers the handle
        EXPECT_EQ(GlobalHandle(h), nullptr);
    }
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemory, SameRules) {
    HLOCAL h = LocalAlloc(LHND, 3);
    BYTE* p = static_cast<BYTE*>(LocalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(LocalSize(h), 3u);
    EXPECT_EQ(LocalFlags(h) & LMEM_LOCKCOUNT, 1u);
    EXPECT_EQ(LocalHandle(p), h);
    // FALSE here means the count fell from 1 to 0, not that the call failed.
    EXPECT_FALSE(LocalUnlock(h));
    EXPECT_EQ(LocalFree(h), nullptr);
    EXPECT_EQ(LocalLock(h), nullptr);
}
