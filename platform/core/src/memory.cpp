/*
 * Implements the Global and Local memory functions on the C heap, with both families passing
 * through the same helpers and one table. A moveable block's handle is the address of its Block
 * record, which stays put while the data moves; a fixed block's handle is the data address itself.
 * The table finds records by handle, and moveable ones also by data address. One mutex guards the
 * maps and the records in them, and it is held for the whole of each operation on an existing
 * block.
 */
#include "core/memory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
    void* data = nullptr;     // NULL while discarded
    SIZE_T size = 0;
    bool moveable = false;
    bool discardable = false;
    UINT lockCount = 0;
    UINT share = 0;
};

struct BlockTable {
    std::mutex lock;
    std::unordered_map<void*, Block*> byHandle;  // handle -> block
    // A discarded block has no entry here, since it has no data address.
    std::unordered_map<void*, void*> byData;     // data of a moveable block -> handle
};

BlockTable& table() {
    static BlockTable* t = new BlockTable;  // lives to the very end, past static destructors
    return *t;
}

Block* find(BlockTable& t, void* h) {
    if (h == nullptr) return nullptr;
    auto it = t.byHandle.find(h);
    return it == t.byHandle.end() ? nullptr : it->second;
}

// As find, but a handle with no block sets ERROR_INVALID_HANDLE.
Block* findValid(BlockTable& t, void* h) {
    Block* b = find(t, h);
    if (!b) SetLastError(ERROR_INVALID_HANDLE);
    return b;
}

void* allocData(SIZE_T bytes, bool zero) {
    // A block of zero bytes still gets a distinct address.
    SIZE_T n = bytes ? bytes : 1;
    return zero ? std::calloc(n, 1) : std::malloc(n);
}

