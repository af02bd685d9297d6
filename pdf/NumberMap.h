// A compact hash map keyed by 32-bit object numbers (open addressing with
// linear probing), for the lookups kept beside the engine's lists.
#pragma once

#include "core/collections.h"
#include "core/types.h"
#include "pdf/PackedBlock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace BrevantPdf {

template <typename V>
class NumberMap {
public:
    V* Find(DWORD key) {
        if (key == kEmpty) return m_hasEmptyKey ? &m_emptyKeyValue : nullptr;
        if (m_count == 0) return nullptr;
        for (size_t i = Home(key);; i = Next(i)) {
            Slot& s = m_slots[i];
            if (s.key == kEmpty) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    const V* Find(DWORD key) const { return const_cast<NumberMap*>(this)->Find(key); }
    bool Contains(DWORD key) const { return Find(key) != nullptr; }

    // Adds the pair unless the key is there; true when added.
    bool Insert(DWORD key, const V& value) {
        if (key == kEmpty) {
            if (m_hasEmptyKey) return false;
            m_hasEmptyKey = true;
            m_emptyKeyValue = value;
            return true;
        }
        if ((m_count + 1) * 4 > m_slots.size() * 3) Rehash((m_count + 1) * 2);
        for (size_t i = Home(key);; i = Next(i)) {
            Slot& s = m_slots[i];
            if (s.key == kEmpty) {
                s.key = key;
                s.value = value;
                ++m_count;
                return true;
            }
            if (s.key == key) return false;
        }
    }

    V& operator[](DWORD key) {
        V* v = Find(key);
        if (v != nullptr) return *v;
        Insert(key, V());
        return *Find(key);
    }

    // Room for n entries without growing.
    void Reserve(size_t n) {
        if (n * 4 > m_slots.size() * 3) Rehash(n * 4 / 3 + 1);
    }
    size_t Size() const { return m_count + (m_hasEmptyKey ? 1 : 0); }
    // Calls f with every key, in no particular order.
    template <typename F>
    void ForEach(F f) const {
        for (const Slot& s : m_slots)
            if (s.key != kEmpty) f(s.key);
        if (m_hasEmptyKey) f(kEmpty);
    }
    void Clear() {
        std::vector<Slot>().swap(m_slots);
        m_count = 0;
        m_hasEmptyKey = false;
    }

private:
    static const DWORD kEmpty = 0xFFFFFFFFu;

    struct Slot {
        DWORD key;
        V value;
    };

    // Multiplicative hash mapped onto the table size without a division.
    size_t Home(DWORD key) const {
        const uint32_t h = key * 2654435769u;
        return (size_t)(((uint64_t)h * m_slots.size()) >> 32);
    }
    size_t Next(size_t i) const { return i + 1 == m_slots.size() ? 0 : i + 1; }

    void Rehash(size_t slots) {
        if (slots < 16) slots = 16;
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(slots, Slot{kEmpty, V()});
        m_count = 0;
        for (const Slot& s : old)
            if (s.key != kEmpty) Insert(s.key, s.value);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    bool m_hasEmptyKey = false;
    V m_emptyKeyValue = V();
};

struct Nothing {};
typedef NumberMap<Nothing> NumberSet;

}  // namespace BrevantPdf

namespace BrevantPdf {

// Object number -> a value other than 0 (a list position, an object
// number), kept in four bytes at most. Numbers of the format's range are
// kept in blocks of a plain array, each allocated when a number in it is
// first met, as long as the blocks stay within a few slots per number held
// (files number their objects densely); other numbers go to a hash map. A
// block keeps its values as 16-bit distances from a base while they fit
// (values that rise with the numbers, or stay alike), else whole.
class NumberIndex {
public:
    // Numbers below this may be kept in the blocks.
    static const DWORD kDenseLimit = 1u << 23;

    // About n numbers are coming: blocks for them may be allocated. The
    // hint outlives Clear.
    void Reserve(size_t n) {
        if (n > m_hint) m_hint = n;
    }
    // The key's value; 0 when it is not there.
    DWORD Find(DWORD key) const {
        DWORD stored = 0;
        if (key < kDenseLimit) {
            const size_t b = key >> kBlockBits;
            if (b < m_blocks.size()) stored = m_blocks[b].Get(key & kBlockMask);
        }
        if (stored == 0 && m_sparse.Size() != 0)
            if (const DWORD* v = m_sparse.Find(key)) stored = *v;
        return stored;
    }
    // Adds the pair unless the key is there; true when added. The value may
    // not be 0.
    bool Insert(DWORD key, DWORD stored) {
        if (Find(key) != 0) return false;
        if (key < kDenseLimit) {
            const size_t b = key >> kBlockBits;
            if (b >= m_blocks.size()) m_blocks.resize(b + 1);
            Block& block = m_blocks[b];
            // A new block only while the blocks hold at most about four
            // slots per number held or expected.
            const size_t expected = m_size > m_hint ? m_size : m_hint;
            if (!block.Allocated() && (m_allocated + 1) * kBlock <= 4 * (expected + 1) + 4 * kBlock) {
                block.Allocate(stored);
                ++m_allocated;
            }
            if (block.Allocated()) {
                block.Set(key & kBlockMask, stored);
                ++m_size;
                return true;
            }
        }
        m_sparse.Insert(key, stored);
        ++m_size;
        return true;
    }
    // Sets the value of a key that is there; false when it is not.
    bool Update(DWORD key, DWORD stored) {
        if (key < kDenseLimit) {
            const size_t b = key >> kBlockBits;
            if (b < m_blocks.size() && m_blocks[b].Get(key & kBlockMask) != 0) {
                m_blocks[b].Set(key & kBlockMask, stored);
                return true;
            }
        }
        if (DWORD* v = m_sparse.Find(key)) {
            *v = stored;
            return true;
        }
        return false;
    }
    void Clear() {
        std::vector<Block>().swap(m_blocks);
        m_sparse.Clear();
        m_size = 0;
        m_allocated = 0;
    }
    size_t Size() const { return m_size; }
    bool AllDense() const { return m_sparse.Size() == 0; }
    // Replaces the position of every number kept in the blocks by its rank
    // among them, from 1, in the order of the numbers.
    void Renumber() {
        DWORD rank = 0;
        for (Block& block : m_blocks)
            if (block.Allocated()) block.Renumber(rank);
    }

private:
    static const size_t kBlockBits = 12;
    static const size_t kBlock = (size_t)1 << kBlockBits;
    static const size_t kBlockMask = kBlock - 1;

    // Slots of 0 are empty, in a block not allocated too.
    struct Block : PackedBlock<kBlockBits, true> {
        DWORD Get(size_t i) const { return Allocated() ? PackedBlock::Get(i) : 0; }
        // The ranks of a block lie within kBlock of each other: it is
        // narrow afterwards.
        void Renumber(DWORD& rank) {
            decltype(narrow) ranks(NarrowArray::New());
            const DWORD first = rank;
            for (size_t i = 0; i < kBlock; ++i)
                if (Get(i) != 0) ranks[i] = (uint16_t)(++rank - first);
            base = first;
            narrow = std::move(ranks);
            wide.reset();
        }
    };

    std::vector<Block> m_blocks;
    NumberMap<DWORD> m_sparse;
    size_t m_size = 0;
    size_t m_allocated = 0;
    size_t m_hint = 0;
};

// Object number -> list position of a CDWordList (whose positions are small
// numbers).
class PositionIndex : public NumberIndex {
public:
    bool Find(DWORD key, POSITION& value) const {
        const DWORD stored = NumberIndex::Find(key);
        value = (POSITION)(uintptr_t)stored;
        return stored != 0;
    }
    bool Insert(DWORD key, POSITION value) { return NumberIndex::Insert(key, (DWORD)(uintptr_t)value); }
};

}  // namespace BrevantPdf
