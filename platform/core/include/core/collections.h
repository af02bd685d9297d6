// Collections: the CArray, CList and CMap templates, the typed classes built
// on them (CStringArray, CObList, CMapStringToString ...), and the typed
// pointer wrappers. Growth, block allocation, hashing, iteration order and
// serialised bytes follow the platform's own classes.
//
// Out-of-range indexes and null positions assert and then throw a
// CInvalidArgException; they never read or write outside the storage.
#pragma once

#include "core/archive.h"
#include "core/cstring.h"
#include "core/exceptions.h"
#include "core/object.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Only the pointer type is used: CList stores CNode addresses in a POSITION and CMap stores CAssoc
// addresses, and each casts back before use.
struct __POSITION {};
typedef __POSITION* POSITION;
// Marks a map enumeration that has entries but has not yet read one. It has to differ from null,
// which means that nothing is left to read.
#define BEFORE_START_POSITION ((POSITION)-1L)

namespace TavColl {

// Declared noreturn because callers such as Checked and NodeOf go straight on to use the value
// they tested.
[[noreturn]] inline void BadArg() {
    ASSERT(FALSE);
    AfxThrowInvalidArgException();
}

// Returns storage with no objects in it; callers construct into it, and release it with FreeRaw
// after the elements are destroyed or moved away.
template <class T>
T* AllocRaw(size_t n) {
    // Dividing instead of multiplying keeps the test itself from overflowing. With 64-bit sizes
    // and 8-byte elements the limit is 2^60 - 1 elements, and a negative count cast to size_t is
    // refused here as well.
    if (n > (size_t)-1 / 2 / sizeof(T)) AfxThrowMemoryException();
    void* p = ::operator new(n * sizeof(T), std::align_val_t(alignof(T)), std::nothrow);
    if (p == nullptr) AfxThrowMemoryException();
    return static_cast<T*>(p);
}

// The alignment passed here has to match the one AllocRaw used, since aligned storage must go back
// through the aligned form of delete. A null pointer is accepted, so an array that never allocated
// can call it.
template <class T>
void FreeRaw(T* p) {
    ::operator delete(static_cast<void*>(p), std::align_val_t(alignof(T)));
}

// New elements start zero-filled, then default-constructed.
template <class T>
void ConstructAt(T* p, size_t n) {
    std::memset(static_cast<void*>(p), 0, n * sizeof(T));
    for (size_t i = 0; i < n; ++i) ::new (static_cast<void*>(p + i)) T;
}

// Runs destructors only and leaves the storage allocated. For types such as int or raw pointers
// the loop is not compiled at all, so deleting a pointed-to object is never part of it.
template <class T>
void DestroyAt(T* p, size_t n) {
    if constexpr (!std::is_trivially_destructible_v<T>)
        for (size_t i = 0; i < n; ++i) p[i].~T();
}

// Blocks of nodes, freed together.
struct alignas(std::max_align_t) CPlex {
    // Links to the block allocated before this one; the chain ends with null.
    CPlex* pNext;
    // Allocates one header followed by room for nMax elements and puts the block at the front of
    // pHead's chain. The element area is uninitialised, and the head changes only after malloc has
    // succeeded.
    static CPlex* Create(CPlex*& pHead, size_t nMax, size_t cbElement) {
        size_t bytes = sizeof(CPlex) + nMax * cbElement;
        void* mem = std::malloc(bytes);
        if (mem == nullptr) AfxThrowMemoryException();
        CPlex* p = static_cast<CPlex*>(mem);
        p->pNext = pHead;
        pHead = p;
        return p;
    }
    // The elements begin right after the header. The alignas on the struct rounds its size up to
    // the strictest standard alignment, typically 16 bytes, so the first element is aligned too.
    void* data() { return reinterpret_cast<BYTE*>(this) + sizeof(CPlex); }
    // Frees this block and the ones linked behind it without running element destructors. The
    // containers therefore destroy their live elements first and clear their own block pointer
    // afterwards.
    void FreeDataChain() {
        CPlex* p = this;
        while (p != nullptr) {
            // The link is read before the free, because it lives inside the block being released.
            CPlex* next = p->pNext;
            std::free(p);
            p = next;
        }
    }
};

template <class T>
struct IsCString : std::false_type {};
template <>
struct IsCString<CStringW> : std::true_type {};
template <>
struct IsCString<CStringA> : std::true_type {};

// True only for types that have both the storing and the loading archive operator; having just one
// of them leaves the primary template's false.
template <class T, class = void>
struct HasArchiveOps : std::false_type {};
template <class T>
struct HasArchiveOps<T, std::void_t<decltype(std::declval<CArchive&>() << std::declval<const T&>()),
                                    decltype(std::declval<CArchive&>() >> std::declval<T&>())>> : std::true_type {};

}  // namespace TavColl

// ---------------------------------------------------------------- element helpers

// Element comparison used by Find and by map look-ups.
template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
    // The two types may differ: in the string maps a stored CString is compared with an LPCTSTR,
    // so this uses the string class's operator and compares text. Keys that are equal here must
    // also hash alike, or map look-ups miss them.
    return *pElement1 == *pElement2;
}

