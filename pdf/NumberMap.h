// A compact hash map keyed by 32-bit object numbers (open addressing with
// linear probing), for the lookups kept beside the engine's lists.
#pragma once

#include "core/types.h"

#include <cstddef>
#include <vector>

namespace BrevantPdf {

template <typename V>
class NumberMap {
public:
    V* Find(DWORD key) {
        if (m_count == 0) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    const V* Find(DWORD key) const { return const_cast<NumberMap*>(this)->Find(key); }
    bool Contains(DWORD key) const { return Find(key) != nullptr; }

    // Adds the pair unless the key is there; true when added.
    bool Insert(DWORD key, const V& value) {
        if ((m_count + 1) * 10 > m_slots.size() * 7) Grow();
        for (size_t i = Home(key);; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (!s.used) {
                s.used = true;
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

    size_t Size() const { return m_count; }
    void Clear() {
        std::vector<Slot>().swap(m_slots);
        m_count = 0;
        m_mask = 0;
    }

private:
    struct Slot {
        DWORD key;
        bool used;
        V value;
    };

    size_t Home(DWORD key) const { return (size_t)((key * 2654435769u) >> 7) & m_mask; }

    void Grow() {
        std::vector<Slot> old;
        old.swap(m_slots);
        const size_t size = old.empty() ? 16 : old.size() * 2;
        m_slots.assign(size, Slot{0, false, V()});
        m_mask = size - 1;
        m_count = 0;
        for (const Slot& s : old)
            if (s.used) Insert(s.key, s.value);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    size_t m_mask = 0;
};

struct Nothing {};
typedef NumberMap<Nothing> NumberSet;

}  // namespace BrevantPdf
