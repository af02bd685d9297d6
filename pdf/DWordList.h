// A list of 32-bit values with the interface of the platform's CList, kept
// in blocks of plain values: an entry costs at most its four bytes, not a
// node. A block whose values lie within 4,096 below and 61,439 above its
// first one keeps them as 16-bit distances (the engine's big lists are
// positions and numbers that rise or fall slowly), so that its entries cost
// two bytes; a value that does not fit widens the block.
// Positions stay valid while entries are added and removed; a removed entry
// leaves a hole that walks skip. A position is the entry's index plus one.
#pragma once

#include "core/collections.h"
#include "pdf/BlockPool.h"
#include "pdf/PackedBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDWordList {
public:
    explicit CDWordList(INT_PTR blockSize = 10) { (void)blockSize; }
    CDWordList(const CDWordList&) = delete;
    CDWordList& operator=(const CDWordList&) = delete;

    INT_PTR GetCount() const { return (INT_PTR)m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    POSITION GetHeadPosition() const { return ToPosition(NextLive(0)); }
    POSITION GetTailPosition() const { return ToPosition(PreviousLive(m_size)); }

    [[gnu::always_inline]] POSITION AddTail(DWORD value) {
        const size_t index = m_size;
        if ((index & kChunkMask) == 0) AddChunk(value);
        Set(index, value);
        ++m_size;
        ++m_count;
        ++m_version;
        if (!m_removed.empty() && m_removed.size() * 64 < m_size) m_removed.push_back(0);
        return ToPosition(index);
    }

    // Values are read by value: SetAt is the only way to change one, so
    // that every change moves the version.
    // Walks are the engine's inner loops: a list without holes steps
    // straight to the next entry.
    [[gnu::always_inline]] DWORD GetNext(POSITION& pos) const {
        const size_t index = ToIndex(pos);
        if (m_removed.empty())
            pos = index + 1 < m_size ? ToPosition(index + 1) : (POSITION) nullptr;
        else
            pos = ToPosition(NextLive(index + 1));
        return At(index);
    }
    DWORD GetPrev(POSITION& pos) const {
        const size_t index = ToIndex(pos);
        pos = ToPosition(PreviousLive(index));
        return At(index);
    }
    DWORD GetAt(POSITION pos) const { return At(ToIndex(pos)); }
    void SetAt(POSITION pos, DWORD value) {
        Set(ToIndex(pos), value);
        ++m_version;
    }
    // The position of the entry of the given index (holes counted); valid
    // while the list has no holes.
    static POSITION PositionOfIndex(size_t index) { return ToPosition(index); }
    BOOL HasHoles() const { return m_count != m_size; }

    // Blocks added from now on come from the engine's block pool (huge
    // pages where the kernel gives them) rather than the heap: for big lists
    // that are filled once and emptied together.
    void UseBlockPool(bool pooled) { m_pooled = pooled; }

    // Moves on every change of the list: lookups built from it compare it
    // to tell whether they are still in step.
    DWORD GetVersion() const { return m_version; }

    // Whether the values rise or stay, in list order.
    bool IsAscending() const {
        DWORD previous = 0;
        if (HasHoles()) {
            for (POSITION pos = GetHeadPosition(); pos != NULL;) {
                const DWORD value = GetNext(pos);
                if (value < previous) return false;
                previous = value;
            }
            return true;
        }
        for (size_t c = 0; c < m_chunks.size(); ++c) {
            const size_t n = c + 1 < m_chunks.size() ? kChunk : m_size - c * kChunk;
            const Chunk& chunk = m_chunks[c];
            for (size_t i = 0; i < n; ++i) {
                const DWORD value = chunk.Get(i);
                if (value < previous) return false;
                previous = value;
            }
        }
        return true;
    }

    DWORD GetTail() const {
        const size_t index = PreviousLive(m_size);
        return index == kNone ? 0 : At(index);
    }

    void RemoveAt(POSITION pos) {
        const size_t index = ToIndex(pos);
        if (IsRemoved(index)) return;
        if (m_removed.empty()) m_removed.assign((m_size + 63) / 64, 0);
        m_removed[index >> 6] |= (uint64_t)1 << (index & 63);
        --m_count;
        ++m_version;
    }

    void RemoveAll() {
        std::vector<Chunk>().swap(m_chunks);
        std::vector<uint64_t>().swap(m_removed);
        m_size = 0;
        m_count = 0;
        ++m_version;
    }

private:
    static const size_t kChunkBits = 8;
    static const size_t kChunk = (size_t)1 << kChunkBits;
    static const size_t kChunkMask = kChunk - 1;
    static const size_t kNone = ~(size_t)0;

    typedef BrevantPdf::PackedBlock<kChunkBits, false, BrevantPdf::PooledArray> Chunk;

    static POSITION ToPosition(size_t index) {
        return index == kNone ? (POSITION) nullptr : (POSITION)(uintptr_t)(index + 1);
    }
    static size_t ToIndex(POSITION pos) { return (size_t)(uintptr_t)pos - 1; }

    [[gnu::noinline]] void AddChunk(DWORD first) {
        m_chunks.emplace_back();
        m_chunks.back().Allocate(first, m_pooled);
    }
    DWORD At(size_t index) const { return m_chunks[index >> kChunkBits].Get(index & kChunkMask); }
    [[gnu::always_inline]] void Set(size_t index, DWORD value) { m_chunks[index >> kChunkBits].Set(index & kChunkMask, value, m_pooled); }
    bool IsRemoved(size_t index) const {
        return !m_removed.empty() && ((m_removed[index >> 6] >> (index & 63)) & 1) != 0;
    }
    size_t NextLive(size_t index) const {
        while (index < m_size && IsRemoved(index)) ++index;
        return index < m_size ? index : kNone;
    }
    // The last live entry before index.
    size_t PreviousLive(size_t index) const {
        while (index-- > 0)
            if (!IsRemoved(index)) return index;
        return kNone;
    }

    std::vector<Chunk> m_chunks;
    std::vector<uint64_t> m_removed;  // one bit per entry once anything was removed
    size_t m_size = 0;                 // entries added, holes included
    size_t m_count = 0;                // entries in the list
    DWORD m_version = 0;
    bool m_pooled = false;
};