// Elements as the platform stores them: strings in their archive form,
// everything else bit for bit (16-bit characters as 16 bits). Pointers are
// stored as their bits too; the object collections (CObArray, CObList ...)
// write the objects themselves.
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
    // An empty array passes a null pointer with a count of 0, so nothing below may touch pElements
    // in that case.
    if (nCount <= 0) return;
    if constexpr (TavColl::IsCString<TYPE>::value) {
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring())
                ar << pElements[i];
            else
                ar >> pElements[i];
        }
    } else if constexpr (std::is_same_v<TYPE, wchar_t>) {
        // This branch has to come before the trivially copyable one, which would also accept
        // wchar_t and write sizeof(wchar_t) bytes for each character.
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring())
                ar << pElements[i];
            else
                ar >> pElements[i];
        }
    } else if constexpr (std::is_trivially_copyable_v<TYPE>) {
        BYTE* p = reinterpret_cast<BYTE*>(pElements);
        size_t total = (size_t)nCount * sizeof(TYPE);
        while (total > 0) {
            // The archive calls take a UINT length, so large arrays go in pieces of at most
            // 0x40000000 bytes. A block of 0xC0000000 bytes takes three passes.
            UINT n = total > 0x40000000u ? 0x40000000u : (UINT)total;
            if (ar.IsStoring())
                ar.Write(p, n);
            else
                ar.EnsureRead(p, n);
            p += n;
            total -= n;
        }
    } else if constexpr (TavColl::HasArchiveOps<TYPE>::value) {
        // Reached by class types that are not trivially copyable but have both archive operators;
        // each element then decides its own byte form.
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring())
                ar << pElements[i];
            else
                ar >> pElements[i];
        }
    } else {
        // No byte form for this type: give it a SerializeElements of its own.
        AfxThrowNotSupportedException();
    }
}

// ---------------------------------------------------------------- hashing

inline UINT TavHashLong(LONG key) {
    // Park-Miller step, as the platform hashes integer keys.
    LONG quot = key / 127773;
    // Splitting the key keeps the result within 32 bits. Key 1 gives quot 0 and rem 1, so 16807;
    // key 127773 gives quot 1 and rem 0, so -2836, which the correction below turns into
    // 2147480811.
    LONG rem = key % 127773;
    LONG r = (LONG)(int32_t)((int64_t)16807 * rem - (int64_t)2836 * quot);
    // Brings a negative result into the range 0 to 2147483646. Key -1 gives -16807 and ends as
    // 2147466840.
    if (r < 0) r += 2147483647;
    return (UINT)r;
}

// Multiplies by 33 and adds each character, wrapping in UINT arithmetic. For "ab" that is 97, then
// 97 * 33 + 98 = 3299. A null pointer hashes as 0, just like an empty string.
inline UINT TavHashString(const wchar_t* key) {
    UINT nHash = 0;
    if (key != nullptr)
        while (*key) nHash = (nHash << 5) + nHash + (UINT)*key++;
    return nHash;
}

// The cast through BYTE keeps characters from 0x80 up positive where char is signed. Plain ASCII
// text therefore hashes the same as its wide form.
inline UINT TavHashString(const char* key) {
    UINT nHash = 0;
    if (key != nullptr)
        while (*key) nHash = (nHash << 5) + nHash + (UINT)(BYTE)*key++;
    return nHash;
}

// Being false only through a template parameter delays the static_assert in HashKey until that
// branch is really instantiated for some key type.
template <class T>
inline constexpr bool TavDependentFalse = false;

// Picks the hash at compile time from the key type with const and reference removed. CMap stores
// the result with each entry and reduces it modulo the table size, so changing a hash also changes
// enumeration order and the order in which a map is stored.
template <class ARG_KEY>
UINT HashKey(ARG_KEY key) {
    using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    // Character pointers are tested before the general pointer case, so that they hash by their
    // text. Hashing the address would make equal strings held in different buffers look like
    // different keys.
    if constexpr (std::is_same_v<K, const wchar_t*> || std::is_same_v<K, wchar_t*>) {
        return TavHashString((const wchar_t*)key);
    } else if constexpr (std::is_same_v<K, const char*> || std::is_same_v<K, char*>) {
        return TavHashString((const char*)key);
    } else if constexpr (std::is_same_v<K, CStringW> || std::is_same_v<K, CStringA>) {
        return TavHashString(key.GetString());
    } else if constexpr (std::is_pointer_v<K>) {
        // Only the low 32 bits of the address take part. Pointers that share them get the same
        // hash and are told apart by CompareElements.
        return TavHashLong((LONG)(uint32_t)(uintptr_t)key);
    } else if constexpr (std::is_enum_v<K>) {
        return TavHashLong((LONG)(int64_t)key);
    } else if constexpr (std::is_integral_v<K> && sizeof(K) == 8) {
        // Each half is hashed by itself and the two are combined with XOR. Key 1 gives 16807 ^ 0 =
        // 16807, while a signed -1 has two equal halves and gives 0.
        uint64_t v = (uint64_t)key;
        return TavHashLong((LONG)(uint32_t)(v & 0xFFFFFFFFu)) ^ TavHashLong((LONG)(uint32_t)(v >> 32));
    } else if constexpr (std::is_integral_v<K>) {
        return TavHashLong((LONG)key);
    } else if constexpr (std::is_floating_point_v<K>) {
        // Truncated to a 32-bit integer first, as the platform does.
        double d = (double)key;
        // Not a number hashes as 0, before any conversion.
        const LONG l = d != d                ? 0
                       : d >= 2147483647.0   ? (LONG)0x7FFFFFFF
                       : d <= -2147483648.0 ? (LONG)0x80000000
                                             : (LONG)d;
        // Keys 1.2 and 1.9 both truncate to 1 and share the hash 16807; the comparison separates
        // them. The limits above keep values outside the LONG range from reaching the conversion,
        // whose result would be undefined.
        return TavHashLong(l);
    } else {
        static_assert(TavDependentFalse<K>, "no HashKey for this key type: specialise HashKey");
        return 0;
    }
}

