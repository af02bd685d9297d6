/*
 * Registers the collection classes with the runtime class system and moves the object-holding ones
 * to and from an archive. The Serialize methods share one record layout: the base class part, a
 * count, then the elements. Loading reads in exactly the order that storing wrote, so a change to
 * one branch needs the same change in the other.
 */
#include "core/collections.h"

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)

void CObArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)m_nSize);
        for (INT_PTR i = 0; i < m_nSize; ++i) ar << m_pData[i];
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        // Empties the array first, so the loaded elements replace the old ones and start at index
        // 0.
        SetSize(0, -1);
        // One element at a time: a corrupt count ends at the end of the data.
        for (DWORD_PTR i = 0; i < nCount; ++i) {
            CObject* pOb = ar.ReadObject(nullptr);
            Add(pOb);
        }
    }
}

void CObList::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)m_nCount);
        for (CNode* p = m_pNodeHead; p != nullptr; p = p->pNext) ar << p->data;
    } else {
        // Loaded objects go on the tail, which keeps their stored order and leaves nodes already
        // in the list ahead of them.
        DWORD_PTR nNewCount = ar.ReadCount();
        while (nNewCount--) AddTail(ar.ReadObject(nullptr));
    }
}

void CMapStringToOb::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)m_nCount);
        // An empty map is stored as its count alone, without touching the hash table.
        if (m_nCount == 0) return;
        for (UINT i = 0; i < m_nHashTableSize; ++i)
            for (CAssoc* p = m_pHashTable[i]; p != nullptr; p = p->pNext) {
                ar << p->key;
                ar << p->value;
            }
    } else {
        DWORD_PTR nNewCount = ar.ReadCount();
        while (nNewCount--) {
            CString key;
            ar >> key;
            CObject* value = ar.ReadObject(nullptr);
            SetAt(key, value);
        }
    }
}

void CMapWordToOb::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD_PTR)m_nCount);
        if (m_nCount == 0) return;
        for (UINT i = 0; i < m_nHashTableSize; ++i)
            for (CAssoc* p = m_pHashTable[i]; p != nullptr; p = p->pNext) {
                // The key is narrowed to WORD so that storing writes the same width that loading
                // extracts.
                ar << (WORD)p->key;
                ar << p->value;
            }
    } else {
        DWORD_PTR nNewCount = ar.ReadCount();
        while (nNewCount--) {
            WORD key;
            ar >> key;
            CObject* value = ar.ReadObject(nullptr);
            SetAt(key, value);
        }
    }
}