HANDLE doAlloc(UINT flags, SIZE_T bytes) {
    BlockTable& t = table();
    bool moveable = (flags & GMEM_MOVEABLE) != 0;
    bool zero = (flags & GMEM_ZEROINIT) != 0;
    auto* b = new Block;
    b->moveable = moveable;
    b->discardable = (flags & GMEM_DISCARDABLE) != 0;
    b->share = flags & GMEM_DDESHARE;
    if (moveable && bytes == 0) {
        // A moveable block of no bytes starts out discarded.
        b->data = nullptr;
    } else {
        b->data = allocData(bytes, zero);
        if (b->data == nullptr) {
            delete b;
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    b->size = bytes;
    // The block is complete before it enters the table, so other threads cannot find it half
    // filled.
    std::lock_guard<std::mutex> g(t.lock);
    HANDLE h = moveable ? static_cast<HANDLE>(b) : b->data;
    t.byHandle[h] = b;
    if (moveable && b->data) t.byData[b->data] = h;
    return h;
}

// Returns null on success and the handle itself on failure. The map entries go before the memory
// does, because the heap may reuse a freed address for another block.
HANDLE doFree(HANDLE h) {
    if (h == nullptr) return nullptr;
    BlockTable& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Block* b = findValid(t, h);
    if (!b) return h;
    t.byHandle.erase(h);
    if (b->moveable && b->data) t.byData.erase(b->data);
    std::free(b->data);
    delete b;
    return nullptr;
}

LPVOID doLock(HANDLE h) {
    BlockTable& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Block* b = findValid(t, h);
    if (!b) return nullptr;
    // A fixed block keeps no lock count, as its handle is already its address; doUnlock likewise
    // leaves it alone.
    if (!b->moveable) return b->data;
    if (b->data == nullptr) {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    // The count stops at GMEM_LOCKCOUNT so that it fits the bits in which doFlags reports it.
    if (b->lockCount < GMEM_LOCKCOUNT) ++b->lockCount;
    return b->data;
}

// For a moveable block TRUE means that it is still locked. After two locks, the first unlock gives
// TRUE, the second FALSE with NO_ERROR, and a third FALSE with ERROR_NOT_LOCKED.
BOOL doUnlock(HANDLE h) {
    BlockTable& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Block* b = findValid(t, h);
    if (!b) return FALSE;
    if (!b->moveable) return TRUE;
    if (b->lockCount == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--b->lockCount > 0) return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

SIZE_T doSize(HANDLE h) {
    BlockTable& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Block* b = findValid(t, h);
    if (!b) return 0;
    // This is the size asked for: a fixed block of zero bytes reports 0 although one byte was
    // allocated.
    return b->data ? b->size : 0;
}

UINT doFlags(HANDLE h) {
    BlockTable& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Block* b = findValid(t, h);
    if (!b) return GMEM_INVALID_HANDLE;
    UINT f = b->lockCount & GMEM_LOCKCOUNT;
    if (b->moveable && b->data == nullptr) f |= GMEM_DISCARDED;
    if (b->discardable) f |= GMEM_DISCARDABLE;
    f |= b->share;
    return f;
}

// Only the start address of a block is recognised; a pointer into its middle is not found. For a
// fixed block the address is returned as its own handle.
HANDLE doHandle(LPCVOID p) {
    BlockTable& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    void* key = const_cast<void*>(p);
    auto it = t.byData.find(key);
    if (it != t.byData.end()) return it->second;
    if (Block* b = find(t, key)) {
        (void)b;
        return key;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

HANDLE doReAlloc(HANDLE h, SIZE_T bytes, UINT flags) {
    BlockTable& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Block* b = findValid(t, h);
    if (!b) return nullptr;
    // With GMEM_MODIFY the size argument is ignored and the data stays where it is.
    if (flags & GMEM_MODIFY) {
        // Only the discardable attribute may change here.
        if (b->moveable) b->discardable = (flags & GMEM_DISCARDABLE) != 0;
        return h;
    }
    bool zero = (flags & GMEM_ZEROINIT) != 0;
    if (b->moveable) {
        if (bytes == 0 && b->lockCount == 0) {
            // Discard: the handle stays valid, the bytes go.
            if (b->data) {
                t.byData.erase(b->data);
                std::free(b->data);
                b->data = nullptr;
            }
            b->size = 0;
            return h;
        }
        if (b->lockCount > 0 && bytes > b->size) {
            // A locked block cannot move under its user.
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        void* old = b->data;
        // For a discarded block old is null and realloc allocates afresh. If it fails, the old
        // data and the maps are still as they were.
        void* p = std::realloc(old, bytes ? bytes : 1);
        if (!p) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        // Only added bytes are cleared: growing from 100 to 160 clears 100 to 159, and a discarded
        // block is cleared from 0.
        if (zero && bytes > (old ? b->size : 0))
            std::memset(static_cast<BYTE*>(p) + (old ? b->size : 0), 0, bytes - (old ? b->size : 0));
        // The old entry must go before the new one is stored. When realloc leaves the data in
        // place both keys are equal, and the reverse order would erase the fresh entry.
        if (old) t.byData.erase(old);
        t.byData[p] = h;
        b->data = p;
        b->size = bytes;
        return h;
    }
    // Fixed block: it may move only when the caller allows it.
    if (bytes <= b->size) {
        // Only the recorded size drops. Going from 100 to 80 and back to 100 therefore counts as
        // growth and needs GMEM_MOVEABLE.
        b->size = bytes;
        return h;
    }
    if (!(flags & GMEM_MOVEABLE)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* p = std::realloc(b->data, bytes);
    if (!p) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (zero) std::memset(static_cast<BYTE*>(p) + b->size, 0, bytes - b->size);
    // The address is the handle, so a move gives the block a new handle and the caller must go on
    // with the returned one. Erasing first matters here too, as p may equal h.
    t.byHandle.erase(h);
    b->data = p;
    b->size = bytes;
    t.byHandle[p] = b;
    return p;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) { return doAlloc(uFlags, dwBytes); }
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) { return doReAlloc(hMem, dwBytes, uFlags); }
HGLOBAL GlobalFree(HGLOBAL hMem) { return doFree(hMem); }
LPVOID GlobalLock(HGLOBAL hMem) { return doLock(hMem); }
BOOL GlobalUnlock(HGLOBAL hMem) { return doUnlock(hMem); }
SIZE_T GlobalSize(HGLOBAL hMem) { return doSize(hMem); }
UINT GlobalFlags(HGLOBAL hMem) { return doFlags(hMem); }
HGLOBAL GlobalHandle(LPCVOID pMem) { return doHandle(pMem); }

// As the table is shared, a block from GlobalAlloc can be locked, resized or freed through the
// Local functions, and the other way round.
HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) { return doAlloc(uFlags, uBytes); }
HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags) { return doReAlloc(hMem, uBytes, uFlags); }
HLOCAL LocalFree(HLOCAL hMem) { return doFree(hMem); }
LPVOID LocalLock(HLOCAL hMem) { return doLock(hMem); }
BOOL LocalUnlock(HLOCAL hMem) { return doUnlock(hMem); }
SIZE_T LocalSize(HLOCAL hMem) { return doSize(hMem); }
UINT LocalFlags(HLOCAL hMem) { return doFlags(hMem); }
HLOCAL LocalHandle(LPCVOID pMem) { return doHandle(pMem); }