// ---------------------------------------------------------------- CArray

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    // An empty array owns no storage; the first SetSize to a nonzero size allocates it.
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
    // Only the first m_nSize slots hold live elements. The rest, up to m_nMaxSize, is raw storage
    // and must not be destroyed.
    ~CArray() override {
        TavColl::DestroyAt(m_pData, (size_t)m_nSize);
        TavColl::FreeRaw(m_pData);
    }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // Gives -1 for an empty array, so a loop that runs up to and including this bound does
    // nothing.
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // nGrowBy -1 keeps the current step; a step of 0 grows by an eighth of
    // the size, at least 4 and at most 1024 elements.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
        if (nNewSize < 0) TavColl::BadArg();
        if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
        // Size 0 gives the storage back, unlike RemoveAt, which keeps it. The growth step
        // survives, so it applies again when the array is next filled.
        if (nNewSize == 0) {
            TavColl::DestroyAt(m_pData, (size_t)m_nSize);
            TavColl::FreeRaw(m_pData);
            m_pData = nullptr;
            m_nSize = m_nMaxSize = 0;
        } else if (m_pData == nullptr) {
            // A growth step larger than the requested size serves as the initial capacity:
            // SetSize(1, 50) on an empty array allocates 50 slots and constructs one.
            INT_PTR nAlloc = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
            m_pData = TavColl::AllocRaw<TYPE>((size_t)nAlloc);
            TavColl::ConstructAt(m_pData, (size_t)nNewSize);
            m_nSize = nNewSize;
            m_nMaxSize = nAlloc;
        } else if (nNewSize <= m_nMaxSize) {
            // The capacity is enough, so the storage stays where it is and pointers to the
            // remaining elements stay valid. Only the slots gained or lost are constructed or
            // destroyed.
            if (nNewSize > m_nSize)
                TavColl::ConstructAt(m_pData + m_nSize, (size_t)(nNewSize - m_nSize));
            else if (m_nSize > nNewSize)
                TavColl::DestroyAt(m_pData + nNewSize, (size_t)(m_nSize - nNewSize));
            m_nSize = nNewSize;
        } else {
            INT_PTR grow = m_nGrowBy;
            // With no step set, a full array of 100 that needs 101 grows by 100 / 8 = 12 to a
            // capacity of 112. A request beyond that, such as 200, gets exactly 200.
            if (grow == 0) {
                grow = m_nSize / 8;
                grow = grow < 4 ? 4 : (grow > 1024 ? 1024 : grow);
            }
            INT_PTR nNewMax = nNewSize < m_nMaxSize + grow ? m_nMaxSize + grow : nNewSize;
            TYPE* p = TavColl::AllocRaw<TYPE>((size_t)nNewMax);
            // Relocate leaves the old slots without live elements, so the old block is only freed
            // and not destroyed again. Pointers and references into the array are invalid from
            // here on.
            Relocate(p, m_pData, (size_t)m_nSize);
            TavColl::FreeRaw(m_pData);
            m_pData = p;
            TavColl::ConstructAt(m_pData + m_nSize, (size_t)(nNewSize - m_nSize));
            m_nSize = nNewSize;
            m_nMaxSize = nNewMax;
        }
    }

    // Shrinks the capacity to the size. An array emptied by RemoveAt still holds its block, and in
    // that case the block is released and m_pData becomes null. Otherwise the elements move, which
    // invalidates pointers to them.
    void FreeExtra() {
        if (m_nSize == m_nMaxSize) return;
        TYPE* p = nullptr;
        if (m_nSize != 0) {
            p = TavColl::AllocRaw<TYPE>((size_t)m_nSize);
            Relocate(p, m_pData, (size_t)m_nSize);
        }
        TavColl::FreeRaw(m_pData);
        m_pData = p;
        m_nMaxSize = m_nSize;
    }

    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
    // Replaces an existing element only; SetAtGrow is the form that can extend the array.
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[Checked(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    // The pointer is null for an array without storage and lasts only until the next call that
    // reallocates or frees it.
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // An index past the end extends the array and leaves default elements in the gap: on an array
    // of 2, SetAtGrow(5, x) gives size 6 with fresh elements at 2, 3 and 4.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
        if (nIndex < 0) TavColl::BadArg();
        if (nIndex >= m_nSize) {
            // When the argument refers to an element of this array, as in a.Add(a[0]), growing
            // could free the storage it refers to. The copy is taken before SetSize for that
            // reason.
            if (Aliases(newElement)) {
                TYPE copy(newElement);
                SetSize(nIndex + 1, -1);
                m_pData[nIndex] = copy;
                return;
            }
            SetSize(nIndex + 1, -1);
        }
        m_pData[nIndex] = newElement;
    }

    INT_PTR Add(ARG_TYPE newElement) {
        INT_PTR nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }

    // Returns the index of the first appended element, which is the old size. Appending an array
    // to itself is rejected, whereas Copy from itself does nothing.
    INT_PTR Append(const CArray& src) {
        if (this == &src) TavColl::BadArg();
        INT_PTR nOldSize = m_nSize;
        SetSize(m_nSize + src.m_nSize, -1);
        for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[nOldSize + i] = src.m_pData[i];
        return nOldSize;
    }

    void Copy(const CArray& src) {
        if (this == &src) return;
        // Existing elements are kept and assigned over, and only the difference in size is
        // constructed or destroyed. An empty source therefore frees this array's storage.
        SetSize(src.m_nSize, -1);
        for (INT_PTR i = 0; i < src.m_nSize; ++i) m_pData[i] = src.m_pData[i];
    }

    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount <= 0) {
            // Inserting zero elements at a valid index is accepted and does nothing; negative
            // counts and negative indexes are errors.
            if (nCount == 0 && nIndex >= 0) return;
            TavColl::BadArg();
        }
        TYPE value(newElement);  // the element may live in this array
        if (nIndex >= m_nSize) {
            // An index beyond the end is allowed: the slots between the old end and nIndex stay
            // default-constructed, and no element has to move.
            SetSize(nIndex + nCount, -1);
        } else {
            INT_PTR nOldSize = m_nSize;
            SetSize(m_nSize + nCount, -1);
            // Runs from the back because the ranges can overlap. With three elements and
            // InsertAt(1, v, 2), element 2 moves to 4 and element 1 to 3 before slots 1 and 2 are
            // filled.
            for (INT_PTR i = nOldSize - 1; i >= nIndex; --i) m_pData[i + nCount] = std::move(m_pData[i]);
        }
        for (INT_PTR i = 0; i < nCount; ++i) m_pData[nIndex + i] = value;
    }

    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
        if (pNewArray == nullptr || nStartIndex < 0) TavColl::BadArg();
        INT_PTR n = pNewArray->GetSize();
        if (n == 0) return;
        // Opening the gap would move the source elements while they are being read, so an array
        // inserted into itself goes through a temporary copy.
        if (pNewArray == this) {
            CArray copy;
            copy.Copy(*this);
            InsertAt(nStartIndex, &copy);
            return;
        }
        // Opens a gap of n slots, filled for the moment with the first source element; the loop
        // below then puts in the real values.
        InsertAt(nStartIndex, pNewArray->GetAt(0), n);
        for (INT_PTR i = 0; i < n; ++i) m_pData[nStartIndex + i] = pNewArray->m_pData[i];
    }

    // Closes the gap by moving the tail down, then destroys the slots left over at the end.
    // Removing 2 at index 1 from five elements moves 3 and 4 to 1 and 2 and leaves a size of 3.
    // The capacity does not change.
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount < 0 || nIndex + nCount > m_nSize) TavColl::BadArg();
        if (nCount == 0) return;
        for (INT_PTR i = nIndex + nCount; i < m_nSize; ++i) m_pData[i - nCount] = std::move(m_pData[i]);
        TavColl::DestroyAt(m_pData + m_nSize - nCount, (size_t)nCount);
        m_nSize -= nCount;
    }

    // The stored form is the count followed by the elements. Loading replaces the present
    // contents, while CList and CMap add to theirs.
    void Serialize(CArchive& ar) override {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD_PTR)m_nSize);
            SerializeElements<TYPE>(ar, m_pData, m_nSize);
        } else {
            DWORD_PTR nCount = ar.ReadCount();
            SetSize(0, -1);
            // Grown as the data arrives, so that a corrupt count runs into
            // the end of the archive instead of allocating it all.
            const DWORD_PTR kStep = 4096;
            while ((DWORD_PTR)m_nSize < nCount) {
                INT_PTR nOld = m_nSize;
                // A count of 10000 is read in steps of 4096, 4096 and 1808 elements.
                DWORD_PTR n = nCount - (DWORD_PTR)nOld < kStep ? nCount - (DWORD_PTR)nOld : kStep;
                SetSize(nOld + (INT_PTR)n, -1);
                SerializeElements<TYPE>(ar, m_pData + nOld, (INT_PTR)n);
            }
        }
    }

protected:
    // The index checks of GetAt, SetAt, ElementAt and both subscript operators go through here. It
    // returns the index so that it can sit inside the subscript expression.
    INT_PTR Checked(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= m_nSize) TavColl::BadArg();
        return nIndex;
    }

    // Tests whether the argument's address lies within this array's allocation. An argument passed
    // by value is already a separate copy, so the answer is then false without a test.
    bool Aliases(ARG_TYPE e) const {
        if constexpr (std::is_reference_v<ARG_TYPE>) {
            const void* p = static_cast<const void*>(std::addressof(e));
            return m_pData != nullptr && p >= static_cast<const void*>(m_pData) &&
                   p < static_cast<const void*>(m_pData + m_nMaxSize);
        } else {
            return false;
        }
    }

    // Moves n elements into raw storage and leaves the source as raw storage. Types that cannot be
    // copied as bytes are move-constructed and their originals destroyed, so the caller must not
    // destroy them again.
    static void Relocate(TYPE* dst, TYPE* src, size_t n) {
        if constexpr (std::is_trivially_copyable_v<TYPE>) {
            if (n) std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), n * sizeof(TYPE));
        } else {
            for (size_t i = 0; i < n; ++i) {
                ::new (static_cast<void*>(dst + i)) TYPE(std::move(src[i]));
                src[i].~TYPE();
            }
        }
    }

    // Owned by the array, and null while m_nMaxSize is 0.
    TYPE* m_pData = nullptr;
    // Number of live elements; slots from here up to m_nMaxSize are raw storage.
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    // Growth step set through SetSize; 0 selects the proportional growth.
    INT_PTR m_nGrowBy = 0;
};

// ---------------------------------------------------------------- CList

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    // Lives in a slot of a CPlex block. On the free list only pNext has a meaning, and data is not
    // a live object.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // The block size is the number of nodes allocated at a time; zero or a negative value falls
    // back to 10.
    explicit CList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

    TYPE RemoveHead() {
        CNode* pOld = NonEmpty(m_pNodeHead);
        // The value is copied out before FreeNode destroys the one in the node. Removing the last
        // node also releases the blocks.
        TYPE value = pOld->data;
        m_pNodeHead = pOld->pNext;
        if (m_pNodeHead != nullptr)
            m_pNodeHead->pPrev = nullptr;
        else
            m_pNodeTail = nullptr;
        FreeNode(pOld);
        return value;
    }

    TYPE RemoveTail() {
        CNode* pOld = NonEmpty(m_pNodeTail);
        TYPE value = pOld->data;
        m_pNodeTail = pOld->pPrev;
        if (m_pNodeTail != nullptr)
            m_pNodeTail->pNext = nullptr;
        else
            m_pNodeHead = nullptr;
        FreeNode(pOld);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) {
        CNode* pNew = NewNode(nullptr, m_pNodeHead, newElement);
        if (m_pNodeHead != nullptr)
            m_pNodeHead->pPrev = pNew;
        else
            m_pNodeTail = pNew;
        m_pNodeHead = pNew;
        return (POSITION)pNew;
    }

    POSITION AddTail(ARG_TYPE newElement) {
        CNode* pNew = NewNode(m_pNodeTail, nullptr, newElement);
        if (m_pNodeTail != nullptr)
            m_pNodeTail->pNext = pNew;
        else
            m_pNodeHead = pNew;
        m_pNodeTail = pNew;
        return (POSITION)pNew;
    }

    // The other list's elements, in their order.
    void AddHead(const CList* pNewList) {
        if (pNewList == nullptr) TavColl::BadArg();
        // Without the copy the walk would never finish, since each step would add another node
        // ahead of the one being visited.
        if (pNewList == this) {
            CList copy(m_nBlockSize);
            copy.AddTail(this);
            AddHead(&copy);
            return;
        }
        // Walking the source from its tail keeps its order: adding 1, 2 in front of 3 first adds 2
        // and then 1, which gives 1, 2, 3.
        POSITION pos = pNewList->GetTailPosition();
        while (pos != nullptr) AddHead(pNewList->GetPrev(pos));
    }

    void AddTail(const CList* pNewList) {
        if (pNewList == nullptr) TavColl::BadArg();
        // As in AddHead, a list appended to itself would keep meeting the nodes it has just added,
        // so it is copied first.
        if (pNewList == this) {
            CList copy(m_nBlockSize);
            copy.AddTail(this);
            AddTail(&copy);
            return;
        }
        POSITION pos = pNewList->GetHeadPosition();
        while (pos != nullptr) AddTail(pNewList->GetNext(pos));
    }

    // Only nodes reachable from the head hold live values; slots on the free list were destroyed
    // by FreeNode or never constructed. With the blocks gone the free list must be cleared too,
    // and POSITION values from this list are no longer valid.
    void RemoveAll() {
        for (CNode* p = m_pNodeHead; p != nullptr; p = p->pNext) p->data.~TYPE();
        m_nCount = 0;
        m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
        if (m_pBlocks != nullptr) m_pBlocks->FreeDataChain();
        m_pBlocks = nullptr;
    }

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }

    // Advances the position before returning the element, so that element can be removed while the
    // walk continues. After the last element the position becomes null, and calling again with
    // null is an error.
    TYPE& GetNext(POSITION& rPosition) {
        CNode* p = NodeOf(rPosition);
        rPosition = (POSITION)p->pNext;
        return p->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const {
        CNode* p = NodeOf(rPosition);
        rPosition = (POSITION)p->pNext;
        return p->data;
    }
    TYPE& GetPrev(POSITION& rPosition) {
        CNode* p = NodeOf(rPosition);
        rPosition = (POSITION)p->pPrev;
        return p->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const {
        CNode* p = NodeOf(rPosition);
        rPosition = (POSITION)p->pPrev;
        return p->data;
    }

    TYPE& GetAt(POSITION position) { return NodeOf(position)->data; }
    const TYPE& GetAt(POSITION position) const { return NodeOf(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { NodeOf(pos)->data = newElement; }

    // At either end the list's own pointer is updated instead of a neighbour's, and a single node
    // takes both of those paths. Its POSITION ends here, while those of the other nodes stay
    // valid.
    void RemoveAt(POSITION position) {
        CNode* pOld = NodeOf(position);
        if (pOld == m_pNodeHead)
            m_pNodeHead = pOld->pNext;
        else
            pOld->pPrev->pNext = pOld->pNext;
        if (pOld == m_pNodeTail)
            m_pNodeTail = pOld->pPrev;
        else
            pOld->pNext->pPrev = pOld->pPrev;
        FreeNode(pOld);
    }

    POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
        if (position == nullptr) return AddHead(newElement);
        CNode* pOld = NodeOf(position);
        // The new node gets both links at once; after that the neighbours are joined to it. The
        // old predecessor must be updated before pOld->pPrev is overwritten, since it is reached
        // through that link.
        CNode* pNew = NewNode(pOld->pPrev, pOld, newElement);
        if (pOld->pPrev != nullptr)
            pOld->pPrev->pNext = pNew;
        else
            m_pNodeHead = pNew;
        pOld->pPrev = pNew;
        return (POSITION)pNew;
    }

    POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
        // A null position means the end of the list here, but the front in InsertBefore.
        if (position == nullptr) return AddTail(newElement);
        CNode* pOld = NodeOf(position);
        CNode* pNew = NewNode(pOld, pOld->pNext, newElement);
        if (pOld->pNext != nullptr)
            pOld->pNext->pPrev = pNew;
        else
            m_pNodeTail = pNew;
        pOld->pNext = pNew;
        return (POSITION)pNew;
    }

    // The search begins after startAfter, not at it, so passing the previous result finds the next
    // match. It is a linear walk that returns null when nothing is left.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
        CNode* p = startAfter == nullptr ? m_pNodeHead : NodeOf(startAfter)->pNext;
        for (; p != nullptr; p = p->pNext)
            if (CompareElements<TYPE, std::remove_cv_t<std::remove_reference_t<ARG_TYPE>>>(&p->data, &searchValue))
                return (POSITION)p;
        return nullptr;
    }

    // Counts nodes from the head, so the cost grows with the index. An index out of range gives
    // null instead of an exception.
    POSITION FindIndex(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
        CNode* p = m_pNodeHead;
        while (nIndex--) p = p->pNext;
        return (POSITION)p;
    }

    void Serialize(CArchive& ar) override {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD_PTR)m_nCount);
            for (CNode* p = m_pNodeHead; p != nullptr; p = p->pNext) SerializeElements<TYPE>(ar, &p->data, 1);
        } else {
            // Loaded elements are appended to what the list already holds; call RemoveAll first
            // when the archive's contents should replace it.
            DWORD_PTR nNewCount = ar.ReadCount();
            while (nNewCount--) {
                CNode* p = NewNode(m_pNodeTail, nullptr);
                // Linked first, so that a failed read leaves a consistent list.
                if (m_pNodeTail != nullptr)
                    m_pNodeTail->pNext = p;
                else
                    m_pNodeHead = p;
                m_pNodeTail = p;
                SerializeElements<TYPE>(ar, &p->data, 1);
            }
        }
    }

protected:
    // Turns away null and the start marker. Any other value is taken to be a node of this list, so
    // the caller must pass only a POSITION whose node still exists.
    static CNode* NodeOf(POSITION pos) {
        if (pos == nullptr || pos == BEFORE_START_POSITION) TavColl::BadArg();
        return reinterpret_cast<CNode*>(pos);
    }

    static CNode* NonEmpty(CNode* p) {
        if (p == nullptr) TavColl::BadArg();
        return p;
    }

    // Takes one slot from the free list and allocates a whole block when the list is empty. The
    // slot's data is raw storage, which the NewNode overloads then construct.
    CNode* TakeFreeNode() {
        if (m_pNodeFree == nullptr) {
            TavColl::CPlex* block = TavColl::CPlex::Create(m_pBlocks, (size_t)m_nBlockSize, sizeof(CNode));
            // Slots are pushed from the last to the first, so a fresh block is handed out in
            // rising address order.
            CNode* node = static_cast<CNode*>(block->data()) + (m_nBlockSize - 1);
            for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i, --node) {
                node->pNext = m_pNodeFree;
                m_pNodeFree = node;
            }
        }
        CNode* p = m_pNodeFree;
        m_pNodeFree = m_pNodeFree->pNext;
        return p;
    }

    // Used when loading: the value starts in its default state and is read in place once the node
    // is linked.
    CNode* NewNode(CNode* pPrev, CNode* pNext) {
        CNode* p = TakeFreeNode();
        TavColl::ConstructAt(std::addressof(p->data), 1);
        p->pPrev = pPrev;
        p->pNext = pNext;
        ++m_nCount;
        return p;
    }

    CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value) {
        TYPE copy(value);  // the value may live in a node of this list
        CNode* p = TakeFreeNode();
        try {
            ::new (static_cast<void*>(std::addressof(p->data))) TYPE(std::move(copy));
        } catch (...) {
            // A failed construction returns the slot to the free list. The count and the
            // neighbours have not been touched yet, so the list is as it was before.
            p->pNext = m_pNodeFree;
            m_pNodeFree = p;
            throw;
        }
        p->pPrev = pPrev;
        p->pNext = pNext;
        ++m_nCount;
        return p;
    }

    // The caller must already have unlinked the node, because RemoveAll below destroys whatever
    // can still be reached from the head.
    void FreeNode(CNode* pNode) {
        pNode->data.~TYPE();
        pNode->pNext = m_pNodeFree;
        m_pNodeFree = pNode;
        --m_nCount;
        // An emptied list gives its blocks back at once instead of keeping the free slots.
        if (m_nCount == 0) RemoveAll();
    }

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    // Slots ready for reuse, chained through pNext.
    CNode* m_pNodeFree = nullptr;
    TavColl::CPlex* m_pBlocks = nullptr;
    INT_PTR m_nBlockSize;
};

// ---------------------------------------------------------------- CMap

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    class CPair {
    public:
        // Constant because the entry's bucket and stored hash derive from it; changing a key means
        // removing the entry and adding a new one.
        const KEY key;
        VALUE value;

    protected:
        // The value is value-initialised, so a key just added through the subscript operator
        // starts with zero, null or an empty string.
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

protected:
    // Every pair the map hands out is really one of these, which is why NextAfter may cast a CPair
    // back.
    class CAssoc : public CPair {
    public:
        CAssoc* pNext = nullptr;
        // The full hash before the modulo. It skips most key comparisons, and it lets NextAfter
        // and InitHashTable find a bucket without hashing the key again.
        UINT nHashValue = 0;
        explicit CAssoc(ARG_KEY key) : CPair(key) {}
    };

public:
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    explicit CMap(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // On a miss the caller's rValue is left untouched, so it can hold a default beforehand.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        UINT nBucket, nHash;
        CAssoc* p = GetAssocAt(key, nBucket, nHash);
        if (p == nullptr) return FALSE;
        rValue = p->value;
        return TRUE;
    }

    // Returns null on a miss and never adds an entry. The pair is the stored one, so the non-const
    // form lets the value be changed in place.
    const CPair* PLookup(ARG_KEY key) const {
        UINT nBucket, nHash;
        return GetAssocAt(key, nBucket, nHash);
    }
    CPair* PLookup(ARG_KEY key) {
        UINT nBucket, nHash;
        return GetAssocAt(key, nBucket, nHash);
    }

    // Adds the key when it is missing, even if the caller only wants to read; Lookup and PLookup
    // do not. The reference stays valid while the entry exists, as entries do not move.
    VALUE& operator[](ARG_KEY key) {
        UINT nBucket, nHash;
        CAssoc* p = GetAssocAt(key, nBucket, nHash);
        if (p == nullptr) {
            // The table is allocated by the first insertion. GetAssocAt has already set nHash by
            // then, because it computes the hash before it tests for a table.
            if (m_pHashTable == nullptr) InitHashTable(m_nHashTableSize);
            p = NewAssoc(key);
            p->nHashValue = nHash;
            nBucket = nHash % m_nHashTableSize;
            // New entries go to the front of their bucket. With the default 17 buckets an int key
            // 1 hashes to 16807 and lands in bucket 11.
            p->pNext = m_pHashTable[nBucket];
            m_pHashTable[nBucket] = p;
        }
        return p->value;
    }

    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key) {
        if (m_pHashTable == nullptr) return FALSE;
        UINT nHash = HashOf(key);
        // pp points at the link that leads to p, either the bucket's slot or the previous entry's
        // pNext, so the first entry needs no special case.
        CAssoc** pp = &m_pHashTable[nHash % m_nHashTableSize];
        for (CAssoc* p = *pp; p != nullptr; p = p->pNext) {
            if (p->nHashValue == nHash && CompareElements(&p->key, &key)) {
                *pp = p->pNext;
                FreeAssoc(p);
                return TRUE;
            }
            pp = &p->pNext;
        }
        return FALSE;
    }

    // Live entries are found through the buckets, so they are destroyed before the table and the
    // blocks go. The number of buckets is kept for the next insertion.
    void RemoveAll() {
        if (m_pHashTable != nullptr) {
            for (UINT i = 0; i < m_nHashTableSize; ++i)
                for (CAssoc* p = m_pHashTable[i]; p != nullptr;) {
                    CAssoc* next = p->pNext;
                    p->~CAssoc();
                    p = next;
                }
            delete[] m_pHashTable;
            m_pHashTable = nullptr;
        }
        m_nCount = 0;
        m_pFreeList = nullptr;
        if (m_pBlocks != nullptr) m_pBlocks->FreeDataChain();
        m_pBlocks = nullptr;
    }

    // Null for an empty map, so a loop that runs while the position is not null does not start.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }

    // The position already refers to the following entry on return, so the key just read can be
    // removed without disturbing the loop.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
        CAssoc* p = NextOf(rNextPosition);
        rKey = p->key;
        rValue = p->value;
    }

    const CPair* PGetFirstAssoc() const { return FirstAssoc(); }
    CPair* PGetFirstAssoc() { return FirstAssoc(); }
    const CPair* PGetNextAssoc(const CPair* pAssocRet) const { return NextAfter(pAssocRet); }
    CPair* PGetNextAssoc(const CPair* pAssocRet) { return NextAfter(pAssocRet); }

    UINT GetHashTableSize() const { return m_nHashTableSize; }

    // Sets the number of buckets; entries already present move to the new
    // table.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE) {
        ASSERT(m_nCount == 0);
        ASSERT(nHashSize > 0);
        if (nHashSize == 0) return;
        CAssoc** old = m_pHashTable;
        UINT oldSize = m_nHashTableSize;
        m_pHashTable = nullptr;
        m_nHashTableSize = nHashSize;
        // With bAllocNow FALSE and no table yet, only the size is recorded, and the first
        // insertion allocates the buckets.
        if (bAllocNow || old != nullptr) {
            m_pHashTable = new (std::nothrow) CAssoc*[nHashSize]();
            if (m_pHashTable == nullptr) {
                // If the allocation fails, the earlier table and size are put back before the
                // exception is thrown, so the map stays as it was.
                m_pHashTable = old;
                m_nHashTableSize = oldSize;
                AfxThrowMemoryException();
            }
        }
        if (old != nullptr) {
            for (UINT i = 0; i < oldSize; ++i) {
                CAssoc* p = old[i];
                while (p != nullptr) {
                    CAssoc* next = p->pNext;
                    // The bucket comes from the stored hash: an entry with hash 3299 sits in
                    // bucket 1 of 17 and would move to bucket 32 of 99. Entries are relinked and
                    // not copied.
                    UINT b = p->nHashValue % m_nHashTableSize;
                    p->pNext = m_pHashTable[b];
                    m_pHashTable[b] = p;
                    p = next;
                }
            }
            delete[] old;
        }
    }

    void Serialize(CArchive& ar) override {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD_PTR)m_nCount);
            // An empty map may have no table at all, so the bucket loop must not run.
            if (m_nCount == 0) return;
            for (UINT i = 0; i < m_nHashTableSize; ++i)
                for (CAssoc* p = m_pHashTable[i]; p != nullptr; p = p->pNext) {
                    SerializeElements<KEY>(ar, const_cast<KEY*>(&p->key), 1);
                    SerializeElements<VALUE>(ar, &p->value, 1);
                }
        } else {
            DWORD_PTR nNewCount = ar.ReadCount();
            while (nNewCount--) {
                KEY newKey[1] = {};
                VALUE newValue[1] = {};
                SerializeElements<KEY>(ar, newKey, 1);
                SerializeElements<VALUE>(ar, newValue, 1);
                // Loading goes through SetAt, so the present entries stay, and a key that occurs
                // again takes the later value.
                SetAt(newKey[0], newValue[0]);
            }
        }
    }

protected:
    // The bucket hash; the word and pointer maps use their own.
    virtual UINT HashOf(ARG_KEY key) const { return HashKey<ARG_KEY>(key); }

    // Sets nHash and nBucket even when it finds nothing; the subscript operator uses the hash for
    // the entry it adds. Comparing hashes first avoids most key comparisons, but equal hashes do
    // not prove equal keys.
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nBucket, UINT& nHash) const {
        nHash = HashOf(key);
        nBucket = nHash % m_nHashTableSize;
        if (m_pHashTable == nullptr) return nullptr;
        for (CAssoc* p = m_pHashTable[nBucket]; p != nullptr; p = p->pNext)
            if (p->nHashValue == nHash && CompareElements(&p->key, &key)) return p;
        return nullptr;
    }

    CAssoc* NewAssoc(ARG_KEY key) {
        if (m_pFreeList == nullptr) {
            TavColl::CPlex* block = TavColl::CPlex::Create(m_pBlocks, (size_t)m_nBlockSize, sizeof(CAssoc));
            CAssoc* p = static_cast<CAssoc*>(block->data()) + (m_nBlockSize - 1);
            for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i, --p) {
                // Free slots keep only their link.
                *reinterpret_cast<CAssoc**>(static_cast<void*>(p)) = m_pFreeList;
                m_pFreeList = p;
            }
        }
        CAssoc* slot = m_pFreeList;
        // The link has to be read before construction, because the new entry is built over the
        // same bytes.
        CAssoc* next = *reinterpret_cast<CAssoc**>(static_cast<void*>(slot));
        CAssoc* p = ::new (static_cast<void*>(slot)) CAssoc(key);
        m_pFreeList = next;
        ++m_nCount;
        return p;
    }

    // The entry must already be out of its bucket. The memory goes to the free list, or back to
    // the heap together with the blocks and the table when this was the last entry.
    void FreeAssoc(CAssoc* p) {
        p->~CAssoc();
        *reinterpret_cast<CAssoc**>(static_cast<void*>(p)) = m_pFreeList;
        m_pFreeList = p;
        --m_nCount;
        if (m_nCount == 0) RemoveAll();
    }

    CAssoc* FirstAssoc() const {
        if (m_nCount == 0 || m_pHashTable == nullptr) return nullptr;
        for (UINT i = 0; i < m_nHashTableSize; ++i)
            if (m_pHashTable[i] != nullptr) return m_pHashTable[i];
        return nullptr;
    }

    // Finishes the current bucket's chain, then looks for the next bucket that is not empty. The
    // pair must belong to this map, since its stored hash is reduced by this map's table size.
    CAssoc* NextAfter(const CPair* pPair) const {
        if (pPair == nullptr) TavColl::BadArg();
        const CAssoc* p = static_cast<const CAssoc*>(pPair);
        if (p->pNext != nullptr) return p->pNext;
        for (UINT i = p->nHashValue % m_nHashTableSize + 1; i < m_nHashTableSize; ++i)
            if (m_pHashTable[i] != nullptr) return m_pHashTable[i];
        return nullptr;
    }

    // Changes the start marker into the first entry, and refuses null, which means the enumeration
    // is over. The position left behind is the entry after the one returned, or null.
    CAssoc* NextOf(POSITION& rNextPosition) const {
        CAssoc* p = reinterpret_cast<CAssoc*>(rNextPosition);
        if (p == reinterpret_cast<CAssoc*>(BEFORE_START_POSITION)) p = FirstAssoc();
        if (p == nullptr) TavColl::BadArg();
        rNextPosition = (POSITION)NextAfter(p);
        return p;
    }

    // One chain head per bucket; null until something is inserted or InitHashTable allocates it.
    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    // Free slots of the blocks, linked through their first bytes; they contain no live CAssoc.
    CAssoc* m_pFreeList = nullptr;
    TavColl::CPlex* m_pBlocks = nullptr;
    INT_PTR m_nBlockSize;
};

// ---------------------------------------------------------------- typed collections

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

// CString is not trivially copyable, so growth moves the strings one by one and Serialize writes
// each in its archive form.
class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
};

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

// Holds plain pointers: removing elements or destroying the array does not delete the objects,
// which stay the caller's to free. The same holds for CObList and for the maps with CObject*
// values.
class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    // The count, then each object (null, reference, or class and data).
    void Serialize(CArchive& ar) override;
};

class CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

// Keys are passed as LPCTSTR, so a look-up hashes the characters directly and builds no CString
// for the key; the entry keeps its own copy of the text.
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}

protected:
    // Sixteen neighbouring keys share a hash: 32 to 47 all give 2 and so fall into bucket 2 of the
    // default 17. The key comparison tells them apart.
    UINT HashOf(WORD key) const override { return ((UINT)key) >> 4; }
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}

    void Serialize(CArchive& ar) override;

protected:
    // Uses the same shift as CMapWordToPtr, so equal keys get equal hashes in both maps.
    UINT HashOf(WORD key) const override { return ((UINT)key) >> 4; }
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}

protected:
    // Drops the low four bits, which are zero in addresses aligned to 16 bytes and would not help
    // to spread them: 0x1000 gives 0x100, bucket 1 of 17. Addresses that differ only in those bits
    // share a hash.
    UINT HashOf(void* key) const override { return (UINT)((uintptr_t)key >> 4); }
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}

protected:
    UINT HashOf(void* key) const override { return (UINT)((uintptr_t)key >> 4); }
};

// ---------------------------------------------------------------- typed pointer wrappers

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    // The stored pointer is viewed as a TYPE without conversion, so that it can be assigned
    // through. TYPE must therefore have the size of the base's element, and with a CObject base
    // the CObject part must sit at the start of the object.
    TYPE& ElementAt(INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    // The const form returns a converted copy, while the other returns a reference into the array
    // that ends when the storage is reallocated.
    TYPE operator[](INT_PTR nIndex) const { return (TYPE)BASE_CLASS::operator[](nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::operator[](nIndex)); }
    TYPE* GetData() { return reinterpret_cast<TYPE*>(BASE_CLASS::GetData()); }
    const TYPE* GetData() const { return reinterpret_cast<const TYPE*>(BASE_CLASS::GetData()); }
};

// Adds only casts on top of the base list; nodes, positions and errors on empty lists are handled
// by the base. The reference-returning forms reinterpret the stored pointer and have the same
// layout needs as CTypedPtrArray.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    // Returns the pointer alone; the object it points to is not deleted and belongs to the caller.
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
};

// Converts keys and values at the boundary and leaves hashing and storage to the base map, so
// BASE_CLASS decides how keys compare.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const {
        // The base look-up needs a variable of its own value type, so the result is fetched into v
        // and converted afterwards. On a miss rValue keeps what it had.
        typename BASE_CLASS::BASE_VALUE v{};
        if (!BASE_CLASS::Lookup(key, v)) return FALSE;
        rValue = (VALUE)v;
        return TRUE;
    }
    // Adds a missing key with a null or zero value, as the base does, and returns the stored slot
    // viewed as a VALUE, so VALUE must have the same size as the base's value type.
    VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) {
        return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key));
    }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt((typename BASE_CLASS::BASE_ARG_KEY)key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey((typename BASE_CLASS::BASE_ARG_KEY)key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
        // Key and value are read in the base's types first and then cast, because the base
        // function fills references to exactly those types.
        typename BASE_CLASS::BASE_KEY k{};
        typename BASE_CLASS::BASE_VALUE v{};
        BASE_CLASS::GetNextAssoc(rPosition, k, v);
        rKey = (KEY)k;
        rValue = (VALUE)v;
    }
};
